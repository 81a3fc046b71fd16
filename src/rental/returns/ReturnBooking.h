#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The return payment's writes and its ticket, apart from the payment window.

// The four ways a return is paid, numbered 1 to 4 as the window lists them.
namespace ReturnPaymentKind {
constexpr int Count = 4;
QString caption(int kind);    // "01 - Dinheiro" ...
QString column(int kind);     // the LOCARCAIXA column of the amount: AVISTA, TICKET, CARTAO, CDEBITO
QString ticketText(int kind); // "Pago em Dinheiro" ...
}

struct ReturnedCopy
{
    QString code;
    int openRentalId = 0; // the LOCARFIC row looked up on the return screen
};

// Amounts in cents.
struct ReturnPayment
{
    int customer = 0;
    qint64 lateTotal = 0; // the late fees
    qint64 discount = 0;  // at most the late fees
    qint64 received = 0;
    int kind = 1;
    QDate date;
    QList<ReturnedCopy> copies; // in the list's order
    qint64 token = 0;           // written with its account rows (LOCARCC.LANCAMENTO) when not 0
};

// What the ticket needs from the booking, read in the same transaction.
struct ReturnBooked
{
    int number = 0;            // from FOTOS, the sequence rentals number from too
    QString customerName;
    QStringList titles;        // per copy, in the payment's order
    QString balanceText;       // the customer's balance with this return's rows
};

enum class ReturnOutcome {
    Booked,
    CopyGone, // a copy was returned (or its rental cancelled) at another counter meanwhile
    Failed,
};

// The ticket's payment line: the kind's text, or "Deb em C/C R$ " and what
// is left on account when less than the late total was received.
QString returnPaymentText(int kind, qint64 lateTotal, qint64 received);

// The boxes' names, as the refusals name them.
QString returnDiscountBox(); // "Desconto"
QString returnReceivedBox(); // "Valor Recebido"
// Why a return's amounts cannot be booked (a discount below zero or above
// the late fees, an amount received below zero or past what an amount
// holds), naming the box; empty when they can.
QString returnAmountsProblem(const ReturnPayment &payment);

// Books the return in one transaction: the late fees debited ("Atrasos"),
// the cash row of the amount received, the discount and the payment
// credited, each copy's open-rental row deleted and the copy made
// available. A copy whose open-rental row is no longer there refuses the
// whole return. The return number is drawn first, once the amounts are
// checked (returnAmountsProblem). On anything but Booked nothing of the
// return is written and error says why.
ReturnOutcome bookReturn(const QSqlDatabase &db, const ReturnPayment &payment, ReturnBooked *booked, QString *error);

// Whether the return is in the database: its account rows by the payment's
// token; for a return that writes none, every open-rental row it deletes
// gone. Nothing when the look failed, with why.
std::optional<bool> returnWritten(const QSqlDatabase &db, const ReturnPayment &payment, QString *error = nullptr);

struct ReturnTicket
{
    int number = 0;
    QString companyName, companyAddress, companyCity, companyState, storePhone;
    QString customerName;
    QDateTime moment;
    QStringList titles;
    qint64 received = 0;  // cents
    QString receivedText; // as the window shows it
    QString paymentText;
    QString balanceText;
    QStringList messages; // from MensaDev.INI
    int endLines = 0;
};

QStringList returnTicketLines(const ReturnTicket &ticket);
