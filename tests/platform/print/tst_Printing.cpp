/*
 * Checks the printing helpers by writing PDFs into a temporary directory and reading them back
 * through PdfTools, which counts pages and recovers text lines and the title. PrintBuffer must
 * keep the lines it is given and use a fixed-pitch default font. Printing::printLines must spread
 * plain lines over as many printer pages as they need and honour a chosen page range.
 * printDocument must carry the job title into the PDF. A printer that cannot write, or a printer
 * name that matches nothing, must make the call fail with a message.
 */
#include "PdfTools.h"
#include "print/PrintBuffer.h"
#include "print/Printing.h"

#include <QFontInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

// Every PDF goes under the one QTemporaryDir member, so the files are removed with the test object
// and names only need to differ within one run.
class TestPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Builds count distinct lines numbered from 1, with the number zero padded to four digits; for
    // i = 12 the line reads "Linha 0012 valor R$ 12,00". Because the lines are distinct, indexOf
    // finds a printed line's single place in the source list.
    static QStringList numberedLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("Linha %1 valor R$ %2,00").arg(i, 4, 10, QLatin1Char('0')).arg(i);
        return lines;
    }

    // Sends the printer's output to a PDF file named name inside the temporary directory rather
    // than to a real device.
    void setUpPdf(QPrinter &printer, const QString &name)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
    }

private slots:
    void bufferLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none") << QStringList();
        // A single empty string must stay a line of its own and must not be dropped.
        QTest::newRow("one empty line") << QStringList{QString()};
        QTest::newRow("empty lines around text") << QStringList{QString(), QStringLiteral("a"), QString(), QString()};
        QTest::newRow("markup stays text") << QStringList{QStringLiteral("<b>Total</b> &amp;"), QStringLiteral("  x  ")};
        QTest::newRow("accents") << QStringList{QStringLiteral("Locação nº 12 — Ação")};
    }

    // Adding each line and reading them back must give the same list, empty strings and markup
    // included, and clear must leave no line behind.
    void bufferLines()
    {
        QFETCH(QStringList, lines);
        PrintBuffer buffer;
        for (const QString &l : lines)
            buffer.addLine(l);
        QCOMPARE(buffer.lines(), lines);
        buffer.clear();
        QCOMPARE(buffer.lines(), QStringList());
    }

    // Text set as a whole is split at its newline, and a line added afterwards goes on the end
    // instead of replacing what was there.
    void lineAfterTextSetWhole()
    {
        PrintBuffer buffer;
        buffer.setPlainText(QStringLiteral("a\nb"));
        buffer.addLine(QStringLiteral("c"));
        QCOMPARE(buffer.lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    void bufferFont_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("expected");
        // -1 stands for not calling setFontSize at all, so the buffer's default size of 7 is
        // expected.
        QTest::newRow("default") << -1 << 7;
        QTest::newRow("9") << 9 << 9;
        // A size of 0 is passed to setFontSize but must leave the default of 7 in place.
        QTest::newRow("0 is no size") << 0 << 7;
    }

    void bufferFont()
    {
        QFETCH(int, requested);
        QFETCH(int, expected);
        PrintBuffer buffer;
        if (requested >= 0)
            buffer.setFontSize(requested);
        QCOMPARE(buffer.fontSize(), expected);
        // Whatever the size, the document's default font must resolve to a fixed-pitch face, and
        // the buffer must stay hidden.
        QVERIFY(QFontInfo(buffer.document()->defaultFont()).fixedPitch());
        QVERIFY(buffer.isHidden());
    }

    void pages_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("fromPage");
        QTest::addColumn<int>("toPage");
        QTest::addColumn<bool>("severalPages");
        QTest::newRow("one line") << 1 << 0 << 0 << false;
        QTest::newRow("longer than a page") << 300 << 0 << 0 << true;
        // With 300 lines and only page 2 chosen, the output must fit on one page and must not
        // begin with the first line.
        QTest::newRow("chosen page only") << 300 << 2 << 2 << false;
    }

    // Every line comes out once and in order, across as many pages as the
    // text needs; a layout made at screen resolution would put it all on one.
    void pages()
    {
        QFETCH(int, lineCount);
        QFETCH(int, fromPage);
        QFETCH(int, toPage);
        QFETCH(bool, severalPages);
        const QStringList lines = numberedLines(lineCount);
        // A high-resolution printer lays the text out in printer units, so 300 lines at 7 pt spill
        // over more than one page.
        QPrinter printer(QPrinter::HighResolution);
        // The file name carries the line count and the first page, so each data row writes its own
        // file.
        const QString name = QStringLiteral("pages%1_%2.pdf").arg(lineCount).arg(fromPage);
        setUpPdf(printer, name);
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        QString error;
        QVERIFY2(Printing::printLines(lines, PrintBuffer::fixedPitchFont(7), printer, QStringLiteral("Teste"), &error),
                 qPrintable(error));
        const QString pdf = dir.filePath(name);
        const int pages = PdfTools::pageCount(pdf);
        QVERIFY(pages >= 1);
        QCOMPARE(pages > 1, severalPages);
        const QStringList printed = PdfTools::textLines(pdf);
        if (fromPage == 0) {
            QCOMPARE(printed, lines);
        } else {
            // the second page goes on from where a full printout's first stops
            QVERIFY(!printed.isEmpty());
            const qsizetype at = lines.indexOf(printed.first());
            // at > 0 shows that the chosen page does not start at the first line of the text.
            QVERIFY(at > 0);
            QCOMPARE(printed, lines.mid(at, printed.size()));
        }
    }

    void jobTitle()
    {
        QPrinter printer(QPrinter::HighResolution);
        setUpPdf(printer, QStringLiteral("title.pdf"));
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("x"));
        QVERIFY(Printing::printDocument(doc, printer, QStringLiteral("Relatorio")));
        QCOMPARE(PdfTools::title(dir.filePath(QStringLiteral("title.pdf"))), QStringLiteral("Relatorio"));
    }

    void printerErrorReachesCaller()
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // This folder does not exist under the temporary directory, so the PDF cannot be opened
        // for writing and the error must reach the caller.
        printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
        QString error;
        QVERIFY(!Printing::printLines({QStringLiteral("x")}, PrintBuffer::fixedPitchFont(), printer,
                                      QStringLiteral("100"), &error));
        QVERIFY(!error.isEmpty());
    }

    void noPrinterInstalled()
    {
        // The test is skipped wherever printers exist, so that no test ever sends a job to a real
        // printer.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this computer has printers; nothing is sent to them from a test");
        QString error;
        // With no printers installed, the name matches nothing and printerNamed gives a null
        // result; printing by that name must then fail with a message.
        QVERIFY(Printing::printerNamed(QStringLiteral("Nenhuma")).isNull());
        QVERIFY(!Printing::printLinesOn(QStringLiteral("Nenhuma"), {QStringLiteral("x")}, PrintBuffer::fixedPitchFont(),
                                        QStringLiteral("Ticket"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_Printing.moc"
