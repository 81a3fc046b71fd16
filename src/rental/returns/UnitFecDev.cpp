#include "returns/UnitFecDev.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "data/LostCommit.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "print/PrintBuffer.h"
#include "counter/RentalSql.h"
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

QString StorePhone;

namespace {

const QString Cents = QStringLiteral("0.00");
const QString ReturnWhat = QStringLiteral("devolução");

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

ReturnBalanceLine returnBalanceLine(double balance, double lateTotal, double discount, double received)
{
    const double after = Format::roundHalfAway(balance - lateTotal + discount + received, 2);
    if (after < 0)
        return {QStringLiteral("Falta"), Format::formatFloat(Cents, after), QStringLiteral("Lançar falta C/C Cliente")};
    return {QStringLiteral("Troco"), Format::formatFloat(Cents, after), QString()};
}

TFormFecDev::TFormFecDev(MemDataset &returnList, QWidget *parent)
    : QDialog(parent)
    , m_list(returnList)
{
    setObjectName(QStringLiteral("FormFecDev"));
    setWindowTitle(QStringLiteral(".: Pagamento Devolução :."));
    m_customerName = RentalSql::firstText(TLOGON::instance()->Logon(),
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
    for (int kind = 1; kind <= ReturnPaymentKind::Count; ++kind) {
        auto *choice = new QRadioButton(ReturnPaymentKind::caption(kind), kinds);
        Forma->addButton(choice, kind);
        kindLines->addWidget(choice);
    }
    Forma->button(1)->setChecked(true);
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

    EditDebito->setText(Format::formatFloat(Cents, ReturnCustomerBalance));
    EditAtraso->setText(Format::formatFloat(Cents, -ReturnLateTotal));
    EditTotal->setText(Format::formatFloat(Cents, ReturnCustomerBalance - ReturnLateTotal));
    EditDesconto->setText(QStringLiteral("0"));
    EditRecebido->setText(QStringLiteral("0"));
    amountsLeft();

    Input::enterChain({EditDesconto, EditRecebido, BtnConfirmar});
    Input::onLeave(EditDesconto, [this] { amountsLeft(); });
    Input::onLeave(EditRecebido, [this] { amountsLeft(); });
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormFecDev::ConfirmarClick);
    // Leaving without confirming writes nothing, as the close box does.
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::reject);
    EditDesconto->setFocus();
}

void TFormFecDev::amountsLeft()
{
    for (QLineEdit *e : {EditDesconto, EditRecebido})
        Input::rewriteAmount(e, Cents);
    const ReturnBalanceLine line =
        returnBalanceLine(Input::amount(EditDebito), -Input::amount(EditAtraso), Input::amount(EditDesconto), Input::amount(EditRecebido));
    LabelTrocoFalta->setText(line.caption);
    LabelTrocoValor->setText(line.amount);
    LabelTrocoHint->setText(line.hint);
}

void TFormFecDev::ConfirmarClick()
{
    const QSqlDatabase db = TLOGON::instance()->Logon();
    auto finder = [db](const ReturnPayment &payment) {
        return [db, payment](QString *error) { return returnWritten(db, payment, error); };
    };
    // A return whose answer was lost is looked for before it is booked again.
    if (m_unsettled) {
        if (!LostCommit::settleBeforeRetry(windowTitle(), ReturnWhat, finder(m_unsettled->payment),
                                           [this] { returned(Booking(*m_unsettled)); }))
            return;
        m_unsettled.reset();
    }
    amountsLeft();
    Booking b;
    ReturnPayment &payment = b.payment;
    payment.customer = ReturnCustomerCode;
    payment.lateTotal = -Input::amount(EditAtraso);
    payment.discount = Input::amount(EditDesconto);
    payment.received = Input::amount(EditRecebido);
    payment.kind = qMax(1, Forma->checkedId());
    payment.date = Clock::today();
    for (int row = 0; row < m_list.recordCount(); ++row)
        payment.copies.append({m_list.valueAt(row, QStringLiteral("CODIGO")).toString(),
                               m_list.valueAt(row, QStringLiteral("IDFIC")).toInt()});
    payment.token = LostCommit::newToken();

    BtnConfirmar->setEnabled(false);
    StorePhone = readStorePhone();
    b.moment = Clock::now();
    b.receivedText = EditRecebido->text();
    QString error;
    switch (bookReturn(db, payment, &b.booked, &error)) {
    case ReturnOutcome::Failed: {
        // A lost connection may hide a return the server wrote: it is
        // looked for before anything is told.
        const LostCommit::Settled settled = LostCommit::settle(windowTitle(), ReturnWhat, error, finder(payment));
        if (settled.outcome == LostCommit::Outcome::Written) {
            Messages::show(settled.message);
            break;
        }
        if (settled.outcome == LostCommit::Outcome::Unsettled)
            m_unsettled = b;
        // Not written, or not known to be: the operator may try again (a
        // return left unsettled is looked for first) or leave.
        Messages::error(settled.message);
        BtnConfirmar->setEnabled(true);
        return;
    }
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
        ticket.endLines = ticketEndLines(settings.lFinal);
        // One question for both copies, asked once the return is written.
        if (settings.sendsTickets() && askPrintTicket())
            printTicket(returnTicketLines(ticket), settings);
    }
    m_unsettled.reset();
    m_list.emptyDataset();
    accept();
}

void TFormFecDev::printTicket(const QStringList &lines, const TicketSettings &settings)
{
    PrepareBuffer(impvorim);
    for (const QString &line : lines)
        impvorim->addLine(line);
    for (int copy = 0; copy < 2; ++copy)
        TicketOutput(impvorim, settings, this);
}
