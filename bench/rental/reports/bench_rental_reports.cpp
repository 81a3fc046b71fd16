// bench_rental_reports [FILE.FDB]: the rental reports over the benchmark
// store (100,000 customers, 50,000 copies, 1,000,000 history rows; built
// when missing): a customer's
// history and the period report over a tenth of the history and over all of
// it to PDF, and the history listing of 100,000 and of all 1,000,000 rows,
// each against the same lines read by a bare forward-only query and drawn
// straight on a QPdfWriter, each case in a process of its own for its peak
// memory; and the period report's memory over the whole history against a
// tenth of it (its lines follow the catalog, not the history).
#include "BenchRun.h"
#include "BenchStore.h"
#include "data/MemDataset.h"
#include "reports/UnitHistQui.h"
#include "reports/UnitLocPerqui.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "report/ReportFormat.h"
#include "report/ReportOutput.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QSqlQuery>
#include <QTextStream>
#include <QTemporaryDir>
#include <map>

namespace {

const QDate First(2015, 1, 1), Last(2030, 12, 31); // the whole fabricated history
constexpr int TenthDays = 333; // three hundred rentals a day: 100,000 rows

// The period's last day: the whole history for 0 days, else days from the first.
QDate lastDay(int days) { return days > 0 ? First.addDays(days - 1) : Last; }
constexpr int Customer = 4242;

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

bool toPdf(Report &report, const QString &out)
{
    QString error;
    if (ReportOutput::exportTo(report, ExportFormat::Pdf, out, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// The history report: the dataset filtered to a customer or, for a listing, to the first rows by ID.
bool historyEngine(Store &s, const QString &out, int listingRows)
{
    TTabela *t = s.tabela.get();
    t->TabLocarHist->open();
    t->TabLocacao->open();
    if (listingRows > 0) {
        t->TabLocarHist->setFilter(Predicate::lessEqual(QStringLiteral("ID"), listingRows));
        t->TabLocarHist->setFiltered(true);
        t->TabLocarHist->setIndexFieldNames(QStringLiteral("ID"));
    } else {
        FilterCustomerHistory(*t->TabLocarHist, QString::number(Customer));
    }
    TFormHistQui form(t->TabLocarHist, t->TabEmpresa);
    form.SetCliente(QStringLiteral("%1 - CLIENTE").arg(Customer));
    return toPdf(form.QuickRep1(), out);
}

int historyStraight(Store &s, const QString &out, int listingRows)
{
    QSqlQuery q(s.logon.Logon());
    q.setForwardOnly(true);
    const QString join = QStringLiteral("SELECT h.DATA, (SELECT FIRST 1 c.NOME FROM LOCACAO c WHERE c.CODIGO = h.CODFILME ORDER BY c.CODIGO, c.ID) "
                                        "FROM LOCARHIST h ");
    if (listingRows > 0) {
        q.prepare(join + QStringLiteral("WHERE h.ID <= ? ORDER BY h.ID"));
        q.addBindValue(listingRows);
    } else {
        q.prepare(join + QStringLiteral("WHERE h.CODIGO = ? ORDER BY h.DATA, h.ID"));
        q.addBindValue(Customer);
    }
    if (!q.exec())
        return -1;
    const PageSetup page = PageSetup::a4();
    const double left = page.margins.left();
    const QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Relatório dos filmes locados por cliente.")},
                                              {left, 9, QStringLiteral("EMPRESA")},
                                              {left, 25, QStringLiteral("CLIENTE")},
                                              {left, 32, QStringLiteral("Data")},
                                              {left + 25, 32, QStringLiteral("Filme")}};
    return BenchRun::drawStraight(out, page.pageLayout(), QFont(QStringLiteral("DejaVu Sans"), 8), page.margins.top(),
                                  page.size().height() - page.margins.bottom(), header, 38,
                                  {{left, 20, false}, {left + 25, 120, false}}, 4.5, [&](QStringList *texts) {
                                      if (!q.next())
                                          return false;
                                      *texts = {ReportFormat::value(q.value(0)), q.value(1).toString()};
                                      return true;
                                  });
}

bool periodEngine(Store &s, const QString &out, int days)
{
    TTabela *t = s.tabela.get();
    for (Dataset *ds : {t->TabLocacao, t->TabLocarTab, t->TabLocarHist, t->TabLocarTip})
        ds->open();
    QString error;
    // The work table the report's dialog fills.
    MemDataset rows(QStringLiteral("TabLocPer"));
    DeclarePeriodRows(rows);
    if (!BuildPeriodRows({t->TabLocarHist, t->TabLocacao, t->TabLocarTab}, First, lastDay(days), QStringLiteral("TODOS"), rows, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    TFormLocPerqui form(&rows, t->TabEmpresa);
    form.SetPeriodo(QStringLiteral("Periodo de 01/01/15 a 31/12/30"));
    return toPdf(form.QuickRep1(), out);
}

// The same figures by bare statements: the catalog and prices once, the
// period's rentals in one forward-only read, the lines drawn straight.
int periodStraight(Store &s, const QString &out, int days)
{
    QSqlDatabase db = s.logon.Logon();
    struct Copy { QString name, type; double price = 0; };
    QHash<QString, Copy> copies;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT c.CODIGO, c.NOME, t.NOME, p.VALOR FROM LOCACAO c LEFT JOIN LOCARTIP t ON t.CODIGO = c.TIPO "
                              "LEFT JOIN LOCARTAB p ON p.CODIGO = c.VALOR ORDER BY c.ID"));
        while (q.next())
            if (!copies.contains(q.value(0).toString()))
                copies.insert(q.value(0).toString(), Copy{q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    }
    struct Line { QString name, type; int count = 0; double amount = 0; };
    std::map<int, Line> lines;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT CODFILME FROM LOCARHIST WHERE DATA BETWEEN ? AND ?"));
    q.addBindValue(First);
    q.addBindValue(lastDay(days));
    if (!q.exec())
        return -1;
    while (q.next()) {
        const QString code = q.value(0).toString();
        bool ok = false;
        const int n = code.toInt(&ok);
        if (!ok)
            continue;
        const Copy c = copies.value(code);
        Line &l = lines[n];
        if (l.count++ == 0) {
            l.name = c.name;
            l.type = c.type;
        }
        l.amount += c.price;
    }
    const PageSetup page = PageSetup::letter();
    const double left = page.margins.left();
    const QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Relatorio de Produtos Locados")},
                                              {left, 9, QStringLiteral("EMPRESA")},
                                              {left, 35, QStringLiteral("Codigo")}};
    auto it = lines.begin();
    return BenchRun::drawStraight(out, page.pageLayout(), QFont(QStringLiteral("DejaVu Sans"), 8), page.margins.top(),
                                  page.size().height() - page.margins.bottom(), header, 38,
                                  {{left, 20, false}, {left + 22, 70, false}, {left + 95, 35, false}, {left + 132, 28, true}, {left + 162, 28, true}},
                                  4.5, [&](QStringList *texts) {
                                      if (it == lines.end())
                                          return false;
                                      *texts = {QString::number(it->first), it->second.name, it->second.type, QString::number(it->second.count),
                                                ReportFormat::number(QStringLiteral("0.00"), it->second.amount)};
                                      ++it;
                                      return true;
                                  });
}

int child(const QStringList &args)
{
    const QString mode = args[1], db = args[2], out = args[3];
    const int rows = args.value(4).toInt();
    QElapsedTimer t;
    t.start();
    Store s;
    if (!s.open(db))
        return 1;
    int pages = 0;
    bool ok = true;
    if (mode == QStringLiteral("history-engine"))
        ok = historyEngine(s, out, rows);
    else if (mode == QStringLiteral("history-straight"))
        ok = (pages = historyStraight(s, out, rows)) >= 0;
    else if (mode == QStringLiteral("period-engine"))
        ok = periodEngine(s, out, rows);
    else
        ok = (pages = periodStraight(s, out, rows)) >= 0;
    if (!ok)
        return 1;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4)
        return child(args);

    const QString db = args.size() > 1 ? args[1] : BenchStore::path(QStringLiteral("store.fdb"));
    {
        // Built when missing, and let go before the cases open it.
        TLOGON logon;
        QTextStream out(stdout);
        if (!BenchStore::open(logon, db, BenchStore::Size(), out))
            return 1;
    }
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf"));
    std::printf("bench_rental_reports: %s\n", qPrintable(db));
    struct Case { const char *what; QString engine, straight; int rows, runs; };
    const QList<Case> cases{{"historico de um cliente", QStringLiteral("history-engine"), QStringLiteral("history-straight"), 0, 5},
                            {"historico, 100.000 linhas", QStringLiteral("history-engine"), QStringLiteral("history-straight"), 100000, 1},
                            {"historico, 1.000.000 linhas", QStringLiteral("history-engine"), QStringLiteral("history-straight"), 1000000, 1},
                            {"locados no periodo (um decimo do historico)", QStringLiteral("period-engine"), QStringLiteral("period-straight"), TenthDays, 1},
                            {"locados no periodo (todo o historico)", QStringLiteral("period-engine"), QStringLiteral("period-straight"), 0, 1}};
    BenchRun::Result periods[2];
    int period = 0;
    for (const Case &c : cases) {
        BenchRun::Result engine;
        if (!BenchRun::compare(c.what, c.runs, {c.engine, db, a, QString::number(c.rows)}, {c.straight, db, b, QString::number(c.rows)}, &engine))
            return 1;
        if (c.engine == QLatin1String("period-engine"))
            periods[period++] = engine;
    }
    std::printf("  locados no periodo, memoria de todo o historico sobre um decimo: %.2f x\n",
                double(periods[1].peakKb) / double(periods[0].peakKb));
    return 0;
}
