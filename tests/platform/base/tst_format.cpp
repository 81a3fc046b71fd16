/*
 * Checks Format's conversions between numbers, dates and the text the screens show, which uses a
 * comma for decimals and day/month/two-digit-year dates, together with JPEG encoding and the
 * Picture holder built on it. Most checks are data tables of text in and value or text out, each
 * read by one slot. init fixes Clock at one moment so that two-digit years resolve against a known
 * year, and cleanup clears it with a null QDateTime; windowYear sets its own year on top of that.
 * The image checks share a gradient test picture and a per-channel difference measure.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "files/Jpeg.h"
#include "files/Picture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

class TstFormat : public QObject
{
    Q_OBJECT

private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 30))); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void formatFloat_data();
    void formatFloat();
    void roundHalfAway_data();
    void roundHalfAway();
    void shortest_data();
    void shortest();
    void parseNumber_data();
    void parseNumber();
    void toNumberRaisesConversionError();
    void parseInt_data();
    void parseInt();
    void typedDecimal();
    void windowYear_data();
    void windowYear();
    void parseDate_data();
    void parseDate();
    void toDateRaisesConversionError();
    void formatDateAndTime();
    void jpegRoundTrip();
    void jpegQualityChangesSize();
    void jpegRejectsDamagedData();
    void jpegFlattensTransparencyOnWhite();
    void pictureKeepsItsKind();
};

void TstFormat::formatFloat_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *pattern, double value, const char *expected) {
        // Row names carry the pattern and the value to seventeen digits, so each name shows the
        // exact double being formatted.
        QTest::addRow("%s | %.17g", pattern, value) << QString::fromUtf8(pattern) << value << QString::fromUtf8(expected);
    };
    // Every pattern the screens and printouts use, with values that round,
    // are negative, are zero and have more digits than the pattern.
    row("0", 7, "7");
    // The pattern 0 rounds half away from zero: 0.5 gives 1, 2.5 gives 3 and -2.5 gives -3, while
    // -0.4 gives 0 with no minus sign.
    row("0", 0.5, "1");
    row("0", 2.5, "3");
    row("0", -2.5, "-3");
    row("0", 0.4, "0");
    row("0", -0.4, "0");
    row("0", 1234567, "1234567");
    // 2.675 and 1.005 round up at the cent even though both sit just below the half in binary;
    // -0.004 prints 0,00 without a sign, while -0.005 prints -0,01.
    row("0.00", 2.675, "2,68");
    row("0.00", 1.005, "1,01");
    row("0.00", 0.125, "0,13");
    row("0.00", -2.675, "-2,68");
    row("0.00", -0.004, "0,00");
    row("0.00", -0.005, "-0,01");
    row("0.00", 0.1 + 0.2, "0,30");
    // Rounding can add a digit: 9999.995 becomes 10000,00, and with grouping 999.995 becomes
    // 1.000,00.
    row("0.00", 9999.995, "10000,00");
    row("0.00", 0, "0,00");
    row("#,##0.00", 1234567.891, "1.234.567,89");
    row("#,##0.00", -1234.5, "-1.234,50");
    row("#,##0.00", 999.995, "1.000,00");
    row("#,##0.00", 0.5, "0,50");
    row("#,##0.00", 123, "123,00");
    row("#,##0.00", 100000, "100.000,00");
    row("#,##0.00", -999999.999, "-1.000.000,00");
    // Zeros set a minimum width and never cut digits, so 1234567 keeps all seven; the minus sign
    // goes before the padding.
    row("000000", 42, "000042");
    row("000000", 1234567, "1234567");
    row("000000", -3, "-000003");
    row("000000", 41.5, "000042");
    row("000", 1, "001");
    row("000", 1234, "1234");
    row("#0.00", 5, "5,00");
    row("#0.00", 9876.5, "9876,50");
    row("#0.00", -30, "-30,00");
    row("#0.00", 0.015, "0,02");
    row("#0", 7, "7");
    row("#0", 0, "0");
    row("#0", 12.5, "13");
    row("#0", -12.5, "-13");
    // The percent sign is literal text: 50 prints as 50,0%, with no multiplying by 100.
    row("0.0%", 50, "50,0%");
    row("0.0%", -12.35, "-12,4%");
    row("0.0%", 0, "0,0%");
    row("##0.00", 1.5, "1,50");
    row("##0.00", 12345.678, "12345,68");
    row("###0.00", 0.999, "1,00");
    row("####0.00", -8.125, "-8,13");
    row("##,##0.00", 12345.5, "12.345,50");
    row("##,##0.00", 1234567.125, "1.234.567,13");
    row("#####0.00", 0, "0,00");
    row("0000000", 3, "0000003");
    row("00000", 17, "00017");
    row("0000", 12, "0012");
    row("0.000", 9876.5, "9876,500");
    row("0.000", -0.25, "-0,250");
    row("0.000", 2.0005, "2,001");
    row("0.0", 2.25, "2,3");
    row("0.0", -0.04, "0,0");
    row("###,##0.00", 1234567.5, "1.234.567,50");
    row("###,##0.00", 12.3, "12,30");
    row("#00000", 17, "00017");
    row("#00000", 1234567, "1234567");
    row("#000", 5, "005");
    row("#00", 3, "03");
    row("#00", 123, "123");
    row("#0.000", 1.2345, "1,235");
    row("#,##0.0", 1999.95, "2.000,0");
    row("##0", 1, "1");
    row("##0", 1000, "1000");
    row("##,##0.0", -12345.67, "-12.345,7");
    row("###0.000", 2.0004, "2,000");
    row("####0.0", 3.05, "3,1");
    // Beyond what the screens use: optional decimals, literal text in front,
    // a pattern without the whole part, very large values.
    row("0.##", 5, "5");
    row("0.##", 5.1, "5,1");
    row("0.0#", 5.125, "5,13");
    row("R$ #,##0.00", 1234.5, "R$ 1.234,50");
    row("#.00", 0.5, ",50");
    row("0.00", 1e20, "100000000000000000000,00");
}

void TstFormat::formatFloat()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Format::formatFloat(pattern, value), expected);
}

void TstFormat::roundHalfAway_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    // roundHalfAway returns a double: -2.675 to cents gives -2.68 and -0.5 gives -1. (0.1 + 0.7) *
    // 10 is just under 8 in binary and still gives 8.0.
    QTest::newRow("2.675 to cents") << 2.675 << 2 << 2.68;
    QTest::newRow("-2.675 to cents") << -2.675 << 2 << -2.68;
    QTest::newRow("half to whole") << 0.5 << 0 << 1.0;
    QTest::newRow("minus half to whole") << -0.5 << 0 << -1.0;
    QTest::newRow("1.5 to whole") << 1.5 << 0 << 2.0;
    QTest::newRow("sum with noise") << (0.1 + 0.7) * 10 << 0 << 8.0;
    QTest::newRow("nothing to round") << 12.25 << 3 << 12.25;
}

void TstFormat::roundHalfAway()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(Format::roundHalfAway(value, decimals), expected);
}

void TstFormat::shortest_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Up to fifteen significant digits are kept, so 1/3 prints fifteen threes and the noise in 0.1
    // + 0.2 drops away to 0,3. From 1e15 up, and below 0.00001, the form switches to an exponent
    // with a capital E; -0.0 prints 0.
    QTest::newRow("whole") << 7.0 << "7";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("half") << 3.5 << "3,5";
    QTest::newRow("negative") << -0.25 << "-0,25";
    QTest::newRow("code with zeros") << 12.0 << "12";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0,3";
    QTest::newRow("third") << 1.0 / 3 << "0,333333333333333";
    QTest::newRow("markup") << 10 * (35 / 100.0 + 1) << "13,5";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("too large for fixed") << 1e15 << "1E15";
    QTest::newRow("smallest fixed") << 0.00001 << "0,00001";
    QTest::newRow("too small for fixed") << 1.5e-6 << "1,5E-6";
}

void TstFormat::shortest()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Format::shortest(value), expected);
    QCOMPARE(Format::formatFloat(QString(), value), expected);
}

void TstFormat::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // Only the comma is a decimal mark, so 12.5 and 1.234,5 fail. An exponent with E or e is
    // allowed, but one that overflows, like 1E999, fails, as do INF, a currency prefix and a
    // non-ASCII digit.
    QTest::newRow("decimal comma") << "12,5" << true << 12.5;
    QTest::newRow("whole") << "7" << true << 7.0;
    QTest::newRow("negative") << "-3,25" << true << -3.25;
    QTest::newRow("plus sign") << "+5" << true << 5.0;
    QTest::newRow("surrounding spaces") << "  7,5 " << true << 7.5;
    QTest::newRow("leading zeros") << "000012" << true << 12.0;
    QTest::newRow("comma last") << "12," << true << 12.0;
    QTest::newRow("comma first") << ",5" << true << 0.5;
    QTest::newRow("exponent") << "1,5E3" << true << 1500.0;
    QTest::newRow("negative exponent") << "25e-2" << true << 0.25;
    QTest::newRow("decimal point") << "12.5" << false << 0.0;
    QTest::newRow("thousands") << "1.234,5" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("spaces only") << "   " << false << 0.0;
    QTest::newRow("comma only") << "," << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("space after sign") << "- 5" << false << 0.0;
    QTest::newRow("sign after") << "5-" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("letter V") << "V" << false << 0.0;
    QTest::newRow("exponent without digits") << "5E" << false << 0.0;
    QTest::newRow("overflow") << "1E999" << false << 0.0;
    QTest::newRow("infinity word") << "INF" << false << 0.0;
    QTest::newRow("currency") << "R$ 5" << false << 0.0;
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0661)) << false << 0.0;
}

void TstFormat::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // The flag starts opposite the expected result, so the row fails unless parseNumber writes it;
    // failures return 0.0.
    bool parsed = !ok;
    QCOMPARE(Format::parseNumber(text, &parsed), value);
    QCOMPARE(parsed, ok);
}

void TstFormat::toNumberRaisesConversionError()
{
    // The error message quotes the rejected text in single quotes; toInt throws the same type.
    QCOMPARE(Format::toNumber(QStringLiteral("2,5")), 2.5);
    try {
        Format::toNumber(QStringLiteral("2.5"));
        QFAIL("no error raised");
    } catch (const ConversionError &e) {
        QVERIFY(e.message().contains(QStringLiteral("'2.5'")));
    }
    QVERIFY_THROWS_EXCEPTION(ConversionError, Format::toInt(QStringLiteral("x")));
}

void TstFormat::parseInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("padded code") << "000012" << true << 12;
    QTest::newRow("spaces") << " 42 " << true << 42;
    QTest::newRow("negative") << "-5" << true << -5;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // 2147483648 does not fit an int, so the smallest int is written as a long long and cast.
    // Anything past the int range fails rather than wrapping, and 12,0 fails even though it is a
    // whole number.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("far too large") << "99999999999999" << false << 0;
    QTest::newRow("decimal") << "12,0" << false << 0;
    QTest::newRow("exponent") << "1E3" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "+" << false << 0;
    QTest::newRow("letters in code") << "12A" << false << 0;
}

void TstFormat::parseInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    bool parsed = !ok;
    QCOMPARE(Format::parseInt(text, &parsed), value);
    QCOMPARE(parsed, ok);
}

void TstFormat::typedDecimal()
{
    // A typed point becomes the comma and other characters pass through unchanged; the string form
    // turns 12.50 into 12,50.
    QCOMPARE(Format::typedDecimal(QChar(u'.')), QChar(u','));
    QCOMPARE(Format::typedDecimal(QChar(u'7')), QChar(u'7'));
    QCOMPARE(Format::typedDecimal(QStringLiteral("12.50")), QStringLiteral("12,50"));
}

void TstFormat::windowYear_data()
{
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<int>("twoDigits");
    QTest::addColumn<int>("expected");
    // The century comes from a hundred-year window running from 80 years before the current year
    // to 19 years after it. With 2026 that window is 1946 to 2045, so 45 gives 2045 and 46 gives
    // 1946; with 2081, 00 gives 2100 and 01 gives 2001.
    QTest::newRow("2026: 09") << 2026 << 9 << 2009;
    QTest::newRow("2026: 60 birth date") << 2026 << 60 << 1960;
    QTest::newRow("2026: 45 last in window") << 2026 << 45 << 2045;
    QTest::newRow("2026: 46 first in window") << 2026 << 46 << 1946;
    QTest::newRow("2026: 26") << 2026 << 26 << 2026;
    QTest::newRow("2026: 00") << 2026 << 0 << 2000;
    QTest::newRow("2026: 99") << 2026 << 99 << 1999;
    QTest::newRow("2000: 19") << 2000 << 19 << 2019;
    QTest::newRow("2000: 20") << 2000 << 20 << 1920;
    QTest::newRow("2081: 00") << 2081 << 0 << 2100;
    QTest::newRow("2081: 01") << 2081 << 1 << 2001;
}

void TstFormat::windowYear()
{
    QFETCH(int, currentYear);
    QFETCH(int, twoDigits);
    QFETCH(int, expected);
    Clock::setFixed(QDateTime(QDate(currentYear, 3, 1), QTime(9, 0)));
    QCOMPARE(Format::windowYear(twoDigits), expected);
}

void TstFormat::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    // Two-digit years go through the window under init's 2026 clock, and four-digit years are
    // taken as given. Parts may have one digit or surrounding spaces, but only slashes separate
    // them. A day the calendar lacks, a year of 0000 or of three digits, or a sign gives a null
    // QDate.
    QTest::newRow("short date") << "25/12/09" << QDate(2009, 12, 25);
    QTest::newRow("birth date") << "15/03/60" << QDate(1960, 3, 15);
    QTest::newRow("due date") << "10/01/45" << QDate(2045, 1, 10);
    QTest::newRow("window start") << "01/01/46" << QDate(1946, 1, 1);
    QTest::newRow("four-digit year") << "25/12/2009" << QDate(2009, 12, 25);
    QTest::newRow("one-digit parts") << "5/3/9" << QDate(2009, 3, 5);
    QTest::newRow("spaces around parts") << " 5/ 3/09 " << QDate(2009, 3, 5);
    QTest::newRow("leap day") << "29/02/08" << QDate(2008, 2, 29);
    QTest::newRow("31 February") << "31/02/09" << QDate();
    QTest::newRow("29 February, common year") << "29/02/09" << QDate();
    QTest::newRow("day 32") << "32/01/09" << QDate();
    QTest::newRow("day 0") << "00/01/09" << QDate();
    QTest::newRow("month 13") << "01/13/09" << QDate();
    QTest::newRow("empty mask") << "  /  /  " << QDate();
    QTest::newRow("year missing") << "25/12/  " << QDate();
    QTest::newRow("no year") << "25/12" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("dashes") << "25-12-09" << QDate();
    QTest::newRow("three-digit year") << "25/12/209" << QDate();
    QTest::newRow("year 0000") << "25/12/0000" << QDate();
    QTest::newRow("letters") << "ab/cd/ef" << QDate();
    QTest::newRow("four parts") << "25/12/09/1" << QDate();
    QTest::newRow("sign in day") << "+5/12/09" << QDate();
}

void TstFormat::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    bool ok = !expected.isValid();
    QCOMPARE(Format::parseDate(text, &ok), expected);
    QCOMPARE(ok, expected.isValid());
}

void TstFormat::toDateRaisesConversionError()
{
    QCOMPARE(Format::toDate(QStringLiteral("25/12/09")), QDate(2009, 12, 25));
    try {
        Format::toDate(QStringLiteral("31/02/09"));
        QFAIL("no error raised");
    } catch (const ConversionError &e) {
        QCOMPARE(e.message(), QStringLiteral("'31/02/09' não é uma data válida"));
    }
}

void TstFormat::formatDateAndTime()
{
    // Dates print with a two-digit year, so 1900 prints 00, which would read back as 2000 under
    // the fixed clock; the round trip below uses dates within the 1946 to 2045 window. Null dates
    // and date-times print as empty text.
    QCOMPARE(Format::formatDate(QDate(2009, 12, 25)), QStringLiteral("25/12/09"));
    QCOMPARE(Format::formatDate(QDate(2045, 1, 5)), QStringLiteral("05/01/45"));
    QCOMPARE(Format::formatDate(QDate(1900, 3, 1)), QStringLiteral("01/03/00"));
    QCOMPARE(Format::formatDate(QDate()), QString());
    QCOMPARE(Format::formatTime(QTime(14, 5, 33)), QStringLiteral("14:05:33"));
    QCOMPARE(Format::formatTime(QTime(0, 0)), QStringLiteral("00:00:00"));
    QCOMPARE(Format::formatDateTime(QDateTime(QDate(2026, 12, 14), QTime(14, 5, 33))),
             QStringLiteral("14/12/26 14:05:33"));
    QCOMPARE(Format::formatDateTime(QDateTime()), QString());
    // What is written reads back as the same date across the whole window.
    for (const QDate d : {QDate(1946, 1, 1), QDate(1999, 12, 31), QDate(2045, 12, 31)})
        QCOMPARE(Format::parseDate(Format::formatDate(d)), d);
}

static QImage testImage(int width, int height)
{
    // Red rises across the width and green down the height, with blue fixed at 60, so the picture
    // has a gradient for lossy encoding to disturb; x*255/width stays within 0 to 254.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 60));
    return image;
}

static int largestDifference(const QImage &a, const QImage &b)
{
    // Returns the largest difference in any one colour channel over all pixels; it walks a's size
    // over both images, so callers compare sizes first.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

void TstFormat::jpegRoundTrip()
{
    const QImage original = testImage(190, 135);
    QString error;
    const QByteArray bytes = Jpeg::encode(original, 95, &error);
    QVERIFY2(!bytes.isEmpty(), qPrintable(error));
    QVERIFY(Jpeg::isJpeg(bytes));

    const QImage decoded = Jpeg::decode(bytes, &error);
    QVERIFY2(!decoded.isNull(), qPrintable(error));
    QCOMPARE(decoded.size(), original.size());
    // At quality 95 no channel may move by 40 or more, and the image read back from the written
    // file must equal the in-memory decode pixel for pixel.
    QVERIFY(largestDifference(original, decoded) < 40);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("C000012.jpg"));
    QVERIFY2(Jpeg::write(original, path, 95, &error), qPrintable(error));
    const QImage fromFile = Jpeg::read(path, &error);
    QCOMPARE(fromFile.size(), original.size());
    QCOMPARE(fromFile, decoded);
}

void TstFormat::jpegQualityChangesSize()
{
    const QImage original = testImage(200, 150);
    QVERIFY(Jpeg::encode(original, 20).size() < Jpeg::encode(original, 95).size());
}

void TstFormat::jpegRejectsDamagedData()
{
    QString error;
    // Empty input, text that is not a picture, and a JPEG cut to its first 20 bytes all decode to
    // a null image, the last two with an error text. A missing folder fails both read and write,
    // and a null image encodes to no bytes.
    QVERIFY(Jpeg::decode(QByteArray(), &error).isNull());
    error.clear();
    QVERIFY(Jpeg::decode(QByteArray("not a picture at all"), &error).isNull());
    QVERIFY(!error.isEmpty());

    const QByteArray good = Jpeg::encode(testImage(64, 64));
    error.clear();
    QVERIFY(Jpeg::decode(good.left(20), &error).isNull());
    QVERIFY(!error.isEmpty());

    QVERIFY(Jpeg::read(QStringLiteral("/nonexistent/folder/x.jpg"), &error).isNull());
    QVERIFY(Jpeg::encode(QImage(), 90, &error).isEmpty());
    QVERIFY(!Jpeg::write(testImage(8, 8), QStringLiteral("/nonexistent/folder/x.jpg"), 90, &error));
}

void TstFormat::jpegFlattensTransparencyOnWhite()
{
    QImage clear(16, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // A fully transparent picture comes back near white, with every channel above 245 at its
    // centre.
    const QImage decoded = Jpeg::decode(Jpeg::encode(clear, 95));
    QVERIFY(qRed(decoded.pixel(8, 8)) > 245 && qGreen(decoded.pixel(8, 8)) > 245 && qBlue(decoded.pixel(8, 8)) > 245);
}

void TstFormat::pictureKeepsItsKind()
{
    QTemporaryDir dir;
    const QImage image = testImage(40, 30);

    // A Picture keeps its kind through save and load. The JPEG one keeps its exact bytes, and its
    // image is those bytes decoded; a bitmap comes back pixel-equal after conversion to RGB32.
    // Bytes that are no picture give a null Picture with an error, and an empty Picture does not
    // save.
    const Picture jpeg = Picture::fromImage(image, PictureKind::Jpeg);
    QCOMPARE(jpeg.kind(), PictureKind::Jpeg);
    QVERIFY(Jpeg::isJpeg(jpeg.bytes()));
    // The pixels held are those the saved file shows.
    QCOMPARE(jpeg.image(), Jpeg::decode(jpeg.bytes()));
    const QString jpegPath = dir.filePath(QStringLiteral("capa.jpg"));
    QVERIFY(jpeg.save(jpegPath));
    const Picture jpegBack = Picture::load(jpegPath);
    QCOMPARE(jpegBack.kind(), PictureKind::Jpeg);
    QCOMPARE(jpegBack.bytes(), jpeg.bytes());

    const Picture bitmap = Picture::fromImage(image, PictureKind::Bitmap);
    const QString bmpPath = dir.filePath(QStringLiteral("logo.bmp"));
    QVERIFY(bitmap.save(bmpPath));
    const Picture bitmapBack = Picture::load(bmpPath);
    QCOMPARE(bitmapBack.kind(), PictureKind::Bitmap);
    QCOMPARE(bitmapBack.image().convertToFormat(QImage::Format_RGB32), image);

    QString error;
    QVERIFY(Picture::fromBytes(QByteArray("nothing"), &error).isNull());
    QVERIFY(!error.isEmpty());
    QVERIFY(!Picture().save(dir.filePath(QStringLiteral("empty.jpg"))));
}

QTEST_GUILESS_MAIN(TstFormat)
#include "tst_format.moc"
