// bench_rental [FILE.FDB [ROUNDS]]: the rental counter on the benchmark store
// (100,000 customers, 50,000 copies, 1,000,000 history rows) with the price
// tables, account rows and copies out it reads, in a file of its own (built
// once when missing, by default in the benchmark folder, and reused). Each round times the
// customer lookup, three copies looked up and put into the cart, and the
// confirmation's writes, against the bare statements doing the same in the
// same run; prints the medians, their ratios and the resident memory.
#include "BenchData.h"
#include "BenchStore.h"
#include "base/Format.h"
#include "counter/RentalCheckout.h"
#include "counter/RentalDesk.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Sizes handed to BenchStore::open as the store's Size, and reused below to draw customers and
// copies and to size the counter rows.
constexpr int Customers = 100000;
constexpr int Copies = 50000;
constexpr int History = 1000000;
// Default number of counted rounds; a second argument replaces it, but never below 1.
int Rounds = 60;

// Shared output stream for exec, addCounterRows, Timings::print and main; each report line is
// flushed so progress shows while the bench runs.
QTextStream out(stdout);

using BenchData::random;

// Pads to six digits, e.g. 42 gives "000042"; a longer number is kept whole.
QString copyCode(int n) { return QString::number(n).rightJustified(6, QLatin1Char('0')); }

// Runs one statement outright and reports the server's error text on failure.
bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    out << "falhou: " << q.lastError().text() << '\n';
    return false;
}

// What the counter reads besides the shared store: the price tables the
// copies name, two account rows per customer and ten thousand copies out,
// written by the server itself.
bool addCounterRows(QSqlDatabase db)
{
    QElapsedTimer t;
    t.start();
    // Run in order, stopping at the first failure. In the account block, CODIGO (i + 1) / 2 pairs
    // rows per customer: i = 1 and 2 give customer 1, i = 3 and 4 give customer 2; odd rows carry
    // a debit and even rows a credit. The copies-out block writes Copies / 5 rows for copy codes
    // 000005, 000010 and so on up to 050000. The sequences are restarted at the row counts so
    // later GEN_ID calls yield IDs past the inserted ones.
    const QStringList statements{
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 4) DO BEGIN "
                       "INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (:i, :i, 'TABELA ' || :i, 2.5 + :i, :i); "
                       "i = i + 1; END END"),
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                       "INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) VALUES (:i, (:i + 1) / 2, "
                       "DATEADD(-MOD(:i * 7, 900) DAY TO DATE '2024-03-11'), IIF(MOD(:i, 2) = 1, 'Debito', 'Cred C/Corrente'), "
                       "IIF(MOD(:i, 2) = 1, 3.5 * (1 + MOD(:i, 6)), 0), IIF(MOD(:i, 2) = 0, 2.5 * (1 + MOD(:i, 5)), 0)); "
                       "i = i + 1; END END").arg(2 * Customers),
        QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                       "INSERT INTO LOCARFIC (ID, CONTROLE, CODIGO, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA) VALUES (:i, :i / 2, "
                       "LPAD(CAST(5 * :i AS VARCHAR(14)), 6, '0'), CAST(1 + MOD(:i * 7919, %2) AS VARCHAR(14)), "
                       "DATE '2024-03-13', DATE '2024-03-11', 3.5, 0, 0); i = i + 1; END END").arg(Copies / 5).arg(Customers),
        QStringLiteral("ALTER SEQUENCE LOCARTAB RESTART WITH 4"),
        QStringLiteral("ALTER SEQUENCE LOCARCC RESTART WITH %1").arg(2 * Customers),
        QStringLiteral("ALTER SEQUENCE LOCARFIC RESTART WITH %1").arg(Copies / 5),
    };
    for (const QString &sql : statements)
        if (!exec(db, sql))
            return false;
    out << QString::asprintf("  linhas do balcão gravadas em %.1f s\n", t.elapsed() / 1000.0);
    out.flush();
    return true;
}

// One series per side for a step; only counted rounds are pushed.
struct Timings {
    std::vector<double> bare, desk;
    // Sorts a copy and takes the element at size / 2, the upper middle for an even count; 60
    // samples give the 31st smallest, and an empty series gives 0.
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    void print(const char *what) const
    {
        const double b = median(bare), d = median(desk);
        // The ratio is screen over bare, and 0 when the bare median is 0.
        out << QString::asprintf("%-44s bare %8.3f ms   tela %8.3f ms   ratio %5.2f\n", what, b, d, b > 0 ? d / b : 0.0);
        out.flush();
    }
};

// Wall time of one call in milliseconds, taken from nanoseconds.
double timed(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    return t.nsecsElapsed() / 1e6;
}

// The statements the counter runs, written out by hand.
class Bare
{
public:
    // The column lists are read once here, so no timed statement pays for looking them up.
    explicit Bare(QSqlDatabase db) : m_db(db), m_customerColumns(BenchData::rowColumns(db, QStringLiteral("CLIENTES"))),
        m_copyColumns(BenchData::rowColumns(db, QStringLiteral("LOCACAO"))), m_tableColumns(BenchData::rowColumns(db, QStringLiteral("LOCARTAB")))
    {
    }

    // What scanCopy read of a copy, passed to confirm so its update and inserts use the same
    // values.
    struct Seen { QVariant id, status, times; QDate due; double price = 0; QString code; };

    // Four statements, each prepared afresh through run. The result is the first column of the
    // customer row, or 0 when no row matches; scanCopy later matches that value against ID.
    int lookupCustomer(int code)
    {
        QVariant id;
        run(QStringLiteral("SELECT FIRST 1 %1 FROM CLIENTES WHERE CODIGO = ? ORDER BY CODIGO, ID").arg(m_customerColumns), {code}, &id);
        run(QStringLiteral("SELECT SUM(CREDITO), SUM(DEBITO) FROM LOCARCC WHERE CODIGO = ?"), {code});
        run(QStringLiteral("SELECT COUNT(*) FROM LOCARFIC WHERE CLIENTE = ?"), {QString::number(code)});
        run(QStringLiteral("SELECT F.DATA, F.DTLOCACAO, (SELECT FIRST 1 L.NOME FROM LOCACAO L WHERE L.CODIGO = F.CODIGO) "
                           "FROM LOCARFIC F WHERE F.CLIENTE = ? AND F.DTDEVOLUCAO IS NULL ORDER BY F.ID"),
            {QString::number(code)});
        return id.toInt();
    }

    // Reads the copy's row by column name, so the column order of m_copyColumns does not matter.
    // Its VALOR picks the price table row. Price and rental days are then taken from positions 3
    // and 4 of that row. With 2 days, for example, the due date is two days after today, and
    // LOCARDATA is checked for that date.
    Seen scanCopy(int customerId, int customer, const QString &code)
    {
        Seen s;
        s.code = code;
        run(QStringLiteral("SELECT FIRST 1 1 FROM LOCARHIST WHERE CODFILME = ? AND CODIGO = ?"), {code, customer});
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT FIRST 1 %1 FROM LOCACAO WHERE CODIGO = ? ORDER BY CODIGO, ID").arg(m_copyColumns));
        q.addBindValue(code);
        q.exec();
        q.next();
        const QSqlRecord r = q.record();
        s.id = q.value(r.indexOf(QStringLiteral("ID")));
        s.status = q.value(r.indexOf(QStringLiteral("STATUS")));
        s.times = q.value(r.indexOf(QStringLiteral("LOCACAO")));
        const int table = q.value(r.indexOf(QStringLiteral("VALOR"))).toInt();
        run(QStringLiteral("SELECT FIRST 1 1 FROM RESERVA WHERE CODIGO = ?"), {code});
        QSqlQuery t(m_db);
        t.prepare(QStringLiteral("SELECT FIRST 1 %1 FROM LOCARTAB WHERE CODIGO = ? ORDER BY CODIGO, ID").arg(m_tableColumns));
        t.addBindValue(table);
        t.exec();
        t.next();
        // Positional reads; they depend on the order BenchData::rowColumns gives for LOCARTAB.
        s.price = t.value(3).toDouble();
        s.due = QDate::currentDate().addDays(t.value(4).toInt());
        run(QStringLiteral("SELECT FIRST 1 1 FROM LOCARDATA WHERE DATA = ?"), {s.due});
        // The cart row's counters, in one statement that commits by itself.
        m_db.transaction();
        {
            QSqlQuery u(m_db);
            u.prepare(QStringLiteral("UPDATE CLIENTES SET PROMOCAO1 = COALESCE(PROMOCAO1, 0) + ?, PROMOCAO2 = COALESCE(PROMOCAO2, 0) + ?, "
                                     "PROMOCAO3 = COALESCE(PROMOCAO3, 0) + ? WHERE CODIGO = ? AND ID IS NOT DISTINCT FROM ? "
                                     "RETURNING PROMOCAO1, PROMOCAO2, PROMOCAO3"));
            for (const QVariant &v : {QVariant(1), QVariant(1), QVariant(1), QVariant(customer), QVariant(customerId)})
                u.addBindValue(v);
            // A RETURNING statement hands back its one row; it is read once.
            if (u.exec() && u.next())
                for (int c = 0; c < 3; ++c)
                    u.value(c);
        }
        // Committed at once, so each cart row's counter update is its own transaction.
        m_db.commit();
        return s;
    }

    // All copies go into one transaction committed at the end. The three statements are prepared
    // once, and each pass binds their positions anew.
    void confirm(int control, int customer, const QList<Seen> &copies)
    {
        m_db.transaction();
        {
            QSqlQuery take(m_db), open(m_db), history(m_db);
            // Matches only while STATUS and LOCACAO still hold what scanCopy read; IS NOT DISTINCT
            // FROM lets NULLs match, and COALESCE turns a NULL count into 1.
            take.prepare(QStringLiteral("UPDATE LOCACAO SET STATUS = 'Locado', LOCACAO = COALESCE(LOCACAO, 0) + 1 "
                                        "WHERE CODIGO = ? AND ID IS NOT DISTINCT FROM ? AND STATUS IS NOT DISTINCT FROM ? "
                                        "AND LOCACAO IS NOT DISTINCT FROM ?"));
            // IDs come from the generator that addCounterRows restarted past the pre-written rows.
            open.prepare(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CONTROLE, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA) "
                                        "VALUES (GEN_ID(LOCARFIC, 1), ?, ?, ?, ?, ?, ?, 0, ?)"));
            history.prepare(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (GEN_ID(LOCARHIST, 1), ?, ?, ?, ?)"));
            for (const Seen &s : copies) {
                for (const QVariant &v : {QVariant(s.code), s.id, s.status, s.times})
                    take.addBindValue(v);
                take.exec();
                for (const QVariant &v : {QVariant(s.code), QVariant(control), QVariant(QString::number(customer)), QVariant(s.due),
                                          QVariant(QDate::currentDate()), QVariant(s.price), QVariant(0)})
                    open.addBindValue(v);
                open.exec();
                for (const QVariant &v : {QVariant(customer), QVariant(QDate::currentDate()), QVariant(s.code), QVariant(control)})
                    history.addBindValue(v);
                history.exec();
            }
        }
        m_db.commit();
    }

private:
    // Prepares on every call and reads every column of every row. When first is given, it takes
    // column 0 of the first row it sees and keeps it.
    void run(const QString &sql, const QVariantList &values, QVariant *first = nullptr)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            out << "falhou: " << q.lastError().text() << '\n';
        const int columns = q.record().count();
        while (q.next())
            for (int c = 0; c < columns; ++c)
                if (first && c == 0 && !first->isValid())
                    *first = q.value(c);
                else
                    q.value(c);
    }

    QSqlDatabase m_db;
    QString m_customerColumns, m_copyColumns, m_tableColumns;
};

} // namespace

int main(int argc, char **argv)
{
    BenchData::offscreen();
    QApplication app(argc, argv);
    // A fixed seed, so the drawn customers and copies follow the same sequence from run to run.
    BenchData::seed() = 1818;
    if (argc > 2)
        Rounds = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : BenchStore::path(QStringLiteral("rental-counter.fdb"));
    // A store of its own: the rentals it books would change the others' figures.
    const bool fresh = !QFile::exists(path);
    TLOGON logon;
    QString error;
    if (!BenchStore::open(logon, path, BenchStore::Size{Customers, Copies, History}, out))
        return 1;
    // On failure the file is removed, so the next run rebuilds it rather than reusing half-written
    // rows.
    if (fresh && !addCounterRows(logon.Logon())) {
        logon.close();
        QFile::remove(path);
        return 1;
    }
    const qint64 rssStart = BenchData::memoryKb("VmRSS:");
    QSqlDatabase db = logon.Logon();
    TTabela tabela(logon);
    RentalDesk desk(tabela, db);
    if (!desk.open(&error)) {
        out << error << '\n';
        return 1;
    }
    Bare bare(db);
    RentalCheckouts::set({});
    const std::unique_ptr<RentalCheckout> checkout = RentalCheckouts::create();
    // Declines every promotion offer, so adding to the cart never waits on a prompt.
    const RentalRules::PromotionAsk never = [](const RentalRules::PromotionPrompt &) { return false; };
    const auto anyCustomer = [] { return int(random(Customers)) + 1; };

    Timings lookup, scans, writes;
    // Both sides take numbers from 900001 upward, one per confirmation, so no two confirmations
    // share a control number.
    int control = 900000;
    // Three extra warm-up rounds run in full but are not recorded.
    for (int round = 0; round < Rounds + 3; ++round) {
        const bool counted = round >= 3; // the first rounds prepare the caches of both sides
        // Separate customers and copy lists for each side, so one side's writes never change the
        // rows the other reads.
        const int c1 = anyCustomer(), c2 = anyCustomer();
        QStringList codes1, codes2;
        // Fills codes1 first, then codes2, and rejects any code already in either list; the two
        // lists hold six distinct copies.
        while (codes1.size() < 3 || codes2.size() < 3) {
            QStringList &codes = codes1.size() < 3 ? codes1 : codes2;
            const QString code = copyCode(int(random(Copies)) + 1);
            if (!codes1.contains(code) && !codes2.contains(code))
                codes << code;
        }
        int id = 0;
        QList<Bare::Seen> seen;
        // The sides alternate within each step, bare first, so caches favour neither side for
        // long.
        const double tb1 = timed([&] { id = bare.lookupCustomer(c1); });
        const double td1 = timed([&] {
            desk.checkCustomer(QString::number(c2), QDate::currentDate());
            desk.heldCopies(RentalDesk::leavingHeader());
        });
        const double tb2 = timed([&] {
            for (const QString &code : codes1)
                seen << bare.scanCopy(id, c1, code);
        });
        const double td2 = timed([&] {
            for (const QString &code : codes2)
                if (desk.lookupCopy(code).status == RentalDesk::CopyStatus::Found)
                    desk.add(code, Format::formatDate(desk.copy()->due), never);
        });
        // Fewer than three in the cart means some copy was not Found, for example one already out;
        // the round is still timed.
        if (desk.cartSize() != 3)
            out << "carrinho com " << desk.cartSize() << " filmes\n";
        const double tb3 = timed([&] { bare.confirm(++control, c1, seen); });
        RentalDesk::Step step;
        const double td3 = timed([&] { step = desk.confirm(++control, QDate::currentDate(), 0, *checkout); });
        if (!step.ok)
            out << "confirmação falhou: " << step.message << '\n';
        if (!counted)
            continue;
        // Only rounds from the fourth onward reach the medians.
        lookup.bare.push_back(tb1), lookup.desk.push_back(td1);
        scans.bare.push_back(tb2), scans.desk.push_back(td2);
        writes.bare.push_back(tb3), writes.desk.push_back(td3);
    }
    out << Rounds << " locações de 3 filmes de cada lado\n";
    lookup.print("cliente: código, saldo, filmes, pendências");
    scans.print("três filmes lidos e postos no carrinho");
    writes.print("confirmação: filmes, locações e histórico");
    // VmHWM gives the process's resident peak, which includes the store building when it ran in
    // this process.
    out << QString::asprintf("memória residente: %lld kB no início, %lld kB no fim, pico %lld kB\n", rssStart, BenchData::memoryKb("VmRSS:"),
                             BenchData::memoryKb("VmHWM:"));
    desk.close();
    return 0;
}
