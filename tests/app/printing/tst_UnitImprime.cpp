/*
 * Tests the printing helpers that work from the SETPROM settings and the printer port map. A font
 * size is derived from the PORTA column, a PrintBuffer is prepared, lines are written to a port
 * file as bytes, and a buffer is rendered on a QPrinter. initTestCase points the data folder at a
 * temporary directory, records every message text in `shown` and opens a TLOGON on a fresh copy of
 * the database. init clears the messages and the port map before each test. Ports are ordinary
 * files here: the map redirects a port name to a file in the temporary directory, so the written
 * bytes can be read back.
 */
#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "PdfTools.h"
#include "print/PrintBuffer.h"
#include "TestDb.h"
#include "printing/UnitImprime.h"
#include "database/UnitLogon.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestUnitImprime : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Owned by the test object and opened once for all tests. cleanupTestCase releases it.
    std::unique_ptr<TLOGON> logon;
    QStringList shown;

    // The update has no WHERE, so it sets PORTA on every settings row.
    void setPorta(const QVariant &value)
    {
        QSqlQuery q(logon->Logon());
        QVERIFY(q.prepare(QStringLiteral("UPDATE SETPROM SET PORTA = ?")));
        q.addBindValue(value);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    void mapPort(const QString &name, const QString &path)
    {
        // The map holds a single "name=path" line, replacing any earlier mapping.
        QVERIFY(LineFile::save(PrinterPortsFile(), {name + QLatin1Char('=') + path}));
    }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // The marker cannot equal any expected output, so a file that cannot be read fails the
        // comparison instead of looking empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QString emptyFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // qFatal ends the whole run, because no later check means anything without the file.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot create %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        TestDb::useDataFolder(dir);
        Messages::setResponder([this](const Messages::Request &r) {
            shown << r.text;
            return QMessageBox::Ok;
        });
        logon = std::make_unique<TLOGON>();
        logon->setDatabaseName(TestDb::copyPristine(dir));
        QString error;
        QVERIFY2(logon->open(&error), qPrintable(error));
    }

    void cleanupTestCase() { logon.reset(); }

    void init()
    {
        shown.clear();
        // With the map file removed, no port is redirected unless a test maps one.
        QFile::remove(PrinterPortsFile());
    }

    void fontSizeFromPorta_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<int>("size");
        // Only a whole number from 1 to 72, spaces trimmed, is taken as the size; anything else
        // gives 7. For example, " 9 " gives 9, while "0", "73", "9.5" and a number beyond int all
        // give 7.
        QTest::newRow("device name") << "LPT1" << 7;
        QTest::newRow("digit") << "9" << 9;
        QTest::newRow("spaces around") << " 9 " << 9;
        QTest::newRow("letters") << "abc" << 7;
        QTest::newRow("empty") << "" << 7;
        QTest::newRow("fraction") << "9.5" << 7;
        QTest::newRow("zero") << "0" << 7;
        QTest::newRow("negative") << "-3" << 7;
        QTest::newRow("largest") << "72" << 72;
        QTest::newRow("too large") << "73" << 7;
        QTest::newRow("beyond int") << "9999999999" << 7;
    }

    void fontSizeFromPorta()
    {
        QFETCH(QString, porta);
        QFETCH(int, size);
        QCOMPARE(FontSizeFromPorta(porta), size);
    }

    void fontSizeFromSettingsRow_data()
    {
        QTest::addColumn<QVariant>("porta");
        QTest::addColumn<int>("size");
        QTest::newRow("LPT1") << QVariant(QStringLiteral("LPT1")) << 7;
        QTest::newRow("9") << QVariant(QStringLiteral("9")) << 9;
        // A null PORTA falls back to 7, like text that is no number.
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << 7;
    }

    // The buffer is prepared from the settings row on the program's connection.
    void fontSizeFromSettingsRow()
    {
        QFETCH(QVariant, porta);
        QFETCH(int, size);
        setPorta(porta);
        QCOMPARE(PrintBufferFontSize(), size);
        PrintBuffer buffer;
        buffer.addLine(QStringLiteral("left over from the last printout"));
        // Preparing drops the lines left over from the last printout and applies the size read
        // from the settings row.
        PrepareBuffer(&buffer);
        QCOMPARE(buffer.lines(), QStringList());
        QCOMPARE(buffer.fontSize(), size);
    }

    void fontSizeWithoutConnection()
    {
        setPorta(QStringLiteral("9"));
        // With the connection closed, the size falls back to 7, although the row holds 9.
        // Reopening keeps the connection for the tests after this one.
        logon->close();
        QCOMPARE(PrintBufferFontSize(), 7);
        QString error;
        QVERIFY2(logon->open(&error), qPrintable(error));
    }

    void portOutput_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        const QString forty = QStringLiteral("0123456789").repeated(4);
        // Each line is written followed by CR LF.
        QTest::newRow("40 characters") << QStringList{forty} << QByteArray(forty.toLatin1() + "\r\n");
        QTest::newRow("accents, one byte each") << QStringList{QStringLiteral("Locação"), QStringLiteral("Débito")}
                                                << QByteArray("Loca\xe7\xe3o\r\nD\xe9" "bito\r\n");
        QTest::newRow("empty lines") << QStringList{QString(), QString()} << QByteArray("\r\n\r\n");
    }

    // A port named as the settings name it, moved by the device map.
    void portOutput()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        // The empty file stands for the device that COM2 is mapped to.
        const QString device = emptyFile(QStringLiteral("com2"));
        mapPort(QStringLiteral("COM2"), device);
        QVERIFY(WriteLinesToPrinterPort(QStringLiteral("COM2"), lines));
        QCOMPARE(readFile(device), bytes);
        QCOMPARE(shown, QStringList());
        // The port is closed again after the lines are written.
        QVERIFY(!PrinterPortHandle.isOpen());
    }

    void portThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("mappedTo");
        // Three ways to have no port: a mapped target that does not exist, a device path that does
        // not exist, and no name.
        QTest::newRow("mapped port missing") << "LPT1" << dir.filePath(QStringLiteral("lp0"));
        QTest::newRow("device path missing") << dir.filePath(QStringLiteral("ttyUSB9")) << QString();
        QTest::newRow("no port named") << "" << QString();
    }

    // Reported once, the caller told, the lines dropped quietly, nothing created.
    void portThatCannotBeOpened()
    {
        QFETCH(QString, port);
        QFETCH(QString, mappedTo);
        if (!mappedTo.isEmpty())
            mapPort(port, mappedTo);
        QVERIFY(!WriteLinesToPrinterPort(port, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // One message for the whole printout, not one per line.
        QCOMPARE(shown, QStringList{QStringLiteral("    Erro ao tentar imprimir     ")});
        // A missing port must not be created as a new file, under either the mapped path or the
        // port name.
        if (!mappedTo.isEmpty())
            QVERIFY(!QFile::exists(mappedTo));
        if (!port.isEmpty())
            QVERIFY(!QFile::exists(port));

        shown.clear();
        // The lower-level open, write and close sequence also reports only once for the printout.
        QVERIFY(!OpenPrinterPort(port));
        QVERIFY(!WritePrinterLine(QStringLiteral("a")));
        QVERIFY(!WritePrinterLine(QStringLiteral("b")));
        ClosePrinterPort();
        QCOMPARE(shown.size(), 1);
    }

    // A port that takes no data: one report per printout, not one per line.
    void refusedWritesReportedOncePerPrintout()
    {
        // /dev/full accepts the open but refuses every write, which exercises the write failure
        // rather than the open failure.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        const QStringList lines{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        QVERIFY(!WriteLinesToPrinterPort(QStringLiteral("/dev/full"), lines));
        QCOMPARE(shown, QStringList{QStringLiteral("    Erro ao tentar imprimir     ")});
        // A second printout reports again, so the once-only rule is per printout.
        QVERIFY(!WriteLinesToPrinterPort(QStringLiteral("/dev/full"), lines));
        QCOMPARE(shown.size(), 2);
    }

    void bufferOnPrinter_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("severalPages");
        // 52 lines fit on one page; 400 do not.
        QTest::newRow("receipt") << 52 << false;
        QTest::newRow("report longer than a page") << 400 << true;
    }

    void bufferOnPrinter()
    {
        QFETCH(int, lineCount);
        QFETCH(bool, severalPages);
        // "LPT1" is no number, so the buffer uses the default size 7.
        setPorta(QStringLiteral("LPT1"));
        PrintBuffer buffer;
        PrepareBuffer(&buffer);
        for (int i = 1; i <= lineCount; ++i)
            buffer.addLine(QStringLiteral("%1 Recebemos de Fulano").arg(i, 3, 10, QLatin1Char('0')));
        const QString pdf = dir.filePath(QStringLiteral("buffer%1.pdf").arg(lineCount));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QString error;
        // The document name "100" becomes the PDF title. The text must come back as exactly the
        // buffer's lines.
        QVERIFY2(PrintRichEditToPrinter(QStringLiteral("100"), &buffer, printer, &error), qPrintable(error));
        QCOMPARE(PdfTools::pageCount(pdf) > 1, severalPages);
        QCOMPARE(PdfTools::title(pdf), QStringLiteral("100"));
        QCOMPARE(PdfTools::textLines(pdf), buffer.lines());
    }

    void noPrinterInstalled()
    {
        // The test only runs where no printer is installed, so nothing reaches a real printer.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this computer has printers; nothing is sent to them from a test");
        PrintBuffer buffer;
        buffer.addLine(QStringLiteral("x"));
        QString error;
        QVERIFY(!PrintRichEditToPrinter(QStringLiteral("100"), &buffer, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!PrintBufferOnPrinterNamed(QStringLiteral("Balcao"), &buffer, QStringLiteral("Ticket"), &error));
        // Both printer calls report through the error text only; neither shows a message.
        QCOMPARE(shown, QStringList());
    }
};

QTEST_MAIN(TestUnitImprime)
#include "tst_UnitImprime.moc"
