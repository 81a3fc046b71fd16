/*
 * Tests that a ReportPageStore gives back a report run's pages just as they were laid out. The
 * first test runs a sample listing into one store. It then runs the listing through a tee sink
 * into a second store and an in-memory document at once. It compares their pages read in scrambled
 * order, their text lines and a painted page. The second test runs twice into one store, the
 * second time filtered, and checks that only the second run's pages remain.
 */
#include "SampleListing.h"
#include "report/ReportPageStore.h"
#include "report/ReportPainter.h"

#include <QTest>
#include <QTextDocument>

// The spill file behind the preview and the spreadsheet export: what comes
// back must be what went in, whatever the order pages are read in.
class TestReportPageStore : public QObject
{
    Q_OBJECT
private slots:
    void pagesReadBackAsTheyWereLaidOut();
    void aNewRunEmptiesTheStore();
};

namespace {

// Fails the current test at the first field where two pages differ, item by item. Rich-text
// documents are compared by pointer, so both pages must hold the very same document object.
// Rich-text lines are compared only by count.
void compareItems(const ReportPage &got, const ReportPage &want)
{
    // Sizes come first: QCOMPARE returns on failure, so the loop never indexes past the end of
    // got.
    QCOMPARE(got.items.size(), want.items.size());
    for (int i = 0; i < want.items.size(); ++i) {
        const ReportItem &a = got.items[i], &b = want.items[i];
        QCOMPARE(int(a.kind), int(b.kind));
        QCOMPARE(a.rect, b.rect);
        QCOMPARE(int(a.band), int(b.band));
        QCOMPARE(a.name, b.name);
        QCOMPARE(a.text, b.text);
        QCOMPARE(a.value, b.value);
        QCOMPARE(int(a.alignment), int(b.alignment));
        // Fonts are checked only for Text and Barcode items; other kinds' fonts are not compared.
        if (a.kind == ReportItem::Kind::Text || a.kind == ReportItem::Kind::Barcode)
            QCOMPARE(a.font, b.font);
        QCOMPARE(a.color, b.color);
        QCOMPARE(a.image, b.image);
        QCOMPARE(a.document.get(), b.document.get());
        QCOMPARE(a.sliceTop, b.sliceTop);
        QCOMPARE(a.endChar, b.endChar);
        QCOMPARE(a.lines.size(), b.lines.size());
        QCOMPARE(a.bars, b.bars);
    }
}

}

void TestReportPageStore::pagesReadBackAsTheyWereLaidOut()
{
    // 150 rows make the listing run past two pages, which is checked further down.
    auto ds = sales(manyRows(150));
    Listing l(ds.get());
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // An image, a bold blue field, a barcode and rich text put item kinds other than plain text
    // through the store.
    l.report.pageHeader()->addImage({150, 0, 20, 8}, logo);
    ReportText *bold = l.report.detail()->addField({70, 0, 30, 4}, ds.get(), QStringLiteral("DATA"));
    bold->setFont(QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold));
    bold->setColor(Qt::blue);
    l.report.summary()->addBarcode({100, 0, 40, 10}, BarcodeType::Code39, QStringLiteral("123"))->setShowText(true);
    l.report.summary()->addRichText({0, 6, 150, 6})->document()->setHtml(QStringLiteral("<p>Fim <b>da</b> lista.</p>"));

    ReportPageStore store;
    QString error;
    QVERIFY2(l.report.run(store, &error), qPrintable(error));
    // A positive spill size shows that pages were written out, not only held.
    QVERIFY(store.spillBytes() > 0);
    // The same run in memory, for comparison; rich texts are laid out anew per run, so their documents differ.
    ReportDocumentSink memory;
    ReportPageStore twin;
    // One run feeds both sinks, so the store and the document see the same items.
    ReportTeeSink tee({&twin, &memory});
    QVERIFY(l.report.run(tee, &error));
    const ReportDocument doc = memory.take();
    QVERIFY(doc.pageCount() > 2);
    QCOMPARE(twin.pageCount(), doc.pageCount());
    QCOMPARE(twin.runTitle(), QStringLiteral("Listagem"));
    QCOMPARE(twin.pageSetup().paper, doc.page.paper);
    // Last first, then out of order, then again: the cache and the file agree.
    for (int i : {doc.pageCount() - 1, 0, 1, doc.pageCount() - 1, 1}) {
        compareItems(twin.pageAt(i), doc.pages[i]);
        // A failing QCOMPARE returns only from compareItems, so the loop must check for failure
        // itself to stop.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(twin.lines(), doc.lines());
    // The first run's store matches the tee run's text, so both runs lay out the same lines.
    QCOMPARE(store.lines(), doc.lines());
    // Asking for the page one past the last gives an empty page rather than an error.
    QVERIFY(twin.pageAt(doc.pageCount()).items.isEmpty());
    // Painted from the store as from memory.
    QCOMPARE(ReportPainter::pageImage(twin, doc.pageCount() - 1, 4), ReportPainter::pageImage(doc, doc.pageCount() - 1, 4));
}

// Reusing a store for a second run must drop the first run's pages.
void TestReportPageStore::aNewRunEmptiesTheStore()
{
    auto ds = sales(manyRows(150));
    Listing l(ds.get());
    ReportPageStore store;
    QVERIFY(l.report.run(store));
    const int pages = store.pageCount();
    // Keeping only CODIGO up to 3 leaves few enough rows for one page.
    ds->setFilter(Predicate::lessEqual(QStringLiteral("CODIGO"), 3));
    ds->setFiltered(true);
    QVERIFY(l.report.run(store));
    // The first run must have spanned several pages, or a count of one would not show the old
    // pages were dropped.
    QVERIFY(pages > 1);
    QCOMPARE(store.pageCount(), 1);
    // The no-argument run() returns a document whose lines serve as the reference.
    QCOMPARE(store.lines(), l.report.run().lines());
}

QTEST_MAIN(TestReportPageStore)
#include "tst_ReportPageStore.moc"
