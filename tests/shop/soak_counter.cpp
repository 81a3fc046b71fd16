// One counter of the shop's several-counters soak: a process of its own on
// the server's database, running a seeded mix of sales, stock movements,
// payments on account and payable titles through the code the shop screens
// call, and keeping a journal of what it committed, so that the test can
// check the database against the journals of every counter afterwards.
// Counter 1 also closes the cash desk and opens the next one, twice.
//
//   shop_soak_counter DATABASE COUNTER SEED OPERATIONS JOURNAL DAY [hold]
//
// "hold" makes the counter stop in the middle of the first sale it confirms
// after half its operations, in the booking's own transaction just before
// it commits: it checks that this one transaction holds every row the sale
// writes, prints "holding TOKEN" and waits to be killed.
//
// Journal lines (one per event, written after the commit it reports):
//   sale TOKEN CASH COUPON NUMBER BEFORE KIND CUSTOMER GROSS DISCOUNT CODE:MILLI:PRICE...
//                                  (amounts in cents; BEFORE is the sale counter before it)
//   move CODE MILLI                a stock movement (an exit negative)
//   pay CUSTOMER AMOUNT            a payment on account
//   title NUMBER AMOUNT            a payable title registered
//   settle NUMBER                  that title settled
//   opened CASH FLOAT              counter 1 opened a cash desk
//   closed CASH AVISTA DEBITO CARNET CHEQUES CREDITO DESPESAS RESERVA
//                                  counter 1 closed it, with its closing report read then
//   refused REASON                 the store said no as it should; nothing written
//   failed WHAT MESSAGE            anything else (an anomaly)
//   done OPERATIONS CONFLICTS      the counter's end, with the update conflicts retried
#include "base/Amount.h"
#include "base/Clock.h"
#include "cash/CashClosing.h"
#include "cash/CashDesk.h"
#include "account/AccountPayment.h"
#include "data/LostCommit.h"
#include "data/Transaction.h"
#include "SoakCounters.h"
#include "payables/PayablesDesk.h"
#include "sale/SaleBooking.h"
#include "sale/SaleDesk.h"
#include "stock/StockMovement.h"
#include "ShopSoak.h"
#include "database/UnitLogon.h"
#include "widgets/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

namespace {

class SoakCounter
{
public:
    SoakCounter(QSqlDatabase db, QFile &journal, int counter, quint64 seed)
        : m_db(db), m_journal(journal), m_counter(counter), m_random(seed)
    {
    }

    bool hold = false;
    int operations = 0;

    void run(int total, int deadlineSeconds)
    {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < total && clock.elapsed() < deadlineSeconds * 1000LL; ++i) {
            m_holdNow = hold && i >= total / 2;
            // The counter that closes the desk does it a third and two thirds of the way.
            if (m_counter == 1 && (i == total / 3 || i == 2 * total / 3)) {
                closeAndOpen();
                ++operations;
                continue;
            }
            const int pick = int(m_random.bounded(100));
            if (pick < 52)
                sell();
            else if (pick < 67)
                move();
            else if (pick < 77)
                pay();
            else if (pick < 89)
                registerTitle();
            else
                settleTitle();
            ++operations;
        }
        // A counter to be killed in a confirmation that never came (every
        // sale refused): it tries sales until one holds.
        for (int extra = 0; m_holdNow && extra < 40 && clock.elapsed() < deadlineSeconds * 1000LL; ++extra, ++operations)
            sell();
        write(QStringLiteral("done %1 %2").arg(operations).arg(TransactionScope::conflictsMet()));
    }

private:
    void write(const QString &line)
    {
        m_journal.write(line.toUtf8() + '\n');
        m_journal.flush();
    }
    void refused(const QString &reason) { write(QStringLiteral("refused ") + reason); }
    void failed(const QString &what, const QString &message)
    {
        write(QStringLiteral("failed %1 %2").arg(what, QString(message).simplified()));
    }
    static bool isConflict(const QString &message) { return message.contains(QLatin1String("outro terminal"), Qt::CaseInsensitive); }
    // The desk tells its last try's own update conflict rather than the
    // conflict text of the other writes.
    static bool isDeskConflict(const QString &message)
    {
        return isConflict(message) || message.contains(QLatin1String("update conflicts with concurrent update"));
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

    int randomCustomer(int from, int to) { return from + int(m_random.bounded(to - from + 1)); }

    void sell()
    {
        // The sale screen sells only while a desk is open, under the number it read.
        CashDesk desk(m_db);
        QString error;
        if (!desk.refresh(&error))
            return failed(QStringLiteral("sale-desk"), error);
        if (!desk.state().isOpen())
            return refused(QStringLiteral("desk-closed"));

        SaleOrder order;
        order.cashNumber = desk.state().open;
        const int kindPick = int(m_random.bounded(100));
        order.kind = kindPick < 35 ? SaleKind::Cash
                     : kindPick < 55 ? SaleKind::DebitCard
                     : kindPick < 85 ? SaleKind::OnAccount
                     : kindPick < 92 ? SaleKind::Cheque
                                     : SaleKind::CreditCard;
        // On account a customer always; otherwise now and then one named.
        if (order.kind == SaleKind::OnAccount || m_random.bounded(3) == 0)
            order.customerCode = randomCustomer(1, ShopSoak::Customers);
        order.customerLabel = order.customerCode ? QStringLiteral("Cliente: ") + ShopSoak::customerName(order.customerCode)
                                                 : QStringLiteral("Consumidor");
        order.date = Clock::today();
        const int lines = 1 + int(m_random.bounded(4));
        QStringList described;
        QSet<QString> products;
        for (int n = 0; n < lines; ++n) {
            SaleOrderLine line;
            if (m_random.bounded(12) == 0) {
                // A product rung up under a typed name: its exit, no stock.
                line.code = QStringLiteral("AVULSO");
                line.name = QStringLiteral("DIVERSOS");
                line.quantityMilli = 1000;
                line.priceCents = 100 + int(m_random.bounded(900));
            } else {
                const int p = 1 + int(m_random.bounded(ShopSoak::Products));
                line.code = ShopSoak::productCode(p);
                line.name = ShopSoak::productName(p);
                line.priceCents = ShopSoak::priceCents(p);
                // A scale label's weight to the gram, or whole units.
                line.quantityMilli = ShopSoak::byWeight(p) ? 50 + int(m_random.bounded(2450)) : 1000 * (1 + int(m_random.bounded(3)));
                products << line.code;
            }
            order.grossCents += SaleDesk::lineCents(line.quantityMilli / 1000.0, line.priceCents);
            described << QStringLiteral("%1:%2:%3").arg(line.code).arg(line.quantityMilli).arg(line.priceCents);
            order.lines << line;
        }
        const int discountPick = int(m_random.bounded(10));
        if (discountPick < 2)
            order.discountCents = order.grossCents / 10; // 10 %
        else if (discountPick < 3)
            order.discountCents = qMin<qint64>(order.grossCents, 200);
        order.token = LostCommit::newToken();

        SaleNumbers numbers;
        bool ok = false;
        if (m_holdNow) {
            const QList<QPair<QString, int>> written{{QStringLiteral("RECARQ"), 1},
                                                      {QStringLiteral("FATURA"), 1},
                                                      {QStringLiteral("ESTFIC"), int(order.lines.size())},
                                                      {QStringLiteral("DESPLOJA"), order.discountCents != 0},
                                                      {QStringLiteral("LOCARCC"), order.kind == SaleKind::OnAccount},
                                                      {QStringLiteral("PRODUTOS"), int(products.size())},
                                                      {QStringLiteral("EMPRESA"), 1},
                                                      {QStringLiteral("CONTDATA"), 1}};
            TransactionScope::setBeforeCommit([&](const QSqlDatabase &) {
                QStringList found;
                int any = 0;
                for (const auto &[table, rows] : written) {
                    const int n = writtenHere(table);
                    any += qMax(0, n);
                    if (n != rows)
                        found << QStringLiteral("%1 %2 of %3").arg(table).arg(n).arg(rows);
                }
                if (any == 0)
                    return; // not the booking's transaction
                if (!found.isEmpty())
                    failed(QStringLiteral("held-sale"), QStringLiteral("the sale commits without all its rows: ") + found.join(QStringLiteral(", ")));
                SoakCounters::holdHere(QString::number(order.token));
            });
            ok = bookSale(m_db, order, &numbers, &error);
            TransactionScope::setBeforeCommit({});
        } else {
            ok = bookSale(m_db, order, &numbers, &error);
        }
        if (!ok) {
            if (error == SaleBookingText::creditLimit())
                return refused(QStringLiteral("credit-limit"));
            if (error == SaleBookingText::deskChanged())
                return refused(QStringLiteral("desk-changed"));
            if (isConflict(error))
                return refused(QStringLiteral("sale-conflict"));
            return failed(QStringLiteral("sale"), error);
        }
        write(QStringLiteral("sale %1 %2 %3 %4 %5 %6 %7 %8 %9 ")
                  .arg(order.token)
                  .arg(numbers.cashNumber)
                  .arg(numbers.coupon)
                  .arg(numbers.saleNumber)
                  .arg(numbers.saleCounterBefore)
                  .arg(order.kind)
                  .arg(order.customerCode)
                  .arg(order.grossCents)
                  .arg(order.discountCents)
              + described.join(QLatin1Char(' ')));
    }

    void move()
    {
        const int p = 1 + int(m_random.bounded(ShopSoak::Products));
        StockMovement m;
        m.code = ShopSoak::productCode(p);
        const bool entry = m_random.bounded(2) == 0;
        m.kind = entry ? StockMovement::Kind::Entry : StockMovement::Kind::Exit;
        const qint64 milli = ShopSoak::byWeight(p) ? 1 + int(m_random.bounded(5000)) : 1000 * (1 + int(m_random.bounded(5)));
        m.quantityMilli = milli;
        m.date = Clock::today();
        m.history = entry ? QStringLiteral("ENTRADA BALCAO %1").arg(m_counter) : QStringLiteral("SAIDA BALCAO %1").arg(m_counter);
        if (entry) {
            m.valueCents = ShopSoak::priceCents(p) / 2;
            m.updateCost = true;
        }
        const StockMovement::Result r = m.book(m_db);
        if (!r.ok)
            return isConflict(r.error) ? refused(QStringLiteral("move-conflict")) : failed(QStringLiteral("move"), r.error);
        if (!r.productFound)
            return failed(QStringLiteral("move"), QStringLiteral("no product %1").arg(m.code));
        write(QStringLiteral("move %1 %2").arg(m.code).arg(entry ? milli : -milli));
    }

    void pay()
    {
        // The customers with a limit pay too, so that their sales meet the
        // limit again and again.
        AccountPayment payment;
        payment.customer = randomCustomer(1, ShopSoak::Customers);
        payment.date = Clock::today();
        payment.amount = 100 + int(m_random.bounded(4900));
        payment.description = QStringLiteral("PAGAMENTO");
        payment.token = LostCommit::newToken();
        QString error;
        if (!bookAccountPayment(m_db, payment, &error))
            return isConflict(error) ? refused(QStringLiteral("pay-conflict")) : failed(QStringLiteral("pay"), error);
        write(QStringLiteral("pay %1 %2").arg(payment.customer).arg(payment.amount));
    }

    QString titleNumber() { return ShopSoak::titleNumber(1 + int(m_random.bounded(ShopSoak::Titles))); }

    void registerTitle()
    {
        const QString number = titleNumber();
        const qint64 value = 1000 + int(m_random.bounded(90000));
        PayablesDesk desk(m_db);
        const PayablesDesk::Lookup found = desk.load(number);
        if (found.found == PayablesDesk::Found::Loaded)
            return refused(QStringLiteral("title-there")); // the clerk sees it is registered already
        if (found.found != PayablesDesk::Found::NotFound)
            return failed(QStringLiteral("title-load"), found.message);
        desk.startRegistering();
        TitleEntry e;
        e.number = number;
        e.supplierName = QStringLiteral("FORNECEDOR %1").arg(m_counter);
        e.issue = Clock::today().toString(QStringLiteral("dd/MM/yy"));
        e.due = Clock::today().addDays(30).toString(QStringLiteral("dd/MM/yy"));
        e.settlement = QStringLiteral("  /  /  ");
        e.kind = QStringLiteral("001");
        e.value = Amount::text(value);
        const PayablesDesk::Outcome o = desk.confirm(e);
        if (o.written())
            return write(QStringLiteral("title %1 %2").arg(number).arg(value));
        // Another counter registered the number between the look-up and F7.
        if (o.message.contains(QStringLiteral("já está cadastrada")))
            return refused(QStringLiteral("title-taken"));
        if (isConflict(o.message))
            return refused(QStringLiteral("title-conflict"));
        failed(QStringLiteral("title"), o.message);
    }

    void settleTitle()
    {
        const QString number = titleNumber();
        PayablesDesk desk(m_db);
        const PayablesDesk::Lookup found = desk.load(number);
        if (found.found == PayablesDesk::Found::NotFound)
            return refused(QStringLiteral("settle-no-title"));
        if (found.found != PayablesDesk::Found::Loaded)
            return failed(QStringLiteral("settle-load"), found.message);
        if (desk.loaded()->settled.isValid())
            return refused(QStringLiteral("settle-settled")); // the clerk sees the settlement date
        TitleEntry e = PayablesDesk::entryOf(*desk.loaded());
        desk.startSettling();
        e.settlement = Clock::today().toString(QStringLiteral("dd/MM/yy"));
        const PayablesDesk::Outcome o = desk.confirm(e);
        if (o.written())
            return write(QStringLiteral("settle %1").arg(number));
        // Another counter settled it between the look-up and F7.
        if (o.message.contains(QStringLiteral("já está baixada")))
            return refused(QStringLiteral("settle-taken"));
        if (isConflict(o.message))
            return refused(QStringLiteral("settle-conflict"));
        failed(QStringLiteral("settle"), o.message);
    }

    // The shift ends: the desk closed, its closing report read as the
    // operator prints it then, and the next desk opened with its float.
    void closeAndOpen()
    {
        CashDesk desk(m_db);
        QString error;
        if (!desk.refresh(&error))
            return failed(QStringLiteral("desk"), error);
        const int number = desk.state().open;
        CashDesk::Result closed = desk.close();
        // The other counters' sales hold the desk's row while they book: the
        // operator closes again when told another counter came first.
        for (int again = 0; again < 20 && closed.outcome == CashDesk::Outcome::Failed && isDeskConflict(closed.error); ++again) {
            refused(QStringLiteral("desk-close-conflict"));
            QThread::msleep(20);
            closed = desk.close();
        }
        if (closed.outcome != CashDesk::Outcome::Done)
            return failed(QStringLiteral("desk-close"), closed.error);
        CashClosing report;
        if (!LoadCashClosing(m_db, number, false, &report, &error))
            return failed(QStringLiteral("desk-report"), error);
        write(QStringLiteral("closed %1 %2 %3 %4 %5 %6 %7 %8")
                  .arg(number)
                  .arg(report.avista)
                  .arg(report.debito)
                  .arg(report.carnet)
                  .arg(report.cheques)
                  .arg(report.credito)
                  .arg(report.despesas)
                  .arg(report.reserva));
        const qint64 floatCents = 5000 + 1000 * int(m_random.bounded(10));
        const CashDesk::Result opened = desk.open(Clock::today(), floatCents);
        if (opened.outcome != CashDesk::Outcome::Done)
            return failed(QStringLiteral("desk-open"), opened.error);
        write(QStringLiteral("opened %1 %2").arg(opened.number).arg(floatCents));
    }

    QSqlDatabase m_db;
    QFile &m_journal;
    int m_counter;
    QRandomGenerator m_random;
    bool m_holdNow = false;
};

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7) {
        std::fprintf(stderr, "uso: shop_soak_counter BANCO TERMINAL SEMENTE OPERACOES DIARIO DIA [hold]\n");
        return 2;
    }
    QFile journal(args.at(5));
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(5)));
        return 1;
    }
    // A box the code would show goes to the journal: no operator answers here.
    Messages::setResponder([&journal](const Messages::Request &r) {
        journal.write("message " + r.text.simplified().toUtf8() + '\n');
        journal.flush();
        return QMessageBox::No;
    });
    Clock::setFixed(QDateTime(QDate::fromString(args.at(6), Qt::ISODate), QTime(10, 0)));
    TLOGON logon;
    logon.setDatabaseName(args.at(1));
    QString error;
    if (!logon.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    SoakCounter counter(logon.Logon(), journal, args.at(2).toInt(), args.at(3).toULongLong());
    counter.hold = args.value(7) == QLatin1String("hold");
    constexpr int DeadlineSeconds = 100; // stops by itself, however slow the machine
    counter.run(args.at(4).toInt(), DeadlineSeconds);
    return 0;
}
