#pragma once
#include "counter/RentalCheckout.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

// The payment of a rental apart from the checkout window: the figures, the
// credit limit of a rental on account, the rows it writes and its ticket.

// The five ways a rental is paid, items 0 to 4 as the checkout lists them.
// The first four are the return's; the fifth puts the rental on account.
namespace RentalPaymentKind {
constexpr int Count = 5;
constexpr int Cash = 0;
constexpr int OnAccount = 4;
QString caption(int item);    // "01 - Dinheiro" ... "05 - Conta Corrente( na devolução)"
QString column(int item);     // the LOCARCAIXA column of the total: AVISTA ... FIADO
QString ticketText(int item); // "Pago em Dinheiro" ... "A Pagar"
}

// One cart row as the ticket prints it.
struct RentalTicketCopy
{
    QString code;
    QString title; // LOCACAO.NOME, the cart's shortened title when the copy is gone
    QDate due;
    double price = 0;
};

struct RentalTicket
{
    int control = 0;
    QString companyName, companyAddress, companyCity, companyState, storePhone;
    QString customerCodeText; // "000123"
    QString customerName;
    QString rentalDateText;   // as the rental date field shows it
    QTime time;
    QList<RentalTicketCopy> copies;
    QString kindText;
    QString adjustment;       // "Desc(-) ...", or empty
    QString balanceText;      // the balance with this rental's rows
    QString dependent;        // "Dep.:" and the name, or empty
    QStringList messages;     // from mensaloc.INI
    int endLines = 0;
};

// The 39-column rental ticket, line by line.
QStringList rentalTicketLines(const RentalTicket &ticket);

class RentalPayment
{
public:
    // The cart is read here: by the time the ticket prints, it is empty.
    explicit RentalPayment(const RentalSummary &rental);

    const RentalSummary &rental() const { return m_rental; }
    double value() const { return m_rental.total; }

    void setDiscount(double discount) { m_discount = discount; }
    void setOther(double other) { m_other = other; }
    void setKind(int item) { m_kind = qBound(0, item, RentalPaymentKind::Count - 1); }
    double discount() const { return m_discount; }
    double other() const { return m_other; }
    int kind() const { return m_kind; }
    // "Total Recebido": value - discount + other receipts, in cents.
    double received() const;
    // "Desc(-) 2,00 cres(+) 5,00 Rec 13,00"; empty when discount and other
    // receipts add up to nothing.
    QString adjustmentText() const;

    // "limite de credito ultrapassado...  "
    static QString creditLimitMessage();
    // A limit of 0 is none; otherwise the debt after the rental, the value
    // less the credit-positive balance, may reach the limit but not pass it.
    static bool withinCreditLimit(double capital, double balance, double value);
    // Whether the rental may go ahead as paid: always, but on account only
    // within the customer's CAPITAL against the balance the account holds
    // now. Nothing when the figures cannot be read, and error says why.
    std::optional<bool> allowed(const QSqlDatabase &db, QString *error) const;

    // The rows of the payment, inside the rental's transaction on db: the
    // credit of the other receipts, the debit of a rental on account and the
    // cash row; then what the ticket reads of the database. It may run again
    // in a fresh transaction.
    bool writeRows(const QSqlDatabase &db, QString *error);

    // The ticket of the payment written; time and phone from the confirmation.
    RentalTicket ticket(const QTime &time, const QString &storePhone) const;

private:
    RentalSummary m_rental;
    QList<RentalTicketCopy> m_copies;
    double m_discount = 0;
    double m_other = 0;
    int m_kind = RentalPaymentKind::Cash;
    QString m_balanceAfter;
};
