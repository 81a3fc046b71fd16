// bench_report_stream: a 100,000-row listing to PDF through the report
// engine, against drawing the same texts at the same places straight on a
// QPdfWriter, each in a process of its own; time and peak resident memory
// of each, and the engine again at 1,000,000 rows to show that its memory
// does not grow with the rows. The rows are made up as they are read, so
// neither side holds them.
#include "BenchRun.h"
#include "data/Dataset.h"
#include "report/Report.h"
#include "report/ReportFormat.h"
#include "report/ReportOutput.h"
#include "report/ReportPageStore.h"

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// The order of Fields matches the field index in MadeUpRows::valueOf, and Captions follows the
// same order.
const QStringList Fields{"CONTROLE", "DATA", "CLIENTE", "AVISTA", "TICKET", "CARTAO", "CDEBITO", "FIADO", "DEVOLUCAO", "DESCONTO"};
const QStringList Captions{"Controle", "Data", "Cod/Cli", "Avista", "Ticket", "Cart Cred", "Cart Deb", "A Pagar", "Rec C/C", "Descontos"};

// Rows worked out from their number: a source that costs no memory, so
// what is measured is the engine and the PDF writer.
class MadeUpRows : public Dataset
{
public:
    explicit MadeUpRows(int rows) : m_rows(rows) {}
    // Field 0 is row + 1, field 1 is a date cycling over 366 days, and field 2 is 1000 + row % 97.
    // Every other field is ((7 * row + 13 * field) % 5000) / 100; row 0, field 3 gives 39 / 100 =
    // 0.39.
    static QVariant valueOf(int row, int field)
    {
        switch (field) {
        case 0: return row + 1;
        case 1: return QDate(2024, 1, 1).addDays(row % 366);
        case 2: return 1000 + row % 97;
        default: return ((row * 7 + field * 13) % 5000) / 100.0;
        }
    }
    QString name() const override { return QStringLiteral("Linhas"); }
    // Opening moves to the first row.
    bool open() override { m_open = true; first(); return true; }
    void close() override { m_open = false; }
    State state() const override { return m_open ? State::Browse : State::Inactive; }
    void first() override { m_cur = 0; }
    void prior() override { m_cur = std::max(0, m_cur - 1); }
    // next stops at m_rows, which makes eof true; prior stops at 0.
    void next() override { m_cur = std::min(m_rows, m_cur + 1); }
    void last() override { m_cur = m_rows - 1; }
    bool eof() const override { return m_cur >= m_rows; }
    bool bof() const override { return m_cur <= 0; }
    int recordCount() const override { return m_rows; }
    // No field definitions are given; hasField answers from Fields by name, ignoring case.
    QList<FieldDef> fields() const override { return {}; }
    bool hasField(const QString &field) const override { return Fields.contains(field, Qt::CaseInsensitive); }
    QVariant value(const QString &field) const override
    {
        // The name is upper-cased to match Fields. An unknown field, or a read at eof, gives a
        // null QVariant.
        const int f = int(Fields.indexOf(field.toUpper()));
        return m_cur < m_rows && f >= 0 ? valueOf(m_cur, f) : QVariant();
    }
    QString displayText(const QString &field) const override { return value(field).toString(); }
    // Editing, ordering, filtering and locating do nothing here, and refresh always succeeds.
    void setValue(const QString &, const QVariant &) override {}
    void setIndexFieldNames(const QString &) override {}
    QString indexFieldNames() const override { return QString(); }
    void setFilter(const Predicate &) override {}
    Predicate filter() const override { return Predicate(); }
    void setFiltered(bool) override {}
    bool filtered() const override { return false; }
    bool locate(const QString &, const QVariant &, LocateOptions) override { return false; }
    bool insert() override { return false; }
    bool edit() override { return false; }
    bool post() override { return false; }
    void cancel() override {}
    bool remove() override { return false; }
    bool refresh() override { return true; }
    QString lastError() const override { return QString(); }

private:
    int m_rows;
    int m_cur = 0;
    bool m_open = false;
};

// Same column layout as the in-memory report benchmark, given in BenchRun's Cell type.
QList<BenchRun::Cell> cells()
{
    QList<BenchRun::Cell> out{{0, 14, false}, {15, 14, false}, {30, 14, false}};
    for (int i = 0; i < 7; ++i)
        out.append({45 + i * 21.0, 20, true});
    return out;
}

// Same bands and columns as the other report benchmark, but without a summary band.
void buildReport(Report &report, Dataset *ds)
{
    report.setTitle(QStringLiteral("Fechamento"));
    report.pageHeader()->setHeight(8);
    report.pageHeader()->addText({0, 0, 150, 6}, QStringLiteral("Fechamento do Caixa"));
    report.columnHeader()->setHeight(5);
    report.setDataset(ds);
    report.detail()->setHeight(4);
    const QList<BenchRun::Cell> cols = cells();
    for (int c = 0; c < cols.size(); ++c) {
        const QRectF r(cols[c].left, 0, cols[c].width, 4);
        const Qt::Alignment a = cols[c].right ? Qt::AlignRight : Qt::AlignLeft;
        report.columnHeader()->addText(r, Captions[c], a);
        report.detail()->addField(r, ds, Fields[c], c >= 3 ? QStringLiteral("0.00") : QString(), a);
    }
}

// Runs one case in this process: "engine" exports to PDF, "preview" lays the pages out into a page
// store, and any other mode draws straight. The timer starts before the dataset and report are
// built, so every mode includes that setup.
int child(const QString &mode, int rows, const QString &path)
{
    QElapsedTimer t;
    t.start();
    MadeUpRows ds(rows);
    ds.open();
    Report report;
    buildReport(report, &ds);
    QString error;
    int pages = 0;
    double ms = -1;
    if (mode == QStringLiteral("engine")) {
        if (!ReportOutput::exportTo(report, ExportFormat::Pdf, path, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The engine's time is taken before its pages are counted in the written file, so the
        // counting is not timed.
        ms = t.nsecsElapsed() / 1e6;
        // Counted in the file it wrote, so that a run that wrote no page
        // cannot pass for a fast one.
        pages = BenchRun::pdfPages(path);
    } else if (mode == QStringLiteral("preview")) {
        // What the preview holds: the pages spilled, the last one read back to be shown.
        ReportPageStore store;
        if (!report.run(store, &error))
            return 1;
        pages = store.pageCount();
        // The last page is read back, as the preview shows it.
        store.pageAt(pages - 1);
    } else {
        // The straight side uses the report's own page setup and font. It shifts every column by
        // the left margin and places the captions 8 down, the height buildReport gives the page
        // header.
        const PageSetup page = report.page();
        const double left = page.margins.left();
        QList<BenchRun::Cell> cols = cells();
        for (auto &c : cols)
            c.left += left;
        QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Fechamento do Caixa")}};
        for (int c = 0; c < cols.size(); ++c)
            header.append({cols[c].left, 8, Captions[c]});
        int row = 0;
        pages = BenchRun::drawStraight(path, page.pageLayout(), report.font(), page.margins.top(),
                                       page.size().height() - page.margins.bottom(), header, 13, cols, 4, [&](QStringList *texts) {
                                           if (row >= rows)
                                               return false;
                                           texts->clear();
                                           for (int f = 0; f < Fields.size(); ++f)
                                               texts->append(ReportFormat::value(MadeUpRows::valueOf(row, f), f >= 3 ? QStringLiteral("0.00") : QString()));
                                           ++row;
                                           return true;
                                       });
    }
    // Engine mode reports the time taken right after export; the other modes report the time up to
    // this point.
    BenchRun::report(ms >= 0 ? ms : t.nsecsElapsed() / 1e6, pages);
    return 0;
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Called with a mode, a row count and a path, the program runs one case as a child; otherwise
    // it drives the cases below.
    if (args.size() >= 4)
        return child(args[1], args[2].toInt(), args[3]);

    QTemporaryDir dir;
    const QString engine = dir.filePath(QStringLiteral("engine.pdf")), straight = dir.filePath(QStringLiteral("straight.pdf"));
    std::printf("bench_report_stream: listagem de 10 colunas para PDF, cada caso num processo\n");
    // Engine and straight keep the best of 3 runs; preview and the million-row engine run once.
    const BenchRun::Result e = BenchRun::bestOf(3, {QStringLiteral("engine"), QStringLiteral("100000"), engine});
    const BenchRun::Result s = BenchRun::bestOf(3, {QStringLiteral("straight"), QStringLiteral("100000"), straight});
    // Preview writes no file, so its path is empty.
    const BenchRun::Result p = BenchRun::bestOf(1, {QStringLiteral("preview"), QStringLiteral("100000"), QString()});
    // The million-row run writes over the same engine.pdf.
    const BenchRun::Result big = BenchRun::bestOf(1, {QStringLiteral("engine"), QStringLiteral("1000000"), engine});
    if (!e.ok() || !s.ok() || !p.ok() || !big.ok()) {
        std::fprintf(stderr, "a case failed\n");
        return 1;
    }
    BenchRun::printRow("100.000 linhas, relatorio -> PDF", e);
    BenchRun::printRow("100.000 linhas, direto no QPdfWriter", s);
    BenchRun::printRow("100.000 linhas, visualizacao (paginas em disco)", p);
    BenchRun::printRow("1.000.000 linhas, relatorio -> PDF", big);
    BenchRun::printRatio("relatorio / direto (100.000 linhas)", e, s);
    // Peak memory at 1,000,000 rows divided by peak memory at 100,000; a value near 1 means memory
    // does not grow with the rows.
    std::printf("  memoria de 1.000.000 sobre 100.000 linhas: %.2f x\n\n", double(big.peakKb) / double(e.peakKb));
    return 0;
}
