/*
 * Tests the banded report engine. A Report built from bands (page header and footer, column
 * header, detail, group headers and footers, summary, further sections) runs over in-memory
 * datasets. It produces either a whole ReportDocument or a stream of pages handed to a
 * ReportPageSink, and each page holds items placed in millimetres. The tests read back text lines,
 * item rectangles, rich text lines and barcode bars. The Listing from SampleListing gives a title,
 * a "Codigo\tValor" column header, detail lines and a "Total" summary; other tests build reports
 * by hand. Further areas covered are field formatting, length units, barcode encoding, the hooks
 * beforePrint, afterPrint and runStarted, failing runs, and painting a text item into an image.
 */
#include "SampleListing.h"
#include "report/Report.h"
#include "report/ReportBarcode.h"
#include "report/ReportFormat.h"
#include "report/ReportHeaderBlock.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"

#include <QFontMetricsF>
#include <QtMath>
#include <QTest>
#include <map>
#include <QTextDocument>

// Lets PageSetup travel in QTest data columns.
Q_DECLARE_METATYPE(PageSetup)

namespace {

// Collects, page after page, the text of every plain text item printed by the given band kind;
// rich text and barcode items are left out.
QStringList linesOf(const ReportDocument &doc, BandKind band)
{
    QStringList out;
    for (const ReportPage &page : doc.pages) {
        for (const ReportItem &item : page.items) {
            if (item.band == band && item.kind == ReportItem::Kind::Text)
                out.append(item.text);
        }
    }
    return out;
}

}

class TestReport : public QObject
{
    Q_OBJECT
private slots:
    void detailOncePerRowAndSummaryAlways_data();
    void detailOncePerRowAndSummaryAlways();
    void groupSumsRestart();
    void beforePrintSkipsAndStops();
    void everyRunStartsFromZero();
    void manyRowsBreakIntoPagesWithHeaders();
    void paperAndMargins_data();
    void paperAndMargins();
    void bandHeightAndCaptionAtRunTime();
    void fieldFormats_data();
    void fieldFormats();
    void richTextRunsOverPages();
    void richTextInPageTopBandFlows_data();
    void richTextInPageTopBandFlows();
    void barcodes_data();
    void barcodes();
    void barcodeModuleWidth();
    void furtherSectionsFollowTheMain();
    void followsTheDatasetsOrderAndFilter();
    void nestedGroupFootersInOrderWithSums();
    void groupHeaderKeepsWithItsFirstLine();
    void landscapePaper();
    void pagesReachTheSinkOneAtATime();
    void failingSinkStopsTheRun();
    void aFigureThatCannotBeReadFailsTheRun();
    void unopenedDataFailsTheRun_data();
    void unopenedDataFailsTheRun();
    void lengthsInLineFileUnits_data();
    void lengthsInLineFileUnits();
    void aTextAtTheLeftOfItsBoxStaysInIt_data();
    void aTextAtTheLeftOfItsBoxStaysInIt();
};

void TestReport::detailOncePerRowAndSummaryAlways_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QString>("total");
    // With no rows, no detail line is printed, but the summary still prints a total of 0,00.
    QTest::newRow("no rows") << QList<double>{} << "0,00";
    QTest::newRow("one row") << QList<double>{19.99} << "19,99";
    // 10 + 0.1 + 0.2 is 10.2999… in binary, yet it must show as 10,30.
    QTest::newRow("three rows") << QList<double>{10, 0.1, 0.2} << "10,30";
}

void TestReport::detailOncePerRowAndSummaryAlways()
{
    QFETCH(QList<double>, values);
    QFETCH(QString, total);
    QList<std::tuple<int, QString, double>> rows;
    for (int i = 0; i < values.size(); ++i)
        rows.append({i + 1, QStringLiteral("A"), values[i]});
    auto ds = sales(rows);
    Listing l(ds.get());
    const ReportDocument doc = l.report.run();

    QCOMPARE(doc.pageCount(), 1);
    QStringList expected{QStringLiteral("LISTAGEM DE VENDAS"), QStringLiteral("Codigo\tValor")};
    for (int i = 0; i < values.size(); ++i)
        expected.append(QStringLiteral("%1\t%2").arg(i + 1).arg(ReportFormat::number(QStringLiteral("0.00"), values[i])));
    expected.append(QStringLiteral("Total\t") + total);
    QCOMPARE(doc.lines(), expected);
}

void TestReport::groupSumsRestart()
{
    // Sums by group: A is 1 + 2 = 3 over 2 rows, B is 4 over 1 row, C is 8 + 16 + 32 = 56 over 3
    // rows, and 63 in all.
    auto ds = sales({{1, "A", 1}, {2, "A", 2}, {3, "B", 4}, {4, "C", 8}, {5, "C", 16}, {6, "C", 32}});
    Listing l(ds.get());
    ReportGroup *g = l.report.addGroup(QStringLiteral("GRUPO"));
    g->header()->setHeight(5);
    g->header()->addField({0, 0, 40, 4}, ds.get(), QStringLiteral("GRUPO"));
    // The sum is tied to the group footer, so each footer must show only its own group's rows,
    // with the count next to the value.
    ReportSum *groupSum = l.report.mainSection()->addSum(QStringLiteral("VALOR"), g->footer());
    g->footer()->setHeight(5);
    // The footer reads GRUPO from the dataset, which must still hold the group's last row while
    // the footer prints.
    g->footer()->addField({0, 0, 20, 4}, ds.get(), QStringLiteral("GRUPO"));
    g->footer()->addValue({30, 0, 30, 4}, [groupSum] { return groupSum->value(); }, QStringLiteral("0.00"), Qt::AlignRight);
    g->footer()->addValue({70, 0, 10, 4}, [groupSum] { return groupSum->count(); });

    const ReportDocument doc = l.report.run();
    // Each footer names its own group (not the next one's first row) and
    // adds only that group's rows.
    QCOMPARE(linesOf(doc, BandKind::GroupHeader), (QStringList{"A", "B", "C"}));
    QCOMPARE(linesOf(doc, BandKind::GroupFooter), (QStringList{"A", "3,00", "2", "B", "4,00", "1", "C", "56,00", "3"}));
    QCOMPARE(linesOf(doc, BandKind::Summary), (QStringList{"Total", "63,00"}));
    const QStringList lines = doc.lines();
    // Group B's header must come on the line right after group A's footer.
    QCOMPARE(lines.indexOf("B") - lines.indexOf("A\t3,00\t2"), 1);
}

void TestReport::beforePrintSkipsAndStops()
{
    auto ds = sales({{1, "A", 1}, {2, "A", 2}, {3, "A", 4}, {4, "A", 8}, {5, "A", 16}});
    Listing l(ds.get());
    int calls = 0;
    l.report.detail()->beforePrint = [&](ReportRun &run) {
        ++calls;
        // Row 2 is skipped: it is not printed and, as the total of 1 + 4 + 8 = 13 shows, it is not
        // summed either.
        if (ds->asInt(QStringLiteral("CODIGO")) == 2)
            return false;
        // detailCount is the number of lines printed so far. It is 2 while row 4 is offered (after
        // rows 1 and 3), so row 4 still prints because the handler returns true, and row 5 is
        // never offered, which gives 4 calls.
        if (run.detailCount() == 2)
            run.stop(); // the third printed line is the last
        return true;
    };
    const ReportDocument doc = l.report.run();
    QCOMPARE(calls, 4);
    QCOMPARE(linesOf(doc, BandKind::Detail), (QStringList{"1", "1,00", "3", "4,00", "4", "8,00"}));
    QCOMPARE(linesOf(doc, BandKind::Summary), (QStringList{"Total", "13,00"}));
}

void TestReport::everyRunStartsFromZero()
{
    auto ds = sales({{1, "A", 1.5}, {2, "B", 2.5}, {3, "B", 3}});
    Listing l(ds.get());
    // A total kept by the report's own code, as report forms do.
    double own = 0;
    int starts = 0;
    // runStarted fires at the start of each run, so resetting own there keeps runs apart; starts
    // counts the runs.
    l.report.runStarted = [&](ReportRun &) { own = 0; ++starts; };
    bool stopEarly = true;
    l.report.detail()->beforePrint = [&](ReportRun &run) {
        own += ds->asDouble(QStringLiteral("VALOR"));
        // detailCount is 1 while the second row is offered, so the partial run prints rows 1 and 2
        // and then stops.
        if (stopEarly && run.detailCount() == 1)
            run.stop();
        return true;
    };
    // The report's own figure, 1.5 + 2.5 + 3 = 7, prints next to the listing's own total.
    l.report.summary()->addValue({70, 0, 30, 4}, [&] { return own; }, QStringLiteral("0.00"));

    // A run that stopped half way, its summary never printed, must not add onto the next.
    l.report.summary()->beforePrint = [&](ReportRun &) { return !stopEarly; };
    const ReportDocument partial = l.report.run();
    QCOMPARE(linesOf(partial, BandKind::Detail), (QStringList{"1", "1,50", "2", "2,50"}));
    QVERIFY(linesOf(partial, BandKind::Summary).isEmpty());
    stopEarly = false;
    const ReportDocument first = l.report.run();
    const ReportDocument second = l.report.run();
    // The listing prints "Total" and its sum, "7,00", and then the summary value adds own, also
    // "7,00".
    QCOMPARE(linesOf(first, BandKind::Summary), (QStringList{"Total", "7,00", "7,00"}));
    QCOMPARE(second.lines(), first.lines());
    QCOMPARE(starts, 3);
    // No run is left current once run returns.
    QVERIFY(!l.report.currentRun());
}

void TestReport::manyRowsBreakIntoPagesWithHeaders()
{
    auto ds = sales(manyRows(200));
    Listing l(ds.get());
    l.report.pageFooter()->setHeight(5);
    // The footer reads the page number from the run in progress as each page is closed.
    l.report.pageFooter()->addValue({0, 0, 30, 4}, [&l] { return QStringLiteral("Pagina %1").arg(l.report.currentRun()->pageNumber()); });
    const ReportDocument doc = l.report.run();

    QVERIFY(doc.pageCount() > 1);
    const double bottom = doc.page.size().height() - doc.page.margins.bottom();
    int details = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList lines = doc.pages[p].lines();
        QCOMPARE(lines.value(0), QStringLiteral("LISTAGEM DE VENDAS"));
        QCOMPARE(lines.value(1), QStringLiteral("Codigo\tValor"));
        QCOMPARE(lines.last(), QStringLiteral("Pagina %1").arg(p + 1));
        for (const ReportItem &item : doc.pages[p].items) {
            QVERIFY2(item.rect.bottom() <= bottom + 1e-6, qPrintable(item.text));
            // Only the code column is counted; it is told apart from the value column by starting
            // left of 20 mm.
            if (item.band == BandKind::Detail && item.rect.left() < 20) {
                QCOMPARE(item.text.toInt(), details + 1); // rows in order, none lost or repeated
                ++details;
                // The page footer is 5 mm high, so detail lines must end 5 mm above the bottom
                // margin.
                QVERIFY(item.rect.bottom() <= bottom - 5 + 1e-6); // clear of the page footer
            }
        }
    }
    QCOMPARE(details, 200);
    // The last page ends with the summary line and then the page footer, so the total is the
    // second-to-last line.
    QCOMPARE(doc.pages.last().lines().value(doc.pages.last().lines().size() - 2), QStringLiteral("Total\t200,00"));
}

void TestReport::paperAndMargins_data()
{
    QTest::addColumn<PageSetup>("page");
    QTest::addColumn<int>("pageSizeId");
    QTest::newRow("letter") << PageSetup::letter() << int(QPageSize::Letter);
    QTest::newRow("a4") << PageSetup::a4() << int(QPageSize::A4);
    // A roll of 84.9 by 279.4 mm matches no standard paper size and must come out as Custom.
    QTest::newRow("receipt roll") << PageSetup::custom(84.9, 279.4) << int(QPageSize::Custom);
}

void TestReport::paperAndMargins()
{
    QFETCH(PageSetup, page);
    QFETCH(int, pageSizeId);
    // QMarginsF takes left, top, right and bottom in that order: 7, 12, 5 and 9 mm.
    page.margins = QMarginsF(7, 12, 5, 9);
    auto ds = sales(manyRows(100));
    Listing l(ds.get());
    l.report.setPage(page);
    const ReportDocument doc = l.report.run();

    QCOMPARE(int(doc.page.pageSize().id()), pageSizeId);
    const QSizeF mm = doc.page.pageSize().size(QPageSize::Millimeter);
    // Half a millimetre of slack allows for rounding in QPageSize.
    QVERIFY(qAbs(mm.width() - page.paper.width()) < 0.5 && qAbs(mm.height() - page.paper.height()) < 0.5);
    const ReportItem title = doc.pages[0].find(QStringLiteral("LISTAGEM DE VENDAS")).value(0);
    QCOMPARE(title.rect.topLeft(), QPointF(7, 12));
    // The last line of a full page ends above the bottom margin, and the next line would not have fitted.
    const ReportPage &full = doc.pages[0];
    double lowest = 0;
    for (const ReportItem &item : full.items)
        lowest = std::max(lowest, item.rect.top() + 5);
    QVERIFY(lowest <= page.paper.height() - 9 + 1e-6);
    // One more 5 mm line would have crossed the bottom margin, which shows that the page was not
    // cut early.
    QVERIFY(lowest + 5 > page.paper.height() - 9);
}

void TestReport::bandHeightAndCaptionAtRunTime()
{
    auto ds = sales({{1, "A", 1}, {2, "A", 2}});
    Listing l(ds.get());
    // One text item is changed from beforePrint, and each printed line takes the text set at that
    // moment.
    ReportText *caption = l.report.detail()->addText({70, 0, 40, 4}, QString());
    l.report.detail()->beforePrint = [&](ReportRun &) {
        const int code = ds->asInt(QStringLiteral("CODIGO"));
        caption->setText(code == 1 ? QStringLiteral("primeira") : QStringLiteral("segunda"));
        // The first line is 20 mm high and the second 5 mm, so the second must start exactly 20 mm
        // below the first.
        l.report.detail()->setHeight(code == 1 ? 20 : 5);
        return true;
    };
    const ReportDocument doc = l.report.run();
    const ReportItem first = doc.pages[0].find(QStringLiteral("primeira")).value(0);
    const ReportItem second = doc.pages[0].find(QStringLiteral("segunda")).value(0);
    QCOMPARE(second.rect.top() - first.rect.top(), 20.0);
}

void TestReport::fieldFormats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cents") << QVariant(10.0) << "0.00" << "10,00";
    // A half rounds away from zero: 2.345 must show as 2,35 even though its binary value lies just
    // below 2.345.
    QTest::newRow("half away from zero") << QVariant(2.345) << "0.00" << "2,35";
    QTest::newRow("negative half") << QVariant(-2.345) << "0.00" << "-2,35";
    QTest::newRow("binary noise") << QVariant(19.990000000000002) << "#0.00" << "19,99";
    // Brazilian separators are used: a dot groups thousands and a comma marks decimals.
    QTest::newRow("thousands") << QVariant(9876543.5) << "#,##0.00" << "9.876.543,50";
    // Grouping in the pattern adds no separator to a number too small to need one.
    QTest::newRow("small with thousands") << QVariant(10.0) << "##,##0.0" << "10,0";
    QTest::newRow("zero padded code") << QVariant(45) << "000000" << "000045";
    QTest::newRow("whole") << QVariant(7.0) << "0" << "7";
    // -0.001 rounds to zero and must show without a minus sign.
    QTest::newRow("no negative zero") << QVariant(-0.001) << "0.00" << "0,00";
    // An empty pattern on a date gives day/month/two-digit year.
    QTest::newRow("date") << QVariant(QDate(2009, 12, 25)) << "" << "25/12/09";
    // A null value prints as nothing, whatever the pattern.
    QTest::newRow("null") << QVariant() << "0.00" << "";
}

void TestReport::fieldFormats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, shown);
    QCOMPARE(ReportFormat::value(value, pattern), shown);
}

void TestReport::richTextRunsOverPages()
{
    Report report;
    report.setPage(PageSetup::a4());
    report.pageHeader()->setHeight(8);
    report.pageHeader()->addText({0, 0, 60, 5}, QStringLiteral("CONTRATO"));
    ReportBand *band = report.summary();
    band->setHeight(30);
    band->addText({0, 0, 60, 5}, QStringLiteral("Cliente : FULANO"));
    // The rich text box is 10 mm high in a 30 mm band, far too small for 150 paragraphs, so the
    // text must flow over several pages.
    ReportRichText *rich = band->addRichText({0, 10, 150, 10});
    band->addText({0, 25, 60, 4}, QStringLiteral("Assinatura"));
    QStringList paragraphs;
    for (int i = 1; i <= 150; ++i)
        paragraphs.append(QStringLiteral("<p>Clausula %1: o locatario devolve o titulo na data combinada.</p>").arg(i));
    rich->document()->setHtml(paragraphs.join(QString()));

    const ReportDocument doc = report.run();
    QVERIFY(doc.pageCount() >= 3);
    const double bottom = doc.page.size().height() - doc.page.margins.bottom();
    QStringList clauses;
    for (const ReportPage &page : doc.pages) {
        // The page header's "CONTRATO" must head every page, including those the text flows onto.
        QCOMPARE(page.lines().value(0), QStringLiteral("CONTRATO"));
        for (const ReportItem &item : page.items) {
            QVERIFY(item.rect.bottom() <= bottom + 1e-6);
            if (item.kind == ReportItem::Kind::RichText) {
                for (const auto &line : item.lines) {
                    // Each rich line's top lies inside its item's rectangle, so every page item
                    // holds only the slice of text drawn on that page.
                    QVERIFY(line.top >= item.rect.top() - 1e-6 && line.top < item.rect.bottom());
                    // The clause number before the colon identifies each paragraph, so the
                    // collected list shows order, losses and repeats.
                    clauses.append(line.text.section(QLatin1Char(':'), 0, 0));
                }
            }
        }
    }
    QStringList expected;
    for (int i = 1; i <= 150; ++i)
        expected.append(QStringLiteral("Clausula %1").arg(i));
    QCOMPARE(clauses, expected);
    // What lies below the text in its band follows the text's end.
    const ReportItem sign = doc.pages.last().find(QStringLiteral("Assinatura")).value(0);
    QCOMPARE(sign.kind, ReportItem::Kind::Text);
    double textEnd = 0;
    for (const ReportItem &item : doc.pages.last().items) {
        if (item.kind == ReportItem::Kind::RichText)
            textEnd = item.rect.bottom();
    }
    // "Assinatura" lies below the box in the band and must be pushed down past where the flowing
    // text ends.
    QVERIFY(sign.rect.top() >= textEnd);
}

void TestReport::richTextInPageTopBandFlows_data()
{
    QTest::addColumn<bool>("inColumnHeader"); // else in the page header
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<bool>("once");           // printed once, not at the top of every page
    // 120 paragraphs overflow the page, so the band prints once; with 2 paragraphs it fits and
    // repeats at the top of every page.
    QTest::newRow("long column header") << true << 120 << true;
    QTest::newRow("long page header") << false << 120 << true;
    QTest::newRow("short column header heads every page") << true << 2 << false;
}

// A contract in a page-top band over a listing: the text runs over the pages
// it needs, each paragraph once, the rows follow its end, and the page bands
// above it still head every page.
void TestReport::richTextInPageTopBandFlows()
{
    QFETCH(bool, inColumnHeader);
    QFETCH(int, paragraphs);
    QFETCH(bool, once);
    auto ds = sales(manyRows(200));
    Listing l(ds.get());
    l.report.pageFooter()->setHeight(5);
    l.report.pageFooter()->addValue({0, 0, 30, 4}, [&l] { return QStringLiteral("Pagina %1").arg(l.report.currentRun()->pageNumber()); });
    ReportBand *band = inColumnHeader ? l.report.columnHeader() : l.report.pageHeader();
    band->addText({100, 0, 50, 4}, QStringLiteral("Contrato"));
    band->addText({0, 12, 60, 4}, QStringLiteral("Cliente : FULANO"));
    ReportRichText *rich = band->addRichText({0, 17, 150, 10});
    band->addText({0, 28, 60, 4}, QStringLiteral("Assinatura"));
    // A height of 33 covers every item, since the signature ends at 32 mm.
    band->setHeight(33);
    QStringList html;
    for (int i = 1; i <= paragraphs; ++i)
        html.append(QStringLiteral("<p>Clausula %1: o locatario devolve o titulo na data combinada.</p>").arg(i));
    rich->document()->setHtml(html.join(QString()));

    const ReportDocument doc = l.report.run();
    // Besides the bottom margin, 5 mm is kept free for the page footer, and no other item may
    // reach into it.
    const double bottom = doc.page.size().height() - doc.page.margins.bottom() - 5;
    QStringList clauses;
    int contracts = 0, signatures = 0, details = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const ReportPage &page = doc.pages[p];
        // Only when the text is in the column header does the listing's page header title stay
        // first on every page.
        if (inColumnHeader)
            QCOMPARE(page.lines().value(0), QStringLiteral("LISTAGEM DE VENDAS"));
        QCOMPARE(page.lines().last(), QStringLiteral("Pagina %1").arg(p + 1));
        double topEnd = 0; // where the page's top bands end
        for (const ReportItem &item : page.items) {
            if (item.band == BandKind::PageFooter)
                continue;
            QVERIFY2(item.rect.bottom() <= bottom + 1e-6, qPrintable(item.text));
            if (item.band == BandKind::PageHeader || item.band == BandKind::ColumnHeader) {
                // When the band prints once, no rich text from a top band may appear once detail
                // lines have started.
                QVERIFY(details == 0 || !once || item.kind != ReportItem::Kind::RichText); // the text is over before the rows
                topEnd = std::max(topEnd, item.rect.bottom());
                contracts += item.text == QStringLiteral("Contrato");
                signatures += item.text == QStringLiteral("Assinatura");
                for (const auto &line : item.lines)
                    clauses.append(line.text.section(QLatin1Char(':'), 0, 0));
            } else if (item.band == BandKind::Detail && item.rect.left() < 20) {
                // Each row's top must lie at or below where that page's top bands end.
                QVERIFY(item.rect.top() >= topEnd - 1e-6);
                QCOMPARE(item.text.toInt(), ++details);
            }
        }
    }
    QStringList expected;
    for (int i = 1; i <= paragraphs; ++i)
        expected.append(QStringLiteral("Clausula %1").arg(i));
    if (once) {
        QVERIFY(doc.pageCount() >= 4);
        QCOMPARE(clauses, expected);
        QCOMPARE(contracts, 1);
        QCOMPARE(signatures, 1);
    } else {
        QVERIFY(doc.pageCount() >= 2);
        // A short band prints whole on every page, so each page adds all of its paragraphs.
        QCOMPARE(clauses.size(), paragraphs * doc.pageCount());
        QCOMPARE(clauses.mid(0, paragraphs), expected);
        QCOMPARE(contracts, doc.pageCount());
    }
    QCOMPARE(details, 200);
    QCOMPARE(doc.pages.last().lines().value(doc.pages.last().lines().size() - 2), QStringLiteral("Total\t200,00"));
}

void TestReport::barcodes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("bars"); // -1: refused
    // Code 39: five bars a character, with the start and stop characters.
    QTest::newRow("code 39") << int(BarcodeType::Code39) << "000123" << 40;
    // "AB-1" has four characters, plus start and stop, which gives 6 × 5 = 30 bars.
    QTest::newRow("code 39 letters") << int(BarcodeType::Code39) << "AB-1" << 30;
    // '#' is outside the Code 39 set, so the symbol is refused with no bars and one warning.
    QTest::newRow("code 39 refuses") << int(BarcodeType::Code39) << "A#1" << -1;
    // EAN-13: two bars a digit after the first, and three guards of two.
    QTest::newRow("ean 13 check digit added") << int(BarcodeType::Ean13) << "789123456789" << 30;
    QTest::newRow("ean 13 right check digit") << int(BarcodeType::Ean13) << "7891234567895" << 30;
    // A last digit other than the computed 5 is refused.
    QTest::newRow("ean 13 wrong check digit") << int(BarcodeType::Ean13) << "7891234567890" << -1;
}

void TestReport::barcodes()
{
    QFETCH(int, type);
    QFETCH(QString, data);
    QFETCH(int, bars);
    Report report;
    report.summary()->setHeight(20);
    report.summary()->addBarcode({5, 2, 60, 15}, BarcodeType(type), data);
    const ReportDocument doc = report.run();
    // The barcode item is found through its data string.
    const ReportItem item = doc.pages[0].find(data).value(0);
    QCOMPARE(item.kind, ReportItem::Kind::Barcode);
    if (bars < 0) {
        QVERIFY(item.bars.isEmpty());
        QCOMPARE(doc.warnings.size(), 1);
        return;
    }
    QCOMPARE(int(item.bars.size()), bars);
    QVERIFY(doc.warnings.isEmpty());
    // The band's box at (5, 2) moved by the 10 mm margins gives (15, 12); bars may stray by 0.01
    // mm for rounding.
    const QRectF box(15, 12, 60, 15); // inside the margins of 10 mm
    for (const QRectF &bar : item.bars)
        QVERIFY2(box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(bar), qPrintable(QStringLiteral("%1").arg(bar.left())));
}

void TestReport::barcodeModuleWidth()
{
    // Code 39 of six characters: eight with start and stop, 13 modules each, less the last gap.
    const int modules = 8 * 13 - 1;
    Report report;
    report.summary()->setHeight(20);
    ReportBarcode *wide = report.summary()->addBarcode({5, 2, 60, 15}, BarcodeType::Code39, QStringLiteral("000123"));
    // 103 modules × 0.3 mm = 30.9 mm fits in the 60 mm box, so the symbol keeps its module width
    // and starts at 5 + 10 = 15.
    wide->setModuleWidth(0.3);
    ReportBarcode *narrow = report.summary()->addBarcode({5, 2, 20, 15}, BarcodeType::Code39, QStringLiteral("000124"));
    // 30.9 mm cannot fit in a 20 mm box.
    narrow->setModuleWidth(0.3);
    const ReportPage page = report.run().pages.value(0);
    // The union of all the bars' rectangles gives the span of the drawn symbol.
    const auto span = [&](const QString &data) {
        QRectF all;
        for (const QRectF &bar : page.find(data).value(0).bars)
            all |= bar;
        return all;
    };
    QCOMPARE(span(QStringLiteral("000123")).left(), 15.0);
    QCOMPARE(span(QStringLiteral("000123")).width(), modules * 0.3);
    // Too little room: the symbol is narrowed to the box.
    QCOMPARE(span(QStringLiteral("000124")).width(), 20.0);
}

void TestReport::furtherSectionsFollowTheMain()
{
    auto main = sales({{1, "A", 1}, {2, "A", 2}});
    auto other = sales({{7, "X", 70}});
    Listing l(main.get());
    // The further section prints over its own dataset after the main section's rows.
    ReportSection *s = l.report.addSection(other.get());
    s->header()->setHeight(5);
    s->header()->addText({0, 0, 40, 4}, QStringLiteral("Despesas"));
    s->detail()->setHeight(5);
    s->detail()->addField({0, 0, 20, 4}, other.get(), QStringLiteral("CODIGO"));
    ReportSum *sum = s->addSum(QStringLiteral("VALOR"), s->footer());
    s->footer()->setHeight(5);
    s->footer()->addValue({30, 0, 30, 4}, [sum] { return sum->value(); }, QStringLiteral("0.00"), Qt::AlignRight);
    const ReportDocument doc = l.report.run();
    // mid(2) drops the title and the column header. The listing's total counts only the main rows
    // (1 + 2 = 3) and prints after the further section.
    QCOMPARE(doc.lines().mid(2), (QStringList{"1\t1,00", "2\t2,00", "Despesas", "7", "70,00", "Total\t3,00"}));
}

void TestReport::followsTheDatasetsOrderAndFilter()
{
    auto ds = sales({{3, "A", 30}, {1, "A", 10}, {4, "A", 0.5}, {2, "A", 20}});
    // With the index on CODIGO and the filter VALOR > 1, the report must print rows 1, 2 and 3 in
    // that order and drop row 4, whose value is 0.5.
    ds->setIndexFieldNames(QStringLiteral("CODIGO"));
    ds->setFilter(Predicate::greater(QStringLiteral("VALOR"), 1));
    ds->setFiltered(true);
    Listing l(ds.get());
    const ReportDocument doc = l.report.run();
    QCOMPARE(doc.lines().mid(2), (QStringList{"1\t10,00", "2\t20,00", "3\t30,00", "Total\t60,00"}));
}


namespace {

// Rows (region, group, value) in the order given.
std::unique_ptr<MemDataset> regions(const QList<std::tuple<QString, QString, double>> &rows)
{
    auto ds = std::make_unique<MemDataset>(QStringLiteral("Regioes"));
    ds->addField(QStringLiteral("REGIAO"), QMetaType::QString, 5);
    ds->addField(QStringLiteral("GRUPO"), QMetaType::QString, 5);
    ds->addField(QStringLiteral("VALOR"), QMetaType::Double);
    ds->createDataset();
    for (const auto &[region, group, value] : rows) {
        ds->insert();
        ds->setValue(QStringLiteral("REGIAO"), region);
        ds->setValue(QStringLiteral("GRUPO"), group);
        ds->setValue(QStringLiteral("VALOR"), value);
        ds->post();
    }
    return ds;
}

// A sink that sees each page as it comes and keeps only its lines.
class LineSink : public ReportPageSink
{
public:
    // At -1, failAt never equals the page count, so no page is refused.
    int failAt = -1; // refuse this page (from 0)
    int pages = 0;
    QStringList lines;
    bool finished = false;
    // Counts pages and keeps their lines. On the failAt page it returns the result of fail, whose
    // message the run must pass on to its caller.
    bool addPage(ReportPage &&page) override
    {
        if (pages == failAt)
            return fail(QStringLiteral("disco cheio"));
        ++pages;
        lines += page.lines();
        return true;
    }
    // Records that the run reached its end; the failing runs must never get here.
    bool finish(const QStringList &) override
    {
        finished = true;
        return true;
    }
};

}

void TestReport::nestedGroupFootersInOrderWithSums()
{
    // Group y follows in both regions: a new region starts its groups again.
    auto ds = regions({{"N", "x", 1}, {"N", "x", 2}, {"N", "y", 4}, {"S", "y", 8}, {"S", "z", 16}});
    // N sums to 1 + 2 + 4 = 7 and S to 8 + 16 = 24, which is 31 in all. Group y must close and
    // reopen under S even though GRUPO repeats, because the outer REGIAO changed.
    Report report;
    report.setDataset(ds.get());
    report.detail()->addField({0, 0, 20, 4}, ds.get(), QStringLiteral("VALOR"), QStringLiteral("0"));
    ReportGroup *outer = report.addGroup(QStringLiteral("REGIAO"));
    ReportGroup *inner = report.addGroup(QStringLiteral("GRUPO"));
    ReportSum *outerSum = report.mainSection()->addSum(QStringLiteral("VALOR"), outer->footer());
    ReportSum *innerSum = report.mainSection()->addSum(QStringLiteral("VALOR"), inner->footer());
    ReportSum *all = report.mainSection()->addSum(QStringLiteral("VALOR"), report.summary());
    // Both groups get the same layout: the header prints "+" and the value, and the footer prints
    // "=", the value and the group's sum.
    for (auto [group, sum, name] : {std::tuple{outer, outerSum, "REGIAO"}, std::tuple{inner, innerSum, "GRUPO"}}) {
        const QString field = QString::fromLatin1(name);
        group->header()->setHeight(5);
        group->header()->addValue({0, 0, 40, 4}, [&ds, field] { return QStringLiteral("+") + ds->text(field); });
        group->footer()->setHeight(5);
        group->footer()->addValue({0, 0, 40, 4}, [&ds, field, sum] {
            return QStringLiteral("=%1 %2").arg(ds->text(field)).arg(sum->value());
        });
    }
    report.summary()->setHeight(5);
    report.summary()->addValue({0, 0, 40, 4}, [all] { return QStringLiteral("total %1").arg(all->value()); });

    // Inner footers come before outer ones, and each outer footer comes before the next outer
    // header.
    const QStringList expected{"+N", "+x", "1", "2", "=x 3", "+y", "4", "=y 4", "=N 7",
                               "+S", "+y", "8", "=y 8", "+z", "16", "=z 16", "=S 24", "total 31"};
    QCOMPARE(report.run().lines(), expected);
    // Printed again (from the preview), every sum starts from zero.
    QCOMPARE(report.run().lines(), expected);
}

void TestReport::groupHeaderKeepsWithItsFirstLine()
{
    // Ten rows a group: with a 5 mm header and 5 mm lines some header falls on the last free line of a page.
    auto ds = sales(manyRows(600));
    Listing l(ds.get());
    ReportGroup *g = l.report.addGroup(QStringLiteral("GRUPO"));
    g->header()->setHeight(5);
    g->header()->addField({0, 0, 40, 4}, ds.get(), QStringLiteral("GRUPO"));

    // Counts the pages whose lowest item, leaving out the page footer, is a group header, that is,
    // a header stranded at the page's foot.
    auto headersAtFoot = [](const ReportDocument &doc) {
        int n = 0;
        for (const ReportPage &page : doc.pages) {
            const ReportItem *lowest = nullptr;
            for (const ReportItem &item : page.items) {
                if (item.band != BandKind::PageFooter && (!lowest || item.rect.top() > lowest->rect.top()))
                    lowest = &item;
            }
            n += lowest && lowest->band == BandKind::GroupHeader;
        }
        return n;
    };
    g->setKeepWithDetail(false);
    const ReportDocument loose = l.report.run();
    QVERIFY2(headersAtFoot(loose) > 0, "the fixture must put a header at a page's foot");
    g->setKeepWithDetail(true);
    const ReportDocument kept = l.report.run();
    QCOMPARE(headersAtFoot(kept), 0);
    // Moving a header loses no row.
    QCOMPARE(linesOf(kept, BandKind::Detail).size(), 1200);
    // Keeping a header with its first line moves headers but never drops or adds one.
    QCOMPARE(linesOf(kept, BandKind::GroupHeader).size(), linesOf(loose, BandKind::GroupHeader).size());
}

void TestReport::landscapePaper()
{
    auto ds = sales(manyRows(100));
    Listing portrait(ds.get());
    Listing landscape(ds.get());
    PageSetup page = PageSetup::letter();
    // Letter in landscape swaps to 279.4 mm wide by 215.9 mm high.
    page.orientation = QPageLayout::Landscape;
    landscape.report.setPage(page);
    ReportHeaderSpec spec;
    spec.title = QStringLiteral("Largo");
    const ReportHeaderBlock head = ReportHeaderBlock::place(landscape.report, spec, landscape.report.pageHeader(), 10);
    // A code column at 240 mm, which only the wide page allows: 240 + 15 = 255 stays inside 279.4
    // − 10.
    landscape.report.detail()->addField({240, 0, 15, 4}, ds.get(), QStringLiteral("CODIGO"), QString(), Qt::AlignRight);

    const ReportDocument doc = landscape.report.run();
    QCOMPARE(doc.page.size(), QSizeF(279.4, 215.9));
    QCOMPARE(doc.page.pageLayout().orientation(), QPageLayout::Landscape);
    // Fewer lines to a page, none below the bottom margin, none past the right one.
    QVERIFY(doc.pageCount() > portrait.report.run().pageCount());
    double headerRight = 0;
    for (const ReportPage &p : doc.pages) {
        for (const ReportItem &item : p.items) {
            QVERIFY2(item.rect.bottom() <= 215.9 - 10 + 1e-6, qPrintable(item.text));
            QVERIFY2(item.rect.right() <= 279.4 - 10 + 1e-6, qPrintable(item.text));
            if (item.band == BandKind::PageHeader)
                headerRight = std::max(headerRight, item.rect.right());
        }
    }
    // The header block spans the wider body: its date and rule reach the right margin.
    QVERIFY(head.date);
    // The header block must reach exactly the right margin, at 279.4 − 10 = 269.4 mm.
    QCOMPARE(headerRight, 279.4 - 10);
    // Each detail line shows the code, the value and the extra right-hand code, tab separated.
    QVERIFY(doc.pages[0].lines().contains(QStringLiteral("1\t1,00\t1")));
}

void TestReport::pagesReachTheSinkOneAtATime()
{
    auto ds = sales(manyRows(200));
    Listing l(ds.get());
    int pagesAtLastRow = -1;
    LineSink sink;
    // afterPrint on row 200 records how many pages the sink had received at that moment.
    l.report.detail()->afterPrint = [&](ReportRun &) {
        if (ds->asInt(QStringLiteral("CODIGO")) == 200)
            pagesAtLastRow = sink.pages;
    };
    QString error;
    QVERIFY(l.report.run(sink, &error));
    // The hook is cleared so that the whole run used for comparison records nothing.
    l.report.detail()->afterPrint = nullptr;
    const ReportDocument whole = l.report.run();
    QVERIFY(whole.pageCount() > 3);
    // Every page but the last was handed over before the last row printed.
    QCOMPARE(pagesAtLastRow, whole.pageCount() - 1);
    QCOMPARE(sink.pages, whole.pageCount());
    QCOMPARE(sink.lines, whole.lines());
    QVERIFY(sink.finished);
}

void TestReport::failingSinkStopsTheRun()
{
    auto ds = sales(manyRows(500));
    Listing l(ds.get());
    int rows = 0;
    l.report.detail()->afterPrint = [&](ReportRun &) { ++rows; };
    LineSink sink;
    // The sink refuses the second page.
    sink.failAt = 1;
    QString error;
    QVERIFY(!l.report.run(sink, &error));
    QCOMPARE(error, QStringLiteral("disco cheio"));
    QVERIFY(!sink.finished);
    // Rows stop soon after the refused page; 150 is a loose bound on what the first pages hold.
    QVERIFY(rows < 150); // the rows after the failure are not walked
    QVERIFY(!l.report.currentRun());
    // The next run is whole again.
    LineSink again;
    QVERIFY(l.report.run(again, &error));
    // The second run must produce the same lines as a run into a document.
    QCOMPARE(again.lines, l.report.run().lines());
}

// A figure a handler reads itself (a balance the rows start from) that
// cannot be read makes the run a failed one, as rows that cannot be read do.
void TestReport::aFigureThatCannotBeReadFailsTheRun()
{
    auto ds = sales(manyRows(500));
    Listing l(ds.get());
    int rows = 0;
    l.report.detail()->afterPrint = [&](ReportRun &) { ++rows; };
    // Failing from runStarted stops the run before any row prints.
    l.report.runStarted = [](ReportRun &run) { run.fail(QStringLiteral("saldo anterior não lido")); };
    LineSink sink;
    QString error;
    QVERIFY(!l.report.run(sink, &error));
    QCOMPARE(error, QStringLiteral("saldo anterior não lido"));
    QVERIFY(!sink.finished);
    QCOMPARE(rows, 0);
    // The same from a detail line: no row after it.
    l.report.runStarted = nullptr;
    l.report.detail()->beforePrint = [](ReportRun &run) {
        // The run fails while the fourth row is offered. The handler still returns true, so that
        // row may print, which allows at most 4 counted rows.
        if (run.detailCount() == 3)
            run.fail(QStringLiteral("linha não lida"));
        return true;
    };
    LineSink later;
    QVERIFY(!l.report.run(later, &error));
    QCOMPARE(error, QStringLiteral("linha não lida"));
    QVERIFY(!later.finished);
    QVERIFY(rows <= 4);
    l.report.detail()->beforePrint = nullptr;
    LineSink again;
    QVERIFY(l.report.run(again, &error));
    QVERIFY(again.finished);
}

// Closed data would print as a report without rows, or with blank
// columns, that looks real: the run fails with whose data it was, and no
// sink is begun.
void TestReport::unopenedDataFailsTheRun_data()
{
    QTest::addColumn<QString>("closed"); // which dataset the report reads is left closed
    QTest::addColumn<QString>("named");
    QTest::newRow("the main section's") << "rows" << "Vendas";
    QTest::newRow("a further section's") << "other" << "Despesas";
    QTest::newRow("a field in the page header") << "company" << "Empresa";
    QTest::newRow("the dataset a lookup column reads") << "groups" << "Grupos";
    // Closing nothing must let the run succeed and read both the lookup and the company header.
    QTest::newRow("none") << "" << "";
}

void TestReport::unopenedDataFailsTheRun()
{
    QFETCH(QString, closed);
    QFETCH(QString, named);
    auto groups = std::make_unique<MemDataset>(QStringLiteral("Grupos"));
    groups->addField(QStringLiteral("GRUPO"), QMetaType::QString, 10);
    groups->addField(QStringLiteral("NOME"), QMetaType::QString, 20);
    groups->createDataset();
    groups->insert();
    groups->setValue(QStringLiteral("GRUPO"), QStringLiteral("A"));
    groups->setValue(QStringLiteral("NOME"), QStringLiteral("ALIMENTOS"));
    groups->post();
    auto rows = std::make_unique<MemDataset>(QStringLiteral("Vendas"));
    rows->addField(QStringLiteral("CODIGO"), QMetaType::Int);
    rows->addField(QStringLiteral("GRUPO"), QMetaType::QString, 10);
    // The lookup column fetches NOME from groups by GRUPO, so the report reads groups even though
    // it never names it as a section's dataset.
    rows->addLookupField(QStringLiteral("NomeGrupo"), QMetaType::QString, 20, QStringLiteral("GRUPO"), groups.get(),
                         QStringLiteral("GRUPO"), QStringLiteral("NOME"));
    rows->createDataset();
    rows->insert();
    rows->setValue(QStringLiteral("CODIGO"), 1);
    rows->setValue(QStringLiteral("GRUPO"), QStringLiteral("A"));
    rows->post();
    auto company = std::make_unique<MemDataset>(QStringLiteral("Empresa"));
    company->addField(QStringLiteral("EMPRESA"), QMetaType::QString, 30);
    company->createDataset();
    company->insert();
    company->setValue(QStringLiteral("EMPRESA"), QStringLiteral("LOCADORA"));
    company->post();
    auto expenses = std::make_unique<MemDataset>(QStringLiteral("Despesas"));
    expenses->addField(QStringLiteral("CODIGO"), QMetaType::Int);
    expenses->createDataset();

    Report report;
    report.pageHeader()->setHeight(5);
    report.pageHeader()->addField({0, 0, 60, 4}, company.get(), QStringLiteral("EMPRESA"));
    report.setDataset(rows.get());
    report.detail()->addField({0, 0, 20, 4}, rows.get(), QStringLiteral("CODIGO"));
    report.detail()->addField({30, 0, 40, 4}, rows.get(), QStringLiteral("NomeGrupo"));
    ReportSection *further = report.addSection(expenses.get());
    further->detail()->addField({0, 0, 20, 4}, expenses.get(), QStringLiteral("CODIGO"));
    // The names used in the data rows select which dataset to close.
    const std::map<QString, MemDataset *> byName{{"rows", rows.get()}, {"other", expenses.get()}, {"company", company.get()},
                                                 {"groups", groups.get()}};
    if (!closed.isEmpty())
        byName.at(closed)->close();

    QString error;
    const ReportDocument doc = report.run(&error);
    if (closed.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(doc.lines(), (QStringList{"LOCADORA", "1\tALIMENTOS"}));
        return;
    }
    // A run over closed data yields no pages and an error naming the dataset by its own name, such
    // as "Vendas" for rows.
    QCOMPARE(doc.pageCount(), 0);
    QVERIFY2(error.contains(QStringLiteral("Os dados de %1 não estão abertos").arg(named)), qPrintable(error));
    LineSink sink;
    // Run through a sink, the report must fail before any page is added and before finish is
    // called.
    QVERIFY(!report.run(sink, &error));
    QCOMPARE(sink.pages, 0);
    QVERIFY(!sink.finished);
}

void TestReport::lengthsInLineFileUnits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("mm");
    // At 96 pixels to the inch, 71 / 96 × 25.4 = 18.785 mm.
    QTest::newRow("a label line of 71 pixels") << 71.0 << int(ReportUnits::Unit::ScreenPixel) << 18.785;
    QTest::newRow("an inch of pixels") << 96.0 << int(ReportUnits::Unit::ScreenPixel) << 25.4;
    QTest::newRow("top margin in mm") << 7.0 << int(ReportUnits::Unit::Millimetre) << 7.0;
    // 12 / 72 × 25.4 = 4.233 mm.
    QTest::newRow("12 points") << 12.0 << int(ReportUnits::Unit::Point) << 4.233;
}

void TestReport::lengthsInLineFileUnits()
{
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(double, mm);
    const auto u = ReportUnits::Unit(unit);
    QVERIFY2(qAbs(ReportUnits::toMm(value, u) - mm) < 0.001, qPrintable(QString::number(ReportUnits::toMm(value, u))));
    // Converting back must return the original value to within 1e-9.
    QVERIFY(qAbs(ReportUnits::fromMm(ReportUnits::toMm(value, u), u) - value) < 1e-9);
}

namespace {

// Resolution used both for drawing into images and for measuring text: 12 dots per millimetre,
// that is 12000 per metre.
constexpr double DotsPerMm = 12;

// One line of text at the left of a box widthMm wide, drawn on white.
QImage drawnInBox(const QString &text, const QFont &font, double widthMm)
{
    // The image is 150 by 12 mm, or 1800 by 144 pixels, and its dots per metre are set to match
    // DotsPerMm.
    QImage image(int(150 * DotsPerMm), int(12 * DotsPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(DotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(DotsPerMm * 1000));
    image.fill(Qt::white);
    ReportPage page;
    ReportItem item;
    item.text = text;
    item.font = font;
    // The box starts 1 mm from the left, so its right edge lies at 1 + widthMm.
    item.rect = QRectF(1, 1, widthMm, 10);
    page.items << item;
    QPainter painter(&image);
    ReportPainter::paintPage(painter, page);
    return image;
}

// The first column of pixels from which no ink is to the right.
int inkEnd(const QImage &image)
{
    // Scans columns from the right; the first column with any non-white pixel gives the result,
    // and a blank image gives 0.
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return x + 1;
        }
    }
    return 0;
}

}

// A text drawn at the left of its box never inks past the box, however
// close its width is to the box's, and is drawn whole when it fits.
void TestReport::aTextAtTheLeftOfItsBoxStaysInIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("share"); // of the text's width the box has
    const QList<QPair<const char *, QString>> texts{
        {"wide letters", QStringLiteral("WWWWMMMMWWWW")},
        {"narrow letters", QStringLiteral("iiiilllliiiilllliiiillll")},
        {"accented figures", QStringLiteral("Locação nº 1.234,56 - São João")},
        {"outside Latin-1", QStringLiteral("€ 1.234,56 €€€ ŒŒŒ")},
    };
    for (const auto &[name, text] : texts) {
        // Box widths range from half the text's width to twice it, with most of them close to 1.
        for (double share : {0.5, 0.9, 0.98, 1.02, 1.1, 2.0})
            QTest::addRow("%s, box %.2f of it", name, share) << text << share;
    }
}

void TestReport::aTextAtTheLeftOfItsBoxStaysInIt()
{
    QFETCH(QString, text);
    QFETCH(double, share);
    const QFont font(QStringLiteral("Sans Serif"), 11);
    // The text is measured on a 1×1 image of the same resolution, so its width matches what
    // painting at that resolution uses.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(DotsPerMm * 1000));
    probe.setDotsPerMeterY(qRound(DotsPerMm * 1000));
    const double widthMm = QFontMetricsF(font, &probe).horizontalAdvance(text) / DotsPerMm;
    const double boxMm = widthMm * share;
    const QImage drawn = drawnInBox(text, font, boxMm);
    // The box end in pixels is ceil((1 + boxMm) × 12); for a 10 mm box that is 132.
    const int boxEnd = qCeil((1 + boxMm) * DotsPerMm);
    QVERIFY2(inkEnd(drawn) <= boxEnd, qPrintable(QStringLiteral("ink to %1, box to %2").arg(inkEnd(drawn)).arg(boxEnd)));
    if (share > 1)
        QCOMPARE(drawn, drawnInBox(text, font, 140)); // whole, as in a box with room to spare
}

QTEST_MAIN(TestReport)
#include "tst_Report.moc"
