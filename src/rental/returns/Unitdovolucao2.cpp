#include "returns/Unitdovolucao2.h"

#include "catalog/AccountFigures.h"
#include "files/DataFolder.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "files/LineFile.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "returns/ReturnDesk.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"
#include "search/UnitBusca.h"
#include "returns/UnitFecDev.h"
#include "database/UnitLogon.h"
#include "returns/UnitSelFilme.h"
#include "database/UnitTabela.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

int ReturnCustomerCode = 0;
double ReturnCustomerBalance = 0;
double ReturnLateTotal = 0;

namespace {

const QString NoCustomer = QStringLiteral("00");
const QString DefaultFee = QStringLiteral("2,00");

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    // Clicking a button must not leave the code box: leaving it with a code
    // in it looks the code up. The keyboard still reaches the buttons, so
    // the letter two of them share ("Localizar") moves between them.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLineEdit *box(QWidget *parent, int chars, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
    e->setReadOnly(readOnly);
    if (readOnly) {
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }
    return e;
}

QString customerCodeText(const QString &customer)
{
    bool ok = false;
    const int code = Format::parseInt(customer, &ok);
    return ok ? FormatFloatPadLeft(QStringLiteral("000000"), 6, code) : customer;
}

}

QString lateFeeFile() { return DataFolder::file(QStringLiteral("atraso.INI")); }

QString readLateFee()
{
    const QString fee = LineFile::read(lateFeeFile(), 0, DefaultFee);
    // A file left without its line opens with the fee a new store starts with.
    return fee.trimmed().isEmpty() ? DefaultFee : fee;
}

bool ReturnFunctionKeys(TFormDevolucao2 &screen, QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_F3:
        screen.LocalizarClick();
        return true;
    case Qt::Key_F7:
        screen.ExtornoClick();
        return true;
    case Qt::Key_F8:
        screen.RetornarClick();
        return true;
    default:
        return false;
    }
}

TFormDevolucao2::TFormDevolucao2(QWidget *parent)
    : QDialog(parent)
    , m_desk(std::make_unique<ReturnDesk>(TLOGON::instance()->Logon()))
{
    setObjectName(QStringLiteral("FormDevolucao2"));
    setWindowTitle(QStringLiteral(":. Locação de Filmes :."));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    auto *page = new QWidget(PageControl1);
    PageControl1->addTab(page, QStringLiteral(": Devolução"));
    layout->addWidget(PageControl1);

    auto *lines = new QVBoxLayout(page);
    lines->addWidget(buildCopyRow(page));
    lines->addWidget(buildCustomerRow(page));

    DBGrid1 = new QTableView(page);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    model = new DatasetModel(&m_desk->list(), this);
    model->setColumns({{QStringLiteral("CODIGO"), QString(), QString(), {}},
                       {QStringLiteral("CLIENTE"), QString(), QStringLiteral("0"), {}},
                       {QStringLiteral("LOCACAO"), QStringLiteral("DT P/DEV"), QString(), {}},
                       {QStringLiteral("DEVOLUCAO"), QStringLiteral("DT DEVOL"), QString(), {}},
                       {QStringLiteral("VALOR"), QString(), QString(), {}},
                       {QStringLiteral("DIAS"), QString(), QStringLiteral("0"), {}},
                       {QStringLiteral("TOTAL"), QString(), QString(), {}}});
    model->attach(DBGrid1);
    const int digit = DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    DBGrid1->setColumnWidth(0, digit * 17);
    for (int c = 1; c < 7; ++c)
        DBGrid1->setColumnWidth(c, digit * 11);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lines->addWidget(DBGrid1, 1);
    lines->addWidget(buildTotals(page));
    lines->addWidget(buildButtons(page));

    // Opening: an empty list, no customer, the fee the store charges.
    EditCodigo->clear();
    EditTaxa->setText(readLateFee());
    EditCliente->setText(NoCustomer);
    showTotals();
    Tabela()->TabLocacao->setIndexFieldNames(QStringLiteral("Codigo"));
    for (Dataset *d : {static_cast<Dataset *>(Tabela()->TabCliente), static_cast<Dataset *>(Tabela()->TabLocacao),
                       static_cast<Dataset *>(Tabela()->TabLocarFic)}) {
        d->setFiltered(false);
        if (!d->open())
            Messages::error(d->lastError());
    }
    keys = KeyHandlers::install(this, [this](QKeyEvent &event) { return ReturnFunctionKeys(*this, event); });
    connect(this, &QDialog::finished, this, &TFormDevolucao2::closeDatasets);
    resize(900, 600);
    EditCodigo->setFocus();
}

TFormDevolucao2::~TFormDevolucao2() { closeDatasets(); }

QWidget *TFormDevolucao2::buildCopyRow(QWidget *page)
{
    auto *group = new QGroupBox(page);
    auto *row = new QHBoxLayout(group);
    EditCodigo = box(group, 16, false);
    EditCodigo->setMaxLength(14);
    Input::upperCase(EditCodigo);
    BtnLocalizar = button(QStringLiteral("[F3] &Localizar"), group);
    BtnPorCliente = button(QStringLiteral("&Localizar filmes por cliente"), group);
    row->addWidget(new QLabel(QStringLiteral("Codigo do Filme"), group));
    row->addWidget(EditCodigo);
    row->addWidget(BtnLocalizar);
    row->addWidget(BtnPorCliente);
    row->addStretch();

    Input::onKey(EditCodigo, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        if (EditCodigo->text().trimmed().isEmpty())
            BtnConfirma->setFocus();
        else
            lookUpCode();
        return true;
    });
    Input::onEnter(EditCodigo, [this] { LabelFilme->setText(QStringLiteral("Filme")); });
    Input::onLeave(EditCodigo, [this] {
        if (!EditCodigo->text().trimmed().isEmpty())
            lookUpCode();
    });
    connect(BtnLocalizar, &QPushButton::clicked, this, &TFormDevolucao2::LocalizarClick);
    connect(BtnPorCliente, &QPushButton::clicked, this, &TFormDevolucao2::PorClienteClick);
    return group;
}

QWidget *TFormDevolucao2::buildCustomerRow(QWidget *page)
{
    auto *group = new QGroupBox(page);
    auto *grid = new QGridLayout(group);
    EditCliente = box(group, 8, true);
    LabelNome = new QLabel(group);
    LabelNome->setMinimumWidth(LabelNome->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 20);
    LabelFilme = new QLabel(QStringLiteral("Filme"), group);
    EditPoder = box(group, 10, true);
    EditDebito = box(group, 10, true);
    grid->addWidget(new QLabel(QStringLiteral("Cliente"), group), 0, 0);
    grid->addWidget(EditCliente, 0, 1);
    grid->addWidget(LabelNome, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Filmes em seu poder"), group), 0, 3);
    grid->addWidget(EditPoder, 0, 4);
    grid->addWidget(LabelFilme, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Debito C/Corrente"), group), 1, 3);
    grid->addWidget(EditDebito, 1, 4);
    grid->setColumnStretch(2, 1);
    return group;
}

QWidget *TFormDevolucao2::buildTotals(QWidget *page)
{
    auto *group = new QGroupBox(page);
    auto *grid = new QGridLayout(group);
    EditTaxa = box(group, 8, false);
    EditTaxa->setAlignment(Qt::AlignRight);
    Input::decimalComma(EditTaxa);
    EditAtraso = box(group, 12, true);
    EditTotal = box(group, 12, true);
    LabelValor = new QLabel(group);
    QFont big = LabelValor->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    LabelValor->setFont(big);
    LabelValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelValor->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QLatin1Char('0')) * 12);
    grid->addWidget(new QLabel(QStringLiteral("Taxa de Atraso"), group), 0, 0);
    grid->addWidget(EditTaxa, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Valor atraso"), group), 0, 1);
    grid->addWidget(EditAtraso, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total"), group), 0, 2);
    grid->addWidget(EditTotal, 1, 2);
    grid->setColumnStretch(3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Valor da Locação"), group), 0, 4, Qt::AlignRight);
    grid->addWidget(LabelValor, 1, 4);

    Input::enterMovesTo(EditTaxa, EditCodigo);
    Input::onLeave(EditTaxa, [this] {
        QString error;
        if (!LineFile::save(lateFeeFile(), {EditTaxa->text()}, &error))
            Messages::error(QStringLiteral("** A taxa de atraso não foi gravada\n") + error);
    });
    return group;
}

QWidget *TFormDevolucao2::buildButtons(QWidget *page)
{
    auto *panel = new QWidget(page);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    BtnExtorno = button(QStringLiteral("[F7] &Extorno devolução"), panel);
    BtnExtorno->setToolTip(QStringLiteral("Marque na tabela acima, qual locação deseja extornar"));
    BtnMensagem = button(QStringLiteral("&Mensagem"), panel);
    BtnConfirma = new QPushButton(QStringLiteral("Confirmar Dev.\n&Imprimir"), panel);
    BtnConfirma->setAutoDefault(false);
    BtnRetornar = button(QStringLiteral("[F8] &Retornar"), panel);
    row->addWidget(BtnExtorno);
    row->addWidget(BtnMensagem);
    row->addStretch();
    row->addWidget(BtnConfirma);
    row->addWidget(BtnRetornar);
    Input::enterPresses(BtnConfirma);
    connect(BtnExtorno, &QPushButton::clicked, this, &TFormDevolucao2::ExtornoClick);
    connect(BtnMensagem, &QPushButton::clicked, this, &TFormDevolucao2::MensagemClick);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFormDevolucao2::ConfirmaClick);
    connect(BtnRetornar, &QPushButton::clicked, this, &TFormDevolucao2::RetornarClick);
    setTabOrder(EditTaxa, EditCodigo);
    setTabOrder(EditCodigo, BtnConfirma);
    return panel;
}

double TFormDevolucao2::feePerDay()
{
    bool ok = false;
    const double fee = Format::parseNumber(EditTaxa->text(), &ok);
    if (ok)
        return fee;
    EditTaxa->setText(QStringLiteral("0"));
    return 0;
}

void TFormDevolucao2::showCustomer(const QString &customer)
{
    EditCliente->setText(customerCodeText(customer));
    LabelNome->setText(m_desk->customerName(customer).left(20));
    const QSqlDatabase db = TLOGON::instance()->Logon();
    QString error;
    const std::optional<CopiesHeld> held = FilmesEmPoder(db, customer, &error);
    const std::optional<AccountBalance> balance = held ? SaldoContaCorrente(db, customer, &error) : std::nullopt;
    if (!held || !balance) {
        Messages::error(error);
        return;
    }
    EditPoder->setText(held->text);
    EditDebito->setText(balance->text);
}

void TFormDevolucao2::showTotals()
{
    const double fees = m_desk->fees();
    const QString shown = FormatFloatPadLeft(QStringLiteral("##0.00"), 12, fees);
    LabelValor->setText(shown);
    EditAtraso->setText(shown);
    EditTotal->setText(FormatFloatPadLeft(QStringLiteral("##0.00"), 12, fees - Input::amount(EditDebito)));
}

void TFormDevolucao2::codeEditDone()
{
    EditCodigo->clear();
    EditCodigo->setFocus();
}

void TFormDevolucao2::LocalizarClick() { lookUpCode(); }

void TFormDevolucao2::lookUpCode()
{
    const ReturnDesk::Lookup found = m_desk->lookUp(EditCodigo->text());
    switch (found.status) {
    case ReturnDesk::Status::NotRented:
        Messages::show(found.message);
        codeEditDone();
        return;
    case ReturnDesk::Status::OtherCustomer:
        Messages::show(found.message);
        return;
    case ReturnDesk::Status::AlreadyListed:
        EditCliente->setText(customerCodeText(m_desk->customer()));
        Messages::show(found.message);
        return;
    case ReturnDesk::Status::Failed:
        Messages::error(found.message);
        return;
    case ReturnDesk::Status::Found:
        break;
    }
    LabelFilme->setText(m_desk->titleName(found.rental.code));
    showCustomer(found.rental.customer);
    if (Messages::askYesNo(QStringLiteral("Confirma essa devolução ?"), QStringLiteral("Confirma"), true)) {
        QString error;
        if (!m_desk->add(found.rental, feePerDay(), false, &error))
            Messages::error(error);
    }
    showTotals();
    codeEditDone();
}

void TFormDevolucao2::PorClienteClick()
{
    ReturnAllTitles = QStringLiteral("nao");
    TTabela *t = Tabela();
    {
        TFormBusca search(*t->TabCliente, this);
        search.exec();
    }
    const QString customer = SelectedCustomerCode.trimmed();
    if (customer.isEmpty())
        return;
    QString refusal;
    if (m_desk->refuses(customer, &refusal)) {
        Messages::show(refusal);
        codeEditDone();
        return;
    }
    showCustomer(customer);

    t->TabLocarFic->setFilter(Predicate::equal(QStringLiteral("CLIENTE"), customer));
    t->TabLocarFic->setFiltered(true);
    QString chosen;
    {
        TFormSelfilme pick(*t->TabLocarFic, this);
        pick.exec();
        if (!t->TabLocarFic->isEmpty())
            chosen = t->TabLocarFic->text(QStringLiteral("CODIGO"));
    }
    t->TabLocarFic->setFiltered(false);
    EditCodigo->setText(chosen);

    if (ReturnAllTitles == QLatin1String("sim")) {
        const ReturnDesk::Gathered g = m_desk->addAllOf(customer, feePerDay());
        if (!g.message.isEmpty())
            Messages::error(g.message);
        if (g.last)
            LabelFilme->setText(m_desk->titleName(g.last->code));
        showTotals();
        EditCodigo->clear();
    } else {
        EditCodigo->setFocus();
        if (!EditCodigo->text().trimmed().isEmpty())
            lookUpCode();
    }
    ReturnAllTitles = QStringLiteral("nao");
    EditCodigo->setFocus();
    m_desk->fixCustomer(customer);
    EditCliente->setText(customerCodeText(m_desk->customer()));
    bool feesOk = false, balanceOk = false;
    const double fees = Format::parseNumber(EditAtraso->text(), &feesOk);
    const double balance = Format::parseNumber(EditDebito->text(), &balanceOk);
    EditTotal->setText(Format::formatFloat(QStringLiteral("0.00"), feesOk && balanceOk ? fees - balance : 0.0));
}

void TFormDevolucao2::ExtornoClick()
{
    if (Messages::askYesNo(QStringLiteral("Confirma a exclusão do registro ?"), QStringLiteral("Confirma"), false))
        m_desk->removeCurrent();
    showTotals();
    codeEditDone();
}

void TFormDevolucao2::MensagemClick() { Screens::open(QStringLiteral("TFormMenDev"), this); }

void TFormDevolucao2::ConfirmaClick()
{
    BtnConfirma->setEnabled(false);
    bool ok = false;
    const int code = m_desk->customerFixed() ? Format::parseInt(m_desk->customer(), &ok) : 0;
    ReturnCustomerCode = ok ? code : 0;
    ReturnCustomerBalance = Input::amount(EditDebito);
    ReturnLateTotal = Input::amount(EditAtraso);
    {
        TFormFecDev payment(m_desk->list(), this);
        payment.exec();
    }
    accept();
}

void TFormDevolucao2::RetornarClick()
{
    m_desk->list().emptyDataset();
    reject();
}

void TFormDevolucao2::closeDatasets()
{
    keys.reset();
    TTabela *t = Tabela();
    if (!t)
        return;
    for (Dataset *d : {static_cast<Dataset *>(t->TabLocarFic), static_cast<Dataset *>(t->TabLocacao),
                       static_cast<Dataset *>(t->TabCliente)}) {
        d->setFiltered(false);
        d->close();
    }
}
