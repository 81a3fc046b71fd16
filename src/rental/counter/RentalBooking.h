#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

class RentalCheckout;

// One copy of a confirmed rental, with the state its row had when it was
// looked up: the rental takes it only if nobody changed that row since.
struct BookedCopy
{
    QString code;
    QVariant id;          // LOCACAO.ID of the row looked up
    QVariant statusSeen;  // STATUS then
    QVariant timesSeen;   // LOCACAO (times rented) then
    QDate due;
    qint64 price = 0; // cents
};

struct RentalOrder
{
    int control = 0;
    int customerCode = 0;
    QDate rentalDate;
    int paymentForm = 0;
    QList<BookedCopy> copies; // in cart order
};

// The message when another counter rented (or returned) a copy of the cart
// between its lookup and the confirmation.
QString copyChangedMessage(const QString &code);

// Writes a confirmed rental on db in one transaction: the checkout's rows,
// then per copy its status "Locado" with its times-rented count raised, its
// open-rental row and its history row. A copy whose row changed since it
// was looked up refuses the whole rental. False with the reason, and then
// nothing of it is written; an open transaction scope on db is joined.
bool bookRental(const QSqlDatabase &db, const RentalOrder &order, RentalCheckout &checkout, QString *error);

// Whether the rental numbered control is in the database: its history rows
// or its cash row carry the number. Nothing when the look failed, with why.
std::optional<bool> rentalWritten(const QSqlDatabase &db, int control, QString *error = nullptr);
