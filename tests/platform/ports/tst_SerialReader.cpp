#include "ports/SerialReader.h"
#include "PseudoTerminal.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The line settings of the port end as another opener of the device sees them.
bool lineOf(const QString &device, termios *tio)
{
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool ok = ::tcgetattr(fd, tio) == 0;
    ::close(fd);
    return ok;
}

// Scans read until count came or two seconds passed.
QStringList readScans(SerialReader &reader, int count)
{
    QStringList scans;
    QElapsedTimer t;
    t.start();
    while (scans.size() < count && t.elapsed() < 2000) {
        QTest::qWait(5);
        const QString s = reader.read();
        if (!s.isEmpty())
            scans << s;
    }
    return scans;
}

}

class TestSerialReader : public QObject
{
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> line;

private slots:
    void init()
    {
        line = std::make_unique<PseudoTerminal>();
        QString why;
        if (!line->start(&why))
            QSKIP(qPrintable(why));
    }
    void cleanup() { line.reset(); }

    void scansArriveWhole_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks"); // sent 10 ms apart
        QTest::addColumn<QStringList>("scans");
        QTest::newRow("ended by CR") << QList<QByteArray>{"000123\r"} << QStringList{QStringLiteral("000123\r")};
        QTest::newRow("CR LF is one end") << QList<QByteArray>{"000123\r\n"} << QStringList{QStringLiteral("000123\r\n")};
        QTest::newRow("two chunks") << QList<QByteArray>{"0001", "23\r"} << QStringList{QStringLiteral("000123\r")};
        QTest::newRow("LF after its CR") << QList<QByteArray>{"000123\r", "\n"} << QStringList{QStringLiteral("000123\r")};
        QTest::newRow("no end: the quiet gap") << QList<QByteArray>{"0001", "23"} << QStringList{QStringLiteral("000123")};
        QTest::newRow("two scans in one read") << QList<QByteArray>{"111\r222\r"}
                                               << QStringList{QStringLiteral("111\r"), QStringLiteral("222\r")};
        QTest::newRow("byte per character") << QList<QByteArray>{"P\xC3O\r"} << QStringList{QStringLiteral("PÃO\r")};
    }

    void scansArriveWhole()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, scans);
        SerialReader reader;
        QString error;
        QVERIFY2(reader.open(line->portEnd(), QStringLiteral("2400,0,7,1"), PrinterPort::defaultDeviceMap(), &error),
                 qPrintable(error));
        QCOMPARE(reader.read(), QString()); // an idle line gives nothing
        for (const QByteArray &c : chunks) {
            QVERIFY(line->write(c));
            QTest::qWait(10);
        }
        QCOMPARE(readScans(reader, int(scans.size())), scans);
        QTest::qWait(SerialReader::QuietGapMs + 50);
        QCOMPARE(reader.read(), QString());
    }

    void settingsApplied_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("parity"); // QSerialPort::Parity
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<bool>("twoStops");
        QTest::newRow("the defaults: parity 0 is none") << QStringLiteral("2400,0,7,1") << 2400 << int(QSerialPort::NoParity) << 7 << false;
        QTest::newRow("digit 1 is odd") << QStringLiteral("9600,1,8,1") << 9600 << int(QSerialPort::OddParity) << 8 << false;
        QTest::newRow("digit 2 is even") << QStringLiteral("9600,2,7,2") << 9600 << int(QSerialPort::EvenParity) << 7 << true;
        QTest::newRow("digit 4 is space") << QStringLiteral("4800,4,7,1") << 4800 << int(QSerialPort::SpaceParity) << 7 << false;
        QTest::newRow("a letter as the mode command has it") << QStringLiteral("4800,E,8,1") << 4800 << int(QSerialPort::EvenParity) << 8 << false;
        QTest::newRow("n is none") << QStringLiteral("19200,n,8,2") << 19200 << int(QSerialPort::NoParity) << 8 << true;
    }

    // What the port took, and on the line itself what a pseudo-terminal
    // keeps (its speed and stop bits; it always reads 8 bits, no parity).
    void settingsApplied()
    {
        QFETCH(QString, settings);
        QFETCH(int, baud);
        QFETCH(int, parity);
        QFETCH(int, dataBits);
        QFETCH(bool, twoStops);
        SerialReader reader;
        QVERIFY(reader.open(line->portEnd(), settings));
        const SerialReader::LineSettings s = reader.lineSettings();
        QCOMPARE(s.baud.value_or(0), baud);
        QCOMPARE(int(s.parity.value_or(QSerialPort::UnknownParity)), parity);
        QCOMPARE(int(s.dataBits.value_or(QSerialPort::UnknownDataBits)), dataBits);
        QCOMPARE(s.stopBits.value_or(QSerialPort::UnknownStopBits), twoStops ? QSerialPort::TwoStop : QSerialPort::OneStop);
        termios tio;
        QVERIFY(lineOf(line->portEnd(), &tio));
        QCOMPARE(bool(tio.c_cflag & CSTOPB), twoStops);
        QCOMPARE(int(::cfgetispeed(&tio)), int(baud == 2400 ? B2400 : baud == 4800 ? B4800 : baud == 9600 ? B9600 : B19200));
    }

    void settingsParsed_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("refused"); // empty when taken
        QTest::newRow("defaults") << QStringLiteral("2400,0,7,1") << QString();
        QTest::newRow("items left out") << QStringLiteral("9600") << QString();
        QTest::newRow("mark and space") << QStringLiteral("9600,3,8,1") << QString();
        QTest::newRow("a parity letter unknown") << QStringLiteral("2400,x,7,1") << QStringLiteral("paridade 'x'");
        QTest::newRow("a parity digit past space") << QStringLiteral("2400,5,7,1") << QStringLiteral("paridade '5'");
        QTest::newRow("no speed") << QStringLiteral("fast,0,7,1") << QStringLiteral("velocidade 'fast'");
        QTest::newRow("nine data bits") << QStringLiteral("2400,0,9,1") << QStringLiteral("bits de dados '9'");
        QTest::newRow("three stop bits") << QStringLiteral("2400,0,7,3") << QStringLiteral("bits de parada '3'");
        QTest::newRow("an item too many") << QStringLiteral("2400,0,7,1,x") << QStringLiteral("item a mais 'x'");
    }

    void settingsParsed()
    {
        QFETCH(QString, settings);
        QFETCH(QString, refused);
        SerialReader::LineSettings s;
        QString why;
        QCOMPARE(SerialReader::parseSettings(settings, &s, &why), refused.isEmpty());
        QCOMPARE(why, refused);
    }

    // A text the line cannot take: the port opens all the same, keeps the
    // settings it had, reads, and the log names the item; no box is shown
    // (nothing here could answer one).
    void refusedSettingsLeaveThePortReading()
    {
        termios was;
        QVERIFY(lineOf(line->portEnd(), &was));
        SerialReader reader;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("2400,x,7,2.*paridade 'x'")));
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("2400,x,7,2")));
        termios now;
        QVERIFY(lineOf(line->portEnd(), &now));
        QCOMPARE(::cfgetispeed(&now), ::cfgetispeed(&was));
        QCOMPARE(now.c_cflag & (PARENB | PARODD | CSIZE | CSTOPB), was.c_cflag & (PARENB | PARODD | CSIZE | CSTOPB));
        QVERIFY(line->write("42\r"));
        QCOMPARE(readScans(reader, 1), QStringList{QStringLiteral("42\r")});
    }

    // Items left out keep what the line had.
    void itemsLeftOutKeepTheLine()
    {
        const int fd = ::open(QFile::encodeName(line->portEnd()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        termios was;
        QVERIFY(::tcgetattr(fd, &was) == 0);
        was.c_cflag |= CSTOPB;
        ::cfsetspeed(&was, B4800);
        QVERIFY(::tcsetattr(fd, TCSANOW, &was) == 0);
        ::close(fd);
        SerialReader reader;
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("9600")));
        termios now;
        QVERIFY(lineOf(line->portEnd(), &now));
        QCOMPARE(int(::cfgetispeed(&now)), int(B9600));
        QVERIFY(now.c_cflag & CSTOPB);
        QCOMPARE(reader.lineSettings().stopBits.value_or(QSerialPort::UnknownStopBits), QSerialPort::TwoStop);
    }

    void portNamesThroughTheDeviceMap()
    {
        const PrinterPort::DeviceMap map = PrinterPort::parseDeviceMap({QStringLiteral("COM3=") + line->portEnd()});
        SerialReader reader;
        QVERIFY(reader.open(QStringLiteral("com3"), QStringLiteral("2400,0,7,1"), map));
        QVERIFY(line->write("7\r"));
        QCOMPARE(readScans(reader, 1), QStringList{QStringLiteral("7\r")});
        reader.close();
        QVERIFY(!reader.isOpen());
        QCOMPARE(reader.read(), QString());
    }

    void missingDeviceIsNoPort()
    {
        SerialReader reader;
        QString error;
        QVERIFY(!reader.open(QStringLiteral("/dev/dravune-no-such-tty"), QStringLiteral("2400,0,7,1"),
                             PrinterPort::defaultDeviceMap(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!reader.isOpen());
        QCOMPARE(reader.read(), QString());
    }

    void flushDropsWhatCame()
    {
        SerialReader reader;
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("2400,0,7,1")));
        QVERIFY(line->write("999\r"));
        QTest::qWait(50);
        reader.flush();
        QVERIFY(line->write("1\r"));
        QCOMPARE(readScans(reader, 1), QStringList{QStringLiteral("1\r")});
        QTest::qWait(SerialReader::QuietGapMs + 50);
        QCOMPARE(reader.read(), QString());
    }
};

QTEST_GUILESS_MAIN(TestSerialReader)
#include "tst_SerialReader.moc"
