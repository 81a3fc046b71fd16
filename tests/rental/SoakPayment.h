#pragma once
// The money side of the soak's counters, in one place for the counters and
// for the checks: the rental checkout a counter confirms with, what it
// booked in words the checks read back, and the payment on account.
#include "account/AccountPayment.h"
#include "base/Amount.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "counter/RentalCheckout.h"
#include "counter/RentalPayment.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>

namespace SoakPayment {

enum Outcome { Paid, Refused, Failed };

// The checkout of a rental as the checkout window books it, without the
// window: variant (0-3) picks how it is paid, so that each counter's seed
// gives the same run again.
//   0  cash, as it stands
//   1  on account, with a discount
//   2  card, with a discount and other receipts (a credit on the account)
//   3  on account, with other receipts
class SoakCheckout : public RentalCheckout
{
public:
    SoakCheckout(QSqlDatabase db, quint32 variant) : m_db(db), m_variant(variant % 4) {}

    bool take(const RentalSummary &rental, QWidget *parent) override
    {
        Q_UNUSED(parent);
        m_payment.emplace(rental);
        // A discount below the value, so that something is always received.
        const qint64 discount = m_variant == 1 || m_variant == 2 ? qMin<qint64>(100, rental.total / 2) : 0;
        m_payment->setDiscount(discount);
        m_payment->setOther(m_variant >= 2 ? 50 : 0);
        m_payment->setKind(m_variant == 0 ? RentalPaymentKind::Cash
                           : m_variant == 2 ? 2
                                            : RentalPaymentKind::OnAccount);
        QString error;
        const std::optional<bool> allowed = m_payment->allowed(m_db, &error);
        return allowed.value_or(false);
    }

    bool writeRows(const QSqlDatabase &db, QString *error) override { return m_payment->writeRows(db, error); }

    const RentalPayment *payment() const { return m_payment ? &*m_payment : nullptr; }

private:
    QSqlDatabase m_db;
    quint32 m_variant;
    std::optional<RentalPayment> m_payment;
};

inline std::unique_ptr<RentalCheckout> rentalCheckout(const QSqlDatabase &db, quint32 variant)
{
    return std::make_unique<SoakCheckout>(db, variant);
}

inline QString journalAmount(qint64 cents) { return QString::number(Amount::toDouble(cents), 'f', 2); }

// What a committed checkout booked, as four words:
//   NET    its effect on the customer's balance (credits minus debits)
//   FIADO  what its cash row put on account (a cancellation credits it back)
//   ROWS   its current-account rows
//   CASH   its cash row's amounts, "COLUMN:amount,..." or "-" for none
inline QString describe(const RentalCheckout &checkout)
{
    const auto *soak = dynamic_cast<const SoakCheckout *>(&checkout);
    const RentalPayment *p = soak ? soak->payment() : nullptr;
    if (!p)
        return QStringLiteral("0.00 0.00 0 -");
    const bool onAccount = p->kind() == RentalPaymentKind::OnAccount;
    const qint64 fiado = onAccount ? p->received() : 0;
    const int rows = (p->other() != 0) + onAccount;
    QString cash = RentalPaymentKind::column(p->kind()) + QLatin1Char(':') + journalAmount(p->received());
    if (p->discount() != 0)
        cash += QStringLiteral(",DESCONTO:") + journalAmount(p->discount());
    if (p->other() != 0)
        cash += QStringLiteral(",ACRESCIMO:") + journalAmount(p->other());
    return QStringLiteral("%1 %2 %3 %4").arg(journalAmount(p->other() - fiado), journalAmount(fiado)).arg(rows).arg(cash);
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
