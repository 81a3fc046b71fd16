/*
 * Runs the return screen, where one customer's copies are gathered, with their late fees, into a
 * ReturnDesk list for the payment window to book. A copy comes in either by a code typed in
 * EditCodigo (lookUpCode) or by picking the customer and then one copy or all of that customer's
 * copies (PorClienteClick). Each copy found is charged at the per-day fee in EditTaxa and added to
 * the desk, and showTotals redraws the sums. ConfirmaClick passes the customer, balance and fees
 * to TFormFecDev through the Return* globals and then closes. The customer, copy and open-rental
 * datasets are opened with the screen, and unfiltered and closed when it finishes.
 */
#include "returns/Unitdovolucao2.h"

#include "base/Amount.h"
#include "account/AccountFigures.h"
#include "data/ConnectionLoss.h"
#include "files/DataFolder.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "base/Amount.h"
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

// Set only by ConfirmaClick, just before TFormFecDev is opened; TFormFecDev reads them in its
// constructor.
int ReturnCustomerCode = 0;
double ReturnCustomerBalance = 0;
double ReturnLateTotal = 0;

namespace {

// Shown in the customer box while no customer is fixed.
const QString NoCustomer = QStringLiteral("00");
// The fee used when atraso.INI is missing or its first line is blank.
const QString DefaultFee = QStringLiteral("2,00");

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // With no default button, Enter in a box never presses a button; the boxes handle Enter
    // themselves.
    b->setAutoDefault(false);
    // Clicking a button must not leave the code box: leaving it with a code
    // in it looks the code up. The keyboard still reaches the buttons, so
    // the letter two of them share ("Localizar") moves between them.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLineEdit *box(QWidget *parent, int chars, bool readOnly)
{
    // The width fits the given number of digits plus a margin. Read-only boxes are right-aligned
    // and take no focus.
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
    // A code that reads as a whole number is reformatted through FormatFloatPadLeft with the
    // six-zero mask; any other text is shown as given.
    bool ok = false;
    const int code = Format::parseInt(customer, &ok);
    return ok ? FormatFloatPadLeft(QStringLiteral("000000"), 6, code) : customer;
}

}

QString lateFeeFile() { return DataFolder::file(QStringLiteral("atraso.INI")); }

QString readLateFee(QString *problem)
{
    // Longer than any fee, short of anything a damaged file may hold.
    constexpr int Longest = 32;
    // The fee is returned as written, not reformatted. A missing file or a blank line gives
    // DefaultFee with no problem reported. A read problem, or a line that is no amount, gives "0"
    // and fills problem.
    const LineFile::FirstLine head = LineFile::firstLine(lateFeeFile(), Longest);
    QString why = head.problem;
    // A file left without its line opens with the fee a new store starts with.
    if (!head.exists || (why.isEmpty() && head.text.trimmed().isEmpty()))
        return DefaultFee;
    // Uses the same amount rule as feePerDay, so a fee read here is one the box will accept.
    if (why.isEmpty() && !Amount::parse(head.text).ok())
        why = QStringLiteral("\"%1\" não é uma taxa").arg(head.text.trimmed());
    if (why.isEmpty())
        return head.text;
    // The fee is then 0, as a fee that does not read as a number is.
    if (problem)
        *problem = QStringLiteral("** O arquivo atraso.INI não pôde ser lido: %1.\n"
                                  "** A taxa de atraso fica 0 até ser informada em \"Taxa de Atraso\".").arg(why);
    return QStringLiteral("0");
}

bool ReturnFunctionKeys(TFormDevolucao2 &screen, QKeyEvent &event)
{
    // Only unmodified F3, F7 and F8 are taken, each acting as its button's click. True tells the
    // handler the key was used; false lets the key go on.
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
    // The grid shows the desk's own list, which is also the list TFormFecDev books and empties.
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
    // The code column is 17 digits wide and the other six columns 11 each; the last column
    // stretches.
    DBGrid1->setColumnWidth(0, digit * 17);
    for (int c = 1; c < 7; ++c)
        DBGrid1->setColumnWidth(c, digit * 11);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    lines->addWidget(DBGrid1, 1);
    lines->addWidget(buildTotals(page));
    lines->addWidget(buildButtons(page));

    // Opening: an empty list, no customer, the fee the store charges.
    EditCodigo->clear();
    // A problem reading the fee leaves the box at 0; its message waits until the datasets have
    // been opened.
    QString feeProblem;
    EditTaxa->setText(readLateFee(&feeProblem));
    EditCliente->setText(NoCustomer);
    showTotals();
    Tabela()->TabLocacao->setIndexFieldNames(QStringLiteral("Codigo"));
    const QList<Dataset *> datasets{Tabela()->TabCliente, Tabela()->TabLocacao, Tabela()->TabLocarFic};
    // Filters left on by other screens are dropped before opening, so every row is seen.
    for (Dataset *d : datasets)
        d->setFiltered(false);
    // Without them the screen can do nothing: it closes as soon as it shows.
    if (!ConnectionLoss::openForScreen(windowTitle(), datasets, nullptr))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    // Told once, as the screen opens; every fee of this return is 0 meanwhile.
    if (!feeProblem.isEmpty())
        Messages::error(feeProblem);
    // The function keys work anywhere in the screen; the handler is released in closeDatasets.
    keys = KeyHandlers::install(this, [this](QKeyEvent &event) { return ReturnFunctionKeys(*this, event); });
    // The datasets are closed when the dialog finishes and again from the destructor.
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
    // Codes longer than 14 characters cannot be typed.
    EditCodigo->setMaxLength(14);
    Input::upperCase(EditCodigo);
    BtnLocalizar = button(QStringLiteral("[F3] &Localizar"), group);
    BtnPorCliente = button(QStringLiteral("&Localizar filmes por cliente"), group);
    row->addWidget(new QLabel(QStringLiteral("Codigo do Filme"), group));
    row->addWidget(EditCodigo);
    row->addWidget(BtnLocalizar);
    row->addWidget(BtnPorCliente);
    row->addStretch();

    // Enter in an empty box moves to Confirmar, so a second Enter after the last copy reaches the
    // payment. With a code in the box, Enter looks it up.
    Input::onKey(EditCodigo, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        if (EditCodigo->text().trimmed().isEmpty())
            BtnConfirma->setFocus();
        else
            lookUpCode();
        return true;
    });
    // Entering the box resets the title label to its caption.
    Input::onEnter(EditCodigo, [this] { LabelFilme->setText(QStringLiteral("Filme")); });
    // A lookup that ends in codeEditDone empties the box, so the leave that follows it does not
    // repeat the lookup.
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
    // Leaves room for twenty characters, the length showCustomer cuts the name to.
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

    // Enter in the fee box goes back to the code box.
    Input::enterMovesTo(EditTaxa, EditCodigo);
    Input::onLeave(EditTaxa, [this] {
        // A fee that is no amount is neither kept for the next opening nor
        // charged: the operator stays in the box.
        if (!feePerDay())
            return;
        QString error;
        // The fee is saved as typed, so the next opening reads it back through readLateFee.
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
    // Made directly rather than through button(), so it keeps normal focus and the code box can
    // hand focus to it; Enter presses it.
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
    // Set here, after buildTotals has made EditTaxa: Tab goes from fee to code to Confirmar.
    setTabOrder(EditTaxa, EditCodigo);
    setTabOrder(EditCodigo, BtnConfirma);
    return panel;
}

std::optional<qint64> TFormDevolucao2::feePerDay()
{
    // Read by the amount rule, as typed ("1,5" stays "1,5"): cents, no sign,
    // no exponent. Anything else is refused, naming the box.
    const Amount::Reading fee = Amount::parse(EditTaxa->text());
    // Kept for PorClienteClick, which leaves focus in the fee box when the fee was refused.
    m_feeRefused = !fee.ok();
    if (fee.ok())
        return fee.value;
    Messages::error(Amount::message(fee, ReturnDesk::feeBox()));
    // The box keeps focus with its text selected, so typing replaces the fee.
    EditTaxa->setFocus();
    EditTaxa->selectAll();
    return std::nullopt;
}

void TFormDevolucao2::showCustomer(const QString &customer)
{
    EditCliente->setText(customerCodeText(customer));
    LabelNome->setText(m_desk->customerName(customer).left(20));
    const QSqlDatabase db = TLOGON::instance()->Logon();
    QString error;
    // The copies held are read first, and the balance only when that read worked. On any failure
    // the loss is reported, and the earlier count, debit and m_balance stay as they were.
    const std::optional<CopiesHeld> held = FilmesEmPoder(db, customer, &error);
    const std::optional<AccountBalance> balance = held ? SaldoContaCorrente(db, customer, &error) : std::nullopt;
    if (!held || !balance) {
        ConnectionLoss::report(windowTitle(), error);
        return;
    }
    EditPoder->setText(held->text);
    EditDebito->setText(balance->text);
    // m_balance is what showTotals takes off the fees, and what ConfirmaClick hands to the payment
    // window.
    m_balance = balance->cents;
}

void TFormDevolucao2::showTotals()
{
    // LabelValor and EditAtraso both show the desk's fee total. Total is the fees less m_balance:
    // fees of 600 and a balance of 200 give 400 cents.
    const qint64 fees = m_desk->fees();
    const QString shown = Amount::text(fees).rightJustified(12);
    LabelValor->setText(shown);
    EditAtraso->setText(shown);
    EditTotal->setText(Amount::text(fees - m_balance).rightJustified(12));
}

void TFormDevolucao2::codeEditDone()
{
    EditCodigo->clear();
    EditCodigo->setFocus();
}

void TFormDevolucao2::LocalizarClick() { lookUpCode(); }

void TFormDevolucao2::lookUpCode()
{
    // NotRented clears the box. OtherCustomer leaves the code there to be corrected. AlreadyListed
    // shows the fixed customer. Failed reports the connection.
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
        ConnectionLoss::report(windowTitle(), found.message);
        return;
    case ReturnDesk::Status::Found:
        break;
    }
    // For a copy found, the title and customer are shown before the fee is checked and the
    // operator is asked.
    LabelFilme->setText(m_desk->titleName(found.rental.code));
    showCustomer(found.rental.customer);
    // No return is taken at a fee that is no amount: the operator corrects
    // it first (the customer stays fixed, as after a No).
    const std::optional<qint64> fee = feePerDay();
    if (!fee)
        return;
    // Only a Yes adds the copy; after a No, the totals are still redrawn and the box cleared.
    if (Messages::askYesNo(QStringLiteral("Confirma essa devolução ?"), QStringLiteral("Confirma"), true)) {
        QString error;
        if (!m_desk->add(found.rental, *fee, false, &error))
            ConnectionLoss::report(windowTitle(), error);
    }
    showTotals();
    codeEditDone();
}

void TFormDevolucao2::PorClienteClick()
{
    // Cleared so the focus rule at the end reflects only a fee refused in this pass.
    m_feeRefused = false;
    ReturnAllTitles = QStringLiteral("nao");
    TTabela *t = Tabela();
    {
        // Scoped so the search window is destroyed before SelectedCustomerCode is read; an empty
        // code means no customer was chosen.
        TFormBusca search(*t->TabCliente, this);
        search.exec();
    }
    const QString customer = SelectedCustomerCode.trimmed();
    if (customer.isEmpty())
        return;
    QString refusal;
    // A customer the desk refuses is told why, and the pass ends without showing that customer.
    if (m_desk->refuses(customer, &refusal)) {
        Messages::show(refusal);
        codeEditDone();
        return;
    }
    showCustomer(customer);

    // The open-rental dataset is filtered to this customer only while the picker is open, and
    // unfiltered again right after.
    t->TabLocarFic->setFilter(Predicate::equal(QStringLiteral("CLIENTE"), customer));
    t->TabLocarFic->setFiltered(true);
    QString chosen;
    {
        TFormSelfilme pick(*t->TabLocarFic, this);
        pick.exec();
        // The current row when the picker closes is the choice; an empty dataset gives no code.
        if (!t->TabLocarFic->isEmpty())
            chosen = t->TabLocarFic->text(QStringLiteral("CODIGO"));
    }
    t->TabLocarFic->setFiltered(false);
    EditCodigo->setText(chosen);

    const bool all = ReturnAllTitles == QLatin1String("sim");
    // The fee is read only when all copies were asked for. A refused fee skips both branches and
    // leaves the operator in the fee box.
    const std::optional<qint64> fee = all ? feePerDay() : std::nullopt;
    if (fee) {
        // Adds every open copy of the customer, reports a connection message if there is one, and
        // shows the title of the last copy added.
        const ReturnDesk::Gathered g = m_desk->addAllOf(customer, *fee);
        if (!g.message.isEmpty())
            ConnectionLoss::report(windowTitle(), g.message);
        if (g.last)
            LabelFilme->setText(m_desk->titleName(g.last->code));
        showTotals();
        EditCodigo->clear();
    } else if (!all) {
        EditCodigo->setFocus();
        if (!EditCodigo->text().trimmed().isEmpty())
            lookUpCode();
    }
    ReturnAllTitles = QStringLiteral("nao");
    // A fee refused keeps the operator in its box.
    if (!m_feeRefused)
        EditCodigo->setFocus();
    // The customer is fixed whatever was added, and the box then shows the customer from the desk.
    m_desk->fixCustomer(customer);
    EditCliente->setText(customerCodeText(m_desk->customer()));
    EditTotal->setText(Amount::text(m_desk->fees() - m_balance));
}

void TFormDevolucao2::ExtornoClick()
{
    // removeCurrent drops the grid's current row only on a Yes; the totals and the code box are
    // refreshed either way.
    if (Messages::askYesNo(QStringLiteral("Confirma a exclusão do registro ?"), QStringLiteral("Confirma"), false))
        m_desk->removeCurrent();
    showTotals();
    codeEditDone();
}

void TFormDevolucao2::MensagemClick() { Screens::open(QStringLiteral("TFormMenDev"), this); }

void TFormDevolucao2::ConfirmaClick()
{
    // Disabled so the payment window opens only once; the screen closes after it.
    BtnConfirma->setEnabled(false);
    bool ok = false;
    // The code is passed only when a customer is fixed and the code reads as a number; otherwise 0
    // is passed.
    const int code = m_desk->customerFixed() ? Format::parseInt(m_desk->customer(), &ok) : 0;
    ReturnCustomerCode = ok ? code : 0;
    // The cents go out as doubles, and TFormFecDev turns them back into cents.
    ReturnCustomerBalance = Amount::toDouble(m_balance);
    ReturnLateTotal = Amount::toDouble(m_desk->fees());
    {
        TFormFecDev payment(m_desk->list(), this);
        payment.exec();
    }
    // The screen closes however the payment window ended; the list has been emptied only if the
    // return was written.
    accept();
}

void TFormDevolucao2::RetornarClick()
{
    // The gathered list is dropped before closing, so none of it goes on to be booked.
    m_desk->list().emptyDataset();
    reject();
}

void TFormDevolucao2::closeDatasets()
{
    // The function keys are released first, so a later call finds nothing left to release.
    keys.reset();
    TTabela *t = Tabela();
    if (!t)
        return;
    for (Dataset *d : {static_cast<Dataset *>(t->TabLocarFic), static_cast<Dataset *>(t->TabLocacao),
                       static_cast<Dataset *>(t->TabCliente)}) {
        // Filters are dropped before closing, so the next screen that opens these datasets sees
        // every row.
        d->setFiltered(false);
        d->close();
    }
}
