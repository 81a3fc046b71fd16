// bench_accounts: the customer account reports over a store of their own
// (100,000 customers and 1,000,000 account entries, and one tenth of that
// to see memory stay flat as rows grow; built when missing): the statement
// of a customer with 5,000 entries (and of one with 500), and the debt list
// (every customer's balance set, the list laid out in that transaction and
// written to PDF), each against the bare query (grouped, for the list)
// drawn straight on a QPdfWriter, each case in a process of its own for its
// peak memory.
#include "BenchRun.h"
#include "BenchStore.h"
#include "accounts/AccountStatement.h"
#include "accounts/DebtList.h"
#include "accounts/UnitRelREmiQui.h"
#include "accounts/UnitRelRBaiQui.h"
#include "base/Amount.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "report/ReportExporter.h"
#include "report/ReportFormat.h"
#include "report/ReportOutput.h"
#include "report/ReportPageStore.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Besides these entries, the bulk block's random codes can also land on this code, because 4242
// lies inside the range of codes it draws from.
constexpr int BigCustomer = 4242;   // 5,000 entries of its own
constexpr int SmallCustomer = 4243; // 500

// Sets the shape of a store built here; only customers is passed on to BenchStore, and entries
// sizes the account blocks.
struct Size
{
    int customers;
    int entries;
};

// Entries over every customer and one code in a hundred that names nobody,
// debits and credits of up to 50,00, three hundred a day from 2015; then
// the two customers of the statements.
QStringList entryBlocks(const Size &size)
{
    using namespace BenchStore::detail;
    // Bit 16 of the drawn s picks debit or credit. Both branches write the same :v, so HISTORICO
    // is all that tells a rental (LOCACAO) from a payment (PAGAMENTO).
    const QString insert = QStringLiteral(
        "IF (MOD(s / 65536, 2) = 0) THEN INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO) VALUES (:id, :c, :d, 'LOCACAO', :v);\n"
        "ELSE INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, CREDITO) VALUES (:id, :c, :d, 'PAGAMENTO', :v);\n");
    // Every block gets the same locals. The block helper binds i to the row number and seeds s.
    const QString declarations = QStringLiteral("DECLARE id INTEGER;\nDECLARE c INTEGER;\nDECLARE d DATE;\nDECLARE v DOUBLE PRECISION;\n");
    // code is pasted in as SQL text, either an expression over s or a literal customer code. s is
    // drawn again before the code, before the amount and before the insert. The amount 1 + MOD(..,
    // 5000) over 100 runs from 0.01 to 50.00. The date moves one day every perDay rows, so with
    // 300 a day rows 0 to 299 fall on 2015-01-01 and row 300 on the next day.
    auto body = [&](const QString &code, int idBase, int perDay) {
        return draw("s") + QStringLiteral("id = i + %1;\nc = %2;\n").arg(idBase).arg(code) + draw("s")
            + QStringLiteral("v = CAST(1 + MOD(s / 256, 5000) AS DOUBLE PRECISION) / 100;\n"
                             "d = DATEADD(i / %1 DAY TO DATE '2015-01-01');\n")
                  .arg(perDay)
            + draw("s") + insert;
    };
    // Holds the bulk blocks first and then the two statement customers.
    QStringList out;
    // With 1,000,000 entries this gives four blocks (1..250000, ..., 750001..1000000), each with
    // its own seed 555 + from. With 100,000 entries it gives a single block.
    const int chunk = 250000;
    // The modulus is customers plus one percent: for 100,000 customers the codes run from 1 to
    // 101,000, and 100,001 to 101,000 match no CLIENTES row.
    const QString anyCode = QStringLiteral("1 + MOD(s / 256, %1)").arg(size.customers + size.customers / 100);
    for (int from = 1; from <= size.entries; from += chunk)
        out << block(declarations, body(anyCode, 0, 300), from, qMin(size.entries, from + chunk - 1), 555u + quint32(from));
    // IDs continue after the bulk rows. The big customer takes entries+1 to entries+5000 at two a
    // day, about 2,500 days. The small one takes entries+5001 to entries+5500 at one a day.
    out << block(declarations, body(QString::number(BigCustomer), size.entries, 2), 1, 5000, 31u)
        << block(declarations, body(QString::number(SmallCustomer), size.entries + 5000, 1), 1, 500, 37u);
    return out;
}

// For a missing file: create it, open it, turn the indexes off, fill the tables, turn the indexes
// back on and restart the sequences. SchemaUpgrade then runs on every open, fresh or not, and its
// ok is the result.
bool openStore(TLOGON &logon, const QString &path, const Size &size, QTextStream &out)
{
    using namespace BenchStore::detail;
    // Taken before createStoreDatabase makes the file, so the fill runs only for a store created
    // by this call.
    const bool fresh = !QFile::exists(path);
    QString error;
    if (fresh) {
        out << "montando " << path << " (" << size.customers << " clientes, " << size.entries << " lancamentos) ...\n";
        out.flush();
        if (!createStoreDatabase(path, &error)) {
            out << error << '\n';
            return false;
        }
    }
    logon.setDatabaseName(path);
    if (!logon.open(&error)) {
        out << "falhou: " << error << '\n';
        return false;
    }
    QSqlDatabase db = logon.Logon();
    if (fresh) {
        QElapsedTimer t;
        t.start();
        const QStringList tables{"CLIENTES", "LOCARCC"};
        // Only the indexes of the two filled tables are turned off. Inserting the rows with these
        // indexes inactive and activating them afterwards builds each index once.
        const QStringList indexes = indexesOf(db, tables);
        bool ok = true;
        // ok && stops at the first failing statement, so nothing more is sent after an error.
        for (const QString &ix : indexes)
            ok = ok && exec(db, QStringLiteral("ALTER INDEX %1 INACTIVE").arg(ix), out);
        // Left at its defaults apart from customers, so customerBlocks is driven here only by the
        // customer count.
        BenchStore::Size customers;
        customers.customers = size.customers;
        for (const QString &sql : customerBlocks(customers) + entryBlocks(size))
            ok = ok && exec(db, sql, out);
        for (const QString &ix : indexes)
            ok = ok && exec(db, QStringLiteral("ALTER INDEX %1 ACTIVE").arg(ix), out);
        // LOCARCC restarts at entries + 5500, the highest ID the blocks wrote. For the large store
        // that is 1,005,500.
        ok = ok && exec(db, QStringLiteral("ALTER SEQUENCE CLIENTE RESTART WITH %1").arg(size.customers), out)
            && exec(db, QStringLiteral("ALTER SEQUENCE LOCARCC RESTART WITH %1").arg(size.entries + 5500), out);
        // Deleting the file matters because a fresh build is detected only by the file being
        // missing. A half-filled store left on disk would be taken as built on the next run.
        if (!ok) {
            logon.close();
            QFile::remove(path);
            return false;
        }
        out << QString::asprintf("  banco montado em %.1f s\n", t.elapsed() / 1000.0);
        out.flush();
    }
    const SchemaUpgrade::Result upgraded = SchemaUpgrade::run(db);
    for (const QString &w : upgraded.warnings)
        out << w << '\n';
    return upgraded.ok;
}

// Each child opens one. tabela is made only after the logon opens, and it is bound to that logon.
struct Store
{
    TLOGON logon;
    std::unique_ptr<TTabela> tabela;
    bool open(const QString &path)
    {
        logon.setDatabaseName(path);
        QString error;
        if (!logon.open(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        tabela = std::make_unique<TTabela>(logon);
        return true;
    }
};

// Prints the error and returns false, so callers can end with return failed(error).
bool failed(const QString &error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

bool statementEngine(Store &s, int customer, const QString &out)
{
    TTabela *t = s.tabela.get();
    QString error;
    // Fills TabBalancete with the customer's entries, debits counted positive, and the form then
    // reads that table.
    if (!loadAccountStatement(s.logon.Logon(), customer, BalanceSign::DebitPositive, *t->TabBalancete, &error))
        return failed(error);
    TFormRelREmiQui form(t->TabBalancete, t->TabEmpresa);
    form.SetCliente(QStringLiteral("%1 - CLIENTE").arg(customer));
    if (!ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Pdf, out, &error))
        return failed(error);
    return true;
}

// Line height shared by both straight-drawn reports.
const double LineHeight = 4.5;

// Returns the page count from drawStraight, or -1 when the query fails. Rows come ordered by date
// and then ID, so the running balance follows the same order as the engine's statement.
int statementStraight(Store &s, int customer, const QString &out)
{
    QSqlQuery q(s.logon.Logon());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DATA, HISTORICO, DEBITO, CREDITO FROM LOCARCC WHERE CODIGO = ? ORDER BY DATA, ID"));
    q.addBindValue(customer);
    if (!q.exec())
        return -1;
    const PageSetup page = PageSetup::a4();
    const double left = page.margins.left();
    const QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Contas a Receber - Relatório de Conta Corrente - Cliente")},
                                              {left, 9, QStringLiteral("EMPRESA")},
                                              {left, 13, QStringLiteral("CLIENTE")},
                                              {left, 20, QStringLiteral("Data")},
                                              {left + 20, 20, QStringLiteral("Historico")}};
    // Kept in Amount's integer units, so adding a million doubles does not drift. For example, a
    // debit of 10.00 then a credit of 4.50 gives 5.50. A null DEBITO or CREDITO reads as 0.
    qint64 balance = 0;
    return BenchRun::drawStraight(out, page.pageLayout(), QFont(QStringLiteral("DejaVu Sans"), 8), page.margins.top(),
                                  page.size().height() - page.margins.bottom(), header, 26,
                                  {{left, 18, false}, {left + 20, 50, false}, {left + 94, 25, true}, {left + 121, 25, true},
                                   {left + 148, 30, true}},
                                  LineHeight, [&](QStringList *texts) {
                                      if (!q.next())
                                          return false;
                                      const qint64 debit = Amount::fromDouble(q.value(2).toDouble());
                                      const qint64 credit = Amount::fromDouble(q.value(3).toDouble());
                                      balance += debit - credit;
                                      *texts = {ReportFormat::value(q.value(0)), q.value(1).toString(),
                                                ReportFormat::value(q.value(2), QStringLiteral("0.00")),
                                                ReportFormat::value(q.value(3), QStringLiteral("0.00")),
                                                ReportFormat::number(QStringLiteral("0.00"), Amount::toDouble(balance))};
                                      return true;
                                  });
}

// As the dialog does it: the figures set and the list laid out in one
// transaction, the pages then written out.
bool debtEngine(Store &s, const QString &out)
{
    TTabela *t = s.tabela.get();
    TFormRelRBaiQui form(t->TabCliente, t->TabEmpresa);
    ReportPageStore pages;
    QString error;
    // DebtList sets the balances and lays the report out into pages in one transaction. Writing
    // the PDF is a separate step afterwards.
    if (!DebtList::run(s.logon.Logon(), *t->TabCliente, form.QuickRep1(), pages, &error))
        return failed(error);
    if (!ReportExporter::toPdf(pages, out, &error))
        return failed(error);
    return true;
}

int debtStraight(Store &s, const QString &out)
{
    QSqlQuery q(s.logon.Logon());
    q.setForwardOnly(true);
    // The balance is credit minus debit, rounded to cents. Zero balances are left out, and entries
    // whose code names no customer drop out at the join.
    if (!q.exec(QStringLiteral("SELECT c.CODIGO, c.NOME, g.SALDO FROM (SELECT CODIGO, ROUND(SUM(COALESCE(CREDITO, 0)) - "
                               "SUM(COALESCE(DEBITO, 0)), 2) SALDO FROM LOCARCC GROUP BY CODIGO) g "
                               "JOIN CLIENTES c ON c.CODIGO = g.CODIGO WHERE g.SALDO <> 0 ORDER BY c.ID")))
        return -1;
    const PageSetup page = PageSetup::a4();
    const double left = page.margins.left();
    const QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Contas a Receber - Relatório de clientes em débito")},
                                              {left, 9, QStringLiteral("EMPRESA")},
                                              {left, 16, QStringLiteral("CODIGO")},
                                              {left + 22, 16, QStringLiteral("CLIENTE")}};
    // Running total of the listed balances in Amount units.
    qint64 total = 0;
    return BenchRun::drawStraight(out, page.pageLayout(), QFont(QStringLiteral("DejaVu Sans"), 8), page.margins.top(),
                                  page.size().height() - page.margins.bottom(), header, 22,
                                  {{left, 20, false}, {left + 22, 110, false}, {left + 140, 30, true}}, LineHeight,
                                  [&](QStringList *texts) {
                                      if (!q.next()) {
                                          // A sum of exactly zero ends the listing with no total
                                          // line.
                                          if (total == 0)
                                              return false;
                                          *texts = {QStringLiteral("TOTAL GERAL"), QString(),
                                                    ReportFormat::number(QStringLiteral("#,##0.00"), Amount::toDouble(total))};
                                          // Zeroed so that the call after the total line returns
                                          // false and ends the drawing.
                                          total = 0;
                                          return true;
                                      }
                                      total += Amount::fromDouble(q.value(2).toDouble());
                                      *texts = {q.value(0).toString(), q.value(1).toString(), ReportFormat::value(q.value(2))};
                                      return true;
                                  });
}

int child(const QStringList &args)
{
    // Arguments after the mode are the store, the output PDF and a number. That number is the
    // customer for the statements, and for the debt cases it is 0 and unused.
    const QString mode = args[1], db = args[2], out = args[3];
    QElapsedTimer t;
    t.start();
    Store s;
    if (!s.open(db))
        return 1;
    int pages = 0;
    bool ok = true;
    if (mode == QStringLiteral("statement-engine"))
        ok = statementEngine(s, args.value(4).toInt(), out);
    else if (mode == QStringLiteral("statement-straight"))
        ok = (pages = statementStraight(s, args.value(4).toInt(), out)) >= 0;
    else if (mode == QStringLiteral("debt-engine"))
        ok = debtEngine(s, out);
    else
        ok = (pages = debtStraight(s, out)) >= 0;
    if (!ok)
        return 1;
    // Measured from opening the store to a written PDF. Counting the engine's pages below is left
    // out of the time.
    const double ms = t.nsecsElapsed() / 1e6;
    // The engine's pages counted in the file it wrote, so that a run that
    // wrote none cannot pass for a fast one.
    if (mode.endsWith(QStringLiteral("-engine")))
        pages = BenchRun::pdfPages(out);
    BenchRun::report(ms, pages);
    return 0;
}

}

int main(int argc, char **argv)
{
    // Lets QApplication and the PDF drawing run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Four or more arguments mark a child started by BenchRun::compare with a mode, a store and an
    // output path.
    if (args.size() >= 4)
        return child(args);

    const QString big = BenchStore::path(QStringLiteral("accounts.fdb"));
    const QString small = BenchStore::path(QStringLiteral("accounts-10.fdb"));
    // Both stores are built or opened before any timing. Each logon closes at the end of its loop
    // pass.
    for (const auto &[path, size] : {std::pair{big, Size{100000, 1000000}}, std::pair{small, Size{10000, 100000}}}) {
        // Built when missing, and let go before the cases open it.
        TLOGON logon;
        QTextStream out(stdout);
        if (!openStore(logon, path, size, out))
            return 1;
    }
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf"));
    std::printf("bench_accounts: %s\n", qPrintable(big));
    // Statements run five times each and the debt lists three times. The debt cases pass customer
    // 0.
    struct Case { const char *what; QString engine, straight, db; int customer, runs; };
    const QList<Case> cases{
        {"extrato de um cliente, 5.000 lancamentos", QStringLiteral("statement-engine"), QStringLiteral("statement-straight"), big, BigCustomer, 5},
        {"extrato de um cliente, 500 lancamentos", QStringLiteral("statement-engine"), QStringLiteral("statement-straight"), big, SmallCustomer, 5},
        {"debitos, 100.000 clientes e 1.000.000 lancamentos", QStringLiteral("debt-engine"), QStringLiteral("debt-straight"), big, 0, 3},
        {"debitos, 10.000 clientes e 100.000 lancamentos", QStringLiteral("debt-engine"), QStringLiteral("debt-straight"), small, 0, 3}};
    // The first comparison that fails ends the run with exit code 1.
    for (const Case &c : cases)
        if (!BenchRun::compare(c.what, c.runs, {c.engine, c.db, a, QString::number(c.customer)},
                               {c.straight, c.db, b, QString::number(c.customer)}))
            return 1;
    return 0;
}
