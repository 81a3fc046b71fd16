#pragma once
#include "base/Amount.h"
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
    qint64 price = 0; // cents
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
    qint64 value() const { return m_rental.total; } // cents, as every amount here

    // The boxes' names, as the refusals name them.
    static QString discountBox();       // "Descontos"
    static QString otherReceiptsBox();  // "Outros Recebimentos"
    // The most each box may take: a discount never above the rental value,
    // other receipts no more than keeps "Total Recebido" an amount.
    qint64 maxDiscount() const { return value(); }
    qint64 maxOther() const { return qMax<qint64>(0, Amount::MaxCents - value()); }
    // The figures as typed; false (nothing changed) for one past its most or
    // below zero.
    bool setDiscount(qint64 discount);
    bool setOther(qint64 other);
    void setKind(int item) { m_kind = qBound(0, item, RentalPaymentKind::Count - 1); }
    qint64 discount() const { return m_discount; }
    qint64 other() const { return m_other; }
    int kind() const { return m_kind; }
    // "Total Recebido": value - discount + other receipts.
    qint64 received() const { return value() - m_discount + m_other; }
    // "Desc(-) 2,00 cres(+) 5,00 Rec 13,00"; empty when discount and other
    // receipts add up to nothing.
    QString adjustmentText() const;

    // Whether the rental may go ahead as paid: always, but on account only
    // within the customer's CAPITAL against the balance the account holds
    // now (CreditLimit: the value less the credit-positive balance). The
    // checkout asks before it closes; the booking asks again on the
    // customer's locked row. Nothing when the figures cannot be read, and
    // error says why.
    std::optional<bool> allowed(const QSqlDatabase &db, QString *error) const;

    // The rows of the payment, inside the rental's transaction on db: on
    // account, the credit limit checked on the customer's locked row (past
    // it nothing is written and error is CreditLimit::message()); the credit
    // of the other receipts, the debit of a rental on account and the cash
    // row; then what the ticket reads of the database. It may run again in
    // a fresh transaction.
    bool writeRows(const QSqlDatabase &db, QString *error);

    // The ticket of the payment written; time and phone from the confirmation.
    RentalTicket ticket(const QTime &time, const QString &storePhone) const;

private:
    RentalSummary m_rental;
    QList<RentalTicketCopy> m_copies;
    qint64 m_discount = 0;
    qint64 m_other = 0;
    int m_kind = RentalPaymentKind::Cash;
    QString m_balanceAfter;
};
