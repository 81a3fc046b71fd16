/*
 * Runs Qt Test cases against the start-up helpers: the Portuguese calendar title, the serial
 * settings file (read as it is, or created with defaults), the check on the system date format,
 * and the logo's stored and shown sizes. Each *_data slot fills a table, and the slot of the same
 * name without _data fetches its rows by column name, so the names and types in both must match.
 * The two logo-change tests use real files in a temporary directory. One checks the resized JPEG
 * that is written; the other checks that an unreadable picture leaves the old logo byte for byte.
 */
#include "shell/Logo.h"
#include "shell/MainStartup.h"
#include "tools/UnitCalender.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

class TestMainStartup : public QObject
{
    Q_OBJECT
private slots:
    void missingSerialFileWrittenWithDefaults();
    void existingSerialFileReadAsIs_data();
    void existingSerialFileReadAsIs();
    void dateFormatInstructions_data();
    void dateFormatInstructions();
    void logoStoredSize_data();
    void logoStoredSize();
    void logoShownSize_data();
    void logoShownSize();
    void logoChangeStoresResizedJpeg();
    void logoChangeKeepsOldLogoOnUnreadablePicture();
    void calendarTitle_data();
    void calendarTitle();
};

void TestMainStartup::calendarTitle_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("title");
    // The title is the lowercase Portuguese month name, a comma and the year; the March row checks
    // that an accented name comes through intact.
    QTest::newRow("december") << 2026 << 12 << QStringLiteral("dezembro, 2026");
    QTest::newRow("accented month") << 2027 << 3 << QStringLiteral("março, 2027");
    QTest::newRow("january") << 2009 << 1 << QStringLiteral("janeiro, 2009");
}

void TestMainStartup::calendarTitle()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, title);
    // The leading :: calls the free function calendarTitle, not this test slot of the same name.
    QCOMPARE(::calendarTitle(year, month), title);
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
static QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestMainStartup::missingSerialFileWrittenWithDefaults()
{
    QTemporaryDir dir;
    // The temporary directory starts empty, so PORTA.INI does not exist yet and loadSerialSettings
    // has to create it.
    const QString path = dir.filePath(QStringLiteral("PORTA.INI"));
    const MainStartup::SerialSettings s = MainStartup::loadSerialSettings(path);
    // The created file holds six CRLF-ended lines in field order: port, baud, parity, data bits,
    // stop bits, enabled flag.
    QCOMPARE(contents(path), QByteArray("COM1\r\n2400\r\n0\r\n7\r\n1\r\nN\r\n"));
    const QStringList read{s.portName, s.baud, s.parity, s.dataBits, s.stopBits, s.enabled};
    QCOMPARE(read, (QStringList{"COM1", "2400", "0", "7", "1", "N"}));
}

void TestMainStartup::existingSerialFileReadAsIs_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    // Lines missing at the end are filled by position from the same defaults a new file gets: COM2
    // and 9600 are read, and the other four fall back to 0, 7, 1 and N.
    QTest::newRow("two lines, the rest defaults") << QByteArray("COM2\r\n9600\r\n")
                                                  << QStringList{"COM2", "9600", "0", "7", "1", "N"};
    QTest::newRow("empty file") << QByteArray() << QStringList{"COM1", "2400", "0", "7", "1", "N"};
    // Bare LF line ends are read as well as CRLF.
    QTest::newRow("all six") << QByteArray("COM3\n4800\n2\n8\n2\nS\n") << QStringList{"COM3", "4800", "2", "8", "2", "S"};
}

void TestMainStartup::existingSerialFileReadAsIs()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PORTA.INI"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const MainStartup::SerialSettings s = MainStartup::loadSerialSettings(path);
    QCOMPARE((QStringList{s.portName, s.baud, s.parity, s.dataBits, s.stopBits, s.enabled}), expected);
    // An existing file is left untouched, even when it is short or empty and defaults were used
    // for the missing fields.
    QCOMPARE(contents(path), file);
}

void TestMainStartup::dateFormatInstructions_data()
{
    QTest::addColumn<QString>("systemFormat");
    QTest::addColumn<bool>("shown");
    // Only the slash-separated formats need no instructions; dot, dash and no separator at all
    // make them shown.
    QTest::newRow("Brazil") << "dd/MM/yyyy" << false;
    QTest::newRow("United States") << "M/d/yy" << false;
    QTest::newRow("Germany") << "dd.MM.yy" << true;
    QTest::newRow("ISO") << "yyyy-MM-dd" << true;
    QTest::newRow("dash") << "dd-MM-yy" << true;
    QTest::newRow("no separator") << "ddMMyy" << true;
}

void TestMainStartup::dateFormatInstructions()
{
    QFETCH(QString, systemFormat);
    QFETCH(bool, shown);
    // A fixed date keeps the outcome independent of the day the test runs.
    QCOMPARE(MainStartup::dateFormatNeedsInstructions(systemFormat, QDate(2026, 3, 5)), shown);
}

void TestMainStartup::logoStoredSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("stored");
    // Stored logos are scaled to fit within 1024 by 700, keeping the aspect ratio and never
    // enlarging; 2048x1024 halves to 1024x512.
    QTest::newRow("wide") << QSize(2048, 1024) << QSize(1024, 512);
    QTest::newRow("tall") << QSize(800, 1400) << QSize(400, 700);
    QTest::newRow("wide, height fits after") << QSize(3000, 1500) << QSize(1024, 512);
    QTest::newRow("small") << QSize(500, 300) << QSize(500, 300);
    // Scaling 2000x1600 to width 1024 gives a height of 819, still above 700, so height decides
    // instead: 2000*700/1600 = 875 wide.
    QTest::newRow("too wide and too tall") << QSize(2000, 1600) << QSize(875, 700);
    QTest::newRow("just fits") << QSize(1024, 700) << QSize(1024, 700);
}

void TestMainStartup::logoStoredSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, stored);
    QCOMPARE(Logo::storedSize(picture), stored);
}

void TestMainStartup::logoShownSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("shown");
    // Shown size fits the area, keeping the ratio: 2000x1000 in 1000x800 becomes 1000x500, and
    // 800x1400 in 1000x700 becomes 400x700; smaller pictures are not enlarged.
    QTest::newRow("fits: not enlarged") << QSize(500, 300) << QSize(1000, 800) << QSize(500, 300);
    QTest::newRow("too wide") << QSize(2000, 1000) << QSize(1000, 800) << QSize(1000, 500);
    QTest::newRow("too tall") << QSize(800, 1400) << QSize(1000, 700) << QSize(400, 700);
}

void TestMainStartup::logoShownSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(QSize, shown);
    QCOMPARE(Logo::shownSize(picture, area), shown);
}

void TestMainStartup::logoChangeStoresResizedJpeg()
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("novo.png"));
    // A PNG larger than the limit, so change has to both scale the picture and convert it to JPEG.
    QImage big(2048, 1024, QImage::Format_ARGB32);
    big.fill(Qt::red);
    QVERIFY(big.save(chosen));
    const QString logo = dir.filePath(QStringLiteral("templogo.jpg"));
    QImage stored;
    QVERIFY(Logo::change(chosen, logo, &stored));
    QCOMPARE(stored.size(), QSize(1024, 512));
    // QImageReader inspects the written file itself, so this checks the format and size actually
    // on disk, not just the returned image.
    QImageReader reader(logo);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), QSize(1024, 512));
}

void TestMainStartup::logoChangeKeepsOldLogoOnUnreadablePicture()
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("templogo.jpg"));
    // A logo is saved first so its bytes can be compared after the failed change.
    QImage old(40, 30, QImage::Format_RGB32);
    old.fill(Qt::blue);
    QVERIFY(old.save(logo, "jpg"));
    const QByteArray before = contents(logo);
    const QString chosen = dir.filePath(QStringLiteral("estragado.png"));
    {
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Text behind a .png name, so loading the picture fails.
        f.write("not a picture");
    }
    QImage stored;
    // A failed change returns false, leaves the out image null and does not touch the existing
    // logo file.
    QVERIFY(!Logo::change(chosen, logo, &stored));
    QVERIFY(stored.isNull());
    QCOMPARE(contents(logo), before);
}

// GUI-less main: no window is shown here; images are only scaled and saved.
QTEST_GUILESS_MAIN(TestMainStartup)
#include "tst_mainstartup.moc"
