/*
 * Tests PrinterPort and the Windows1252 codec it relies on. It covers how LPT and COM names,
 * optionally moved by a device map, become device paths, and the exact bytes a written line
 * produces. It also checks that a device that does not exist is neither opened nor created, that a
 * refused write is reported, and what a pseudo-terminal receives. Files are created inside the
 * test's temporary directory, and the one test that opens relative names switches the current
 * directory there first.
 */
#include "ports/PrinterPort.h"
#include "PseudoTerminal.h"
#include "base/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

class TestPrinterPort : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A file that cannot be opened yields a marker that matches none of the expected byte strings,
    // so the comparison fails instead of passing by accident.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // Truncating replaces content left by an earlier data row; because QVERIFY cannot be used in a
    // function that returns a value, a failure to create the file ends the run.
    QString existingFile(const QString &name, const QByteArray &content = QByteArray())
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot create %s", qPrintable(path));
        f.write(content);
        return path;
    }

private slots:
    void windows1252EveryByte()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // Decoding and then encoding all 256 byte values must give back the same bytes, so no byte
        // is lost when text passes through the codec.
        QCOMPARE(Windows1252::encode(Windows1252::decode(all)), all);
    }

    // Defaults map LPTn to /dev/lp(n-1) and COMn to /dev/ttyS(n-1); for example COM5 gives
    // /dev/ttyS4. COM6 and other unknown names pass through unchanged, and names are trimmed and
    // case-insensitive. Map lines skip '#' comments, allow spaces around '=', ignore empty targets
    // and unknown names, and move only the port they name.
    void devicePath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("mapLines");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("LPT1") << "LPT1" << none << "/dev/lp0";
        QTest::newRow("LPT4") << "LPT4" << none << "/dev/lp3";
        QTest::newRow("COM1") << "COM1" << none << "/dev/ttyS0";
        QTest::newRow("COM5") << "COM5" << none << "/dev/ttyS4";
        QTest::newRow("lower case, spaces") << " com2 " << none << "/dev/ttyS1";
        QTest::newRow("not a port name") << "COM6" << none << "COM6";
        QTest::newRow("a device path") << "/dev/usb/lp1" << none << "/dev/usb/lp1";
        QTest::newRow("moved by the map") << "LPT1" << QStringList{"# impressora USB", "lpt1 = /dev/usb/lp0"}
                                          << "/dev/usb/lp0";
        QTest::newRow("others keep defaults") << "COM1" << QStringList{"LPT1=/dev/usb/lp0"} << "/dev/ttyS0";
        QTest::newRow("empty path ignored") << "COM1" << QStringList{"COM1="} << "/dev/ttyS0";
        QTest::newRow("unknown name ignored") << "XPTO" << QStringList{"XPTO=/dev/null"} << "XPTO";
    }

    void devicePath()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, mapLines);
        QFETCH(QString, expected);
        QCOMPARE(PrinterPort::devicePath(name, PrinterPort::parseDeviceMap(mapLines)), expected);
    }

    // Each line becomes its Windows-1252 bytes followed by CR LF, and a character outside the code
    // page becomes '?'.
    void bytesOfALine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("expected");
        const QString forty = QStringLiteral("1234567890").repeated(4);
        QTest::newRow("40 characters") << forty << forty.toLatin1() + "\r\n";
        QTest::newRow("empty") << QString() << QByteArray("\r\n");
        QTest::newRow("accents") << QStringLiteral("Ação é Ótima")
                                 << QByteArray("A\xe7\xe3o \xe9 \xd3tima\r\n");
        QTest::newRow("upper half of the code page") << QStringLiteral("€ – “x” …")
                                                     << QByteArray("\x80 \x96 \x93x\x94 \x85\r\n");
        QTest::newRow("not in the code page") << QStringLiteral("Ω") << QByteArray("?\r\n");
    }

    void bytesOfALine()
    {
        QFETCH(QString, line);
        QFETCH(QByteArray, expected);
        // The old content is longer than any expected output, so the comparison also shows that
        // opening the port replaces the file rather than writing over its start.
        const QString path = existingFile(QStringLiteral("port.txt"), "old printout, longer than the new one");
        PrinterPort port;
        QVERIFY(port.open(path));
        QVERIFY(port.writeLine(line));
        port.close();
        QCOMPARE(readFile(path), expected);
    }

    void deviceNeverCreated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("mapLines");
        QTest::addColumn<QString>("path");
        QTest::newRow("path") << dir.filePath("lp9") << QStringList() << dir.filePath("lp9");
        QTest::newRow("mapped port") << "LPT2" << QStringList{"LPT2=" + dir.filePath("lp1")} << dir.filePath("lp1");
        // COM9 is not a port name, so it stays a relative path and resolves inside the temporary
        // directory, because the test makes that directory current.
        QTest::newRow("relative name") << "COM9" << QStringList() << dir.filePath("COM9");
    }

    void deviceNeverCreated()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, mapLines);
        QFETCH(QString, path);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        PrinterPort port;
        QString error;
        const bool opened = port.open(name, PrinterPort::parseDeviceMap(mapLines), &error);
        // The directory is restored before any check, because a failing QVERIFY returns at once
        // and would leave it changed for later tests.
        QDir::setCurrent(previous);
        QVERIFY(!opened);
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
        // After a failed open, writing must also fail rather than go anywhere.
        QVERIFY(!port.writeLine(QStringLiteral("x")));
    }

    void refusedWrite()
    {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        PrinterPort port;
        // /dev/full opens normally but refuses every write, so only writeLine can report the
        // failure.
        QVERIFY(port.open(QStringLiteral("/dev/full")));
        QString error;
        QVERIFY(!port.writeLine(QStringLiteral("linha"), &error));
        QVERIFY(!error.isEmpty());
    }

    // A serial line as the printer sees it: a pseudo-terminal pair, with our
    // end set to translate line ends the way a terminal does by default.
    void serialLine()
    {
        PseudoTerminal line;
        QString why;
        if (!line.start(&why))
            QSKIP(qPrintable(why));

        {
            const int fd = ::open(QFile::encodeName(line.portEnd()).constData(), O_RDWR | O_NOCTTY);
            QVERIFY(fd >= 0);
            termios tio;
            QCOMPARE(::tcgetattr(fd, &tio), 0);
            // Turning on output translation means a port that kept it would send an extra CR
            // before each LF, and the bytes read back would no longer match.
            tio.c_oflag |= OPOST | ONLCR;
            QCOMPARE(::tcsetattr(fd, TCSANOW, &tio), 0);
            ::close(fd);
        }

        PrinterPort port;
        QVERIFY(port.open(line.portEnd()));
        const QString forty = QStringLiteral("Recibo de pagamento: Locação nº 000512  ");
        // With exactly 40 characters, the check that CR LF sits at index 40 shows that the
        // trailing spaces reached the line intact.
        QCOMPARE(forty.size(), 40);
        QVERIFY(port.writeLine(forty));
        QVERIFY(port.writeLine(QStringLiteral("fim")));
        const QByteArray expected = Windows1252::encode(forty) + "\r\nfim\r\n";

        // The read asks for exactly the expected number of bytes from the other end of the pair.
        const QByteArray got = line.read(expected.size());
        port.close();
        QCOMPARE(got, expected);
        QCOMPARE(got.indexOf("\r\n"), 40);
    }
};

QTEST_MAIN(TestPrinterPort)
#include "tst_PrinterPort.moc"
