// Several shop counters on one server at once: four counter processes (see
// soak_counter.cpp) sell, move stock, take payments on account and register
// and settle payable titles on the same products, customers and cash desk
// of a database on a real Firebird server, one of them closing the desk and
// opening the next part way; the store is checked against their journals
// afterwards; then once more with two counters killed in the middle of a
// sale's confirmation.
#include "ShopSoak.h"
#include "SoakCounters.h"
#include "TestDb.h"
#include "base/Amount.h"
#include "cash/CashClosing.h"
#include "cash/CashDesk.h"
#include "account/AccountFigures.h"
#include "database/UnitLogon.h"
#include "sale/SaleBooking.h"
#include "stock/StockMovement.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The business day handed to every counter and used to open the first desk; each sale's receivable
// row must carry it as BAIXA.
const QDate Day(2024, 5, 20);
// The float of cash 1 in cents: initTestCase opens the desk with it, and Booked::opened is seeded
// with it because no counter journals that opening.
constexpr qint64 FirstFloat = 10000;

qint64 cents(const QVariant &v) { return qRound64(v.toDouble() * 100); }
// Scales a quantity to thousandths in the same way, so 1.5 becomes 1500.
qint64 milli(const QVariant &v) { return qRound64(v.toDouble() * 1000); }
// Turns any list into comma-joined text for messages; wrapping each item in QVariant lets the same
// code take ints or QVariants.
template <typename List> QString joined(const List &values)
{
    QStringList all;
    for (const auto &v : values)
        all << QVariant(v).toString();
    return all.join(QLatin1Char(','));
}

// What the journals of every counter say was committed.
struct Booked
{
    // One sale line: code, quantity in thousandths and price in cents. text() gives
    // "code:milli:price", the key that matches journal lines against ESTFIC rows.
    struct Line
    {
        QString code;
        qint64 milli = 0, price = 0;
        QString text() const { return QStringLiteral("%1:%2:%3").arg(code).arg(milli).arg(price); }
    };
    // One committed sale, filled from words 1 to 9 of a "sale" journal line, followed by its
    // lines.
    struct Sale
    {
        qint64 token = 0;
        int cash = 0, coupon = 0, before = 0, kind = 0, customer = 0;
        qint64 number = 0, gross = 0, discount = 0;
        QList<Line> lines;
        // The line texts are sorted so that the order of lines in the journal and in the store
        // does not matter when they are compared.
        QStringList lineTexts() const
        {
            QStringList all;
            for (const Line &l : lines)
                all << l.text();
            std::sort(all.begin(), all.end());
            return all;
        }
    };
    // The seven totals of a closing report in cents. text() puts them in one string so that two
    // whole reports can be compared at once.
    struct Closed
    {
        qint64 avista = 0, debito = 0, carnet = 0, cheques = 0, credito = 0, despesas = 0, reserva = 0;
        QString text() const
        {
            return QStringLiteral("%1 %2 %3 %4 %5 %6 %7").arg(avista).arg(debito).arg(carnet).arg(cheques).arg(credito).arg(despesas).arg(reserva);
        }
    };
    QList<Sale> sales;
    QMap<QString, qint64> moves;   // product code: the sum of its movements, thousandths
    int moveCount = 0;
    QMap<int, qint64> paid;        // customer: paid on account, cents
    int payments = 0;
    QMap<QString, qint64> titles;  // number: value, cents
    QMap<QString, int> settled;    // number: the settlements journaled
    QMap<int, qint64> opened{{1, FirstFloat}}; // cash number: float (the test opens the first)
    QMap<int, Closed> closed;      // cash number: its closing report when closed
    QMap<QString, int> refused;    // reason: how many
    // Keyed by journal path; counts only the committing kinds, so a counter that was refused every
    // time still shows 0 here.
    QMap<QString, int> bookings;   // journal: what it committed
    // operations comes from each counter's "done" line, or from its line count when it has none;
    // conflicts comes only from "done" lines.
    int operations = 0, conflicts = 0;
    QStringList anomalies;

    // The total of refusals over every reason.
    int refusals() const
    {
        int n = 0;
        for (int r : refused)
            n += r;
        return n;
    }

    // Adds one journal to this Booked. It is called for each journal of each phase, so the totals
    // cover every phase run so far. A missing file becomes an anomaly rather than a failure.
    void read(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            anomalies << QStringLiteral("no journal %1").arg(path);
            return;
        }
        bool done = false;
        int lines = 0, booked = 0;
        const QString name = QFileInfo(path).fileName();
        while (!f.atEnd()) {
            // Each line is split on spaces and its first word picks the kind; blank lines are
            // skipped.
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (w.isEmpty())
                continue;
            const QString &kind = w.first();
            // Counts operations for a counter that dies early: every line counts except "opened",
            // because an opening is journaled together with its "closed" as one operation.
            if (kind != QLatin1String("opened")) // one operation with its "closed"
                ++lines;
            // Only these kinds commit rows, so only they count toward the journal's bookings.
            if (QStringList{"sale", "move", "pay", "title", "settle"}.contains(kind))
                ++booked;
            if (kind == QLatin1String("sale")) {
                Sale s;
                s.token = w.value(1).toLongLong();
                s.cash = w.value(2).toInt();
                s.coupon = w.value(3).toInt();
                s.number = w.value(4).toLongLong();
                s.before = w.value(5).toInt();
                s.kind = w.value(6).toInt();
                s.customer = w.value(7).toInt();
                s.gross = w.value(8).toLongLong();
                s.discount = w.value(9).toLongLong();
                // Each word from index 10 on is "code:milli:price". For example "X:1500:899" gives
                // code X, 1500 thousandths and 899 cents.
                for (const QString &part : w.mid(10))
                    s.lines.append({part.section(QLatin1Char(':'), 0, 0), part.section(QLatin1Char(':'), 1, 1).toLongLong(),
                                    part.section(QLatin1Char(':'), 2, 2).toLongLong()});
                sales << s;
            } else if (kind == QLatin1String("move")) {
                moves[w.value(1)] += w.value(2).toLongLong();
                ++moveCount;
            } else if (kind == QLatin1String("pay")) {
                paid[w.value(1).toInt()] += w.value(2).toLongLong();
                ++payments;
            } else if (kind == QLatin1String("title")) {
                // A number registered twice is an anomaly; the insert keeps the later value.
                if (titles.contains(w.value(1)))
                    anomalies << QStringLiteral("title %1 registered twice").arg(w.value(1));
                titles.insert(w.value(1), w.value(2).toLongLong());
            } else if (kind == QLatin1String("settle")) {
                ++settled[w.value(1)];
            } else if (kind == QLatin1String("opened")) {
                // Maps the cash number to the float it was opened with, in cents.
                opened.insert(w.value(1).toInt(), w.value(2).toLongLong());
            } else if (kind == QLatin1String("closed")) {
                Closed c;
                // The seven totals follow the cash number as words 2 to 8, in the same order as
                // the fields of Closed.
                qint64 *fields[] = {&c.avista, &c.debito, &c.carnet, &c.cheques, &c.credito, &c.despesas, &c.reserva};
                for (int i = 0; i < 7; ++i)
                    *fields[i] = w.value(2 + i).toLongLong();
                closed.insert(w.value(1).toInt(), c);
            } else if (kind == QLatin1String("refused")) {
                ++refused[w.value(1)];
            } else if (kind == QLatin1String("done")) {
                done = true;
                --lines;
                operations += w.value(1).toInt();
                conflicts += w.value(2).toInt();
            } else {
                // "failed ..." and boxes the code showed: none is expected.
                anomalies << name + QLatin1String(": ") + line;
            }
        }
        // When no "done" line arrived, each counted line stands for one operation of that counter.
        if (!done) // a counter killed before its end: its lines are its operations
            operations += lines;
        bookings.insert(path, booked);
    }

    // The closing report of a cash number, as the journals' sales make it.
    Closed closingOf(int cash) const
    {
        Closed c;
        c.reserva = opened.value(cash);
        for (const Sale &s : sales) {
            if (s.cash != cash)
                continue;
            qint64 *kinds[] = {&c.avista, &c.cheques, &c.credito, &c.carnet, nullptr, &c.debito};
            if (s.kind >= 0 && s.kind <= 5 && kinds[s.kind])
                *kinds[s.kind] += s.gross;
            c.despesas += s.discount;
        }
        return c;
    }
};

}

// Fills one shared store, runs the counter processes against it, then checks the store against the
// journals. journals keeps growing across test functions, so each check covers every phase so far.
class TestShopSoakServer : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString serverDb;
    std::unique_ptr<TLOGON> logon;
    QStringList journals;
    int startCounter = 0; // EMPRESA.NUMERADOR before the counters

    // Every query goes through the logon's connection, so logon must be set, as initTestCase does,
    // before any check runs.
    QSqlDatabase db() const { return logon->Logon(); }

    // Runs a statement through TestDb::exec and prints the error. It returns false so that the
    // QVERIFY around the call fails.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QString error;
        if (!TestDb::exec(db(), sql, values, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }

    // Binds the values in order as positional parameters and reads the given number of columns
    // from each row. A failed query is printed and gives an empty list, so the checks report a row
    // count instead of stopping.
    QList<QVariantList> rows(const QString &sql, int columns, const QVariantList &values = {})
    {
        QList<QVariantList> all;
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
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
    // The first column of the first row. It is an invalid QVariant when there is no row or the
    // query failed, and that reads as 0 through toInt or milli.
    QVariant value(const QString &sql, const QVariantList &values = {}) { return rows(sql, 1, values).value(0).value(0); }

    // Runs the four counters at once, each on a seed of its own (seedBase +
    // its number); a counter in holds is killed once it says it is holding.
    // Returns the tokens of the sales held; every other counter must end by
    // itself with 0, or *problems says how it ended.
    QStringList runCounters(const QString &phase, int seedBase, int operations, const QSet<int> &holds, QStringList *problems)
    {
        qInfo("%s: counters on seeds %d to %d", qPrintable(phase), seedBase + 1, seedBase + 4);
        QList<QStringList> arguments;
        for (int k = 1; k <= 4; ++k) {
            // One journal per phase and counter, such as "soak-3.journal". Each is added to
            // journals so that later reads include it.
            const QString journal = dir.filePath(QStringLiteral("%1-%2.journal").arg(phase).arg(k));
            journals << journal;
            // Each counter gets the server and database path, its number, its seed, its operation
            // count, its journal and the day in ISO form, and also "hold" when it is to be killed.
            arguments << QStringList{TestDb::serverAddress() + QLatin1Char(':') + serverDb, QString::number(k), QString::number(seedBase + k),
                                     QString::number(operations), journal, Day.toString(Qt::ISODate)};
            if (holds.contains(k))
                arguments.last() << QStringLiteral("hold");
        }
        return SoakCounters::run(QStringLiteral(SOAK_COUNTER), arguments, dir.path(), holds, 130000, problems);
    }

    // A counter that committed nothing never met the others.
    QStringList idleCounters(const Booked &b, int counters)
    {
        QStringList found;
        // Looks only at the last `counters` journals, which are the current phase's. A journal
        // that could not be read has no bookings entry and counts as idle too.
        for (const QString &journal : journals.mid(journals.size() - counters))
            if (b.bookings.value(journal) == 0)
                found << QStringLiteral("%1 committed nothing").arg(QFileInfo(journal).fileName());
        return found;
    }

    QStringList numberAnomalies(const Booked &b)
    {
        QStringList found;
        // Coupons per cash number: 1 to the committed sales, each once, as its
        // desk's counter says; the sale counter once per sale.
        QMap<int, QList<int>> coupons;
        QList<int> before;
        for (const Booked::Sale &s : b.sales) {
            coupons[s.cash] << s.coupon;
            before << s.before;
            if (!b.opened.contains(s.cash))
                found << QStringLiteral("sale %1 under cash %2, never opened").arg(s.number).arg(s.cash);
            // The expected sale number is the cash number padded to two digits followed by the
            // coupon padded to five: cash 2 and coupon 37 give "02" + "00037", which is 200037.
            if (s.number != QString::number(s.cash).rightJustified(2, QLatin1Char('0')).append(QString::number(s.coupon).rightJustified(5, QLatin1Char('0'))).toLongLong())
                found << QStringLiteral("sale number %1 for cash %2, coupon %3").arg(s.number).arg(s.cash).arg(s.coupon);
        }
        for (auto it = b.opened.cbegin(); it != b.opened.cend(); ++it) {
            QList<int> drawn = coupons.value(it.key());
            std::sort(drawn.begin(), drawn.end());
            QList<int> expected;
            // The sorted coupons must be exactly 1 to n. A repeat or a gap breaks equality:
            // {1,2,2} is not {1,2,3}.
            for (int n = 1; n <= drawn.size(); ++n)
                expected << n;
            if (drawn != expected)
                found << QStringLiteral("cash %1: coupons %2").arg(it.key()).arg(joined(drawn));
            // Each opened cash must have exactly one CONTDATA row, and its NUMERADOR must equal
            // the number of sales committed under it.
            const QList<QVariantList> desk = rows(QStringLiteral("SELECT COALESCE(NUMERADOR, 0) FROM CONTDATA WHERE CAIXA = ?"), 1, {it.key()});
            if (desk.size() != 1 || desk[0][0].toInt() != drawn.size())
                found << QStringLiteral("cash %1: %2 opening rows, its coupon counter %3, %4 sales committed")
                             .arg(it.key())
                             .arg(desk.size())
                             .arg(desk.value(0).value(0).toInt())
                             .arg(drawn.size());
        }
        // Sorted, the counter values taken before each sale must run startCounter, startCounter+1
        // and so on, each once. Only the first mismatch is reported.
        std::sort(before.begin(), before.end());
        for (int i = 0; i < before.size(); ++i)
            if (before[i] != startCounter + i) {
                found << QStringLiteral("the sale counters before each sale do not run from %1 without gaps").arg(startCounter);
                break;
            }
        // startCounter is read once, and the sales add up over the phases, so EMPRESA.NUMERADOR
        // must have moved once per sale committed in any phase.
        const int counter = value(QStringLiteral("SELECT COALESCE(NUMERADOR, 0) FROM EMPRESA")).toInt();
        if (counter != startCounter + b.sales.size())
            found << QStringLiteral("sale counter %1, %2 sales committed from %3").arg(counter).arg(b.sales.size()).arg(startCounter);
        return found;
    }

    // Every sale with its rows, all under its cash number; no row of a sale
    // no counter committed.
    QStringList saleRowAnomalies(const Booked &b)
    {
        QStringList found;
        QMap<qint64, QList<QVariantList>> recarq, fatura;
        QMap<qint64, QStringList> exits;
        QMap<qint64, QSet<int>> exitCash;
        for (const QVariantList &r : rows(QStringLiteral("SELECT NFISCAL, DUPLICATA, CAIXA, VALOR, CODIGO, BAIXA FROM RECARQ"), 6))
            recarq[r[0].toLongLong()] << r;
        for (const QVariantList &r : rows(QStringLiteral("SELECT NOTA, CAIXA, VALOR FROM FATURA"), 3))
            fatura[r[0].toLongLong()] << r;
        for (const QVariantList &r : rows(QStringLiteral("SELECT NFISCAL, CODIGO, SAIDA, VALOR, CAIXA FROM ESTFIC WHERE NFISCAL > 0"), 5)) {
            // Each exit row is written in the same code:milli:price form as a journal line, so the
            // two can be compared as text.
            exits[r[0].toLongLong()] << Booked::Line{r[1].toString(), milli(r[2]), cents(r[3])}.text();
            exitCash[r[0].toLongLong()] << r[4].toInt();
        }
        QMap<QString, QVariantList> discounts;
        for (const QVariantList &r : rows(QStringLiteral("SELECT HISTORICO, CAIXA, VALOR FROM DESPLOJA"), 3)) {
            // Discount rows are looked up by their HISTORICO text below, so two rows with the same
            // text are flagged.
            if (discounts.contains(r[0].toString()))
                found << QStringLiteral("two discount rows \"%1\"").arg(r[0].toString());
            discounts.insert(r[0].toString(), r);
        }
        QSet<qint64> numbers;
        int discounted = 0;
        for (const Booked::Sale &s : b.sales) {
            if (numbers.contains(s.number))
                found << QStringLiteral("sale number %1 committed twice").arg(s.number);
            numbers << s.number;
            // The expected DUPLICATA is the kind, a dash, and the sale number padded to seven
            // digits: kind 3 and number 200037 give "3-0200037".
            const QString duplicata = QStringLiteral("%1-%2").arg(s.kind).arg(s.number, 7, 10, QLatin1Char('0'));
            const QList<QVariantList> r = recarq.value(s.number);
            // Exactly one receivable row is expected, with that DUPLICATA (trimmed of padding),
            // the sale's cash, its gross, its customer and BAIXA equal to Day.
            if (r.size() != 1 || r[0][1].toString().trimmed() != duplicata || r[0][2].toInt() != s.cash || cents(r[0][3]) != s.gross
                || r[0][4].toInt() != s.customer || r[0][5].toDate() != Day)
                found << QStringLiteral("sale %1 (%2, cash %3, gross %4): %5 receivable rows %6")
                             .arg(s.number)
                             .arg(duplicata)
                             .arg(s.cash)
                             .arg(s.gross)
                             .arg(r.size())
                             .arg(r.isEmpty() ? QString() : joined(r[0]));
            const QList<QVariantList> f = fatura.value(s.number);
            // The invoice row holds the net: gross less discount.
            if (f.size() != 1 || f[0][1].toInt() != s.cash || cents(f[0][2]) != s.gross - s.discount)
                found << QStringLiteral("sale %1: %2 invoice rows, net %3 booked").arg(s.number).arg(f.size()).arg(s.gross - s.discount);
            QStringList got = exits.value(s.number);
            std::sort(got.begin(), got.end());
            // The exits must equal the sale's lines, and every exit must be under the sale's cash.
            if (got != s.lineTexts() || exitCash.value(s.number) != QSet<int>{s.cash})
                found << QStringLiteral("sale %1: exits %2, lines %3").arg(s.number).arg(got.join(QLatin1Char(' ')), s.lineTexts().join(QLatin1Char(' ')));
            if (s.discount != 0) {
                ++discounted;
                // The discount row is found by the sale counter value taken before the sale, not
                // by the sale number.
                const QVariantList d = discounts.value(QStringLiteral("Desconto Compra / Cupom %1").arg(s.before));
                if (d.isEmpty() || d[1].toInt() != s.cash || cents(d[2]) != s.discount)
                    found << QStringLiteral("sale %1: discount %2 not booked under cash %3").arg(s.number).arg(s.discount).arg(s.cash);
            }
        }
        // The reverse checks: no receivable, invoice or exit rows of a sale that no counter
        // committed.
        for (auto it = recarq.cbegin(); it != recarq.cend(); ++it)
            if (!numbers.contains(it.key()))
                found << QStringLiteral("receivable of sale %1, which no counter committed").arg(it.key());
        for (auto it = fatura.cbegin(); it != fatura.cend(); ++it)
            if (!numbers.contains(it.key()))
                found << QStringLiteral("invoice of sale %1, which no counter committed").arg(it.key());
        for (auto it = exits.cbegin(); it != exits.cend(); ++it)
            if (!numbers.contains(it.key()))
                found << QStringLiteral("exits of sale %1, which no counter committed").arg(it.key());
        // Equal counts rule out extra discount rows of sales that never committed.
        if (discounts.size() != discounted)
            found << QStringLiteral("%1 discount rows, %2 sales with a discount").arg(discounts.size()).arg(discounted);
        return found;
    }

    // Each product's stock: its start less its sale exits plus its movements,
    // to the thousandth, as ESTGERAL holds it and as its movements add up.
    QStringList stockAnomalies(const Booked &b)
    {
        QStringList found;
        QMap<QString, qint64> moved = b.moves;
        int lines = 0;
        for (const Booked::Sale &s : b.sales)
            for (const Booked::Line &l : s.lines) {
                moved[l.code] -= l.milli;
                ++lines;
            }
        for (int p = 1; p <= ShopSoak::Products; ++p) {
            const QString code = ShopSoak::productCode(p);
            const qint64 stock = milli(value(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = ?"), {code}));
            qint64 fromMovements = 0;
            QString error;
            // On an error, fromMovements stays 0 and the comparison below still runs, so the
            // product may be reported twice.
            if (!StockMovement::stockFromMovements(db(), code, &fromMovements, &error))
                found << error;
            if (stock != ShopSoak::startMilli(p) + moved.value(code) || fromMovements != moved.value(code))
                found << QStringLiteral("product %1: stock %2, its movements %3, booked %4 from %5")
                             .arg(code)
                             .arg(stock)
                             .arg(fromMovements)
                             .arg(moved.value(code))
                             .arg(ShopSoak::startMilli(p));
        }
        // ESTFIC holds one row per sale line plus one per movement; this count covers all of its
        // rows, not just the sale exits.
        const int estfic = value(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")).toInt();
        if (estfic != lines + b.moveCount)
            found << QStringLiteral("%1 stock rows, %2 sale lines and %3 movements committed").arg(estfic).arg(lines).arg(b.moveCount);
        return found;
    }

    // Each balance as the screens read it, as its rows add up and as the
    // journals booked it; no customer with a limit past it.
    QStringList accountAnomalies(const Booked &b)
    {
        QStringList found;
        QMap<int, qint64> booked = b.paid;
        QMap<int, int> debits;
        int accountRows = b.payments;
        for (const Booked::Sale &s : b.sales)
            if (s.kind == SaleKind::OnAccount) {
                booked[s.customer] -= s.gross - s.discount;
                ++debits[s.customer];
                ++accountRows;
            }
        for (int c = 1; c <= ShopSoak::Customers; ++c) {
            QString error;
            // Three views must agree: the balance as SaldoContaCorrente computes it, the raw sum
            // of the rows, and the journals.
            const std::optional<AccountBalance> shown = SaldoContaCorrente(db(), c, &error);
            const qint64 sum = cents(value(QStringLiteral("SELECT COALESCE(SUM(CREDITO), 0) - COALESCE(SUM(DEBITO), 0) FROM LOCARCC WHERE CODIGO = ?"), {c}));
            // Without a shown balance the customer's comparisons and limit check are skipped.
            if (!shown) {
                found << QStringLiteral("customer %1: no balance (%2)").arg(c).arg(error);
                continue;
            }
            if (cents(shown->value) != sum || sum != booked.value(c))
                found << QStringLiteral("customer %1: balance %2, rows %3, booked %4").arg(c).arg(shown->value).arg(sum).arg(booked.value(c));
            found << limitAnomalies(c);
        }
        const int stored = value(QStringLiteral("SELECT COUNT(*) FROM LOCARCC")).toInt();
        if (stored != accountRows)
            found << QStringLiteral("%1 account rows, %2 committed").arg(stored).arg(accountRows);
        return found;
    }

    // The customer's account rows in the order their ids were drawn: each
    // booking draws its id inside its transaction after it read the balance,
    // so a debit comes after every row its limit check could see, and a
    // debit that passes the limit there passed it when it was booked.
    QStringList limitAnomalies(int customer)
    {
        const qint64 capital = ShopSoak::capitalCents(customer);
        if (capital == 0)
            return {};
        qint64 balance = 0;
        for (const QVariantList &r : rows(QStringLiteral("SELECT ID, COALESCE(CREDITO, 0), COALESCE(DEBITO, 0) FROM LOCARCC WHERE CODIGO = ? ORDER BY ID"), 3,
                                          {customer})) {
            balance += cents(r[1]) - cents(r[2]);
            if (cents(r[2]) > 0 && -balance > capital)
                return {QStringLiteral("customer %1 owes %2 after account row %3, past the limit %4").arg(customer).arg(-balance).arg(r[0].toInt()).arg(capital)};
        }
        return {};
    }

    // One title per number, one "D" row each and one "C" row per settled title.
    QStringList titleAnomalies(const Booked &b)
    {
        QStringList found;
        QMap<QString, QList<QVariantList>> stored;
        // Rows are grouped by trimmed DUPLICATA, so two stored rows of one number show up as a
        // group of size 2.
        for (const QVariantList &r : rows(QStringLiteral("SELECT TRIM(DUPLICATA), VALOR, BAIXA FROM PAGARQ"), 3))
            stored[r[0].toString()] << r;
        QMap<QString, QMap<QString, int>> ledger;
        for (const QVariantList &r : rows(QStringLiteral("SELECT TRIM(DUPLICATA), DC FROM PAGFIC"), 2))
            ++ledger[r[0].toString()][r[1].toString()];
        // Every journaled settlement must happen exactly once and be of a registered title.
        for (auto it = b.settled.cbegin(); it != b.settled.cend(); ++it)
            if (it.value() != 1 || !b.titles.contains(it.key()))
                found << QStringLiteral("title %1 settled %2 times, %3").arg(it.key()).arg(it.value()).arg(b.titles.contains(it.key()) ? "registered" : "never registered");
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            const QList<QVariantList> &t = it.value();
            const bool settled = b.settled.contains(it.key());
            const QMap<QString, int> rowsOf = ledger.value(it.key());
            // A stored title must be one row, registered with the same value, with BAIXA null
            // exactly when it is open, and with one "D" ledger row plus one "C" row only when
            // settled. rowsOf.size() counts distinct DC values, which rules out any other letter.
            if (t.size() != 1 || !b.titles.contains(it.key()) || cents(t[0][1]) != b.titles.value(it.key()) || t[0][2].isNull() == settled
                || rowsOf.value(QStringLiteral("D")) != 1 || rowsOf.value(QStringLiteral("C")) != int(settled) || rowsOf.size() != 1 + settled)
                found << QStringLiteral("title %1: %2 stored, ledger %3, %4 booked %5")
                             .arg(it.key())
                             .arg(t.size())
                             .arg(QStringLiteral("D%1 C%2").arg(rowsOf.value(QStringLiteral("D"))).arg(rowsOf.value(QStringLiteral("C"))))
                             .arg(settled ? "settled" : "open")
                             .arg(b.titles.value(it.key(), -1));
        }
        // The reverse checks: every registered title is stored, and no ledger rows exist for an
        // unstored title.
        for (auto it = b.titles.cbegin(); it != b.titles.cend(); ++it)
            if (!stored.contains(it.key()))
                found << QStringLiteral("title %1 registered and not stored").arg(it.key());
        for (auto it = ledger.cbegin(); it != ledger.cend(); ++it)
            if (!stored.contains(it.key()))
                found << QStringLiteral("ledger rows of title %1, which is not stored").arg(it.key());
        return found;
    }

    // The closing report of each cash number against the journals' sums,
    // and a desk closed during the soak against its report read then: no
    // sale landed in it afterwards.
    QStringList closingAnomalies(const Booked &b)
    {
        QStringList found;
        for (auto it = b.opened.cbegin(); it != b.opened.cend(); ++it) {
            CashClosing c;
            QString error;
            if (!LoadCashClosing(db(), it.key(), false, &c, &error)) {
                found << QStringLiteral("closing of cash %1: %2").arg(it.key()).arg(error);
                continue;
            }
            // Copies the loaded report into Closed in the same field order, so text() compares
            // like with like.
            const Booked::Closed now{c.avista, c.debito, c.carnet, c.cheques, c.credito, c.despesas, c.reserva};
            const Booked::Closed expected = b.closingOf(it.key());
            if (now.text() != expected.text())
                found << QStringLiteral("closing of cash %1: %2, the journals %3").arg(it.key()).arg(now.text(), expected.text());
            // descontosCarnet must equal the discounts of on-account sales under this cash, and
            // recebidos must stay zero.
            qint64 onAccountDiscounts = 0;
            for (const Booked::Sale &s : b.sales)
                if (s.cash == it.key() && s.kind == SaleKind::OnAccount)
                    onAccountDiscounts += s.discount;
            if (c.descontosCarnet != onAccountDiscounts || c.recebidos != 0)
                found << QStringLiteral("closing of cash %1: discounts on account %2, the journals %3").arg(it.key()).arg(c.descontosCarnet).arg(onAccountDiscounts);
            // The report journaled when the desk was closed must still equal the one now; a sale
            // committed under the desk after it closed would change it.
            if (b.closed.contains(it.key()) && b.closed.value(it.key()).text() != now.text())
                found << QStringLiteral("cash %1 closed with %2, now %3").arg(it.key()).arg(b.closed.value(it.key()).text(), now.text());
        }
        return found;
    }

    // Gathers the journal anomalies and every check's findings into one list.
    QStringList anomalies(const Booked &b, const QStringList &heldTokens)
    {
        QStringList found = b.anomalies;
        found << numberAnomalies(b) << saleRowAnomalies(b) << stockAnomalies(b) << accountAnomalies(b) << titleAnomalies(b)
              << closingAnomalies(b);
        // Whatever a killed counter had written and not committed is gone.
        for (const QString &token : heldTokens) {
            QString error;
            // Neither finding a held sale's rows nor an error from the lookup is allowed; either
            // one is reported.
            const std::optional<SaleNumbers> written = saleWritten(db(), token.toLongLong(), &error);
            if (written || !error.isEmpty())
                found << QStringLiteral("the killed sale %1: %2").arg(token, written ? QStringLiteral("written") : error);
        }
        return found;
    }

    // Re-reads every journal of every phase into a fresh Booked, so each check compares the whole
    // store with everything committed so far.
    Booked readJournals()
    {
        Booked b;
        for (const QString &j : std::as_const(journals))
            b.read(j);
        return b;
    }

    // The figures of a phase: what its journals add to the phases before.
    Booked reported;
    void report(const char *phase, const Booked &b, const QStringList &found)
    {
        QStringList reasons;
        for (auto it = b.refused.cbegin(); it != b.refused.cend(); ++it)
            if (const int n = it.value() - reported.refused.value(it.key()))
                reasons << QStringLiteral("%1 %2").arg(n).arg(it.key());
        qInfo("%s: %d operations (%d sales, %d movements, %d payments, %d titles, %d settled, %d desks opened), %d refused (%s), "
              "%d update conflicts retried, %lld anomalies",
              phase, b.operations - reported.operations, int(b.sales.size() - reported.sales.size()), b.moveCount - reported.moveCount,
              b.payments - reported.payments, int(b.titles.size() - reported.titles.size()), int(b.settled.size() - reported.settled.size()),
              int(b.opened.size() - reported.opened.size()), b.refusals() - reported.refusals(), qPrintable(reasons.join(QStringLiteral(", "))),
              b.conflicts - reported.conflicts, qlonglong(found.size()));
        // Updated before the warnings are printed, so the next phase reports only its own
        // additions.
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
        logon = SoakCounters::openStore(dir, QStringLiteral("shopsoak.fdb"), &serverDb, &error);
        QVERIFY2(logon, qPrintable(error));
        // The shared store: the products, the customers (half of them with a
        // credit limit), and the first cash desk open.
        for (int p = 1; p <= ShopSoak::Products; ++p)
            QVERIFY(exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, UNIDADE, ESTGERAL, CUSTO, VALOR) "
                                        "VALUES (GEN_ID(PRODUTOS, 1), ?, ?, 1, ?, ?, ?, ?)"),
                         {ShopSoak::productCode(p), ShopSoak::productName(p),
                          ShopSoak::byWeight(p) ? QStringLiteral("KG") : QStringLiteral("UN"), ShopSoak::startMilli(p) / 1000.0,
                          Amount::toDouble(ShopSoak::priceCents(p) / 2), Amount::toDouble(ShopSoak::priceCents(p))}));
        // Customers start unblocked with CAPITAL from capitalCents. Those whose capital is zero
        // get no limit check in limitAnomalies.
        for (int c = 1; c <= ShopSoak::Customers; ++c)
            QVERIFY(exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, BLOQUEIO, LIMITE, CAPITAL, PROMOCAO1, PROMOCAO2, PROMOCAO3) "
                                        "VALUES (GEN_ID(CLIENTE, 1), ?, ?, 'N', 500, ?, 0, 0, 0)"),
                         {c, ShopSoak::customerName(c), Amount::toDouble(ShopSoak::capitalCents(c))}));
        // The desk must open as number 1, because Booked::opened assumes cash 1 with FirstFloat.
        CashDesk desk(db());
        QVERIFY(desk.refresh(&error));
        const CashDesk::Result opened = desk.open(Day, FirstFloat);
        QVERIFY2(opened.outcome == CashDesk::Outcome::Done && opened.number == 1, qPrintable(opened.error));
        // Read after setup, so numberAnomalies counts sales from this value onward.
        startCounter = value(QStringLiteral("SELECT COALESCE(NUMERADOR, 0) FROM EMPRESA")).toInt();
    }

    void cleanupTestCase()
    {
        logon.reset();
        qunsetenv("DRAVUNE_DB_PASSWORD");
    }

    // 300 operations at each of four counters at once.
    void fourCountersAtOnce()
    {
        QStringList problems;
        // No counter holds here, so none is killed and no tokens come back.
        const QStringList held = runCounters(QStringLiteral("soak"), 3000, 300, {}, &problems);
        QVERIFY(held.isEmpty());
        const Booked b = readJournals();
        const QStringList found = problems + idleCounters(b, 4) + anomalies(b, {});
        report("four counters", b, found);
        // Every one of the four counters must have finished all 300 operations.
        QCOMPARE(b.operations, 1200);
        // The counters met: the desk closed under their sales, the limit bit,
        // two of them went for one title.
        QVERIFY(b.refused.value(QStringLiteral("desk-changed")) + b.refused.value(QStringLiteral("desk-closed")) > 0);
        QVERIFY(b.refused.value(QStringLiteral("credit-limit")) > 0);
        // Cash 1 plus two more desks opened by the counters, and two of them closed during the
        // run.
        QVERIFY(b.opened.size() == 3 && b.closed.size() == 2);
        QVERIFY(b.sales.size() > 300);
        QCOMPARE(found, QStringList());
    }

    // Two counters die in the middle of a sale's confirmation, every row
    // written and nothing committed; the other two go on. Nothing of the two
    // sales is left, and the store still adds up.
    void countersKilledInTheMiddle()
    {
        QStringList problems;
        // Seeds 4001 to 4004 with 60 operations each; counters 1 and 2 hold and are killed.
        const QStringList held = runCounters(QStringLiteral("kill"), 4000, 60, {1, 2}, &problems);
        // One held sale token for each killed counter.
        QCOMPARE(held.size(), 2);
        const Booked b = readJournals();
        // held is passed on so that anomalies() also confirms nothing of the two killed sales was
        // written.
        const QStringList found = problems + idleCounters(b, 4) + anomalies(b, held);
        report("after two counters were killed", b, found);
        QCOMPARE(found, QStringList());
    }
};

QTEST_MAIN(TestShopSoakServer)
#include "tst_soak_server.moc"
