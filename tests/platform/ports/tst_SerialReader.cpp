#include "ports/SerialReader.h"
#include "PseudoTerminal.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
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

// The serial reader's log lines while it lives.
struct SerialLogCount
{
    SerialLogCount()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&SerialLogCount::handler);
    }
    ~SerialLogCount()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    int lines = 0;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && context.category && qstrcmp(context.category, serialLog().categoryName()) == 0) {
            ++s_current->lines;
            return;
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }
    static inline SerialLogCount *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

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
        QTest::newRow("no end: the quiet gap") << QList<QByteArray>{"0001", "23"} << QStringList{QStringLiteral("000123")};
        // Only what was scanned last stands: the older scan was never read.
        QTest::newRow("two scans before a read: the newer") << QList<QByteArray>{"111\r222\r"} << QStringList{QStringLiteral("222\r")};
        QTest::newRow("as long as the longest scan") << QList<QByteArray>{QByteArray(SerialReader::MaxScan, '7') + "\r"}
                                                     << QStringList{QString(SerialReader::MaxScan, QLatin1Char('7')) + QLatin1Char('\r')};
        QTest::newRow("byte per character") << QList<QByteArray>{"P\xC3O\r"} << QStringList{QStringLiteral("PÃO\r")};
    }

    void scansArriveWhole()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QStringList, scans);
        SerialReader reader;
        QString error;
        QVERIFY2(reader.open(line->portEnd(), QStringLiteral("2400,0,8,1"), PrinterPort::defaultDeviceMap(), &error),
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

    // A line feed that comes after its scan was read is the end of that
    // scan, not a scan of its own.
    void lateLineEndIsNoScan()
    {
        SerialReader reader;
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("2400,0,8,1")));
        QVERIFY(line->write("000123\r"));
        QCOMPARE(readScans(reader, 1), QStringList{QStringLiteral("000123\r")});
        QVERIFY(line->write("\n"));
        QTest::qWait(SerialReader::QuietGapMs + 50);
        QCOMPARE(reader.read(), QString());
        QVERIFY(line->write("4\r"));
        QCOMPARE(readScans(reader, 1), QStringList{QStringLiteral("4\r")});
    }

    void settingsApplied_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("baud");
        QTest::addColumn<bool>("twoStops");
        QTest::newRow("parity 0 is none") << QStringLiteral("2400,0,8,1") << 2400 << false;
        QTest::newRow("n is none") << QStringLiteral("19200,n,8,2") << 19200 << true;
        QTest::newRow("items left out") << QStringLiteral("4800,,,2") << 4800 << true;
    }

    // What the port took, and on the line itself. A pseudo-terminal keeps
    // speed and stop bits and takes only 8 data bits without parity, so
    // those are the settings shown here; the parity codes are read below.
    void settingsApplied()
    {
        QFETCH(QString, settings);
        QFETCH(int, baud);
        QFETCH(bool, twoStops);
        SerialReader reader;
        QVERIFY(reader.open(line->portEnd(), settings));
        const SerialReader::LineSettings s = reader.lineSettings();
        QCOMPARE(s.baud.value_or(0), baud);
        QCOMPARE(s.parity.value_or(QSerialPort::Parity(-1)), QSerialPort::NoParity);
        QCOMPARE(s.dataBits.value_or(QSerialPort::DataBits(-1)), QSerialPort::Data8);
        QCOMPARE(s.stopBits.value_or(QSerialPort::StopBits(-1)), twoStops ? QSerialPort::TwoStop : QSerialPort::OneStop);
        termios tio;
        QVERIFY(lineOf(line->portEnd(), &tio));
        QVERIFY(!(tio.c_cflag & PARENB));
        QCOMPARE(bool(tio.c_cflag & CSTOPB), twoStops);
        QCOMPARE(int(::cfgetispeed(&tio)), int(baud == 2400 ? B2400 : baud == 4800 ? B4800 : B19200));
    }

    // An item the line itself cannot take (7 data bits, on a pseudo-terminal)
    // is logged, the others are applied and the port reads.
    void itemTheLineRefusesIsLogged()
    {
        SerialReader reader;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("bits de dados '7' de \"9600,0,7,2\"")));
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("9600,0,7,2")));
        QCOMPARE(reader.lineSettings().stopBits.value_or(QSerialPort::StopBits(-1)), QSerialPort::TwoStop);
        QCOMPARE(reader.lineSettings().baud.value_or(0), 9600);
        QVERIFY(line->write("000123\r"));
        QCOMPARE(readScans(reader, 1), QStringList{QStringLiteral("000123\r")});
    }

    void settingsParsed_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("refused"); // empty when taken
        QTest::addColumn<int>("parity");      // as read, -1 when left out or refused
        const int none = QSerialPort::NoParity, odd = QSerialPort::OddParity, even = QSerialPort::EvenParity;
        QTest::newRow("defaults") << QStringLiteral("2400,0,7,1") << QString() << none;
        QTest::newRow("digit 1 is odd") << QStringLiteral("2400,1,7,1") << QString() << odd;
        QTest::newRow("digit 2 is even") << QStringLiteral("2400,2,7,1") << QString() << even;
        QTest::newRow("digit 3 is mark") << QStringLiteral("2400,3,7,1") << QString() << int(QSerialPort::MarkParity);
        QTest::newRow("digit 4 is space") << QStringLiteral("2400,4,7,1") << QString() << int(QSerialPort::SpaceParity);
        QTest::newRow("letters as the mode command") << QStringLiteral("2400,E,7,1") << QString() << even;
        QTest::newRow("o is odd") << QStringLiteral("2400,o,7,1") << QString() << odd;
        QTest::newRow("n is none") << QStringLiteral("2400,n,8,1") << QString() << none;
        QTest::newRow("items left out") << QStringLiteral("9600") << QString() << -1;
        QTest::newRow("a parity letter unknown") << QStringLiteral("2400,x,7,1") << QStringLiteral("paridade 'x'") << -1;
        QTest::newRow("a parity digit past space") << QStringLiteral("2400,5,7,1") << QStringLiteral("paridade '5'") << -1;
        QTest::newRow("no speed") << QStringLiteral("fast,0,7,1") << QStringLiteral("velocidade 'fast'") << -1;
        QTest::newRow("nine data bits") << QStringLiteral("2400,0,9,1") << QStringLiteral("bits de dados '9'") << -1;
        QTest::newRow("three stop bits") << QStringLiteral("2400,0,7,3") << QStringLiteral("bits de parada '3'") << -1;
        QTest::newRow("an item too many") << QStringLiteral("2400,0,7,1,x") << QStringLiteral("item a mais 'x'") << -1;
    }

    void settingsParsed()
    {
        QFETCH(QString, settings);
        QFETCH(QString, refused);
        QFETCH(int, parity);
        SerialReader::LineSettings s;
        QString why;
        const bool taken = SerialReader::parseSettings(settings, &s, &why);
        QCOMPARE(taken, refused.isEmpty());
        QCOMPARE(why, refused);
        if (taken)
            QCOMPARE(s.parity ? int(*s.parity) : -1, parity);
    }

    // A text the line cannot take: the port opens all the same, keeps the
    // settings it had, reads, and the log names the item; no box is shown
    // (nothing here could answer one).
    void refusedSettingsLeaveThePortReading()
    {
        termios was;
        QVERIFY(lineOf(line->portEnd(), &was));
        SerialReader reader;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("2400,x,8,2.*paridade 'x'")));
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("2400,x,8,2")));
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
        QCOMPARE(reader.lineSettings().stopBits.value_or(QSerialPort::StopBits(-1)), QSerialPort::TwoStop);
    }

    void portNamesThroughTheDeviceMap()
    {
        const PrinterPort::DeviceMap map = PrinterPort::parseDeviceMap({QStringLiteral("COM3=") + line->portEnd()});
        SerialReader reader;
        QVERIFY(reader.open(QStringLiteral("com3"), QStringLiteral("2400,0,8,1"), map));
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

    void noiseNeverOutlivesTheNextScan_data()
    {
        QTest::addColumn<QByteArray>("noise"); // sent before the scan, in one stream with it
        QTest::addColumn<int>("dropped");      // log lines of runs too long
        QByteArray lines;
        for (int i = 0; i < 80; ++i)
            lines += QByteArray(99, char('A' + i % 26)) + '\r';
        QTest::newRow("8 KB without a line end") << QByteArray(8192, 'x') << 1;
        QTest::newRow("8 KB in lines of 100") << lines << 80;
        QTest::newRow("a run one past the longest") << QByteArray(15, '9') + "\r\n" << 1;
        QTest::newRow("2 MB without a line end") << QByteArray(2 * 1024 * 1024, '\x80') << 1;
    }

    // Runs longer than the longest code are dropped as they come, with one
    // log line each, and what the line keeps stays within that length: the
    // scan after them (the operator scans later) is read at once, and
    // nothing else ever is.
    void noiseNeverOutlivesTheNextScan()
    {
        QFETCH(QByteArray, noise);
        QFETCH(int, dropped);
        SerialLogCount log;
        SerialReader reader;
        reader.setLongestScan(14);
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("2400,0,8,1")));
        QStringList scans;
        for (qsizetype sent = 0; sent < noise.size();) {
            const qsizetype n = line->writeSome(noise.mid(sent, 65536));
            sent += n;
            if (n == 0)
                QTest::qWait(1);
            const QString s = reader.read();
            if (!s.isEmpty())
                scans << s;
        }
        QTRY_COMPARE_WITH_TIMEOUT(reader.received(), qint64(noise.size()), 20000);
        QTest::qWait(SerialReader::QuietGapMs + 50);
        if (const QString s = reader.read(); !s.isEmpty())
            scans << s;
        QCOMPARE(scans, QStringList());
        QVERIFY(line->write("7891234567890\r"));
        QCOMPARE(readScans(reader, 1), QStringList{QStringLiteral("7891234567890\r")});
        QTest::qWait(SerialReader::QuietGapMs + 50);
        QCOMPARE(reader.read(), QString());
        QCOMPARE(log.lines, dropped);
    }

    // Runs without a line end: one the line goes quiet after is a scan when
    // it fits, and dropped when it does not.
    void quietRunsAreScansWhenTheyFit()
    {
        SerialLogCount log;
        SerialReader reader;
        reader.setLongestScan(6);
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("2400,0,8,1")));
        QVERIFY(line->write("0000123"));
        QTRY_COMPARE(reader.received(), qint64(7));
        QTest::qWait(SerialReader::QuietGapMs + 50);
        QCOMPARE(reader.read(), QString());
        QCOMPARE(log.lines, 1);
        QVERIFY(line->write("000123"));
        QCOMPARE(readScans(reader, 1), QStringList{QStringLiteral("000123")});
    }

    void aLostPortIsClosedAndToldOnce_data()
    {
        QTest::addColumn<QByteArray>("before"); // what came before the line went away
        QTest::newRow("idle") << QByteArray();
        QTest::newRow("in the middle of a scan") << QByteArray("000");
    }

    // The device goes away: the port is closed and told once, and a half
    // scan is never handed out.
    void aLostPortIsClosedAndToldOnce()
    {
        QFETCH(QByteArray, before);
        SerialLogCount log;
        SerialReader reader;
        QVERIFY(reader.open(line->portEnd(), QStringLiteral("2400,0,8,1")));
        QSignalSpy lost(&reader, &SerialReader::lost);
        if (!before.isEmpty()) {
            QVERIFY(line->write(before));
            QTRY_COMPARE(reader.received(), qint64(before.size()));
        }
        line->unplug();
        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!reader.isOpen());
        QTest::qWait(SerialReader::QuietGapMs + 50);
        QCOMPARE(reader.read(), QString());
        QCOMPARE(lost.count(), 1);
        QCOMPARE(log.lines, 1);
    }
};

QTEST_GUILESS_MAIN(TestSerialReader)
#include "tst_SerialReader.moc"
