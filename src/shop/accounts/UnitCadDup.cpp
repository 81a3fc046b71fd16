/*
 * A dialog that builds the account screen's widgets and leaves every look-up, booking and deletion
 * to m_desk, an AccountDesk on the logon connection. Entering the code box drops the found
 * customer and empties the statement. Leaving it looks the code up again and, when the customer is
 * found, shows the name and fills TabBalancete, which DBGrid1 shows through a DatasetModel.
 * Confirming books only for the customer the box shows. Deleting goes through a supervisor check
 * and TFormExcLan on the same desk, after which the statement is read again.
 */
#include "accounts/UnitCadDup.h"

#include "accounts/UnitExcLan.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "account/ReceiptOutput.h"
#include "account/CustomerCode.h"
#include "data/DatasetModel.h"
#include "data/MemDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "login/UnitAcessos.h"
#include "print/PrintBuffer.h"
#include "search/UnitBusca.h"
#include "shell/SharedState.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Label2's text while no customer is found; it is put back each time the code box is entered.
const QString NoCustomer = QStringLiteral("Cliente");
const QString NotAuthorized = QStringLiteral("     Usuario não autorizado      ");

// Without a logon instance, the desk gets a default-constructed QSqlDatabase, which names no
// connection.
QSqlDatabase connection() { return TLOGON::instance() ? TLOGON::instance()->Logon() : QSqlDatabase(); }

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // Not auto-default: Enter in a field must follow the enter chain, not press whichever button
    // the dialog would make its default.
    b->setAutoDefault(false);
    return b;
}

QToolButton *pictureButton(QStyle::StandardPixmap icon, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    // As the picture buttons of the counter screens, they never take the
    // focus: pressing one does not leave the code box.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}

TFormCadDup::TFormCadDup(QWidget *parent) : TFormCadDup(*Tabela(), parent) {}

TFormCadDup::TFormCadDup(TTabela &tables, QWidget *parent)
    : QDialog(parent), m_t(tables), m_desk(connection())
{
    setWindowTitle(QStringLiteral(".: Controle do Contas a Rec - Selecione um Cliente :."));
    // The customer search works on the shared customer rows.
    m_t.TabCliente->open();
    // The work table is indexed on DATA and emptied before the grid's model is attached to it, so
    // the screen opens on an empty statement.
    m_t.TabBalancete->setIndexFieldNames(QStringLiteral("DATA"));
    m_t.TabBalancete->createDataset();
    build();
    wire();
    Edit1->setFocus();
}

TFormCadDup::~TFormCadDup()
{
    m_t.TabCliente->setFiltered(false);
    m_t.TabCliente->close();
    m_t.TabBalancete->close();
}

void TFormCadDup::build()
{
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(10);
    Edit1->setFixedWidth(Input::widthForCharacters(Edit1, 10));
    Input::upperCase(Edit1);
    SpeedButton1 = pictureButton(QStyle::SP_BrowserReload, QStringLiteral("Extrato do cliente"), this);
    SpeedButton2 = pictureButton(QStyle::SP_FileDialogContentsView, QStringLiteral("Procurar cliente"), this);
    Label2 = new QLabel(NoCustomer, this);
    QFont strong = Label2->font();
    strong.setBold(true);
    Label2->setFont(strong);

    DBGrid1 = new QTableView(this);
    m_model = new DatasetModel(m_t.TabBalancete, DBGrid1);
    // Money columns show two decimals and the entry number none; the order of these calls is the
    // order of the grid's columns.
    const QString cents = QStringLiteral("0.00");
    m_model->addColumn(QStringLiteral("Entrada"), QStringLiteral("Cod Lanc"), QStringLiteral("0"));
    m_model->addColumn(QStringLiteral("DATA"), QStringLiteral("DATA"));
    m_model->addColumn(QStringLiteral("Historico"), QStringLiteral("Historico"));
    m_model->addColumn(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"));
    m_model->addColumn(QStringLiteral("Valor"), QStringLiteral("Débito"), cents);
    m_model->addColumn(QStringLiteral("Custo"), QStringLiteral("Crédito"), cents);
    m_model->addColumn(QStringLiteral("Juros"), QStringLiteral("Saldo"), cents);
    m_model->attach(DBGrid1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    const int digit = DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Three quarters of twenty capitals, for the twenty-character history; with an M 10 pixels
    // wide that is 200 * 3 / 4 = 150 pixels.
    const int letters = DBGrid1->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('M'))) * 3 / 4;
    // One width per column, in the order added above: Cod Lanc, DATA, Historico, Vencimento,
    // Débito, Crédito, Saldo. With a digit 7 pixels wide, each amount column is 91 pixels.
    const int widths[] = {digit * 10, digit * 10, letters, digit * 11, digit * 13, digit * 13, digit * 13};
    for (int c = 0; c < 7; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumSize(780, 340);

    MaskEdit1 = new MaskEdit(Input::DateMask, this);
    MaskEdit1->setReadOnly(true);
    MaskEdit1->setFixedWidth(Input::widthForCharacters(MaskEdit1, 8));
    Edit2 = new QLineEdit(this);
    Edit2->setMaxLength(20); // LOCARCC.HISTORICO
    Edit2->setFixedWidth(Input::widthForCharacters(Edit2, 20));
    Input::upperCase(Edit2);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({QStringLiteral("D"), QStringLiteral("C")});
    // Index 1 is "C", so the entry line starts on a credit.
    ComboBox1->setCurrentIndex(1);
    Edit3 = new QLineEdit(this);
    Edit3->setFixedWidth(Input::widthForCharacters(Edit3, 13));
    Edit3->setAlignment(Qt::AlignRight);
    Input::decimalComma(Edit3);
    BitBtn1 = button(QStringLiteral("F7/Con&firmar"), this);
    BitBtn2 = button(QStringLiteral("F8/&Retornar"), this);
    BitBtn3 = button(QStringLiteral("Excluir Lancamento"), this);
    // Never shown: the receipt is built in it and sent to the printer from there.
    impvorim = new PrintBuffer(this);
    impvorim->hide();

    auto *code = new QHBoxLayout;
    code->addWidget(new QLabel(QStringLiteral("Codigo"), this));
    code->addWidget(Edit1);
    code->addWidget(SpeedButton1);
    code->addWidget(SpeedButton2);
    code->addSpacing(12);
    code->addWidget(Label2, 1);

    auto *entry = new QHBoxLayout;
    auto field = [&](const QString &caption, QWidget *w) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(caption, this));
        column->addWidget(w);
        entry->addLayout(column);
    };
    field(QStringLiteral("Data"), MaskEdit1);
    field(QStringLiteral("Historico"), Edit2);
    field(QStringLiteral("D/C"), ComboBox1);
    field(QStringLiteral("Valor"), Edit3);
    entry->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(code);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(entry);
    layout->addLayout(buttons);
}

void TFormCadDup::wire()
{
    // Enter walks through the code, date, history, D/C and amount boxes and then presses
    // Confirmar; on the other two buttons, Enter presses them.
    Input::enterChain({Edit1, MaskEdit1, Edit2, ComboBox1, Edit3, BitBtn1});
    for (QPushButton *b : {BitBtn2, BitBtn3})
        Input::enterPresses(b);
    Input::onEnter(Edit1, [this] { Edit1Enter(); });
    Input::onLeave(Edit1, [this] { Edit1Exit(); });
    // The date box is also filled when it is entered, so it shows today even if midnight has
    // passed since the code box was left.
    Input::onEnter(MaskEdit1, [this] { MaskEdit1->setText(Format::formatDate(Clock::today())); });
    // "D/C" takes a typed d or c, either case, and no other character.
    Input::onKey(ComboBox1, [this](QKeyEvent *event) {
        const QString typed = event->text().toUpper();
        // Keys with no printable text, Enter among them, get false and go on as usual. Every
        // printable key gets true once D or C has been chosen, so no other letter can pick an
        // item.
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return false;
        if (typed == QLatin1String("D") || typed == QLatin1String("C"))
            ComboBox1->setCurrentText(typed);
        return true;
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormCadDup::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormCadDup::SpeedButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormCadDup::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormCadDup::BitBtn3Click);
}

void TFormCadDup::Edit1Enter()
{
    // Whatever is typed now is a customer still to be looked up.
    m_desk.forget();
    // With the statement emptied, nothing of the last customer stays in sight while another code
    // is typed.
    Label2->setText(NoCustomer);
    m_t.TabBalancete->createDataset();
}

bool TFormCadDup::Edit1Exit()
{
    MaskEdit1->setText(Format::formatDate(Clock::today()));
    // The date is set before the look-up, so it is in place even when the focus is sent back to
    // the code box.
    return takeCustomer() == AccountDesk::Status::Found;
}

AccountDesk::Status TFormCadDup::takeCustomer()
{
    const AccountDesk::Lookup found = m_desk.lookUp(Edit1->text());
    switch (found.status) {
    case AccountDesk::Status::Found:
        Label2->setText(m_desk.customer()->name);
        // Drawn at once, so the name shows while the statement is still being read.
        Label2->repaint();
        showStatement();
        break;
    case AccountDesk::Status::NoCode:
        break;
    case AccountDesk::Status::NotFound:
    case AccountDesk::Status::Failed:
        // A failed look-up is shown as an error and an unknown code as a plain message; either way
        // the code is selected in its box to be typed again.
        if (found.status == AccountDesk::Status::Failed)
            Messages::error(found.message);
        else
            Messages::show(found.message);
        Edit1->setFocus();
        Edit1->selectAll();
        break;
    }
    return found.status;
}

void TFormCadDup::showStatement()
{
    QString error;
    // On a failure the message is shown and the cursor is not moved.
    if (!m_desk.statement(*m_t.TabBalancete, &error)) {
        Messages::error(error);
        return;
    }
    // The newest entry, and with it the balance as it stands, in sight.
    m_t.TabBalancete->last();
}

void TFormCadDup::SpeedButton1Click()
{
    takeCustomer();
}

void TFormCadDup::SpeedButton2Click()
{
    // Cleared first, so a code left by an earlier search is never taken for this one; the search
    // dialog is destroyed before the code is read.
    SelectedCustomerCode.clear();
    {
        TFormBusca search(*m_t.TabCliente, this);
        search.exec();
    }
    const std::optional<int> code = CustomerCode::parse(SelectedCustomerCode);
    if (!code)
        return;
    Edit1->setText(QString::number(*code));
    // The history box gets the name from TabCliente's current row; the customer itself is looked
    // up only when the code box is left.
    Edit2->setText(m_t.TabCliente->text(QStringLiteral("NOME")));
    Edit1->setFocus();
    Edit1->selectAll();
}

void TFormCadDup::BitBtn1Click()
{
    // An entry goes only to the customer whose code the box shows, found.
    if ((!m_desk.customer() || CustomerCode::parse(Edit1->text()) != m_desk.customer()->code)
        && takeCustomer() != AccountDesk::Status::Found)
        return;
    // One date serves both the box and the entry, so the two cannot differ across midnight.
    const QDate today = Clock::today();
    MaskEdit1->setText(Format::formatDate(today));
    const AccountDesk::Entry entry = m_desk.enter(AccountDesk::side(ComboBox1->currentText()), Edit3->text(), Edit2->text(), today);
    // When nothing is booked, the reason is shown and the amount is selected for correction; the
    // history and side stay as typed.
    if (!entry.booked) {
        Messages::error(entry.message);
        Edit3->setFocus();
        Edit3->selectAll();
        return;
    }
    // Booked and committed: the entry line is emptied before anything is
    // printed, so whatever the printer does the entry cannot go in twice.
    showStatement();
    Edit2->clear();
    Edit3->clear();
    MaskEdit1->setFocus();
    // Only a booked credit carries a receipt, and the question comes only after the line is
    // cleared and the statement reloaded.
    if (entry.receipt && Messages::askYesNo(QStringLiteral("Imprimir Recibo ?"), QStringLiteral("Confirme"), false))
        printReceipt(*entry.receipt);
}

void TFormCadDup::printReceipt(const PaymentReceipt &receipt)
{
    // The receipt is laid out in the hidden buffer, then printed with the desk's connection.
    buildPaymentReceipt(impvorim, receipt);
    ReceiptOutput(impvorim, m_desk.database(), this, receiptPrinter);
}

void TFormCadDup::BitBtn3Click()
{
    // The supervisor check comes before the dialog; when it is refused, nothing opens and the
    // statement is not read again.
    if (!confirmSupervisor(this)) {
        Messages::show(NotAuthorized);
        return;
    }
    {
        TFormExcLan dialog(m_desk, this);
        dialog.exec();
    }
    // The statement is read again whatever the dialog did, since it deletes through this same
    // desk.
    showStatement();
}
