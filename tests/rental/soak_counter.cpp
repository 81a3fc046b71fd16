// One counter of the several-counters soak: a process of its own on the
// server's database, running a seeded mix of rentals, returns, payments
// and cancellations through the code the counter screens call, and keeping
// a journal of what it booked, so that the test can check the database
// against the journals of every counter afterwards.
//
//   rental_soak_counter DATABASE COUNTER SEED OPERATIONS CUSTOMERS COPIES JOURNAL FIRSTDAY [HOLD]
//
// HOLD ("rent" or "return") makes the counter stop in the middle of the
// first such confirmation after half its operations, in the confirmation's
// own transaction just before it commits: it checks that this one
// transaction holds every row the confirmation writes (a confirmation
// split in two would have committed a part already), prints "holding ..."
// and waits to be killed.
//
// Journal lines (one per event, written after the commit it reports):
//   drawn N                        a number drawn from FOTOS
//   rent CONTROL CUSTOMER TOTAL NET FIADO ROWS CASH CODE...   (SoakPayment::describe)
//   return NUMBER CUSTOMER LATE DISCOUNT RECEIVED KIND ID:FEE...  (each open rental with its late fee)
//   cancel CONTROL                 cancelled
//   pay CUSTOMER AMOUNT KIND       a payment on account
//   refused WHAT                   another counter came first; nothing written
//   failed WHAT MESSAGE            anything else (an anomaly)
//   done OPERATIONS CONFLICTS      the counter's end, with the update conflicts retried
#include "account/AccountFigures.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "widgets/Messages.h"
#include "counter/RentalBooking.h"
#include "account/CustomerCode.h"
#include "counter/RentalCheckout.h"
#include "counter/RentalDesk.h"
#include "returns/ReturnBooking.h"
#include "returns/ReturnDesk.h"
#include "shell/SharedState.h"
#include "SoakPayment.h"
#include "data/Transaction.h"
#include "SoakCounters.h"
#include "returns/UnitCancel.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>

namespace {

QString copyCode(int n) { return QStringLiteral("SK%1").arg(n, 4, 10, QLatin1Char('0')); }
// Amounts in the journal as the checks read them back.
QString amount(qint64 cents) { return QString::number(Amount::toDouble(cents), 'f', 2); }

class SoakCounter
{
public:
    SoakCounter(QSqlDatabase db, TTabela &tables, QFile &journal, quint64 seed, int customers, int copies, const QDate &firstDay)
        : m_db(db), m_t(tables), m_journal(journal), m_random(seed), m_customers(customers), m_copies(copies), m_firstDay(firstDay)
    {
    }

    QString hold; // "rent" or "return": stop in the middle of the next one
    int operations = 0;

    bool run(int total, int deadlineSeconds)
    {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < total && clock.elapsed() < deadlineSeconds * 1000LL; ++i) {
            // The store's days go by as the counters work: later returns are late.
            Clock::setFixed(QDateTime(m_firstDay.addDays(i * 8 / qMax(1, total)), QTime(10, 0)));
            m_holdNow = !hold.isEmpty() && i >= total / 2;
            const int pick = int(m_random.bounded(100));
            if (pick < 40)
                rent();
            else if (pick < 70)
                giveBack();
            else if (pick < 85)
                pay();
            else
                cancel();
            ++operations;
        }
        // A counter to be killed in a confirmation that never came (every
        // one refused): it tries that confirmation until one holds.
        for (int extra = 0; m_holdNow && extra < 40 && clock.elapsed() < deadlineSeconds * 1000LL; ++extra, ++operations)
            hold == QLatin1String("rent") ? rent() : giveBack();
        write(QStringLiteral("done %1 %2").arg(operations).arg(TransactionScope::conflictsMet()));
        return true;
    }

private:
    void write(const QString &line)
    {
        m_journal.write(line.toUtf8() + '\n');
        m_journal.flush();
    }
    void failed(const QString &what, const QString &message)
    {
        write(QStringLiteral("failed %1 %2").arg(what, QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
    // A conflict the counter was told about: another counter came first.
    static bool isRefusal(const QString &message)
    {
        return message.contains(QLatin1String("outro terminal"), Qt::CaseInsensitive);
    }
    // Rows of table that the transaction open on the connection wrote (inserted or changed).
    int writtenHere(const QString &table)
    {
        QString error;
        const int n = SoakCounters::writtenHere(m_db, table, &error);
        if (n < 0)
            failed(QStringLiteral("held-read"), error);
        return n;
    }
    // Runs confirm with the hold armed: at the first commit that carries any
    // of its rows, written (table: rows the whole confirmation writes there)
    // must all be in it; then the counter waits to be killed.
    template <typename Confirm>
    void confirmHeld(const QString &what, const QMap<QString, int> &written, Confirm confirm)
    {
        TransactionScope::setBeforeCommit([&](const QSqlDatabase &) {
            QStringList found;
            int any = 0;
            for (auto it = written.cbegin(); it != written.cend(); ++it) {
                const int n = writtenHere(it.key());
                any += qMax(0, n);
                if (n != it.value())
                    found << QStringLiteral("%1 %2 of %3").arg(it.key()).arg(n).arg(it.value());
            }
            if (any == 0)
                return; // not the confirmation's transaction (a number drawn)
            if (!found.isEmpty())
                failed(QStringLiteral("held-") + what.section(QLatin1Char(' '), 0, 0),
                       QStringLiteral("the confirmation commits without all its rows: ") + found.join(QStringLiteral(", ")));
            SoakCounters::holdHere(what);
        });
        confirm();
        TransactionScope::setBeforeCommit({});
    }
    int drawn(QString *error)
    {
        const int n = NextGeneratorValue(QStringLiteral("FOTOS"), error);
        if (error->isEmpty())
            write(QStringLiteral("drawn %1").arg(n));
        return n;
    }
    int randomCustomer() { return 1 + int(m_random.bounded(m_customers)); }

    void rent()
    {
        RentalDesk desk(m_t, m_db);
        QString error;
        if (!desk.open(&error))
            return failed(QStringLiteral("rent-open"), error);
        const int customer = randomCustomer();
        const RentalDesk::CustomerCheck check = desk.checkCustomer(QString::number(customer), Clock::today());
        if (check.status != RentalDesk::CustomerStatus::Accepted) {
            desk.close();
            return failed(QStringLiteral("rent-customer"), check.message);
        }
        const int wanted = 1 + int(m_random.bounded(2));
        for (int tries = 0; tries < 6 && desk.cartSize() < wanted; ++tries) {
            const QString code = copyCode(1 + int(m_random.bounded(m_copies)));
            const RentalDesk::CopyCheck found = desk.lookupCopy(code);
            // The operator leaves a copy shown as rented on the shelf.
            if (found.status != RentalDesk::CopyStatus::Found || found.rented)
                continue;
            const RentalDesk::Step added =
                desk.add(code, Format::formatDate(desk.copy()->due), [](const RentalRules::PromotionPrompt &) { return false; });
            if (!added.ok) {
                desk.close();
                return isRefusal(added.message) ? write(QStringLiteral("refused rent-add")) : failed(QStringLiteral("rent-add"), added.message);
            }
        }
        if (desk.cartSize() == 0) {
            desk.close();
            return write(QStringLiteral("refused rent-nothing-free"));
        }
        const int control = drawn(&error);
        if (!error.isEmpty()) {
            desk.close();
            return failed(QStringLiteral("rent-control"), error);
        }
        std::unique_ptr<RentalCheckout> checkout = SoakPayment::rentalCheckout(m_db, m_random.bounded(4));
        QStringList codes;
        for (int i = 0; i < desk.cartSize(); ++i)
            codes << m_t.TabLocPedido->valueAt(i, QStringLiteral("CODIGO")).toString();
        const qint64 total = desk.total();
        const RentalSummary summary{control, customer, CustomerCode::text(customer), desk.customer()->name, QString(),
                                    desk.balance().text, desk.balance().cents, Clock::today(), Format::formatDate(Clock::today()),
                                    total, QString(), m_t.TabLocPedido};
        if (!checkout->take(summary, nullptr)) {
            desk.close();
            return write(QStringLiteral("refused rent-checkout"));
        }
        RentalDesk::Step step;
        const bool held = m_holdNow && hold == QLatin1String("rent");
        if (held) {
            const QString cc = SoakPayment::describe(*checkout).section(QLatin1Char(' '), 2, 2);
            confirmHeld(QStringLiteral("rent %1").arg(control),
                        {{QStringLiteral("LOCARHIST"), int(codes.size())}, {QStringLiteral("LOCARFIC"), int(codes.size())},
                         {QStringLiteral("LOCACAO"), int(codes.size())}, {QStringLiteral("LOCARCAIXA"), 1},
                         {QStringLiteral("LOCARCC"), cc.toInt()}},
                        [&] { step = desk.confirm(control, Clock::today(), RentalPaymentForm, *checkout); });
        } else {
            step = desk.confirm(control, Clock::today(), RentalPaymentForm, *checkout);
        }
        desk.close();
        if (!step.ok)
            return isRefusal(step.message) ? write(QStringLiteral("refused rent")) : failed(QStringLiteral("rent"), step.message);
        write(QStringLiteral("rent %1 %2 %3 %4 %5")
                  .arg(control)
                  .arg(customer)
                  .arg(amount(total))
                  .arg(SoakPayment::describe(*checkout), codes.join(QLatin1Char(' '))));
    }

    void giveBack()
    {
        // A copy out, as the operator finds it on the counter.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT CODIGO FROM LOCARFIC ORDER BY ID")))
            return failed(QStringLiteral("return-read"), q.lastError().text());
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        q.finish();
        if (out.isEmpty())
            return write(QStringLiteral("refused return-nothing-out"));
        const QString code = out.at(int(m_random.bounded(out.size())));
        ReturnDesk desk(m_db);
        const ReturnDesk::Lookup found = desk.lookUp(code);
        if (found.status == ReturnDesk::Status::NotRented)
            return write(QStringLiteral("refused return-gone"));
        if (found.status != ReturnDesk::Status::Found)
            return failed(QStringLiteral("return-lookup"), found.message);
        constexpr qint64 FeePerDay = 150; // 1,50
        QString error;
        if (!desk.add(found.rental, FeePerDay, false, &error))
            return failed(QStringLiteral("return-add"), error);
        // Now and then every copy the customer holds comes back together.
        if (m_random.bounded(3) == 0) {
            const ReturnDesk::Gathered all = desk.addAllOf(found.rental.customer, FeePerDay);
            if (all.refused || !all.message.isEmpty())
                return failed(QStringLiteral("return-all"), all.message);
        }
        ReturnPayment payment;
        payment.customer = found.rental.customer.toInt();
        payment.lateTotal = desk.fees();
        // Paid whole, in part, or put on account; a discount now and then.
        const int way = int(m_random.bounded(3));
        payment.received = way == 0 ? payment.lateTotal : way == 1 ? payment.lateTotal / 2 : 0;
        payment.discount = payment.lateTotal >= 100 && m_random.bounded(4) == 0 ? 50 : 0;
        payment.kind = 1 + int(m_random.bounded(ReturnPaymentKind::Count));
        payment.date = Clock::today();
        QStringList ids;
        for (int row = 0; row < desk.list().recordCount(); ++row) {
            payment.copies.append({desk.list().valueAt(row, QStringLiteral("CODIGO")).toString(),
                                   desk.list().valueAt(row, QStringLiteral("IDFIC")).toInt()});
            ids << QStringLiteral("%1:%2").arg(payment.copies.last().openRentalId)
                       .arg(amount(Amount::fromDouble(desk.list().valueAt(row, QStringLiteral("TOTAL")).toDouble())));
        }
        ReturnBooked booked;
        ReturnOutcome outcome = ReturnOutcome::Failed;
        const bool held = m_holdNow && hold == QLatin1String("return");
        if (held) {
            const int cc = (payment.lateTotal != 0) + (payment.discount > 0) + (payment.received > 0);
            confirmHeld(QStringLiteral("return %1").arg(payment.customer),
                        {{QStringLiteral("LOCACAO"), int(payment.copies.size())}, {QStringLiteral("LOCARCAIXA"), payment.received != 0},
                         {QStringLiteral("LOCARCC"), cc}},
                        [&] { outcome = bookReturn(m_db, payment, &booked, &error); });
        } else {
            outcome = bookReturn(m_db, payment, &booked, &error);
        }
        if (outcome == ReturnOutcome::Booked)
            write(QStringLiteral("drawn %1").arg(booked.number));
        switch (outcome) {
        case ReturnOutcome::CopyGone:
            return write(QStringLiteral("refused return"));
        case ReturnOutcome::Failed:
            return isRefusal(error) ? write(QStringLiteral("refused return-conflict")) : failed(QStringLiteral("return"), error);
        case ReturnOutcome::Booked:
            break;
        }
        write(QStringLiteral("return %1 %2 %3 %4 %5 %6 %7")
                  .arg(booked.number)
                  .arg(payment.customer)
                  .arg(amount(payment.lateTotal), amount(payment.discount), amount(payment.received))
                  .arg(payment.kind)
                  .arg(ids.join(QLatin1Char(' '))));
    }

    void pay()
    {
        const int customer = randomCustomer();
        const double amount = Format::roundHalfAway(1 + m_random.bounded(900) / 100.0, 2);
        QString line, error;
        switch (SoakPayment::payOnAccount(m_db, customer, amount, int(m_random.bounded(4)), &line, &error)) {
        case SoakPayment::Paid:
            return write(line);
        case SoakPayment::Refused:
            return write(QStringLiteral("refused pay"));
        case SoakPayment::Failed:
            return failed(QStringLiteral("pay"), error);
        }
    }

    void cancel()
    {
        // A rental of today's, by the number on its ticket.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT DISTINCT CONTROLE FROM LOCARHIST")))
            return failed(QStringLiteral("cancel-read"), q.lastError().text());
        QList<int> controls;
        while (q.next())
            controls << q.value(0).toInt();
        q.finish();
        if (controls.isEmpty())
            return write(QStringLiteral("refused cancel-nothing"));
        const int control = controls.at(int(m_random.bounded(controls.size())));
        QString error;
        switch (RentalCancellation::cancel(m_db, control, Clock::today(), &error)) {
        case RentalCancellation::Outcome::Cancelled:
            return write(QStringLiteral("cancel %1").arg(control));
        case RentalCancellation::Outcome::NotFound:
            return write(QStringLiteral("refused cancel-gone"));
        case RentalCancellation::Outcome::Failed:
            return isRefusal(error) ? write(QStringLiteral("refused cancel-conflict")) : failed(QStringLiteral("cancel"), error);
        }
    }

    QSqlDatabase m_db;
    TTabela &m_t;
    QFile &m_journal;
    QRandomGenerator m_random;
    int m_customers;
    int m_copies;
    QDate m_firstDay;
    bool m_holdNow = false;
};

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 9) {
        std::fprintf(stderr, "uso: rental_soak_counter BANCO TERMINAL SEMENTE OPERACOES CLIENTES COPIAS DIARIO DIA [rent|return]\n");
        return 2;
    }
    QFile journal(args.at(7));
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(7)));
        return 1;
    }
    // A box the code would show goes to the journal: no operator answers here.
    Messages::setResponder([&journal](const Messages::Request &r) {
        journal.write("message " + r.text.simplified().toUtf8() + '\n');
        journal.flush();
        return QMessageBox::No;
    });
    OperatorName = QStringLiteral("CAIXA%1").arg(args.at(2));
    TLOGON logon;
    logon.setDatabaseName(args.at(1));
    QString error;
    if (!logon.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TTabela tables(logon);
    SoakCounter counter(logon.Logon(), tables, journal, args.at(3).toULongLong(), args.at(5).toInt(), args.at(6).toInt(),
                    QDate::fromString(args.at(8), Qt::ISODate));
    counter.hold = args.value(9);
    constexpr int DeadlineSeconds = 75; // stops by itself, however slow the machine
    counter.run(args.at(4).toInt(), DeadlineSeconds);
    return 0;
}
