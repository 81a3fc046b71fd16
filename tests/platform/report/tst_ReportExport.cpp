/*
 * Tests exporting, previewing and printing a sales listing by writing real files and reading them
 * back: PDF through pdfinfo and pdftotext, the spreadsheet by unzipping its XML, and RTF by
 * parsing it into a QTextDocument. runTool turns an external program's output into a string, and
 * readSheet turns that output into a map of cells. Each test builds its own dataset and Listing
 * and writes into one temporary folder that all the tests share. The preview tests drive
 * ReportPreview directly, or through its toolbar with a timer that answers the modal print dialog.
 * initTestCase must pass before any of this runs.
 */
#include "SampleListing.h"
#include "report/ReportExporter.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "widgets/Messages.h"
#include "print/Rtf.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QXmlStreamReader>

// Lets PageSetup be a QTest data column, so the PDF test can take it from a data row with QFETCH.
Q_DECLARE_METATYPE(PageSetup)

namespace {

// Returns the program's standard output as UTF-8. It returns an empty string if the program does
// not start, runs for more than 60 seconds or exits non-zero, so a parser fed the result sees no
// content instead of the test stopping here.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The cells of the first sheet, by reference ("B3"): shared or inline strings
// as their text, numbers as written, with whether each cell is a number.
struct Sheet
{
    QMap<QString, QString> cells;
    // True only when the cell's c element had no t attribute; a shared, inline or any other typed
    // value counts as text.
    QMap<QString, bool> numeric;
};

// Shared strings are read first because a cell of type "s" holds an index into that list. The
// sheet is then walked keeping ref and type from the last c element, so the v or t that follows is
// stored under it. For example, <c r="A1" t="s"><v>0</v></c> stores shared[0] at "A1" as text. If
// unzip fails, the readers see empty input and the map stays empty.
Sheet readSheet(const QString &xlsx)
{
    QStringList shared;
    QXmlStreamReader ss(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")}));
    while (!ss.atEnd()) {
        // Every t element is appended in document order, so a string's index is its position in
        // this list.
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t"))
            shared.append(ss.readElementText());
    }
    Sheet sheet;
    QXmlStreamReader ws(runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")}));
    QString ref, type;
    while (!ws.atEnd()) {
        ws.readNext();
        if (!ws.isStartElement())
            continue;
        if (ws.name() == QLatin1String("c")) {
            ref = ws.attributes().value(QLatin1String("r")).toString();
            type = ws.attributes().value(QLatin1String("t")).toString();
        } else if (ws.name() == QLatin1String("v")) {
            const QString v = ws.readElementText();
            // An index past the list's end gives an empty string.
            sheet.cells[ref] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
            sheet.numeric[ref] = type.isEmpty();
        } else if (ws.name() == QLatin1String("t") && type == QLatin1String("inlineStr")) {
            // Written in constant-memory mode: the text stands in the cell itself.
            sheet.cells[ref] = ws.readElementText();
            sheet.numeric[ref] = false;
        }
    }
    return sheet;
}

// The amounts are 10, 0.5 and 1234.25, which add up to 1244.75: the total several tests look for,
// as "1244,75" in printed text and "1244.75" in the sheet.
std::unique_ptr<MemDataset> threeSales()
{
    return sales({{1, "A", 10}, {2, "B", 0.5}, {3, "B", 1234.25}});
}

}

// QTest runs each private slot as a test; each _data slot feeds rows to the slot of the same name.
class TestReportExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfReadsBackWithTotals_data();
    void pdfReadsBackWithTotals();
    void spreadsheetCellsHoldTheRows();
    void textKeepsTheColumns();
    void htmlHasEveryPage();
    void richTextKeepsLinesAndFormatting();
    void richTextOverPagesPrintsEachLineOnce();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void previewPrintsAndExportsTheTotalsItShows();
    void previewOverPagesLaidOutBefore();
    void previewZoomAndPages();
    void printingWithoutPrinterFails();
    void previewPrintsToAFileNamedAfterItsTitle();
    void failedPrintToAFileIsReported();

private:
    // Shared by all tests and removed with the object. Tests reuse file names such as
    // listagem.pdf, so a later test overwrites an earlier test's file.
    QTemporaryDir m_dir;
};

// Runs before every test and fails the whole run if the temporary folder could not be made or
// either tool is not on the PATH.
void TestReportExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext (poppler-utils) is needed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(), "unzip is needed");
}

void TestReportExport::pdfReadsBackWithTotals_data()
{
    QTest::addColumn<PageSetup>("page");
    QTest::addColumn<QString>("pageSize"); // as pdfinfo gives it, in points
    QTest::newRow("letter") << PageSetup::letter() << "612 x 792";
    QTest::newRow("a4") << PageSetup::a4() << "595 x 842";
    QTest::newRow("receipt roll") << PageSetup::custom(84.9, 279.4) << "241 x 792";
    PageSetup landscape = PageSetup::letter();
    landscape.orientation = QPageLayout::Landscape;
    QTest::newRow("letter landscape") << landscape << "792 x 612";
}

// The PDF must have as many pages as a run of the same report lays out, the title on each page,
// the grand total on the last page and the first row on the first page. Numbers appear with a
// comma as the decimal separator.
void TestReportExport::pdfReadsBackWithTotals()
{
    QFETCH(PageSetup, page);
    QFETCH(QString, pageSize);
    auto ds = sales(manyRows(120));
    Listing l(ds.get());
    l.report.setPage(page);
    const QString path = m_dir.filePath(QStringLiteral("listagem.pdf"));
    QString error;
    QVERIFY2(ReportOutput::exportTo(l.report, ExportFormat::Pdf, path, &error), qPrintable(error));

    const ReportDocument shown = l.report.run();
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(shown.pageCount()))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size:       %1 pts").arg(pageSize)), qPrintable(info));

    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so SkipEmptyParts drops the empty piece after the
    // last one.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), shown.pageCount());
    for (const QString &p : pages)
        QVERIFY(p.contains(QStringLiteral("LISTAGEM DE VENDAS")));
    QVERIFY2(pages.last().contains(QRegularExpression(QStringLiteral("Total\\s+120,00"))), qPrintable(pages.last()));
    QVERIFY(pages.first().contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+1,00\\s*\\n"))));
}

void TestReportExport::spreadsheetCellsHoldTheRows()
{
    auto ds = threeSales();
    Listing l(ds.get());
    // These two fields give the sheet columns C and D beside the code and amount.
    l.report.detail()->addField({70, 0, 20, 4}, ds.get(), QStringLiteral("DATA"));
    l.report.detail()->addField({95, 0, 20, 4}, ds.get(), QStringLiteral("GRUPO"));
    const QString path = m_dir.filePath(QStringLiteral("listagem.xlsx"));
    QString error;
    QVERIFY2(ReportOutput::exportTo(l.report, ExportFormat::Spreadsheet, path, &error), qPrintable(error));
    // The written file must be readable by other users, not only by its owner.
    QVERIFY(QFile::permissions(path) & QFile::ReadOther);

    // Row 1 holds the title, row 2 the captions, rows 3 to 5 the three data rows and row 6 the
    // total.
    const Sheet s = readSheet(path);
    QCOMPARE(s.cells.value("A1"), QStringLiteral("LISTAGEM DE VENDAS"));
    QCOMPARE(s.cells.value("A2"), QStringLiteral("Codigo"));
    QCOMPARE(s.cells.value("B2"), QStringLiteral("Valor"));
    // Amounts and dates go in as numbers, so the sheet can add them up.
    const QList<QStringList> rows{{"1", "10", "45353", "A"}, {"2", "0.5", "45354", "B"}, {"3", "1234.25", "45355", "B"}};
    for (int r = 0; r < rows.size(); ++r) {
        const QString n = QString::number(r + 3);
        QCOMPARE((QStringList{s.cells.value("A" + n), s.cells.value("B" + n), s.cells.value("C" + n), s.cells.value("D" + n)}), rows[r]);
        QVERIFY(s.numeric.value("A" + n) && s.numeric.value("B" + n) && s.numeric.value("C" + n));
        QVERIFY(!s.numeric.value("D" + n));
    }
    QCOMPARE(s.cells.value("A6"), QStringLiteral("Total"));
    // The cell holds the plain number with a dot, unlike the comma used in printed text.
    QCOMPARE(s.cells.value("B6"), QStringLiteral("1244.75"));
}

void TestReportExport::textKeepsTheColumns()
{
    auto ds = sales(manyRows(120));
    Listing l(ds.get());
    const ReportDocument doc = l.report.run();
    const QString text = ReportExporter::toText(doc);
    // Pages are split on form feeds without dropping empty parts, so an extra trailing feed would
    // make the count one too high.
    const QStringList pages = text.split(QLatin1Char('\f'));
    QCOMPARE(pages.size(), doc.pageCount());
    for (const QString &page : pages) {
        const QStringList lines = page.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("LISTAGEM DE VENDAS"));
        // Right-aligned amounts end where their caption ends.
        const int valueEnd = int(lines.value(1).indexOf(QStringLiteral("Valor"))) + 5;
        // Starts after the title and caption lines and stops before the last piece, which on the
        // last page is the empty text after the final CRLF.
        for (int i = 2; i < lines.size() - 1; ++i)
            QCOMPARE(lines[i].length(), valueEnd);
    }
    // The last page must end with the total line and its CRLF.
    QVERIFY(pages.last().contains(QRegularExpression(QStringLiteral("\\r\\nTotal\\s+120,00\\r\\n$"))));
}

// One row fits on one page, so exactly one page div is expected. The header text's <, & and > must
// come out escaped, and the page size is given in millimetres.
void TestReportExport::htmlHasEveryPage()
{
    auto ds = sales({{1, "A", 1}});
    Listing l(ds.get());
    l.report.pageHeader()->addText({0, 5, 100, 4}, QStringLiteral("Relação <Cliente & Cia>"));
    const QString html = ReportExporter::toHtml(l.report.run());
    QVERIFY(html.contains(QStringLiteral("Relação &lt;Cliente &amp; Cia&gt;")));
    QCOMPARE(html.count(QStringLiteral("<div class=\"page\">")), 1);
    QVERIFY(html.contains(QStringLiteral("width:215.90mm;height:279.40mm")));
}

void TestReportExport::richTextKeepsLinesAndFormatting()
{
    auto ds = sales(manyRows(60));
    Listing l(ds.get());
    // A 16-unit summary with the rich text at y 8 puts the paragraph below the listing's total; 60
    // rows make sure the report spans more than one page.
    l.report.summary()->setHeight(16);
    l.report.summary()->addRichText({0, 8, 150, 6})->document()->setHtml(QStringLiteral("<p>Recebi <b>conforme</b> acima.</p>"));
    const ReportDocument doc = l.report.run();
    QVERIFY(doc.pageCount() > 1);
    const QString path = m_dir.filePath(QStringLiteral("listagem.rtf"));
    QString error;
    QVERIFY2(ReportExporter::write(doc, ExportFormat::RichText, path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTextDocument back;
    QVERIFY2(Rtf::fromRtf(f.readAll(), &back, &error), qPrintable(error));

    // The pages' lines in the text grid, one paragraph each; the rich text as it was.
    QStringList expected;
    // Builds the expected lines from the text grid of every page, in page order.
    for (const ReportPage &page : doc.pages)
        expected += ReportExporter::textGrid(doc, page);
    // Turns both paragraph separators and newlines into newlines before splitting, so each
    // paragraph in the RTF becomes one entry.
    QStringList got = back.toPlainText().split(QChar::ParagraphSeparator).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    QCOMPARE(got, expected);
    const QTextBlock last = back.lastBlock();
    QCOMPARE(last.text(), QStringLiteral("Recebi conforme acima."));
    bool bold = false;
    // The word counts as bold only when "conforme" is a fragment of its own with a weight of at
    // least Bold.
    for (auto it = last.begin(); !it.atEnd(); ++it)
        bold |= it.fragment().text() == QStringLiteral("conforme") && it.fragment().charFormat().fontWeight() >= QFont::Bold;
    QVERIFY(bold);
}

// Page breaks fall inside paragraphs: a PDF holds each line of the text
// once, on the page that shows it.
void TestReportExport::richTextOverPagesPrintsEachLineOnce()
{
    // A bare report with one rich text box 10 units tall in its summary. 150 long paragraphs force
    // the text to flow across pages.
    Report report;
    QStringList html;
    for (int i = 1; i <= 150; ++i)
        html << QStringLiteral("<p>Clausula %1: o locatario devolve os titulos locados na data combinada, em perfeito "
                               "estado, e responde pelos danos, termo %1.</p>")
                    .arg(i);
    report.summary()->addRichText({0, 0, 150, 10})->document()->setHtml(html.join(QString()));
    const QString path = m_dir.filePath(QStringLiteral("clausulas.pdf"));
    QString error;
    QVERIFY2(ReportOutput::exportTo(report, ExportFormat::Pdf, path, &error), qPrintable(error));
    const QString pages = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    // At least three form feeds means the text covered at least three pages.
    QVERIFY(pages.count(QLatin1Char('\f')) >= 3);
    // simplified folds line breaks and runs of spaces into single spaces, so a phrase split across
    // lines in the PDF still matches.
    const QString text = pages.simplified();
    for (int i = 1; i <= 150; ++i) {
        // The colon and the full stop keep "Clausula 1:" from matching "Clausula 10:", and "termo
        // 1." from matching "termo 15.".
        QCOMPARE(text.count(QStringLiteral("Clausula %1:").arg(i)), 1);
        QCOMPARE(text.count(QStringLiteral("termo %1.").arg(i)), 1);
    }
}

// Every format runs through the same failing write.
void TestReportExport::failedWriteLeavesNoFile_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("pdf") << int(ExportFormat::Pdf);
    QTest::newRow("html") << int(ExportFormat::Html);
    QTest::newRow("text") << int(ExportFormat::Text);
    QTest::newRow("spreadsheet") << int(ExportFormat::Spreadsheet);
    QTest::newRow("rich text") << int(ExportFormat::RichText);
}

void TestReportExport::failedWriteLeavesNoFile()
{
    QFETCH(int, format);
    auto ds = threeSales();
    Listing l(ds.get());
    // The "missing" folder is never created, so writing fails whatever the format.
    const QString path = m_dir.filePath(QStringLiteral("missing/listagem"));
    QString error;
    QVERIFY(!ReportOutput::exportTo(l.report, ExportFormat(format), path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TestReportExport::previewPrintsAndExportsTheTotalsItShows()
{
    auto ds = threeSales();
    Listing l(ds.get());
    // The report's hooks keep this running total: runStarted resets it and each detail row adds
    // its VALOR. Without the reset, the print run after the preview's run would show 2489,50,
    // twice 1244,75.
    double own = 0; // a total the report's code keeps
    l.report.runStarted = [&](ReportRun &) { own = 0; };
    l.report.detail()->beforePrint = [&](ReportRun &) {
        own += ds->asDouble(QStringLiteral("VALOR"));
        return true;
    };
    l.report.summary()->addValue({70, 0, 30, 4}, [&] { return own; }, QStringLiteral("0.00"));
    // Limits the preview's export choices to PDF and text.
    l.report.setExports(ExportFormat::Pdf | ExportFormat::Text);

    ReportPreview preview(l.report);
    const QStringList shown = preview.document().lines();
    // Shown lines join their texts with tabs: the listing's own total, then the summary's added
    // value.
    QVERIFY(shown.contains(QStringLiteral("Total\t1244,75\t1244,75")));

    const QString pdf = m_dir.filePath(QStringLiteral("preview.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString error;
    QVERIFY2(preview.printTo(printer, &error), qPrintable(error));
    // Printing must not change what the preview shows.
    QCOMPARE(preview.document().lines(), shown);
    const QString printed = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("Total\\s+1244,75\\s+1244,75"))), qPrintable(printed));

    const QString txt = m_dir.filePath(QStringLiteral("preview.txt"));
    QVERIFY(preview.exportTo(ExportFormat::Text, txt, &error));
    QFile f(txt);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(f.readAll()).contains(QRegularExpression(QStringLiteral("Total\\s+1244,75\\s+1244,75"))));
}

// Pages laid out before the preview (inside the transaction of what they
// show) are shown as they were; printing from the preview runs anew.
void TestReportExport::previewOverPagesLaidOutBefore()
{
    auto ds = threeSales();
    Listing l(ds.get());
    auto ran = std::make_unique<ReportPageStore>();
    QString error;
    // The pages are laid out into a store before the data changes. Adding a row with an amount of
    // 5.25 later raises the total from 1244,75 to 1250,00.
    QVERIFY2(l.report.run(*ran, &error), qPrintable(error));
    const QStringList first = ran->lines();
    QVERIFY(first.contains(QStringLiteral("Total\t1244,75")));
    ds->insert();
    ds->setValue(QStringLiteral("CODIGO"), 9);
    ds->setValue(QStringLiteral("VALOR"), 5.25);
    QVERIFY(ds->post());

    // The preview takes ownership of the store and shows those pages as they are, without running
    // the report again.
    ReportPreview preview(l.report, std::move(ran));
    QCOMPARE(preview.document().lines(), first);
    const QString pdf = m_dir.filePath(QStringLiteral("laid-out-before.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY2(preview.printTo(printer, &error), qPrintable(error));
    // Printing ran the report again, so the preview now shows the new total.
    QVERIFY(preview.document().lines().contains(QStringLiteral("Total\t1250,00")));
}

void TestReportExport::previewZoomAndPages()
{
    auto ds = sales(manyRows(120));
    Listing l(ds.get());
    ReportPreview preview(l.report);
    preview.resize(800, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(preview.document().pageCount() > 2);
    // Page numbers are clamped: 99 goes to the last page and -1 to the first.
    preview.showPage(99);
    QCOMPARE(preview.currentPage(), preview.document().pageCount() - 1);
    preview.showPage(-1);
    QCOMPARE(preview.currentPage(), 0);
    preview.setZoom(PreviewZoom::PageWidth);
    const double narrow = preview.scale();
    preview.resize(1200, 600);
    // The page-width scale follows the widget's width; QTRY waits for the resize to be processed.
    QTRY_VERIFY(preview.scale() > narrow);
    preview.setZoom(PreviewZoom::Percent200);
    QCOMPARE(preview.scale(), 2.0);
}

void TestReportExport::printingWithoutPrinterFails()
{
    // Skipped when a default printer exists, because printNow would then actually print.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    auto ds = threeSales();
    Listing l(ds.get());
    QString error;
    QVERIFY(!ReportOutput::printNow(l.report, &error));
    QVERIFY(!error.isEmpty());
}

// "Imprimir", then the print dialog's print to a file as it suggests it. The
// dialog builds its suggestion from the job's name on an X display and
// offers the home folder elsewhere: either way a title holding "/" must
// give a PDF in the home folder.
void TestReportExport::previewPrintsToAFileNamedAfterItsTitle()
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME points at a temporary folder so the suggested file lands there; the guard restores it
    // even when a check returns early.
    qputenv("HOME", home.path().toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
    QStringList errors;
    // Any message box is recorded and answered Ok instead of being shown, so an error box neither
    // blocks the test nor goes unseen.
    Messages::setResponder([&errors](const Messages::Request &r) {
        errors << r.text;
        return QMessageBox::Ok;
    });
    const auto quiet = qScopeGuard([] { Messages::setResponder({}); });
    auto ds = threeSales();
    Listing l(ds.get());
    l.report.setTitle(QStringLiteral("Fechamendo do Caixa / Locações"));
    QPrinter job;
    ReportOutput::preparePrinter(l.report, job);
    // The "/" in the title becomes "-", so the name can serve as a file name.
    QCOMPARE(job.docName(), QStringLiteral("Fechamendo do Caixa - Locações"));

    ReportPreview preview(l.report);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    bool asked = false;
    // click() blocks inside the dialog's modal loop, so the answer comes from this timer, which
    // fires within that loop every 20 ms.
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        // Keeps polling until the print dialog is the visible modal widget.
        if (!dialog || !dialog->isVisible())
            return;
        answer.stop();
        asked = true;
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        // If the dialog's widgets cannot be found, it is cancelled; asked is still set, and the
        // PDF check then fails.
        if (!printers || !file) {
            dialog->reject();
            return;
        }
        printers->setCurrentIndex(printers->count() - 1); // the file comes after the printers
        // A name the dialog would refuse with a box of its own is not accepted here.
        if (QFileInfo(file->text()).absoluteDir().exists())
            dialog->accept();
        else
            dialog->reject();
    });
    const QList<QToolButton *> buttons = preview.findChildren<QToolButton *>();
    const auto print = std::find_if(buttons.begin(), buttons.end(),
                                    [](QToolButton *b) { return b->text() == QLatin1String("Imprimir"); });
    QVERIFY(print != buttons.end());
    answer.start();
    (*print)->click();
    // Proves the print dialog actually appeared and was answered.
    QVERIFY(asked);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    // The file must be named after the job's name, with ".pdf" added, in the redirected home
    // folder.
    QFile pdf(QDir(home.path()).filePath(QStringLiteral("Fechamendo do Caixa - Locações.pdf")));
    QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(pdf.fileName()));
    QVERIFY(pdf.read(5) == "%PDF-");
}

void TestReportExport::failedPrintToAFileIsReported()
{
    auto ds = threeSales();
    Listing l(ds.get());
    ReportPreview preview(l.report);
    // The folder does not exist, so the printer cannot open the file.
    const QString path = m_dir.filePath(QStringLiteral("no such folder/out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QString error;
    QVERIFY(!preview.printTo(printer, &error));
    // The error must name the file, and no partial file may be left behind.
    QVERIFY2(error.contains(QStringLiteral("out.pdf")), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

// Builds the application object the widget tests need and runs every test slot in order.
QTEST_MAIN(TestReportExport)
#include "tst_ReportExport.moc"
