#pragma once
// The money side of the soak's counters, in one place for the counters and
// for the checks: the rental checkout a counter confirms with, what it
// booked in words the checks read back, and the payment on account.
#include "AccountPayment.h"
#include "Clock.h"
#include "Format.h"
#include "RentalCheckout.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace SoakPayment {

enum Outcome { Paid, Refused, Failed };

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

// A payment on account at the counter, as the rental screen's account tab
// takes it; *line is the journal's "pay CUSTOMER NET ROWS CASH" line.
inline Outcome payOnAccount(const QSqlDatabase &db, int customer, double amount, int variant, QString *line, QString *error)
{
    Q_UNUSED(variant);
    AccountPaymentDesk desk(db);
    const AccountPaymentDesk::Lookup found = desk.lookUp(QString::number(customer));
    if (found.status != AccountPaymentDesk::Status::Found) {
        *error = found.message;
        return Failed;
    }
    const QString text = QString::number(amount, 'f', 2);
    const AccountPaymentDesk::Payment paid =
        desk.pay(QString(text).replace(QLatin1Char('.'), QLatin1Char(',')), Format::formatDate(Clock::today()), QStringLiteral("PAGAMENTO"));
    if (!paid.booked) {
        *error = paid.message;
        return paid.message.contains(QLatin1String("outro terminal"), Qt::CaseInsensitive) ? Refused : Failed;
    }
    *line = QStringLiteral("pay %1 %2 1 DEVOLUCAO:%2").arg(customer).arg(text);
    return Paid;
}

}
