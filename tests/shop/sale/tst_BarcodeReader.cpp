#include "PseudoTerminal.h"
#include "TestDb.h"
#include "files/LineFile.h"
#include "printing/UnitImprime.h"
#include "sale/BarcodeReader.h"
#include "shell/SharedState.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The reader as the shop screens use it: on PORTA.INI's settings, the COM
// names through the printer ports' device map, scans into the code box.
class TestBarcodeReader : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void init()
    {
        TestDb::useDataFolder(dir);
        SerialPortName = QStringLiteral("COM1");
        SerialBaud = QStringLiteral("2400");
        SerialParity = QStringLiteral("0");
        SerialDataBits = QStringLiteral("8"); // what a pseudo-terminal takes
        SerialStopBits = QStringLiteral("1");
        SerialEnabled = QStringLiteral("S");
    }

    void settingsText()
    {
        SerialDataBits = QStringLiteral("7");
        QCOMPARE(BarcodeReader::settingsText(), QStringLiteral("2400,0,7,1"));
    }

    // Switched off (the default), nothing is opened, nothing is said, and the
    // code box gets nothing, even with a port there to read.
    void switchedOffOpensNothing()
    {
        PseudoTerminal line;
        QString why;
        if (!line.start(&why))
            QSKIP(qPrintable(why));
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("COM1=") + line.portEnd()}));
        SerialEnabled = QStringLiteral("N");
        BarcodeReader reader;
        QString message;
        QVERIFY(reader.start(&message));
        QVERIFY(message.isEmpty());
        QVERIFY(!reader.isOpen());
        QLineEdit code;
        code.setText(QStringLiteral("000009"));
        QVERIFY(line.write("000123\r"));
        QTest::qWait(SerialReader::QuietGapMs + 50);
        QCOMPARE(reader.poll(&code), QString());
        QCOMPARE(code.text(), QStringLiteral("000009"));
    }

    void missingPortIsTold()
    {
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("COM4=") + dir.filePath(QStringLiteral("no-such-tty"))}));
        SerialPortName = QStringLiteral("COM4");
        BarcodeReader reader;
        QString message;
        QVERIFY(!reader.start(&message));
        QCOMPARE(message, QStringLiteral("Porta Serial COM4 não disponível. configure os paramentros da porta serial"));
        QVERIFY(!reader.isOpen());
    }

    // Each scan replaces what the code box held and gives it the focus; a
    // poll that finds nothing leaves the box as it was.
    void scansReplaceTheCodeBox()
    {
        PseudoTerminal line;
        QString why;
        if (!line.start(&why))
            QSKIP(qPrintable(why));
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("COM1=") + line.portEnd()}));
        BarcodeReader reader;
        QString message;
        QVERIFY2(reader.start(&message), qPrintable(message));
        QVERIFY(reader.isOpen());
        QWidget screen;
        auto *other = new QLineEdit(&screen);
        auto *code = new QLineEdit(&screen);
        code->setText(QStringLiteral("12"));
        screen.show();
        other->setFocus();
        reader.pollEvery(20, code);
        QVERIFY(line.write("7891234"));
        QTest::qWait(10);
        QVERIFY(line.write("567890\r"));
        QTRY_COMPARE(code->text(), QStringLiteral("7891234567890\r"));
        QTRY_VERIFY(code->hasFocus() || !screen.isActiveWindow());
        code->setText(QStringLiteral("000001"));
        QTest::qWait(100);
        QCOMPARE(code->text(), QStringLiteral("000001"));
        reader.stop();
        QVERIFY(!reader.isOpen());
    }
};

QTEST_MAIN(TestBarcodeReader)
#include "tst_BarcodeReader.moc"
