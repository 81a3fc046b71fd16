#include "PseudoTerminal.h"
#include "TestDb.h"
#include "files/LineFile.h"
#include "printing/UnitImprime.h"
#include "sale/BarcodeReader.h"
#include "shell/SharedState.h"
#include "widgets/Messages.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

// The reader as the shop screens use it: on PORTA.INI's settings, the COM
// names through the printer ports' device map, scans into the code box.
class TestBarcodeReader : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // The pseudo-terminal line, as COM1 of the ports file; false with why
    // the test cannot run.
    static bool lineAsCom1(PseudoTerminal &line, QString *why)
    {
        if (!line.start(why))
            return false;
        if (!LineFile::save(PrinterPortsFile(), {QStringLiteral("COM1=") + line.portEnd()})) {
            *why = QStringLiteral("the ports file cannot be written");
            return false;
        }
        return true;
    }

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
        if (!lineAsCom1(line, &why))
            QSKIP(qPrintable(why));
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
        if (!lineAsCom1(line, &why))
            QSKIP(qPrintable(why));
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

    // A scan longer than any code is no code: dropped with one log line,
    // the box keeps what it held and the next scan comes as ever.
    void aScanLongerThanAnyCodeIsDropped()
    {
        PseudoTerminal line;
        QString why;
        if (!lineAsCom1(line, &why))
            QSKIP(qPrintable(why));
        BarcodeReader reader;
        QString message;
        QVERIFY2(reader.start(&message), qPrintable(message));
        QLineEdit code;
        code.setText(QStringLiteral("12"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("mais de 14 bytes")));
        QVERIFY(line.write("789123456789012\r"));
        QVERIFY(line.write("7891234567890\r"));
        QString scan;
        QVERIFY(QTest::qWaitFor([&] { return !(scan = reader.poll(&code)).isEmpty(); }));
        QCOMPARE(scan, QStringLiteral("7891234567890\r"));
        QCOMPARE(code.text(), QStringLiteral("7891234567890\r"));
    }

    // A port that goes away is closed and told once, in the words of a port
    // that cannot be opened.
    void aLostPortIsToldOnce()
    {
        PseudoTerminal line;
        QString why;
        if (!lineAsCom1(line, &why))
            QSKIP(qPrintable(why));
        QStringList told;
        Messages::setResponder([&told](const Messages::Request &r) {
            told << r.text;
            return QMessageBox::Ok;
        });
        const auto restore = qScopeGuard([] { Messages::setResponder({}); });
        BarcodeReader reader;
        QString message;
        QVERIFY2(reader.start(&message), qPrintable(message));
        QLineEdit code;
        reader.pollEvery(20, &code);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("deixou de responder")));
        line.unplug();
        QTRY_COMPARE(told, QStringList{QStringLiteral("Porta Serial COM1 não disponível. configure os paramentros da porta serial")});
        QVERIFY(!reader.isOpen());
        QTest::qWait(200);
        QCOMPARE(told.size(), 1);
        QCOMPARE(reader.poll(&code), QString());
    }
};

QTEST_MAIN(TestBarcodeReader)
#include "tst_BarcodeReader.moc"
