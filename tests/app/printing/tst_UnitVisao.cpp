/*
 * Tests TFormVisao, the text viewer. SaveViewerText writes the viewer's text as plain text or rich
 * text, chosen by the file's suffix in either case, over a new or existing file, and reports a
 * failure through its error text. printOn prints the whole text as a titled, multi-page document,
 * checked through a PDF printer.
 */
#include "PdfTools.h"
#include "print/PrintBuffer.h"
#include "print/Rtf.h"
#include "printing/UnitVisao.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

class TestUnitVisao : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // An unreadable file reads as empty bytes, which matches no expected content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void save_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("rich");
        QTest::newRow("new text file") << "novo.TXT" << false << false;
        QTest::newRow("text file over an old one") << "velho.TXT" << true << false;
        QTest::newRow("lower-case suffix") << "novo.txt" << false << false;
        QTest::newRow("new rich text") << "novo.RTF" << false << true;
        QTest::newRow("rich text over an old one") << "velho.rtf" << true << true;
    }

    void save()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(bool, rich);
        const QString path = dir.filePath(name);
        // The old file is 4096 bytes of 'z'. The exact byte comparison below then proves the file
        // is truncated rather than overwritten in place.
        QFile::remove(path);
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'z'));
        }
        TFormVisao viewer;
        viewer.impvorim->setPlainText(QStringLiteral("RECIBO DE PAGAMENTO\nLocação   12,50\n"));
        QString error;
        QVERIFY2(SaveViewerText(*viewer.impvorim, path, &error), qPrintable(error));
        const QByteArray bytes = readFile(path);
        if (!rich) {
            // Plain text is written with CR LF after every line, including the last.
            QCOMPARE(bytes, QByteArray("RECIBO DE PAGAMENTO\r\nLocação   12,50\r\n"));
        } else {
            // Rich text starts with the RTF header and reads back to the same plain text.
            QVERIFY(bytes.startsWith("{\\rtf1"));
            QTextDocument doc;
            QVERIFY(Rtf::fromRtf(bytes, &doc, &error));
            QCOMPARE(doc.toPlainText(), viewer.impvorim->toPlainText());
        }
    }

    void saveFailureReachesCaller()
    {
        TFormVisao viewer;
        viewer.impvorim->setPlainText(QStringLiteral("x"));
        // The "sem" folder does not exist in the temporary directory, so both kinds of save fail
        // and fill the error text.
        for (const char *name : {"sem/pasta.TXT", "sem/pasta.RTF"}) {
            QString error;
            QVERIFY(!SaveViewerText(*viewer.impvorim, dir.filePath(QString::fromLatin1(name)), &error));
            QVERIFY(!error.isEmpty());
        }
    }

    void printsAsReport()
    {
        TFormVisao viewer;
        QStringList lines;
        // 300 lines are more than one page.
        for (int i = 1; i <= 300; ++i)
            lines << QStringLiteral("Cliente %1").arg(i, 4, 10, QLatin1Char('0'));
        viewer.impvorim->setPlainText(lines.join(QLatin1Char('\n')));
        // The viewer's text box is read-only.
        QVERIFY(viewer.impvorim->isReadOnly());
        const QString pdf = dir.filePath(QStringLiteral("visao.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QString error;
        QVERIFY2(viewer.printOn(printer, &error), qPrintable(error));
        // The printed document is titled "Relatorio", and its text lines match the viewer's lines
        // one for one.
        QCOMPARE(PdfTools::title(pdf), QStringLiteral("Relatorio"));
        QVERIFY(PdfTools::pageCount(pdf) > 1);
        QCOMPARE(PdfTools::textLines(pdf), lines);
    }
};

QTEST_MAIN(TestUnitVisao)
#include "tst_UnitVisao.moc"
