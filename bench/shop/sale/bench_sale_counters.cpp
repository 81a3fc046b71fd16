// bench_sale_counters [SALES]: counters confirming ten-line sales through
// bookSale on one Firebird server, each counter a process of its own: one
// counter alone, then four at once under one cash desk, selling the same
// products, first each starting its next sale the moment the last one is
// booked, then with a pause of 20 to 60 ms between sales (still far busier
// than a clerk, who takes seconds to ring a sale up). Prints the time per sale each counter saw, the sales per second
// of all together, the update conflicts met and retried, and whether the
// numbers came out whole (every coupon drawn once, the counters and the
// stock matching the sales). The server is one of the benchmark's own,
// started and stopped here by the test servers' script, on a database made
// for the run.
#include "BenchStore.h"
#include "data/LostCommit.h"
#include "data/Transaction.h"
#include "database/NewDatabase.h"
#include "sale/SaleBooking.h"
#include "data/FirebirdDriver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>
#include <QThread>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <pwd.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

// In a counter process, the "result" line and any error line written here are what the parent
// parses or echoes.
QTextStream out(stdout);

constexpr int Lines = 10;
// The cash number of the CONTDATA row created at setup; every order from every counter uses it, so
// all the counters draw from one coupon counter.
constexpr int Cash = 7;

// Codes run from "000001" to "000010"; the final check reads the stock of "000001".
QString productCode(int i) { return QString::number(1 + i).rightJustified(6, QLatin1Char('0')); }

// The connection is returned even when open fails, after its error is printed. Callers test isOpen
// themselves.
QSqlDatabase connect(const QString &name, const QString &database, const QString &password)
{
    QSqlDatabase db = Firebird::addDatabase(name);
    db.setDatabaseName(database);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(password);
    if (!db.open())
        out << "falhou: " << db.lastError().text() << '\n';
    return db;
}

// Every line is priced 250 + i, so the gross is 250 + … + 259 = 2545 cents, less a 50-cent
// discount. The seller is the counter's number.
SaleOrder saleOrder(int counter)
{
    SaleOrder o;
    o.cashNumber = Cash;
    o.customerLabel = QStringLiteral("Consumidor");
    o.date = QDate::currentDate();
    o.seller = counter;
    for (int i = 0; i < Lines; ++i) {
        o.lines << SaleOrderLine{productCode(i), QStringLiteral("PRODUTO"), 1000, 250 + i};
        o.grossCents += 250 + i;
    }
    o.discountCents = 50;
    o.token = LostCommit::newToken();
    return o;
}

// One counter: sales booked one after the other; its last line tells the
// parent the milliseconds per sale, the conflicts retried and the sales
// refused.
int counterMain(const QStringList &args)
{
    // The arguments follow the list runCounters passes after "--counter": database, password,
    // sales, counter number, start time in ms and pause flag.
    const QString database = args.value(0);
    const int sales = args.value(2).toInt();
    const int counter = args.value(3).toInt();
    QSqlDatabase db = connect(QStringLiteral("counter"), database, args.value(1));
    if (!db.isOpen())
        return 1;
    // All counters start together, at the moment the parent names.
    const qint64 start = args.value(4).toLongLong();
    const int pause = args.value(5).toInt();
    // Each counter gets its own seed (counter 1 gets 12345 + 7919 = 20264), so their pause
    // sequences differ.
    BenchData::seed() = 12345u + 7919u * quint32(counter); // the counters pause apart
    // The counter sleeps in 1 ms steps until the shared start time, so all processes begin selling
    // together.
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);
    std::vector<double> times;
    int refused = 0;
    QString lastError;
    for (int i = 0; i < sales; ++i) {
        // The pause is taken before the timer starts, so it never counts in a sale's time.
        if (pause > 0)
            QThread::msleep(20 + BenchData::random(41));
        QElapsedTimer t;
        t.start();
        QString error;
        // A refused sale is still timed and counted, and only its last error is kept for the
        // report.
        if (!bookSale(db, saleOrder(counter), nullptr, &error)) {
            ++refused;
            lastError = error;
        }
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    const BenchData::Spread s = BenchData::spread(times);
    if (!lastError.isEmpty())
        out << "  terminal " << counter << ": " << lastError << '\n';
    // The parent splits this line on spaces and reads the fields by position: median, p90,
    // conflicts met in this process, and refused sales.
    out << QString::asprintf("result %.3f %.3f %llu %d\n", s.median, s.p90, (unsigned long long)TransactionScope::conflictsMet(), refused);
    out.flush();
    return 0;
}

struct CounterResult
{
    // A median of -1 marks a counter whose result line was never read; runCounters treats that as
    // a failure.
    double median = -1, p90 = -1;
    quint64 conflicts = 0;
    int refused = 0;
};

// The server script runs under bash with the command and the directory. Its output channels are
// merged into one, and success needs it to finish within 60 s with exit code 0.
bool script(const QString &command, const QString &dir, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(DRAVUNE_FBSERVER_SCRIPT), command, dir});
    const bool done = p.waitForFinished(60000) && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return done;
}

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    out << "falhou: " << q.lastError().text() << "\n  em: " << sql << '\n';
    return false;
}

// Returns "?" when the statement fails or yields no row, so the check line still prints.
QString single(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("?");
}

// counters processes at once, sales each; the wall time of all in ms.
bool runCounters(int counters, int sales, bool pause, const QString &database, const QString &password, double *wallMs,
                 std::vector<CounterResult> *results)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    // Setting the start 1.5 s ahead gives every process time to launch and connect before the
    // common start.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 1500;
    for (int c = 1; c <= counters; ++c) {
        auto p = std::make_unique<QProcess>();
        // Standard error goes straight to the terminal, while standard output is kept for parsing.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--counter"), database, password, QString::number(sales), QString::number(c), QString::number(start),
                  QString::number(pause ? 1 : 0)});
        processes.push_back(std::move(p));
    }
    bool ok = true;
    qint64 last = start;
    results->clear();
    for (auto &p : processes) {
        // The processes are awaited in turn, up to 10 minutes each. Because ok comes last in the
        // expression, every process is still waited for after one fails.
        ok = p->waitForFinished(600000) && p->exitCode() == 0 && ok;
        // This records the latest finish the parent saw; the wall time runs from the common start
        // to it.
        last = qMax(last, QDateTime::currentMSecsSinceEpoch());
        CounterResult r;
        for (const QString &line : QString::fromLocal8Bit(p->readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("result "))) {
                const QStringList f = line.split(QLatin1Char(' '));
                r = {f.value(1).toDouble(), f.value(2).toDouble(), f.value(3).toULongLong(), f.value(4).toInt()};
            } else if (!line.isEmpty()) {
                // Any other line, such as a counter's error, is echoed.
                out << line << '\n';
            }
        }
        ok = ok && r.median >= 0;
        results->push_back(r);
    }
    *wallMs = double(last - start);
    return ok;
}

bool measure(int sales)
{
    const QString dir = BenchStore::path(QStringLiteral("fbserver-sale"));
    QString output;
    if (!script(QStringLiteral("start"), dir, &output)) {
        out << "falhou: o servidor de teste nao subiu\n" << output << '\n';
        return false;
    }
    // The guard stops the server on every return once it has started, including the early failures
    // below.
    const auto stop = qScopeGuard([&] { script(QStringLiteral("stop"), dir); });
    const QString password = fileText(dir + QStringLiteral("/password"));
    const QString address = QStringLiteral("127.0.0.1/") + fileText(dir + QStringLiteral("/port"));
    const QString file = dir + QStringLiteral("/db/sale.fdb");
    // Removing the old file starts every run on a new database, so the final counts cover only
    // this run.
    QFile::remove(file);
    QString error;
    if (!createStoreDatabase(file, &error)) {
        out << "falhou: " << error << '\n';
        return false;
    }
    // The server runs under its own account.
    if (struct passwd *pw = getpwnam("firebird"))
        if (chown(file.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0)
            out << "aviso: chown falhou\n";
    const QString database = address + QLatin1Char(':') + file;
    bool ok = true;
    {
        QSqlDatabase db = connect(QStringLiteral("setup"), database, password);
        ok = db.isOpen();
        // Each product starts with ESTGERAL 100000; the final check prints the amount sold as
        // 100000 minus what remains.
        for (int i = 0; ok && i < Lines; ++i)
            ok = exec(db, QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL, VALOR) VALUES (GEN_ID(PRODUTOS, 1), '%1', 'PRODUTO', 100000, 2.5)")
                              .arg(productCode(i)));
        // The cash desk's CONTDATA row starts with NUMERADOR 0, so the coupon counter at the end
        // can be compared with the sales booked.
        ok = ok && exec(db, QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, NUMERADOR) VALUES (GEN_ID(CONTDATA, 1), %1, CURRENT_DATE, 50, 0)").arg(Cash))
            && exec(db, QStringLiteral("UPDATE CONTCAIXA SET CAIXA = %1, NUMEDADOR = %1").arg(Cash));
        out << "servidor " << address << ", " << Lines << " linhas por venda, " << sales << " vendas por terminal\n";
        out.flush();

        double alone = 0;
        std::vector<CounterResult> one;
        ok = ok && runCounters(1, sales, false, database, password, &alone, &one);
        // Sales per second is sales × 1000 over the wall time: 100 sales in 2000 ms give 50.0.
        if (ok)
            out << QString::asprintf("  1 terminal              %7.2f ms por venda (p90 %7.2f)   %6.1f vendas/s   conflitos %llu   recusadas %d\n",
                                     one[0].median, one[0].p90, sales * 1000.0 / alone, (unsigned long long)one[0].conflicts,
                                     one[0].refused);
        // The running total of FATURA rows expected: every sale issued minus those refused, over
        // all three runs.
        int booked = sales - (ok ? one[0].refused : 0);
        for (const bool pause : {false, true}) {
            double together = 0;
            std::vector<CounterResult> four;
            ok = ok && runCounters(4, sales, pause, database, password, &together, &four);
            if (!ok)
                break;
            const char *how = pause ? "4 terminais, com pausa" : "4 terminais, sem pausa";
            quint64 conflicts = 0;
            int refused = 0;
            double median = 0, p90 = 0;
            for (const CounterResult &r : four) {
                conflicts += r.conflicts;
                refused += r.refused;
                // The reported median is the mean of the four counters' medians; the p90 is the
                // largest of the four.
                median += r.median / four.size();
                p90 = qMax(p90, r.p90);
            }
            booked += 4 * sales - refused;
            out << QString::asprintf("  %-23s %7.2f ms por venda (p90 %7.2f)   %6.1f vendas/s   conflitos %llu   recusadas %d"
                                     "   tempo por venda %5.2fx o de um so\n",
                                     how, median, p90, 4 * sales * 1000.0 / together, (unsigned long long)conflicts, refused,
                                     one[0].median > 0 ? median / one[0].median : 0.0);
        }
        // The check compares the FATURA rows with the sales booked and the distinct coupons with
        // those rows, and prints the desk's and EMPRESA's counters and the stock sold of product
        // 000001.
        if (ok)
            out << "  conferencia: vendas " << single(db, QStringLiteral("SELECT COUNT(*) FROM FATURA")) << " de " << booked
                << ", cupons distintos " << single(db, QStringLiteral("SELECT COUNT(DISTINCT NOTA) FROM FATURA"))
                << ", contador do caixa " << single(db, QStringLiteral("SELECT NUMERADOR FROM CONTDATA"))
                << ", EMPRESA " << single(db, QStringLiteral("SELECT NUMERADOR FROM EMPRESA"))
                << ", estoque vendido " << single(db, QStringLiteral("SELECT CAST(100000 - ESTGERAL AS INTEGER) FROM PRODUTOS WHERE CODIGO = '000001'"))
                << '\n';
    }
    // The connection is removed only after db has gone out of scope at the end of the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    if (!ok)
        out << "  falhou\n";
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--counter"))
        return counterMain(args.mid(1));
    // Without "--counter", the first argument is the number of sales per counter: at least 1, and
    // 100 when it is missing.
    return measure(args.isEmpty() ? 100 : qMax(1, args.first().toInt())) ? 0 : 1;
}
