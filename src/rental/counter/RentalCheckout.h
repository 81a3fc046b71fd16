#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class Dataset;
class QWidget;

// What the rental screen hands its checkout when "[F5]" is pressed: the
// fields the checkout reads from the screen, the control number drawn for
// the rental and the cart (the data module's TabLocPedido).
struct RentalSummary
{
    int control = 0;
    int customerCode = 0;
    QString customerCodeText; // as the code field shows it, "000123"
    QString customerName;
    QString dependent;        // "Dep.:" and the name, or empty
    QString balanceText;      // as the balance label shows it
    qint64 balance = 0;       // credit-positive, cents
    QDate rentalDate;
    QString rentalDateText;
    qint64 total = 0;         // cents
    QString totalText;        // as the total label shows it
    Dataset *cart = nullptr;
};

// The checkout of one rental. The rental screen creates one per "[F5]",
// calls take() and, when it returns true, writes the rental in one
// transaction: writeRows() first, then the copies, open rentals and
// history rows; committed() runs once that transaction is committed.
class RentalCheckout
{
public:
    virtual ~RentalCheckout() = default;
    // Takes the payment from the operator; false when the rental is not to
    // be made (nothing may have been written).
    virtual bool take(const RentalSummary &rental, QWidget *parent) = 0;
    // The checkout's own rows, inside the rental's open transaction on db.
    // It may run more than once (each time in a fresh transaction) when
    // another counter's change makes the transaction start over.
    virtual bool writeRows(const QSqlDatabase &db, QString *error)
    {
        Q_UNUSED(db);
        Q_UNUSED(error);
        return true;
    }
    // After the commit: what goes out on paper.
    virtual void committed(QWidget *parent) { Q_UNUSED(parent); }
};

// Where the rental screen gets its checkout. The checkout screen registers
// its own; until one is registered the rental goes ahead as it stands.
namespace RentalCheckouts {
using Factory = std::function<std::unique_ptr<RentalCheckout>()>;
void set(Factory factory); // an empty factory restores the default
std::unique_ptr<RentalCheckout> create();
}
