/*
 * Takes payment for the copies gathered on the return screen, books them and prints the return
 * ticket. The constructor reads the customer and the amounts from the globals ReturnCustomerCode,
 * ReturnCustomerBalance and ReturnLateTotal, and the copies from the screen's list. Each time the
 * discount or received box is left, amountsLeft reads both boxes into members and redraws the
 * balance line. ConfirmarClick builds a ReturnPayment from these members and books it. When the
 * connection fails, LostCommit looks for the return before anything is told, and a return it
 * cannot settle is kept in m_unsettled and looked for at the next confirmation; returned then
 * prints the ticket, empties the list and closes.
 */
#include "returns/UnitFecDev.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "data/LostCommit.h"
#include "registry/AmountBox.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "print/PrintBuffer.h"
#include "data/SqlSteps.h"
#include "returns/ReturnBooking.h"
#include "shell/SharedState.h"
#include "counter/TicketOutput.h"
#include "tools/UnitEmpresa.h"
#include "printing/UnitImprime.h"
#include "database/UnitLogon.h"
#include "returns/Unitdovolucao2.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Filled by ConfirmarClick just before each booking and read by returned into the ticket.
QString StorePhone;

namespace {

// Names what is being booked in every LostCommit lookup and message.
const QString ReturnWhat = QStringLiteral("devolução");

// Sized for twelve digits plus a margin. Read-only boxes take no focus, so Enter and Tab pass over
// them; editable boxes are upper-cased.
QLineEdit *amountBox(QWidget *parent, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 16);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(readOnly);
    if (readOnly)
        e->setFocusPolicy(Qt::NoFocus);
    else
        Input::upperCase(e);
    return e;
}

}

ReturnBalanceLine returnBalanceLine(qint64 balance, qint64 lateTotal, qint64 discount, qint64 received)
{
    // What lowers the debt is added and the late fees are taken off. With balance 0, late fees
    // 600, discount 100 and 300 received, after is -200 and the line reads "Falta". With 700
    // received, after is 200 and the line reads "Crédito".
    const qint64 after = balance - lateTotal + discount + received;
    if (after < 0)
        return {QStringLiteral("Falta"), Amount::text(after), QStringLiteral("Lançar falta C/C Cliente")};
    if (after > 0)
        return {QStringLiteral("Crédito"), Amount::text(after), QStringLiteral("Fica de crédito na C/C do Cliente: não é troco")};
    return {QStringLiteral("Saldo"), Amount::text(after), QString()};
}

TFormFecDev::TFormFecDev(MemDataset &returnList, QWidget *parent)
    : QDialog(parent)
    , m_list(returnList)
{
    setObjectName(QStringLiteral("FormFecDev"));
    setWindowTitle(QStringLiteral(".: Pagamento Devolução :."));
    // The name is that of the first CLIENTES row with this code by ID, and it is used on both the
    // label and the ticket.
    m_customerName = SqlSteps::firstText(TLOGON::instance()->Logon(),
                                         QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ? ORDER BY ID"),
                                         ReturnCustomerCode);

    auto *layout = new QVBoxLayout(this);
    LabelCliente = new QLabel(QStringLiteral("Cliente ") + m_customerName, this);
    QFont bold = LabelCliente->font();
    bold.setBold(true);
    LabelCliente->setFont(bold);
    layout->addWidget(LabelCliente);

    auto *figures = new QGroupBox(this);
    auto *grid = new QGridLayout(figures);
    EditDebito = amountBox(figures, true);
    EditAtraso = amountBox(figures, true);
    EditTotal = amountBox(figures, true);
    EditDesconto = amountBox(figures, false);
    EditRecebido = amountBox(figures, false);
    Input::decimalComma(EditDesconto);
    Input::decimalComma(EditRecebido);
    // Each caption sits in column 0 beside its box in column 1. The loop leaves row at 5, so the
    // balance line takes row 5 and its hint takes row 6 across both columns.
    const struct { const char *caption; QLineEdit *edit; } rows[] = {
        {"Debito em C/Corrente", EditDebito}, {"Atraso devolução", EditAtraso}, {"Total", EditTotal},
        {"Desconto", EditDesconto},           {"Valor Recebido", EditRecebido},
    };
    int row = 0;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption), figures), row, 0);
        grid->addWidget(r.edit, row, 1);
        ++row;
    }
    LabelTrocoFalta = new QLabel(figures);
    LabelTrocoValor = new QLabel(figures);
    LabelTrocoValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelTrocoValor->setFont(bold);
    LabelTrocoHint = new QLabel(figures);
    grid->addWidget(LabelTrocoFalta, row, 0);
    grid->addWidget(LabelTrocoValor, row, 1);
    grid->addWidget(LabelTrocoHint, row + 1, 0, 1, 2);

    auto *kinds = new QGroupBox(QStringLiteral("Forma de Pagamento"), figures);
    auto *kindLines = new QVBoxLayout(kinds);
    Forma = new QButtonGroup(this);
    // Each button's id is its payment kind, 1 to ReturnPaymentKind::Count, and checkedId is what
    // gets booked as the kind.
    for (int kind = 1; kind <= ReturnPaymentKind::Count; ++kind) {
        auto *choice = new QRadioButton(ReturnPaymentKind::caption(kind), kinds);
        Forma->addButton(choice, kind);
        kindLines->addWidget(choice);
    }
    // Kind 1 is chosen from the start, so a confirmation carries a kind even if the operator never
    // touches the group.
    Forma->button(1)->setChecked(true);
    // The payment kinds span rows 0 to 4 in column 2, beside the five amount rows.
    grid->addWidget(kinds, 0, 2, 5, 1);
    layout->addWidget(figures);

    auto *buttons = new QHBoxLayout;
    BtnConfirmar = new QPushButton(QStringLiteral("&M-Confirmar"), this);
    BtnRetornar = new QPushButton(QStringLiteral("&Z-Retornar"), this);
    for (QPushButton *b : {BtnConfirmar, BtnRetornar})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnConfirmar);
    buttons->addWidget(BtnRetornar);
    layout->addLayout(buttons);

    impvorim = new PrintBuffer(this);

    // The double globals are turned into cents once; every figure below and the booking itself
    // work in cents.
    m_balance = Amount::fromDouble(ReturnCustomerBalance);
    m_lateTotal = Amount::fromDouble(ReturnLateTotal);
    EditDebito->setText(Amount::text(m_balance));
    // Late fees are shown negative because they lower the balance, and Total is the balance with
    // them taken off.
    EditAtraso->setText(Amount::text(-m_lateTotal));
    EditTotal->setText(Amount::text(m_balance - m_lateTotal));
    EditDesconto->setText(QStringLiteral("0"));
    EditRecebido->setText(QStringLiteral("0"));
    // Draws the balance line for the opening zeros before anything is typed.
    amountsLeft();

    Input::enterChain({EditDesconto, EditRecebido, BtnConfirmar});
    Input::onLeave(EditDesconto, [this] { amountsLeft(); });
    Input::onLeave(EditRecebido, [this] { amountsLeft(); });
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormFecDev::ConfirmarClick);
    // Leaving without confirming writes nothing, as the close box does.
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::reject);
    EditDesconto->setFocus();
}

// A discount is never above the late fees it discounts; a box that holds no
// amount it may take is refused, naming it, and keeps the operator.
bool TFormFecDev::amountsLeft()
{
    // The discount is limited to m_lateTotal. The received box is read only once the discount is
    // accepted, so only one refusal is reported at a time.
    const std::optional<qint64> discount = AmountBox::take(EditDesconto, returnDiscountBox(), m_lateTotal);
    const std::optional<qint64> received = discount ? AmountBox::take(EditRecebido, returnReceivedBox()) : std::nullopt;
    // A refused box leaves its member at the last accepted amount, so the line shown still matches
    // amounts that were actually read.
    if (discount)
        m_discount = *discount;
    if (received)
        m_received = *received;
    const ReturnBalanceLine line = returnBalanceLine(m_balance, m_lateTotal, m_discount, m_received);
    LabelTrocoFalta->setText(line.caption);
    LabelTrocoValor->setText(line.amount);
    LabelTrocoHint->setText(line.hint);
    return discount && received;
}

void TFormFecDev::ConfirmarClick()
{
    const QSqlDatabase db = TLOGON::instance()->Logon();
    // Makes, for one payment, the lookup that LostCommit runs to learn whether returnWritten finds
    // that payment written.
    auto finder = [db](const ReturnPayment &payment) {
        return [db, payment](QString *error) { return returnWritten(db, payment, error); };
    };
    // A return whose answer was lost is looked for before it is booked again.
    if (m_unsettled) {
        if (!LostCommit::settleBeforeRetry(windowTitle(), ReturnWhat, finder(m_unsettled->payment),
                                           [this] { returned(Booking(*m_unsettled)); }))
            return;
        // Once settled, the earlier booking no longer needs looking for, and a fresh one is built
        // below.
        m_unsettled.reset();
    }
    // The boxes are read again so the booking uses what they hold now; a refused box stops the
    // confirmation.
    if (!amountsLeft())
        return;
    Booking b;
    ReturnPayment &payment = b.payment;
    payment.customer = ReturnCustomerCode;
    payment.lateTotal = m_lateTotal;
    payment.discount = m_discount;
    payment.received = m_received;
    // checkedId is -1 when no button is checked, and qMax turns that into kind 1.
    payment.kind = qMax(1, Forma->checkedId());
    payment.date = Clock::today();
    // One entry per listed copy: its CODIGO and its IDFIC.
    for (int row = 0; row < m_list.recordCount(); ++row)
        payment.copies.append({m_list.valueAt(row, QStringLiteral("CODIGO")).toString(),
                               m_list.valueAt(row, QStringLiteral("IDFIC")).toInt()});
    // A new token is drawn for every booking built here.
    payment.token = LostCommit::newToken();

    // Disabled while booking so the return cannot be confirmed twice; only the Failed branch
    // enables it again.
    BtnConfirmar->setEnabled(false);
    StorePhone = readStorePhone();
    // The moment and the typed received text are taken before booking. The ticket prints them as
    // confirmed, even when an unsettled return is printed later.
    b.moment = Clock::now();
    b.receivedText = EditRecebido->text();
    QString error;
    switch (bookReturn(db, payment, &b.booked, &error)) {
    case ReturnOutcome::Failed: {
        // A lost connection may hide a return the server wrote: it is
        // looked for before anything is told.
        const LostCommit::Settled settled = LostCommit::settle(windowTitle(), ReturnWhat, error, finder(payment));
        // Found written: its message is shown, and the ticket is printed as for a normal booking.
        if (settled.outcome == LostCommit::Outcome::Written) {
            Messages::show(settled.message);
            break;
        }
        // The booking is kept whole, with its token and its typed text, for the next Confirmar to
        // look for.
        if (settled.outcome == LostCommit::Outcome::Unsettled)
            m_unsettled = b;
        // Not written, or not known to be: the operator may try again (a
        // return left unsettled is looked for first) or leave.
        Messages::error(settled.message);
        BtnConfirmar->setEnabled(true);
        return;
    }
    // A listed copy is no longer out, so nothing is booked and the window closes without emptying
    // the list.
    case ReturnOutcome::CopyGone:
        Messages::error(error);
        reject();
        return;
    case ReturnOutcome::Booked:
        break;
    }
    returned(b);
}

void TFormFecDev::returned(const Booking &b)
{
    const QSqlDatabase db = TLOGON::instance()->Logon();
    TicketSettings settings;
    QString error;
    // When the ticket settings cannot be read, the return stays written and only the ticket is
    // skipped. The list is still emptied and the window closed.
    if (!readTicketSettings(db, &settings, &error)) {
        Messages::error(QStringLiteral("** A devolução foi gravada; o ticket não pôde ser impresso\n") + error);
    } else {
        ReturnTicket ticket;
        ticket.number = b.booked.number;
        ticket.companyName = CompanyName;
        ticket.companyAddress = CompanyAddress;
        ticket.companyCity = CompanyCity;
        ticket.companyState = CompanyState;
        ticket.storePhone = StorePhone;
        ticket.customerName = m_customerName;
        ticket.moment = b.moment;
        ticket.titles = b.booked.titles;
        ticket.received = b.payment.received;
        ticket.receivedText = b.receivedText;
        ticket.paymentText = returnPaymentText(b.payment.kind, b.payment.lateTotal, b.payment.received);
        ticket.balanceText = b.booked.balanceText;
        ticket.messages = ticketMessageLines(QStringLiteral("MensaDev.INI"));
        // The closing lines come from the settings' lFinal, and the messages from MensaDev.INI.
        ticket.endLines = ticketEndLines(settings.lFinal);
        // One question for both copies, asked once the return is written.
        if (settings.sendsTickets() && askPrintTicket())
            printTicket(returnTicketLines(ticket), settings);
    }
    // Reset here as well, because this is also reached from an unsettled return that was found
    // written.
    m_unsettled.reset();
    // The list is emptied only here, once the return is written; a rejected window leaves the list
    // as the screen built it.
    m_list.emptyDataset();
    accept();
}

void TFormFecDev::printTicket(const QStringList &lines, const TicketSettings &settings)
{
    // The buffer is filled once and then handed to TicketOutput twice, one call per copy.
    PrepareBuffer(impvorim);
    for (const QString &line : lines)
        impvorim->addLine(line);
    for (int copy = 0; copy < 2; ++copy)
        TicketOutput(impvorim, settings, this);
}
