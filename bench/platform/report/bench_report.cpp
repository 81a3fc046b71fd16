// A 10,000-row report to PDF through the report engine, against drawing the
// same texts at the same places straight on a QPdfWriter, in the same run.
#include "data/MemDataset.h"
#include "report/Report.h"
#include "report/ReportExporter.h"
#include "report/ReportFormat.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Rows in the report. Each side keeps its fastest time out of Runs runs.
constexpr int Rows = 10000;
constexpr int Runs = 3;
// Names of the seven Double fields that follow CONTROLE, DATA and CLIENTE.
const char *const Amounts[] = {"AVISTA", "TICKET", "CARTAO", "CDEBITO", "FIADO", "DEVOLUCAO", "DESCONTO"};

// Position and width in millimetres, since drawStraight multiplies them by dots per millimetre.
// right chooses right alignment.
struct Cell { double x, width; bool right; };

// Three left-aligned columns at 0, 15 and 30, each 14 wide. Then seven right-aligned ones, 20
// wide, every 21 from 45; the last starts at 171 and ends at 191.
QList<Cell> cells()
{
    QList<Cell> out{{0, 14, false}, {15, 14, false}, {30, 14, false}};
    for (int i = 0; i < 7; ++i)
        out.append({45 + i * 21.0, 20, true});
    return out;
}

// Builds Rows rows in memory. Each amount is ((7i + 13a) % 5000) / 100, a value from 0.00 to
// 49.99; row 1, amount 2 gives 33 / 100 = 0.33.
std::unique_ptr<MemDataset> rows()
{
    auto ds = std::make_unique<MemDataset>(QStringLiteral("Caixa"));
    ds->addField(QStringLiteral("CONTROLE"), QMetaType::Int);
    ds->addField(QStringLiteral("DATA"), QMetaType::QDate);
    ds->addField(QStringLiteral("CLIENTE"), QMetaType::Int);
    for (const char *a : Amounts)
        ds->addField(QString::fromLatin1(a), QMetaType::Double);
    ds->createDataset();
    for (int i = 0; i < Rows; ++i) {
        ds->insert();
        ds->setValue(QStringLiteral("CONTROLE"), i + 1);
        // DATA cycles through 366 days starting on 2024-01-01.
        ds->setValue(QStringLiteral("DATA"), QDate(2024, 1, 1).addDays(i % 366));
        ds->setValue(QStringLiteral("CLIENTE"), 1000 + i % 97);
        for (int a = 0; a < 7; ++a)
            ds->setValue(QString::fromLatin1(Amounts[a]), ((i * 7 + a * 13) % 5000) / 100.0);
        ds->post();
    }
    return ds;
}

// captions, fields and cols line up by index. Columns from index 3 on are amounts and get the
// "0.00" format.
void buildReport(Report &report, Dataset *ds, const QList<Cell> &cols)
{
    report.setTitle(QStringLiteral("Fechamento"));
    report.pageHeader()->setHeight(8);
    report.pageHeader()->addText({0, 0, 150, 6}, QStringLiteral("Fechamento do Caixa"));
    report.columnHeader()->setHeight(5);
    const QStringList captions{"Controle", "Data", "Cod/Cli", "Avista", "Ticket", "Cart Cred", "Cart Deb", "A Pagar", "Rec C/C", "Descontos"};
    const QStringList fields{"CONTROLE", "DATA", "CLIENTE", "AVISTA", "TICKET", "CARTAO", "CDEBITO", "FIADO", "DEVOLUCAO", "DESCONTO"};
    report.setDataset(ds);
    report.detail()->setHeight(4);
    for (int c = 0; c < cols.size(); ++c) {
        const QRectF r(cols[c].x, 0, cols[c].width, 4);
        const Qt::Alignment a = cols[c].right ? Qt::AlignRight : Qt::AlignLeft;
        report.columnHeader()->addText(r, captions[c], a);
        report.detail()->addField(r, ds, fields[c], c >= 3 ? QStringLiteral("0.00") : QString(), a);
    }
    report.summary()->setHeight(5);
    report.summary()->addText({0, 0, 40, 4}, QStringLiteral("Totais"));
}

// The engine's pages drawn by hand: the same strings at the same places.
void drawStraight(const QString &path, const ReportDocument &doc)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setPageLayout(doc.page.pageLayout());
    QPainter p(&writer);
    // Dots per millimetre from the writer's logical DPI, used to turn report positions into device
    // coordinates.
    const double dpm = writer.logicalDpiX() / 25.4;
    // The font of the first item on the first page is used for every text, so the document needs
    // at least one item.
    const QFontMetricsF fm(doc.pages[0].items[0].font, &writer);
    p.setFont(doc.pages[0].items[0].font);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        for (const ReportItem &item : doc.pages[i].items) {
            double x = item.rect.left() * dpm;
            // Right-aligned text ends at the cell's right edge: x is that edge minus the text's
            // advance.
            if (item.alignment & Qt::AlignRight)
                x = item.rect.right() * dpm - fm.horizontalAdvance(item.text);
            // drawText places text on a baseline, so the top of the cell is moved down by the
            // font's ascent.
            p.drawText(QPointF(x, item.rect.top() * dpm + fm.ascent()), item.text);
        }
    }
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    auto ds = rows();
    const QList<Cell> cols = cells();
    Report report;
    buildReport(report, ds.get(), cols);

    // Laid out once, outside the timing; the straight side draws from this same document on every
    // run.
    const ReportDocument sample = report.run();
    // Both start at the largest qint64, so the first run always replaces them with its time.
    qint64 engine = std::numeric_limits<qint64>::max(), straight = engine;
    for (int r = 0; r < Runs; ++r) {
        QElapsedTimer t;
        t.start();
        QString error;
        // The engine's time includes a fresh run of the report as well as the export.
        if (!ReportExporter::write(report.run(), ExportFormat::Pdf, dir.filePath(QStringLiteral("engine.pdf")), &error)) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
            return 1;
        }
        engine = std::min(engine, t.nsecsElapsed());
        t.restart();
        drawStraight(dir.filePath(QStringLiteral("straight.pdf")), sample);
        straight = std::min(straight, t.nsecsElapsed());
    }
    QElapsedTimer layout;
    layout.start();
    // The layout alone is averaged over Runs runs, while the two totals above keep the fastest
    // run.
    for (int r = 0; r < Runs; ++r)
        report.run();
    const double layoutMs = layout.nsecsElapsed() / 1e6 / Runs;
    std::printf("bench_report: %d rows, %d pages\n", Rows, sample.pageCount());
    std::printf("  report engine to PDF (run + draw): %8.1f ms\n", engine / 1e6);
    std::printf("    of which the run's layout alone: %8.1f ms\n", layoutMs);
    std::printf("  same texts straight on QPdfWriter: %8.1f ms\n", straight / 1e6);
    std::printf("  ratio engine/straight:             %8.2f\n", double(engine) / double(straight));
    return 0;
}
