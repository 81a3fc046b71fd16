// bench_payables [FILE.FDB]: the payables listings and the supplier ledger
// card over a store of their own (1,000 suppliers, 200,000 payable titles
// over ten years with their ledger rows, one supplier with 5,000 titles;
// built when missing): the listing of a month and of a year by due date,
// and the ledger card of that supplier over the ten years, each to PDF
// against the same rows read by a bare forward-only query and drawn
// straight on a QPdfWriter, each case in a process of its own for its peak
// memory.
#include "BenchRun.h"
#include "BenchStore.h"
#include "base/Format.h"
#include "data/QueryDataset.h"
#include "database/NewDatabase.h"
#include "database/UnitLogon.h"
#include "payables/PayablesListings.h"
#include "payables/UnitFicPQui.h"
#include "payables/UnitRelPagarQui.h"
#include "report/ReportFormat.h"
#include "report/ReportOutput.h"
#include "shell/UnitBiblioteca.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Title count, also the base of the sequence restarts after the build.
constexpr int Titles = 200000;
constexpr int Suppliers = 1000;
// Every i divisible by 40 is forced to this supplier: 200,000 / 40 = 5,000 titles.
constexpr int BigSupplier = 42; // every 40th title: 5,000 of them
// Month and year bounds for the listings, and a span for the ledger: the last title is issued
// 200,000 / 55 = 3,636 days after 2015-01-01 and falls due at most 59 days later, well before
// AllLast.
const QDate MonthFirst(2020, 3, 1), MonthLast(2020, 3, 31), YearFirst(2020, 1, 1), YearLast(2020, 12, 31);
const QDate AllFirst(2015, 1, 1), AllLast(2026, 12, 31);

// Titles issued 55 a day from 2015, due 30 to 59 days later; seven in ten
// settled up to nine days before they fall due, each with its "D" row and,
// when settled, its "C" row.
QStringList storeBlocks()
{
    using BenchStore::detail::block;
    using BenchStore::detail::draw;
    // One supplier per i, with ID and CODIGO both i, named "FORNECEDOR i", and i zero-padded to 14
    // characters as its CNPJ.
    const QString suppliers = QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME, CNPJ) VALUES (:i, :i, "
                                             "'FORNECEDOR ' || :i, LPAD(CAST(:i AS VARCHAR(14)), 14, '0'));\n");
    // Locals of the title block, declared once ahead of its per-title body.
    const QString declarations = QStringLiteral(
        "DECLARE forn INTEGER;\nDECLARE emissao DATE;\nDECLARE venc DATE;\nDECLARE baixa DATE;\n"
        "DECLARE valor DOUBLE PRECISION;\nDECLARE juros DOUBLE PRECISION;\n");
    // The supplier is 100 plus a draw taken mod 900; the issue date is i / 55 days after the
    // start, e.g. i = 110 gives 2015-01-03; the interest is a remainder of 500 over 100, the value
    // 1000 plus a remainder of 1,000,000 over 100; the type is 1 to 5. Ledger IDs are 2i − 1 for
    // the "D" row and 2i for the "C" row, so two titles never share one.
    const QString titles = draw("s")
        + QStringLiteral("forn = 100 + MOD(s / 256, %1);\nIF (MOD(i, 40) = 0) THEN forn = %2;\n").arg(Suppliers - 100).arg(BigSupplier)
        + QStringLiteral("emissao = DATEADD(i / 55 DAY TO DATE '2015-01-01');\n") + draw("s")
        + QStringLiteral("venc = DATEADD(30 + MOD(s / 256, 30) DAY TO emissao);\n") + draw("s")
        + QStringLiteral("baixa = NULL;\njuros = NULL;\n"
                         "IF (MOD(s / 256, 10) < 7) THEN BEGIN\n"
                         "baixa = DATEADD(-MOD(s / 4096, 10) DAY TO venc);\njuros = MOD(s / 64, 500) / 100.0;\nEND\n")
        + draw("s")
        + QStringLiteral("valor = (1000 + MOD(s / 256, 1000000)) / 100.0;\n"
                         "INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO) "
                         "VALUES (:i, CAST(:i AS VARCHAR(15)), :forn, 'FORNECEDOR ' || :forn, :emissao, :venc, :baixa, :valor, "
                         ":juros, 1 + MOD(:s / 1024, 5), 'BRASIL');\n"
                         "INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, JUROS, DC) "
                         "VALUES (2 * :i - 1, CAST(:i AS VARCHAR(15)), :forn, :emissao, :venc, :valor, :juros, 'D');\n"
                         "IF (baixa IS NOT NULL) THEN "
                         "INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, JUROS, DC) "
                         "VALUES (2 * :i, CAST(:i AS VARCHAR(15)), :forn, :baixa, :venc, :valor, :juros, 'C');\n");
    // The suppliers block covers IDs 1 to Suppliers, the titles block 1 to Titles.
    return {block(QString(), suppliers, 1, Suppliers, 1u), block(declarations, titles, 1, Titles, 31u)};
}

// A missing file is created, opened and loaded; an existing one is only opened, its contents taken
// as they are.
bool openStore(TLOGON &logon, const QString &path, QTextStream &out)
{
    QString error;
    // Whether the file existed decides, after the log-on, between returning at once and loading
    // the rows.
    const bool fresh = !QFile::exists(path);
    if (fresh) {
        out << "montando " << path << " (" << Titles << " titulos a pagar) ...\n";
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
    if (!fresh)
        return true;
    // The indexes are built once after the rows, in one sorted pass each.
    QSqlDatabase db = logon.Logon();
    // The indexes of the three tables are set off before the inserts and on again after them.
    const QStringList indexes = BenchStore::detail::indexesOf(db, {"FORNECEDOR", "PAGARQ", "PAGFIC"});
    bool ok = BenchStore::detail::setIndexes(db, indexes, false, out);
    // Each block runs only while every earlier step succeeded.
    for (const QString &sql : storeBlocks())
        ok = ok && BenchStore::detail::exec(db, sql, out);
    ok = ok && BenchStore::detail::setIndexes(db, indexes, true, out);
    // The sequences are moved to the IDs the blocks wrote: Titles for PAGARQ, and 2 × Titles, the
    // largest ledger ID, for PAGFIC.
    ok = ok && BenchStore::detail::exec(db, QStringLiteral("ALTER SEQUENCE PAGARQ RESTART WITH %1").arg(Titles), out)
        && BenchStore::detail::exec(db, QStringLiteral("ALTER SEQUENCE PAGFIC RESTART WITH %1").arg(2 * Titles), out);
    // A failed build closes and deletes the file, since its existence alone marks it as built; the
    // next run then starts over.
    if (!ok) {
        logon.close();
        QFile::remove(path);
    }
    return ok;
}

// Exports a built report to PDF at out, printing the export error on failure.
bool toPdf(Report &report, const QString &out)
{
    QString error;
    if (ReportOutput::exportTo(report, ExportFormat::Pdf, out, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// Month or year bounds on the due date, with State::All so that open and settled titles alike are
// listed.
PayablesFilter period(bool year)
{
    PayablesFilter f;
    f.first = year ? YearFirst : MonthFirst;
    f.last = year ? YearLast : MonthLast;
    f.state = PayablesFilter::State::All;
    return f;
}

// The due-date listing's dataset must open before the form is built on it; a failure prints the
// dataset's error.
bool listingEngine(TLOGON &logon, const QString &out, bool year)
{
    const PayablesListing &listing = payablesListing(PayablesListingKind::Due);
    const PayablesFilter f = period(year);
    auto rows = payablesListingRows(logon.Logon(), listing, f);
    if (!rows->open()) {
        std::fprintf(stderr, "%s\n", qPrintable(rows->lastError()));
        return false;
    }
    TFormRelPagarQui form(listing, rows.get());
    // The period printed in the header is the filter's own bounds.
    form.SetPeriodo(Format::formatDate(f.first), Format::formatDate(f.last));
    return toPdf(form.QuickRep1(), out);
}

const QString Money = QStringLiteral("#,##0.00");

// A null date, such as the BAIXA of an unsettled title, prints as the empty-date mask.
QString dateOr(const QVariant &v) { return v.isNull() ? QStringLiteral("  /  /") : Format::formatDate(v.toDate()); }

// Returns the page count drawn, or -1 when the statement fails; the nine selected fields fill the
// nine columns in order.
int listingStraight(TLOGON &logon, const QString &out, bool year)
{
    const PayablesFilter f = period(year);
    QSqlQuery q(logon.Logon());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO FROM PAGARQ "
                             "WHERE VENCIMENTO BETWEEN ? AND ? ORDER BY VENCIMENTO, DUPLICATA, ID"));
    // Bound in placeholder order: the first due date, then the last.
    q.addBindValue(f.first);
    q.addBindValue(f.last);
    if (!q.exec())
        return -1;
    const PageSetup page = PageSetup::a4();
    const double left = page.margins.left();
    const QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Contas a Pagar - Relatório de Titulos por Periodo")},
                                              {left, 9, QStringLiteral("EMPRESA")},
                                              {left, 13, QStringLiteral("PERIODO")},
                                              {left, 20, QStringLiteral("TITULO")}};
    return BenchRun::drawStraight(out, page.pageLayout(), QFont(QStringLiteral("DejaVu Sans"), 7), page.margins.top(),
                                  page.size().height() - page.margins.bottom(), header, 26,
                                  {{left, 24, false}, {left + 25, 11, false}, {left + 37, 46, false}, {left + 84, 16, false},
                                   {left + 101, 18, false}, {left + 120, 15, false}, {left + 136, 20, true}, {left + 157, 20, true},
                                   {left + 179, 10, true}},
                                  4.5, [&](QStringList *texts) {
                                      // Each call hands over one row; the end of the result ends
                                      // the drawing.
                                      if (!q.next())
                                          return false;
                                      *texts = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                dateOr(q.value(3)), dateOr(q.value(4)), dateOr(q.value(5)),
                                                ReportFormat::number(Money, q.value(6).toDouble()),
                                                ReportFormat::number(Money, q.value(7).toDouble()), q.value(8).toString()};
                                      return true;
                                  });
}

// The ledger of the large supplier over the whole span, from the dataset the ledger card form is
// built on.
bool ledgerEngine(TLOGON &logon, const QString &out)
{
    auto rows = supplierLedgerRows(logon.Logon(), BigSupplier, AllFirst, AllLast);
    if (!rows->open()) {
        std::fprintf(stderr, "%s\n", qPrintable(rows->lastError()));
        return false;
    }
    TFormFicPQui form(rows.get());
    // The name given matches the one the store build writes for supplier 42.
    form.SetFornecedor(BigSupplier, QStringLiteral("FORNECEDOR 42"));
    form.SetPeriodo(Format::formatDate(AllFirst), Format::formatDate(AllLast));
    return toPdf(form.QuickRep1(), out);
}

// Returns the page count drawn, or -1 when the statement fails; rows come in date order, ties by
// ID.
int ledgerStraight(TLOGON &logon, const QString &out)
{
    QSqlQuery q(logon.Logon());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DATA, DUPLICATA, VALOR, DC FROM PAGFIC WHERE CODIGO = ? AND DATA BETWEEN ? AND ? "
                             "ORDER BY CODIGO, DATA, ID"));
    q.addBindValue(BigSupplier);
    q.addBindValue(AllFirst);
    q.addBindValue(AllLast);
    if (!q.exec())
        return -1;
    const PageSetup page = PageSetup::a4();
    const double left = page.margins.left();
    const QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Contas a Pagar - Ficha de conta Corrente")},
                                              {left, 9, QStringLiteral("EMPRESA")},
                                              {left, 13, QStringLiteral("FORNECEDOR")},
                                              {left, 17, QStringLiteral("PERIODO")},
                                              {left, 24, QStringLiteral("DATA")}};
    // The zero amount fills whichever of the two amount columns a row does not use.
    const QString zero = ReportFormat::number(Money, 0.0);
    return BenchRun::drawStraight(out, page.pageLayout(), QFont(QStringLiteral("DejaVu Sans"), 8), page.margins.top(),
                                  page.size().height() - page.margins.bottom(), header, 30,
                                  {{left, 20, false}, {left + 22, 40, false}, {left + 70, 28, true}, {left + 100, 28, true}}, 4.5,
                                  [&](QStringList *texts) {
                                      if (!q.next())
                                          return false;
                                      const QString value = ReportFormat::number(Money, q.value(2).toDouble());
                                      // Only an exact "D" counts as a debit; any other DC value,
                                      // the "C" rows here, goes to the second column. Example:
                                      // 150.00 with "D" gives 150.00, then zero.
                                      const bool debit = q.value(3).toString() == QLatin1String("D");
                                      *texts = {Format::formatDate(q.value(0).toDate()), q.value(1).toString(),
                                                debit ? value : zero, debit ? zero : value};
                                      return true;
                                  });
}

// args[1] to args[3] are mode, store and output file; the timer starts before the log-on, so the
// figure includes opening the connection.
int child(const QStringList &args)
{
    const QString mode = args[1], db = args[2], out = args[3];
    QElapsedTimer t;
    t.start();
    TLOGON logon;
    logon.setDatabaseName(db);
    QString error;
    if (!logon.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The straight modes set it from their drawn pages; the engine modes overwrite it from their
    // PDF after timing.
    int pages = 0;
    bool ok = true;
    // Month and year modes differ only in the period, chosen from the mode's prefix; any other
    // mode runs the bare ledger.
    if (mode == QStringLiteral("month-engine") || mode == QStringLiteral("year-engine"))
        ok = listingEngine(logon, out, mode.startsWith(QLatin1String("year")));
    else if (mode == QStringLiteral("month-straight") || mode == QStringLiteral("year-straight"))
        ok = (pages = listingStraight(logon, out, mode.startsWith(QLatin1String("year")))) >= 0;
    else if (mode == QStringLiteral("ledger-engine"))
        ok = ledgerEngine(logon, out);
    else
        ok = (pages = ledgerStraight(logon, out)) >= 0;
    if (!ok)
        return 1;
    // Time is taken before the engine's PDF is read back.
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
    // The offscreen platform lets widgets and PDF output run without a display; it must be set
    // before QApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Four or more arguments mark a child run for one side of one case.
    if (args.size() >= 4)
        return child(args);

    // The first argument names the store; without one, the default path for payables.fdb is used.
    const QString db = args.size() > 1 ? args[1] : BenchStore::path(QStringLiteral("payables.fdb"));
    {
        // Built when missing, and let go before the cases open it.
        TLOGON logon;
        // Build progress and errors go to standard output.
        QTextStream out(stdout);
        if (!openStore(logon, db, out))
            return 1;
    }
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf"));
    std::printf("bench_payables: %s\n", qPrintable(db));
    // Each case pairs an engine mode with its straight mode and the run count handed to bestOf.
    struct Case { const char *what; QString engine, straight; int runs; };
    const QList<Case> cases{{"listagem por vencimento, um mes", QStringLiteral("month-engine"), QStringLiteral("month-straight"), 5},
                            {"listagem por vencimento, um ano", QStringLiteral("year-engine"), QStringLiteral("year-straight"), 3},
                            {"ficha do fornecedor de 5.000 titulos", QStringLiteral("ledger-engine"), QStringLiteral("ledger-straight"), 3}};
    for (const Case &c : cases) {
        // Both sides write to their own PDF, reused from case to case; if either side fails, the
        // run ends with 1.
        const BenchRun::Result e = BenchRun::bestOf(c.runs, {c.engine, db, a});
        const BenchRun::Result s = BenchRun::bestOf(c.runs, {c.straight, db, b});
        if (!e.ok() || !s.ok()) {
            std::fprintf(stderr, "%s: falhou\n", c.what);
            return 1;
        }
        std::printf("%s\n", c.what);
        BenchRun::printRow("relatorio -> PDF", e);
        BenchRun::printRow("consulta simples, direto no QPdfWriter", s);
        BenchRun::printRatio("relatorio / direto", e, s);
        std::fflush(stdout);
    }
    return 0;
}
