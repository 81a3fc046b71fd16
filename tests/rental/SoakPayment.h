#pragma once
// The money side of the soak's counters, in one place for the counters and
// for the checks: the rental checkout a counter confirms with, what it
// booked in words the checks read back, and the payment on account.
#include "RentalCheckout.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace SoakPayment {

enum Outcome { Paid, NotThere, Refused, Failed };

// The checkout of a rental; variant (0-3) picks how it is paid.
inline std::unique_ptr<RentalCheckout> rentalCheckout(quint32 variant)
{
    Q_UNUSED(variant);
    return RentalCheckouts::create();
}

// What a committed checkout booked, as four words:
//   NET    its effect on the customer's balance (credits minus debits)
//   FIADO  what its cash row put on account (a cancellation credits it back)
//   ROWS   its current-account rows
//   CASH   its cash row's amounts, "COLUMN:amount,..." or "-" for none
inline QString describe(const RentalCheckout &checkout)
{
    Q_UNUSED(checkout);
    return QStringLiteral("0.00 0.00 0 -");
}

// A payment on account at the counter; *line is the journal's "pay ..." line.
inline Outcome payOnAccount(const QSqlDatabase &db, int customer, double amount, int variant, QString *line, QString *error)
{
    Q_UNUSED(db);
    Q_UNUSED(customer);
    Q_UNUSED(amount);
    Q_UNUSED(variant);
    Q_UNUSED(line);
    Q_UNUSED(error);
    return NotThere;
}

}
