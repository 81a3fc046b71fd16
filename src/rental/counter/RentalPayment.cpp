/*
 * Turns a rental's cart into a payment and its printed coupon. The constructor copies the cart
 * rows. setDiscount and setOther accept amounts only within their limits. writeRows writes the
 * account and cash rows inside the booking's transaction, then reads the copy titles and the
 * customer's balance again. ticket gathers everything, and rentalTicketLines lays it out. Until
 * writeRows succeeds, the ticket shows the cart titles and the balance text from the screen.
 */
#include "counter/RentalPayment.h"

#include "account/AccountFigures.h"
#include "data/Dataset.h"
#include "base/Format.h"
#include "data/SqlSteps.h"
#include "returns/ReturnBooking.h"
#include "shell/UnitBiblioteca.h"

#include <QSqlQuery>

namespace RentalPaymentKind {

// Items 0 to 3 are the return's kinds 1 to 4; only the rental may go on account.
QString caption(int item)
{
    // Items are shifted by one into the return's kinds: item 0 is return kind 1.
    return item == OnAccount ? QStringLiteral("05 - Conta Corrente( na devolução)") : ReturnPaymentKind::caption(item + 1);
}

// The cash column the payment is written to; on account it is FIADO.
QString column(int item) { return item == OnAccount ? QStringLiteral("FIADO") : ReturnPaymentKind::column(item + 1); }

QString ticketText(int item)
{
    return item == OnAccount ? QStringLiteral("A Pagar") : ReturnPaymentKind::ticketText(item + 1);
}

}

namespace {

// The rule's width and the cut of each copy line.
constexpr int TicketWidth = 39;

// "##0.00" right-aligned in 12, after 26 spaces.
QString amountColumn(qint64 cents) { return QString(26, u' ') + Amount::text(cents).rightJustified(12); }

}

// Each copy takes three lines: code and title cut to 39, the due date, and its price. The printed
// total is the sum of the copy prices only. The dependent line appears only when there is one,
// followed by the messages and endLines blank lines.
QStringList rentalTicketLines(const RentalTicket &t)
{
    const QString rule = RepeatString(QStringLiteral("-"), TicketWidth);
    QStringList lines{
        QString(),
        QStringLiteral("          Cupom de Locacao"),
        QStringLiteral("                   Locacao N:") + FormatFloatPadLeft(QStringLiteral("000000"), 7, t.control),
        QStringLiteral("Ziraroda:") + t.companyName.left(30),
        QStringLiteral("Endereco:") + t.companyAddress.left(30),
        QStringLiteral("Cidade  :") + t.companyCity + QStringLiteral(" - ") + t.companyState,
        QStringLiteral("Telefone Ziraroda  :") + t.storePhone,
        QStringLiteral("Cliente : ") + t.customerCodeText.trimmed() + QStringLiteral(" - ") + t.customerName.left(20),
        QStringLiteral("Locacao : ") + t.rentalDateText.trimmed() + QStringLiteral("  Hora:") + Format::formatTime(t.time),
        rule,
    };
    qint64 total = 0;
    for (const RentalTicketCopy &c : t.copies) {
        lines << (c.code + QStringLiteral(" - ") + c.title).left(TicketWidth)
              << QStringLiteral("Data p/Devolucao ") + Format::formatDate(c.due) << amountColumn(c.price);
        total += c.price;
    }
    lines << rule << amountColumn(total) << QString() << QStringLiteral("Forma de Pagamento: ")
          << QStringLiteral("  ") + t.kindText << QStringLiteral("  ") + t.adjustment
          << QStringLiteral("Saldo em C/Corrente: ") + t.balanceText << QString() << rule << QStringLiteral(" Ass. Cliente");
    if (!t.dependent.isEmpty())
        lines << QStringLiteral(" ") + t.dependent;
    lines << QString() << t.messages;
    for (int i = 0; i < t.endLines; ++i)
        lines << QString();
    return lines;
}

// The cart rows are copied with the code trimmed and the price in cents. The cart pointer is then
// cleared, so no pointer into the dataset is kept after construction.
RentalPayment::RentalPayment(const RentalSummary &rental)
    : m_rental(rental)
{
    if (Dataset *cart = rental.cart) {
        for (int row = 0; row < cart->recordCount(); ++row)
            m_copies.append({cart->valueAt(row, QStringLiteral("CODIGO")).toString().trimmed(),
                             cart->valueAt(row, QStringLiteral("FILME")).toString(),
                             cart->valueAt(row, QStringLiteral("DEVOLUCAO")).toDate(),
                             Amount::fromDouble(cart->valueAt(row, QStringLiteral("TABELA")).toDouble())});
    }
    m_rental.cart = nullptr;
    m_balanceAfter = rental.balanceText;
}

QString RentalPayment::discountBox() { return QStringLiteral("Descontos"); }
QString RentalPayment::otherReceiptsBox() { return QStringLiteral("Outros Recebimentos"); }

// A value outside 0 to maxDiscount() is refused, and the previous discount is kept.
bool RentalPayment::setDiscount(qint64 discount)
{
    if (discount < 0 || discount > maxDiscount())
        return false;
    m_discount = discount;
    return true;
}

// Same rule as setDiscount, bounded by maxOther().
bool RentalPayment::setOther(qint64 other)
{
    if (other < 0 || other > maxOther())
        return false;
    m_other = other;
    return true;
}

QString RentalPayment::adjustmentText() const
{
    // When either amount is nonzero, the discount, the extra and the amount received are all
    // shown.
    if (m_discount + m_other == 0)
        return QString();
    return QStringLiteral("Desc(-) ") + Amount::text(m_discount) + QStringLiteral(" cres(+) ") + Amount::text(m_other)
        + QStringLiteral(" Rec ") + Amount::text(received());
}

std::optional<bool> RentalPayment::allowed(const QSqlDatabase &db, QString *error) const
{
    // Only an on-account payment needs the credit check, made against value().
    if (m_kind != RentalPaymentKind::OnAccount)
        return true;
    return CreditLimit::allows(db, m_rental.customerCode, value(), error);
}

bool RentalPayment::writeRows(const QSqlDatabase &db, QString *error)
{
    // The limit is checked again here, on the customer's locked row: the
    // checkout's look was outside the booking, and another counter may have
    // put a rental on the same account since.
    if (m_kind == RentalPaymentKind::OnAccount) {
        const std::optional<bool> within = allowed(db, error);
        if (!within)
            return false;
        if (!*within) {
            if (error)
                *error = CreditLimit::message();
            return false;
        }
    }
    const QVariant customer = m_rental.customerCode;
    const QVariant date = m_rental.rentalDate;
    const QVariant other = Amount::toDouble(m_other);
    const QVariant received = Amount::toDouble(this->received());
    const QString account = QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, %1, HISTORICO) VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?)");
    // A credit row is written only for a nonzero extra. An on-account payment adds a debit of the
    // received amount. The cash row is always written, in the kind's column.
    if (m_other != 0
        && !SqlSteps::exec(db, account.arg(QLatin1String("CREDITO")), {customer, date, other, QStringLiteral("Cred C/Corrente")}, error))
        return false;
    if (m_kind == RentalPaymentKind::OnAccount
        && !SqlSteps::exec(db, account.arg(QLatin1String("DEBITO")), {customer, date, received, QStringLiteral("Debito")}, error))
        return false;
    const QString cash = QStringLiteral("INSERT INTO LOCARCAIXA (ID, DATA, %1, DESCONTO, ACRESCIMO, CLIENTE, CONTROLE) "
                                        "VALUES (GEN_ID(LOCARCAIXA, 1), ?, ?, ?, ?, ?, ?)")
                             .arg(RentalPaymentKind::column(m_kind));
    if (!SqlSteps::exec(db, cash, {date, received, Amount::toDouble(m_discount), other, customer, m_rental.control}, error))
        return false;

    // What the ticket tells, read in the same transaction.
    for (RentalTicketCopy &c : m_copies) {
        QSqlQuery q(db);
        if (!SqlSteps::run(q, QStringLiteral("SELECT FIRST 1 NOME FROM LOCACAO WHERE CODIGO = ? ORDER BY ID"), {c.code}, error))
            return false;
        // A code with no LOCACAO row keeps the title from the cart.
        if (q.next())
            c.title = q.value(0).toString();
    }
    // The balance is read after the account rows above, so it includes this payment.
    const std::optional<AccountBalance> balance = SaldoContaCorrente(db, m_rental.customerCode, error);
    if (!balance)
        return false;
    m_balanceAfter = balance->text;
    return true;
}

RentalTicket RentalPayment::ticket(const QTime &time, const QString &storePhone) const
{
    // Company fields are not set here; they are left at their defaults in the returned ticket.
    RentalTicket t;
    t.control = m_rental.control;
    t.storePhone = storePhone;
    t.customerCodeText = m_rental.customerCodeText;
    t.customerName = m_rental.customerName;
    t.rentalDateText = m_rental.rentalDateText;
    t.time = time;
    t.copies = m_copies;
    t.kindText = RentalPaymentKind::ticketText(m_kind);
    t.adjustment = adjustmentText();
    t.balanceText = m_balanceAfter;
    t.dependent = m_rental.dependent.trimmed();
    return t;
}
