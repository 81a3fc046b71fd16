// Several counters on one server at once: four counter processes (see
// soak_counter.cpp) rent, take back, take payments and cancel on the same
// customers and copies of a database on a real Firebird server, and the
// store is checked against their journals afterwards; then once more with
// two counters killed in the middle of a confirmation.
#include "account/AccountFigures.h"
#include "base/Format.h"
#include "shell/SharedState.h"
#include "SoakCounters.h"
#include "TestDb.h"
#include "cash/UnitFDQui.h"
#include "cash/UnitFecDia.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include "data/MemDataset.h"
#include "report/ReportDocument.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int Customers = 8;
constexpr int Copies = 14;
const QDate FirstDay(2024, 3, 11);

QString copyCode(int n) { return QStringLiteral("SK%1").arg(n, 4, 10, QLatin1Char('0')); }
qint64 cents(double v) { return qRound64(v * 100); }
qint64 cents(const QString &text) { return cents(text.toDouble()); }

// What the journals of every counter say was booked.
struct Booked
{
    struct Rental
    {
        int customer = 0;
        qint64 fiado = 0;
        int ccRows = 0;
        QMap<QString, qint64> cash; // column: amount
        QStringList codes;
    };
    QMap<int, Rental> rentals;        // by control
    QSet<int> cancelled;
    QMap<int, qint64> balance;        // by customer, cents
    int ccRows = 0;                   // LOCARCC rows the bookings wrote
    int looseCashRows = 0;            // LOCARCAIXA rows without a control number
    QMap<QString, qint64> returnCash; // column: amount
    QMap<int, int> returnedRows;      // LOCARFIC.ID: the return that took it back
    QMap<int, qint64> lateFees;       // LOCARFIC.ID: its late fee, cents
    qint64 lateCharged = 0;           // the late totals the returns debited, cents
    int lateRows = 0;                 // their "Atrasos" rows
    QMap<QString, int> bookings;      // journal: rentals, returns, payments and cancellations it holds
    QList<int> drawn;
    int operations = 0, conflicts = 0, refusals = 0, idle = 0, payments = 0;
    QStringList anomalies;

    QMap<QString, qint64> cash() const
    {
        QMap<QString, qint64> all = returnCash;
        for (auto it = rentals.cbegin(); it != rentals.cend(); ++it)
            if (!cancelled.contains(it.key()))
                for (auto c = it->cash.cbegin(); c != it->cash.cend(); ++c)
                    all[c.key()] += c.value();
        return all;
    }

    void read(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            anomalies << QStringLiteral("no journal %1").arg(path);
            return;
        }
        bool done = false;
        int lines = 0;
        int booked = 0;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.isEmpty())
                continue;
            const QString &kind = w.first();
            if (kind == QLatin1String("drawn")) {
                drawn << w.value(1).toInt();
                continue;
            }
            ++lines;
            if (QStringList{"rent", "return", "pay", "cancel"}.contains(kind))
                ++booked;
            if (kind == QLatin1String("rent")) {
                // rent CONTROL CUSTOMER TOTAL NET FIADO ROWS CASH CODE...
                Rental r;
                r.customer = w.value(2).toInt();
                balance[r.customer] += cents(w.value(4));
                r.fiado = cents(w.value(5));
                r.ccRows = w.value(6).toInt();
                ccRows += r.ccRows;
                if (w.value(7) != QLatin1String("-"))
                    for (const QString &part : w.value(7).split(QLatin1Char(',')))
                        r.cash[part.section(QLatin1Char(':'), 0, 0)] += cents(part.section(QLatin1Char(':'), 1));
                r.codes = w.mid(8);
                rentals.insert(w.value(1).toInt(), r);
            } else if (kind == QLatin1String("return")) {
                // return NUMBER CUSTOMER LATE DISCOUNT RECEIVED KIND ID:FEE...
                const int number = w.value(1).toInt();
                const int customer = w.value(2).toInt();
                const qint64 late = cents(w.value(3)), discount = cents(w.value(4)), received = cents(w.value(5));
                balance[customer] += -late + discount + received;
                ccRows += (late != 0) + (discount > 0) + (received > 0);
                lateCharged += late;
                lateRows += late != 0;
                if (received != 0) {
                    ++looseCashRows;
                    static const char *columns[] = {"AVISTA", "TICKET", "CARTAO", "CDEBITO"};
                    returnCash[QString::fromLatin1(columns[qBound(1, w.value(6).toInt(), 4) - 1])] += received;
                    returnCash[QStringLiteral("DESCONTO")] += discount;
                }
                // Each open rental is taken back once: a second return of it
                // charges its late fee again.
                for (const QString &part : w.mid(7)) {
                    const int id = part.section(QLatin1Char(':'), 0, 0).toInt();
                    if (returnedRows.contains(id))
                        anomalies << QStringLiteral("open rental %1 returned twice, by returns %2 and %3").arg(id).arg(returnedRows.value(id)).arg(number);
                    else
                        lateFees.insert(id, cents(part.section(QLatin1Char(':'), 1)));
                    returnedRows.insert(id, number);
                }
            } else if (kind == QLatin1String("cancel")) {
                cancelled << w.value(1).toInt();
            } else if (kind == QLatin1String("pay")) {
                // pay CUSTOMER NET ROWS CASH
                ++payments;
                balance[w.value(1).toInt()] += cents(w.value(2));
                ccRows += w.value(3).toInt();
                if (w.value(4) != QLatin1String("-"))
                    ++looseCashRows;
                if (w.value(4) != QLatin1String("-"))
                    for (const QString &part : w.value(4).split(QLatin1Char(',')))
                        returnCash[part.section(QLatin1Char(':'), 0, 0)] += cents(part.section(QLatin1Char(':'), 1));
            } else if (kind == QLatin1String("refused")) {
                // Nothing to rent, return or cancel is no meeting of counters.
                ++(w.value(1).contains(QLatin1String("nothing")) ? idle : refusals);
            } else if (kind == QLatin1String("done")) {
                done = true;
                --lines;
                operations += w.value(1).toInt();
                conflicts += w.value(2).toInt();
            } else {
                // "failed ..." and boxes the code showed: none is expected.
                anomalies << line;
            }
        }
        if (!done)
            operations += lines; // a counter killed before its end
        bookings.insert(path, booked);
    }

    // The cancellations credit back what the cancelled rentals put on
    // account, less the credit their other receipts bought: one row each.
    void settleCancellations()
    {
        for (int control : std::as_const(cancelled)) {
            const auto it = rentals.constFind(control);
            if (it == rentals.cend()) {
                anomalies << QStringLiteral("cancelled %1, which no counter rented").arg(control);
                continue;
            }
            const qint64 undo = it->fiado - it->cash.value(QStringLiteral("ACRESCIMO"));
            balance[it->customer] += undo;
            ccRows += undo != 0;
        }
    }
};

}

class TestSoakServer : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString serverDb;
    std::unique_ptr<TLOGON> logon;
    std::unique_ptr<TTabela> tabela;
    QStringList journals;

    QSqlDatabase db() const { return logon->Logon(); }

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QString error;
        if (!TestDb::exec(db(), sql, values, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }

    QList<QVariantList> rows(const QString &sql, int columns)
    {
        QList<QVariantList> all;
        QSqlQuery q(db());
        if (!q.exec(sql)) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return all;
        }
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < columns; ++i)
                r << q.value(i);
            all << r;
        }
        return all;
    }

    // Runs the counters at once, each on a seed of its own (seedBase + its
    // number); a counter given a HOLD word is killed once it says it is
    // holding. Returns what the held counters said; every other counter must
    // end by itself with 0, or *problems says how it ended.
    QStringList runCounters(const QString &phase, int seedBase, int operations, const QMap<int, QString> &holds, QStringList *problems)
    {
        QStringList seeds;
        for (int k = 1; k <= 4; ++k)
            seeds << QString::number(seedBase + k);
        qInfo("%s: counters on seeds %s", qPrintable(phase), qPrintable(seeds.join(QLatin1Char(' '))));
        QList<QStringList> arguments;
        for (int k = 1; k <= 4; ++k) {
            const QString journal = dir.filePath(QStringLiteral("%1-%2.journal").arg(phase).arg(k));
            journals << journal;
            QStringList args{TestDb::serverAddress() + QLatin1Char(':') + serverDb, QString::number(k),
                             seeds.at(k - 1), QString::number(operations), QString::number(Customers),
                             QString::number(Copies), journal, FirstDay.toString(Qt::ISODate)};
            if (holds.contains(k))
                args << holds.value(k);
            arguments << args;
        }
        const QList<int> held = holds.keys();
        return SoakCounters::run(QStringLiteral(SOAK_COUNTER), arguments, dir.path(), QSet<int>(held.cbegin(), held.cend()), 100000, problems);
    }

    // Every counter of the last run did work: its journal holds bookings.
    QStringList idleCounters(const Booked &b, int counters)
    {
        QStringList found;
        for (const QString &journal : journals.mid(journals.size() - counters))
            if (b.bookings.value(journal) == 0)
                found << QStringLiteral("%1 booked nothing").arg(QFileInfo(journal).fileName());
        return found;
    }

    // Everything the journals and the store must agree on; each disagreement is a line.
    QStringList anomalies(const Booked &b, const QList<int> &heldControls)
    {
        QStringList found = b.anomalies;
        // Control numbers: each drawn once, across every counter.
        QSet<int> seen;
        for (int n : b.drawn)
            if (Q_UNLIKELY(seen.contains(n)))
                found << QStringLiteral("number %1 drawn twice").arg(n);
            else
                seen << n;
        for (auto it = b.rentals.cbegin(); it != b.rentals.cend(); ++it)
            if (!seen.contains(it.key()))
                found << QStringLiteral("rental %1 under a number never drawn").arg(it.key());

        // History: one row per copy of each rental standing, none of a cancelled one.
        QMap<int, QStringList> history;
        QMap<int, QSet<int>> historyCustomers;
        for (const QVariantList &r : rows(QStringLiteral("SELECT CONTROLE, CODIGO, CODFILME FROM LOCARHIST"), 3)) {
            history[r[0].toInt()] << r[2].toString();
            historyCustomers[r[0].toInt()] << r[1].toInt();
        }
        for (auto it = b.rentals.cbegin(); it != b.rentals.cend(); ++it) {
            QStringList expected = b.cancelled.contains(it.key()) ? QStringList() : it->codes;
            QStringList got = history.value(it.key());
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            if (got != expected)
                found << QStringLiteral("rental %1: history %2, booked %3").arg(it.key()).arg(got.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
            if (!got.isEmpty() && historyCustomers.value(it.key()) != QSet<int>{it->customer})
                found << QStringLiteral("rental %1: history of another customer").arg(it.key());
        }
        for (auto it = history.cbegin(); it != history.cend(); ++it)
            if (!b.rentals.contains(it.key()))
                found << QStringLiteral("history of %1, which no counter booked").arg(it.key());

        // Open rentals: each of a rental standing, of its copies and customer,
        // none returned; a copy is "Locado" exactly when it has one.
        QMap<QString, int> open;
        for (const QVariantList &r : rows(QStringLiteral("SELECT ID, CONTROLE, CODIGO, CLIENTE FROM LOCARFIC"), 4)) {
            const int control = r[1].toInt();
            const QString code = r[2].toString();
            ++open[code];
            const auto rental = b.rentals.constFind(control);
            if (rental == b.rentals.cend() || b.cancelled.contains(control) || !rental->codes.contains(code)
                || r[3].toString() != QString::number(rental->customer))
                found << QStringLiteral("open rental %1 of %2 under %3 stands for no booked rental").arg(r[0].toInt()).arg(code).arg(control);
            if (b.returnedRows.contains(r[0].toInt()))
                found << QStringLiteral("open rental %1 of %2 was returned").arg(r[0].toInt()).arg(code);
        }
        for (const QVariantList &r : rows(QStringLiteral("SELECT CODIGO, STATUS, LOCACAO FROM LOCACAO"), 3)) {
            const QString code = r[0].toString();
            const int n = open.value(code);
            if (n > 1)
                found << QStringLiteral("copy %1 out %2 times").arg(code).arg(n);
            if ((r[1].toString().trimmed() == QLatin1String("Locado")) != (n == 1))
                found << QStringLiteral("copy %1 is %2 with %3 open rentals").arg(code, r[1].toString()).arg(n);
            if (r[2].toInt() < 0)
                found << QStringLiteral("copy %1 rented %2 times").arg(code).arg(r[2].toInt());
        }

        // Accounts: each customer's balance as the screens read it, as its rows
        // add up and as the journals booked it; no row more, no row less.
        for (int c = 1; c <= Customers; ++c) {
            QString error;
            const std::optional<AccountBalance> shown = SaldoContaCorrente(db(), c, &error);
            const QList<QVariantList> sum =
                rows(QStringLiteral("SELECT COALESCE(SUM(CREDITO), 0) - COALESCE(SUM(DEBITO), 0) FROM LOCARCC WHERE CODIGO = %1").arg(c), 1);
            if (!shown || sum.isEmpty()) {
                found << QStringLiteral("customer %1: no balance (%2)").arg(c).arg(error);
                continue;
            }
            if (cents(shown->value) != cents(sum[0][0].toDouble()) || cents(shown->value) != b.balance.value(c))
                found << QStringLiteral("customer %1: balance %2, rows %3, booked %4")
                             .arg(c)
                             .arg(shown->value)
                             .arg(sum[0][0].toDouble())
                             .arg(b.balance.value(c) / 100.0);
        }
        const int ccRows = rows(QStringLiteral("SELECT COUNT(*) FROM LOCARCC"), 1).value(0).value(0).toInt();
        if (ccRows != b.ccRows)
            found << QStringLiteral("%1 account rows, %2 booked").arg(ccRows).arg(b.ccRows);

        // Late fees: each copy's charged once, by the one return that took
        // it back; the "Atrasos" debits are those returns' and no more.
        qint64 perCopy = 0;
        for (qint64 fee : b.lateFees)
            perCopy += fee;
        const QVariantList late = rows(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(DEBITO), 0) FROM LOCARCC WHERE HISTORICO = 'Atrasos'"), 2).value(0);
        if (late.value(0).toInt() != b.lateRows || cents(late.value(1).toDouble()) != b.lateCharged || b.lateCharged != perCopy)
            found << QStringLiteral("late fees: %1 rows of %2 in the store, %3 returns charged %4, the copies returned owe %5")
                         .arg(late.value(0).toInt())
                         .arg(late.value(1).toDouble())
                         .arg(b.lateRows)
                         .arg(b.lateCharged / 100.0)
                         .arg(perCopy / 100.0);

        // Cash rows: a rental's under its number, a return's or a payment's under none.
        for (const QVariantList &r : rows(QStringLiteral("SELECT CONTROLE, COUNT(*) FROM LOCARCAIXA WHERE CONTROLE IS NOT NULL GROUP BY CONTROLE"), 2)) {
            const int control = r[0].toInt();
            const auto rental = b.rentals.constFind(control);
            if (rental == b.rentals.cend() || b.cancelled.contains(control) || rental->cash.isEmpty() || r[1].toInt() != 1)
                found << QStringLiteral("%1 cash rows under %2").arg(r[1].toInt()).arg(control);
        }
        const int looseCash = rows(QStringLiteral("SELECT COUNT(*) FROM LOCARCAIXA WHERE CONTROLE IS NULL"), 1).value(0).value(0).toInt();
        if (looseCash != b.looseCashRows)
            found << QStringLiteral("%1 cash rows without a number, %2 booked").arg(looseCash).arg(b.looseCashRows);

        // Whatever a killed counter had written and not committed is gone.
        for (int control : heldControls)
            for (const char *table : {"LOCARHIST", "LOCARFIC", "LOCARCAIXA"})
                if (rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CONTROLE = %2").arg(QLatin1String(table)).arg(control), 1).value(0).value(0).toInt() != 0)
                    found << QStringLiteral("rows of the killed rental %1 left in %2").arg(control).arg(QLatin1String(table));

        found << cashReportAnomalies(b);
        return found;
    }

    // The rental cash report over the whole run, as the operator prints it:
    // its summary line against the cash rows and against the journals.
    QStringList cashReportAnomalies(const Booked &b)
    {
        QList<CashRow> cashRows;
        QString error;
        if (!LoadCashRows(db(), FirstDay.addDays(-1), FirstDay.addDays(30), &cashRows, &error))
            return {QStringLiteral("cash report: %1").arg(error)};
        std::unique_ptr<MemDataset> rela = NewCashWorkTable();
        if (!FillCashWorkTable(*rela, cashRows, &error))
            return {QStringLiteral("cash report: %1").arg(error)};
        TFormFDQui report(rela.get(), tabela->TabEmpresa);
        const QStringList lines = report.Run().lines();
        const QStringList summary = lines.value(lines.size() - 1).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        const QStringList columns{"AVISTA", "TICKET", "CARTAO", "CDEBITO", "FIADO", "DEVOLUCAO"};
        QStringList sums;
        for (const QString &c : columns)
            sums << QStringLiteral("COALESCE(SUM(%1), 0)").arg(c);
        const QVariantList inRows = rows(QStringLiteral("SELECT %1, COALESCE(SUM(DESCONTO), 0) FROM LOCARCAIXA").arg(sums.join(QStringLiteral(", "))), 7).value(0);
        const QMap<QString, qint64> booked = b.cash();
        QStringList expected, fromJournals;
        qint64 total = 0, bookedTotal = 0;
        for (int i = 0; i < columns.size(); ++i) {
            expected << Format::formatFloat(QStringLiteral("0.00"), inRows.value(i).toDouble());
            total += cents(inRows.value(i).toDouble());
            fromJournals << Format::formatFloat(QStringLiteral("0.00"), booked.value(columns[i]) / 100.0);
            bookedTotal += booked.value(columns[i]);
        }
        expected << Format::formatFloat(QStringLiteral("0.00"), total / 100.0)
                 << Format::formatFloat(QStringLiteral("0.00"), inRows.value(6).toDouble());
        fromJournals << Format::formatFloat(QStringLiteral("0.00"), bookedTotal / 100.0)
                     << Format::formatFloat(QStringLiteral("0.00"), booked.value(QStringLiteral("DESCONTO")) / 100.0);
        QStringList found;
        if (summary != expected)
            found << QStringLiteral("cash report %1, cash rows %2").arg(summary.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
        if (expected != fromJournals)
            found << QStringLiteral("cash rows %1, booked %2").arg(expected.join(QLatin1Char(' ')), fromJournals.join(QLatin1Char(' ')));
        return found;
    }

    Booked readJournals()
    {
        Booked b;
        for (const QString &j : std::as_const(journals))
            b.read(j);
        b.settleCancellations();
        return b;
    }

    // The figures of a phase: what its journals add to the phases before.
    Booked reported;
    void report(const char *phase, const Booked &b, const QStringList &found)
    {
        qInfo("%s: %d operations (%d rentals, %d cancellations, %d payments), %d refused because another counter came first, "
              "%d update conflicts retried, %d found nothing to do, %lld anomalies",
              phase, b.operations - reported.operations, int(b.rentals.size() - reported.rentals.size()),
              int(b.cancelled.size() - reported.cancelled.size()), b.payments - reported.payments, b.refusals - reported.refusals,
              b.conflicts - reported.conflicts, b.idle - reported.idle, qlonglong(found.size()));
        reported = b;
        for (const QString &f : found)
            qWarning("%s", qPrintable(f));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestDb::serverAvailable(), "the test server did not start");
        QVERIFY(QFile::exists(QStringLiteral(SOAK_COUNTER)));
        QString error;
        logon = SoakCounters::openStore(dir, QStringLiteral("soak.fdb"), &serverDb, &error);
        QVERIFY2(logon, qPrintable(error));
        tabela = std::make_unique<TTabela>(*logon);
        // The shared store: two price tables, the copies, the customers.
        QVERIFY(exec(QStringLiteral("INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (GEN_ID(LOCARTAB, 1), 1, 'LANCAMENTO', 3.5, 1)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (GEN_ID(LOCARTAB, 1), 2, 'CATALOGO', 2.25, 2)")));
        for (int n = 1; n <= Copies; ++n)
            QVERIFY(exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS, LOCACAO) VALUES (GEN_ID(LOCACAO, 1), ?, ?, ?, 'Disponivel', 0)"),
                         {copyCode(n), QStringLiteral("FILME %1").arg(n), 1 + n % 2}));
        for (int c = 1; c <= Customers; ++c)
            QVERIFY(exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, BLOQUEIO, LIMITE, PROMOCAO1, PROMOCAO2, PROMOCAO3) "
                                        "VALUES (GEN_ID(CLIENTE, 1), ?, ?, 'N', 500, 0, 0, 0)"),
                         {c, QStringLiteral("CLIENTE %1").arg(c)}));
    }

    void cleanupTestCase()
    {
        tabela.reset();
        logon.reset();
        qunsetenv("DRAVUNE_DB_PASSWORD");
    }

    // 300 operations, 75 at each of four counters at once.
    void fourCountersAtOnce()
    {
        QStringList problems;
        const QStringList held = runCounters(QStringLiteral("soak"), 1000, 75, {}, &problems);
        QVERIFY(held.isEmpty());
        const Booked b = readJournals();
        const QStringList found = problems + idleCounters(b, 4) + anomalies(b, {});
        report("four counters", b, found);
        QCOMPARE(b.operations, 300);
        QCOMPARE(b.conflicts + b.refusals > 0, true); // the counters did meet
        QVERIFY(b.rentals.size() > 20);
        QCOMPARE(found, QStringList());
    }

    // Two counters die in the middle of a confirmation, a rental and a
    // return with every row written and nothing committed; the other two
    // go on. Nothing of the two is left, and the store still adds up.
    void countersKilledInTheMiddle()
    {
        QStringList problems;
        const QStringList held = runCounters(QStringLiteral("kill"), 2000, 24, {{1, QStringLiteral("rent")}, {2, QStringLiteral("return")}},
                                             &problems);
        QCOMPARE(held.size(), 2);
        QList<int> heldControls;
        for (const QString &h : held)
            if (h.startsWith(QLatin1String("rent ")))
                heldControls << h.section(QLatin1Char(' '), 1, 1).toInt();
        QCOMPARE(heldControls.size(), 1);
        const Booked b = readJournals();
        const QStringList found = problems + idleCounters(b, 4) + anomalies(b, heldControls);
        report("after two counters were killed", b, found);
        QCOMPARE(found, QStringList());
    }
};

QTEST_MAIN(TestSoakServer)
#include "tst_soak_server.moc"
