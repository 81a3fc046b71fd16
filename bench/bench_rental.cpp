// bench_rental [FILE.FDB [ROUNDS]]: the rental counter on a store database of 100,000
// customers, 50,000 copies and 1,000,000 history rows (built once into FILE,
// by default in the temporary folder, and reused). Each round times the
// customer lookup, three copies looked up and put into the cart, and the
// confirmation's writes, against the bare statements doing the same in the
// same run; prints the medians, their ratios and the resident memory.
#include "BenchData.h"
#include "Format.h"
#include "NewDatabase.h"
#include "RentalCheckout.h"
#include "RentalDesk.h"
#include "UnitLogon.h"
#include "UnitTabela.h"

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

// Customer codes run from 1 to Customers; the history, account and open-rental rows draw their
// customer from that range, and anyCustomer in main does too.
constexpr int Customers = 100000;
// Copy codes are copyCode(1) to copyCode(Copies); the open rentals in LOCARFIC use every fifth
// one, from "000005" to "050000".
constexpr int Copies = 50000;
// History ids run from 1 to History and the day advances every 300 rows from 2015-01-01, so the
// rows cover about 3,333 days.
constexpr int History = 1000000;
// These are the counted rounds; the second command-line argument replaces the count, and main
// always runs three more uncounted rounds first.
int Rounds = 60;

QTextStream out(stdout);

using BenchData::personName;
using BenchData::pick;
using BenchData::random;

// Pads to six digits: 42 gives "000042". rightJustified does not truncate, so a number of seven
// digits keeps them all.
QString copyCode(int n) { return QString::number(n).rightJustified(6, QLatin1Char('0')); }

// Runs one prepared insert for rows 1..count, values from make.
bool insertRows(QSqlDatabase db, const QString &sql, int count, const std::function<QVariantList(int)> &make)
{
    // The statement is prepared once and rebound for each row, so make(i) must return exactly one
    // value per placeholder, in placeholder order.
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return false;
    for (int i = 1; i <= count; ++i) {
        for (const QVariant &v : make(i))
            q.addBindValue(v);
        if (!q.exec()) {
            out << "falhou: " << q.lastError().text() << '\n';
            return false;
        }
    }
    return true;
}

// Loads every table inside one transaction, so a failure in any insert, or in the commit, rolls
// all of them back; the generators are moved only after a successful commit.
bool fill(QSqlDatabase db)
{
    QElapsedTimer t;
    t.start();
    if (!db.transaction())
        return false;
    // A fixed reference day, not today, so the account and open-rental dates come out the same on
    // every build with the same seed.
    const QDate day(2024, 3, 11);
    const bool ok =
        insertRows(db, QStringLiteral("INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (?, ?, ?, ?, ?)"), 4,
                   [](int i) { return QVariantList{i, i, QStringLiteral("TABELA %1").arg(i), 2.5 + i, i}; })
        && insertRows(db, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, BLOQUEIO, NASC, PROMOCAO1, PROMOCAO2, PROMOCAO3) "
                                         "VALUES (?, ?, ?, ?, 'ILHEUS', ?, ?, 0, 0, 0)"),
                      Customers,
                      [](int i) {
                          // A customer is blocked ("S") only when random(50) returns zero;
                          // anyCustomer in main skips these.
                          return QVariantList{i, i, personName(), QStringLiteral("RUA %1, %2").arg(pick(BenchData::surnames())).arg(random(2000)),
                                              random(50) ? QStringLiteral("N") : QStringLiteral("S"), QDate(1950, 1, 1).addDays(random(20000))};
                      })
        && insertRows(db, QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, GENERO, LOCACAO, STATUS) VALUES (?, ?, ?, ?, ?, ?, 'Disponivel')"),
                      Copies,
                      [](int i) {
                          // VALOR is not a price: scanCopy reads it back as the LOCARTAB code, and
                          // the table fill wrote codes 1 to 4.
                          return QVariantList{i, copyCode(i), QStringLiteral("O %1 DE %2").arg(pick(BenchData::surnames()), pick(BenchData::firstNames())),
                                              int(random(4)) + 1, int(random(12)) + 1, int(random(40))};
                      })
        && insertRows(db, QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (?, ?, ?, ?, ?)"), History,
                      [](int i) {
                          // CONTROLE is i / 3, so rows 3, 4 and 5 share control 1; the date moves
                          // one day every 300 rows.
                          return QVariantList{i, int(random(Customers)) + 1, QDate(2015, 1, 1).addDays(i / 300), copyCode(int(random(Copies)) + 1), i / 3};
                      })
        && insertRows(db, QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) VALUES (?, ?, ?, ?, ?, ?)"), 2 * Customers,
                      [day](int i) {
                          // Odd i is a debit and even i a credit, and (i + 1) / 2 gives each
                          // customer one of each: rows 1 and 2 both belong to customer 1.
                          const bool debit = i % 2;
                          return QVariantList{i, (i + 1) / 2, day.addDays(-int(random(900))), debit ? QStringLiteral("Debito") : QStringLiteral("Cred C/Corrente"),
                                              debit ? 3.5 * (1 + random(6)) : 0.0, debit ? 0.0 : 2.5 * (1 + random(6))};
                      })
        && insertRows(db, QStringLiteral("INSERT INTO LOCARFIC (ID, CONTROLE, CODIGO, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA) "
                                         "VALUES (?, ?, ?, ?, ?, ?, 3.5, 0, 0)"),
                      Copies / 5, [day](int i) {
                          // Each open rental started within ten days before day and falls due two
                          // days after it. CLIENTE is written as text, which is why the lookups
                          // bind QString::number(code).
                          const QDate rented = day.addDays(-int(random(10)));
                          return QVariantList{i, i / 2, copyCode(5 * i), QString::number(int(random(Customers)) + 1), rented.addDays(2), rented};
                      });
    // Rolls back after a failed commit as well as after a failed insert, so a partial load is
    // never left behind.
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    QSqlQuery q(db);
    // Each generator is set to its table's row count, which is also the highest id the fill wrote;
    // confirm draws new LOCARFIC and LOCARHIST ids from these generators.
    for (const auto &[generator, value] : {std::pair{"CLIENTE", Customers}, {"LOCACAO", Copies}, {"LOCARHIST", History},
                                          {"LOCARCC", 2 * Customers}, {"LOCARFIC", Copies / 5}, {"LOCARTAB", 4}})
        q.exec(QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(QLatin1String(generator)).arg(value));
    out << "banco montado em " << t.elapsed() / 1000.0 << " s\n";
    out.flush();
    return true;
}

// Reads a line of /proc/self/status such as "VmRSS:   123456 kB" and returns its first number,
// 123456, in kB. It returns -1 when the file cannot be read or the key is absent.
qint64 memoryKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Holds one sample per counted round for each side of a step, with the bare and the screen sample
// taken in the same round.
struct Timings {
    std::vector<double> bare, desk;
    // Works on a copy of the samples. For an even count it takes the upper middle value: with four
    // samples it returns the third smallest. It returns 0 when there are no samples.
    static double median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    void print(const char *what) const
    {
        // The ratio is screen over bare, so 2.00 means the screen took twice as long. It prints 0
        // when the bare median is zero.
        const double b = median(bare), d = median(desk);
        out << QString::asprintf("%-44s bare %8.3f ms   tela %8.3f ms   ratio %5.2f\n", what, b, d, b > 0 ? d / b : 0.0);
        out.flush();
    }
};

// Converts nanoseconds to milliseconds: 1,500,000 ns gives 1.5.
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
    // The column lists are read once, here, and reused in every SELECT, so the bare queries fetch
    // whole rows.
    explicit Bare(QSqlDatabase db) : m_db(db), m_customerColumns(BenchData::rowColumns(db, QStringLiteral("CLIENTES"))),
        m_copyColumns(BenchData::rowColumns(db, QStringLiteral("LOCACAO"))), m_tableColumns(BenchData::rowColumns(db, QStringLiteral("LOCARTAB")))
    {
    }

    // The parts of a scanned copy that confirm needs: id, status and times for the guarded UPDATE,
    // and due and price for the new rental row.
    struct Seen { QVariant id, status, times; QDate due; double price = 0; QString code; };

    // Runs four reads and returns the ID of the first customer with this code, or 0 when none was
    // read. The code is bound as a number for CLIENTES and LOCARCC, and as text for
    // LOCARFIC.CLIENTE.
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

    Seen scanCopy(int customerId, int customer, const QString &code)
    {
        Seen s;
        s.code = code;
        // The steps run in a fixed order: past rentals of the copy by this customer, the copy row,
        // reservations, the price table, the due date, and finally the counter update.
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
        // The copy's VALOR selects the LOCARTAB row that gives the price and the rental days.
        const int table = q.value(r.indexOf(QStringLiteral("VALOR"))).toInt();
        run(QStringLiteral("SELECT FIRST 1 1 FROM RESERVA WHERE CODIGO = ?"), {code});
        QSqlQuery t(m_db);
        t.prepare(QStringLiteral("SELECT FIRST 1 %1 FROM LOCARTAB WHERE CODIGO = ? ORDER BY CODIGO, ID").arg(m_tableColumns));
        t.addBindValue(table);
        t.exec();
        t.next();
        // Columns 3 and 4 are taken by position, so these two lines depend on the column order of
        // m_tableColumns.
        s.price = t.value(3).toDouble();
        // The due date is today plus the table's day count: a count of 2 gives the day after
        // tomorrow.
        s.due = QDate::currentDate().addDays(t.value(4).toInt());
        run(QStringLiteral("SELECT FIRST 1 1 FROM LOCARDATA WHERE DATA = ?"), {s.due});
        // The cart row's counters, in one statement that commits by itself.
        m_db.transaction();
        {
            QSqlQuery u(m_db);
            u.prepare(QStringLiteral("UPDATE CLIENTES SET PROMOCAO1 = COALESCE(PROMOCAO1, 0) + ?, PROMOCAO2 = COALESCE(PROMOCAO2, 0) + ?, "
                                     "PROMOCAO3 = COALESCE(PROMOCAO3, 0) + ? WHERE CODIGO = ? AND ID IS NOT DISTINCT FROM ? "
                                     "RETURNING PROMOCAO1, PROMOCAO2, PROMOCAO3"));
            // Three increments of 1, then the code and the id. IS NOT DISTINCT FROM lets a null id
            // match.
            for (const QVariant &v : {QVariant(1), QVariant(1), QVariant(1), QVariant(customer), QVariant(customerId)})
                u.addBindValue(v);
            // A RETURNING statement hands back its one row; it is read once.
            if (u.exec() && u.next())
                for (int c = 0; c < 3; ++c)
                    u.value(c);
        }
        m_db.commit();
        return s;
    }

    // Writes the whole cart in one transaction. For each copy it marks the copy rented, opens its
    // rental row and adds a history row, reusing three prepared statements.
    void confirm(int control, int customer, const QList<Seen> &copies)
    {
        m_db.transaction();
        {
            // These statements live in an inner block, so they are destroyed before the commit.
            QSqlQuery take(m_db), open(m_db), history(m_db);
            take.prepare(QStringLiteral("UPDATE LOCACAO SET STATUS = 'Locado', LOCACAO = COALESCE(LOCACAO, 0) + 1 "
                                        "WHERE CODIGO = ? AND ID IS NOT DISTINCT FROM ? AND STATUS IS NOT DISTINCT FROM ? "
                                        "AND LOCACAO IS NOT DISTINCT FROM ?"));
            open.prepare(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CONTROLE, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA) "
                                        "VALUES (GEN_ID(LOCARFIC, 1), ?, ?, ?, ?, ?, ?, 0, ?)"));
            history.prepare(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (GEN_ID(LOCARHIST, 1), ?, ?, ?, ?)"));
            for (const Seen &s : copies) {
                // The UPDATE matches only while id, status and times are still what scanCopy read;
                // a copy changed since then is left as it is, but its rental and history rows are
                // still inserted.
                for (const QVariant &v : {QVariant(s.code), s.id, s.status, s.times})
                    take.addBindValue(v);
                take.exec();
                // The values follow the INSERT's column list: code, control, customer as text, due
                // as DTLOCACAO, today as DATA, the price, then FORMA 0.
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
    // Reads every column of every row, so the cost of fetching is inside the timing. When first is
    // given and still invalid, it receives the first column of the first row. A failed exec is
    // printed and yields no rows.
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
    // Uses offscreen unless the environment already names a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchData::seed() = 1818;
    // A ROUNDS argument that is not a number reads as 0 and becomes 1.
    if (argc > 2)
        Rounds = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath(QStringLiteral("dravune-bench-rental.fdb"));
    TLOGON logon;
    QString error;
    // The database is built only when the file is missing; an existing file is reused as it is.
    const bool fresh = !QFile::exists(path);
    if (fresh) {
        out << "montando " << path << " ...\n";
        out.flush();
        if (!createStoreDatabase(path, &error)) {
            out << error << '\n';
            return 1;
        }
    }
    logon.setDatabaseName(path);
    // On failure, only a file built in this run is removed, so the next run builds it again.
    if (!logon.open(&error) || (fresh && !fill(logon.Logon()))) {
        out << "falhou: " << error << '\n';
        if (fresh)
            QFile::remove(path);
        return 1;
    }
    // Taken after the database is open but before the desk opens, so the later readings include
    // the desk.
    const qint64 rssStart = memoryKb("VmRSS:");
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
    // Answers no to every promotion prompt.
    const RentalRules::PromotionAsk never = [](const RentalRules::PromotionPrompt &) { return false; };
    // Blocked customers are refused before any of the rest: both sides take unblocked ones.
    const auto anyCustomer = [&db] {
        // Draws codes until one reads a BLOQUEIO other than "S"; a code with no customer row is
        // simply drawn again.
        for (;;) {
            const int code = int(random(Customers)) + 1;
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT BLOQUEIO FROM CLIENTES WHERE CODIGO = ?"));
            q.addBindValue(code);
            if (q.exec() && q.next() && q.value(0).toString() != QLatin1String("S"))
                return code;
        }
    };

    Timings lookup, scans, writes;
    // Starts above every loaded control (history ends near 333,333), and each confirmation takes
    // the next one, bare side first.
    int control = 900000;
    for (int round = 0; round < Rounds + 3; ++round) {
        const bool counted = round >= 3; // the first rounds prepare the caches of both sides
        // Each side gets its own customer and its own three copies.
        const int c1 = anyCustomer(), c2 = anyCustomer();
        QStringList codes1, codes2;
        // Fills codes1 first, then codes2, and rejects any code already in either list, so the six
        // copies are all different.
        while (codes1.size() < 3 || codes2.size() < 3) {
            QStringList &codes = codes1.size() < 3 ? codes1 : codes2;
            const QString code = copyCode(int(random(Copies)) + 1);
            if (!codes1.contains(code) && !codes2.contains(code))
                codes << code;
        }
        // Carries the customer ID from the bare lookup into the bare scans' update.
        int id = 0;
        QList<Bare::Seen> seen;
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
        // A copy not found or not added leaves fewer than three in the cart; this is only
        // reported, and the round is still timed.
        if (desk.cartSize() != 3)
            out << "carrinho com " << desk.cartSize() << " filmes\n";
        const double tb3 = timed([&] { bare.confirm(++control, c1, seen); });
        RentalDesk::Step step;
        const double td3 = timed([&] { step = desk.confirm(++control, QDate::currentDate(), 0, *checkout); });
        if (!step.ok)
            out << "confirmação falhou: " << step.message << '\n';
        // Warm-up rounds run every step but record nothing.
        if (!counted)
            continue;
        lookup.bare.push_back(tb1), lookup.desk.push_back(td1);
        scans.bare.push_back(tb2), scans.desk.push_back(td2);
        writes.bare.push_back(tb3), writes.desk.push_back(td3);
    }
    out << Rounds << " locações de 3 filmes de cada lado\n";
    lookup.print("cliente: código, saldo, filmes, pendências");
    scans.print("três filmes lidos e postos no carrinho");
    writes.print("confirmação: filmes, locações e histórico");
    out << QString::asprintf("memória residente: %lld kB no início, %lld kB no fim, pico %lld kB\n", rssStart, memoryKb("VmRSS:"),
                             memoryKb("VmHWM:"));
    // Closes the desk before the logon goes out of scope.
    desk.close();
    return 0;
}
