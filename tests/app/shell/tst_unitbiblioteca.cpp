/*
 * Pins the text, date, check-digit, padding and picture helpers with data-driven Qt tests: each
 * *_data slot fills a table of rows, and its twin slot fetches one row at a time and compares the
 * helper's result. init sets the Clock to one moment before every test, and cleanup hands it a
 * null QDateTime afterwards, so any helper that reads the current day sees the same day on every
 * run. The picture tests build a four-coloured source with quarters, resize it, and use near to
 * check that each colour landed in the matching quarter within a tolerance.
 */
#include "base/Clock.h"
#include "files/Jpeg.h"
#include "shell/UnitBiblioteca.h"

#include <QtTest>

class TstUnitBiblioteca : public QObject
{
    Q_OBJECT

private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 30))); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void formatSqlNumber_data();
    void formatSqlNumber();
    void formatSqlDate_data();
    void formatSqlDate();
    void sqlAndFilterDatesRaiseForNonDates_data();
    void sqlAndFilterDatesRaiseForNonDates();
    void appendCheckDigits_data();
    void appendCheckDigits();
    void appendCheckDigitsRejectsOtherLengths_data();
    void appendCheckDigitsRejectsOtherLengths();
    void isValidDate_data();
    void isValidDate();
    void isValidNumber_data();
    void isValidNumber();
    void datePart_data();
    void datePart();
    void formatFloatPadLeft_data();
    void formatFloatPadLeft();
    void padRight_data();
    void padRight();
    void repeatString_data();
    void repeatString();
    void resizeGraphic_data();
    void resizeGraphic();
    void resizeGraphicToNothing();
};

void TstUnitBiblioteca::formatSqlNumber_data()
{
    // Expected text has three decimals, a point and no thousands separator. Halves round away from
    // zero for both signs. A value that rounds to zero loses its minus sign, so -0.0004 gives
    // 0.000, not -0.000.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0.000";
    QTest::newRow("negative quarter") << -0.25 << "-0.250";
    QTest::newRow("no thousands separator") << 9876.5 << "9876.500";
    QTest::newRow("million") << 1234567.125 << "1234567.125";
    QTest::newRow("rounds half away") << 2.0005 << "2.001";
    QTest::newRow("negative rounds half away") << -2.0005 << "-2.001";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; three decimals hide the noise.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.300";
    QTest::newRow("tiny negative is zero") << -0.0004 << "0.000";
}

void TstUnitBiblioteca::formatSqlNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatSqlNumber(value), expected);
}

void TstUnitBiblioteca::formatSqlDate_data()
{
    // Each row gives the SQL literal, quoted month/day with a four-digit year, and the filter
    // literal with a two-digit year: 25/12/09 becomes '12/25/2009' and '12/25/09'. Two-digit years
    // are widened, so 09 and 45 land in the 2000s and 60 in the 1900s.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("filter");
    QTest::newRow("short date") << "25/12/09" << "'12/25/2009'" << "'12/25/09'";
    QTest::newRow("birth date") << "15/03/60" << "'03/15/1960'" << "'03/15/60'";
    QTest::newRow("due date") << "10/01/45" << "'01/10/2045'" << "'01/10/45'";
    // One-digit day and month are zero-padded, and a four-digit year is cut to two digits for the
    // filter.
    QTest::newRow("four-digit year, one-digit parts") << "5/3/2009" << "'03/05/2009'" << "'03/05/09'";
}

void TstUnitBiblioteca::formatSqlDate()
{
    QFETCH(QString, text);
    QFETCH(QString, sql);
    QFETCH(QString, filter);
    QCOMPARE(FormatSqlDate(text), sql);
    QCOMPARE(FormatFilterDate(text), filter);
}

void TstUnitBiblioteca::sqlAndFilterDatesRaiseForNonDates_data()
{
    QTest::addColumn<QString>("text");
    // Both formatters refuse an impossible day, the blank input mask, empty text and text with
    // quote characters after the date by raising ConversionError, so no literal is produced for
    // them.
    QTest::newRow("31 February") << "31/02/09";
    QTest::newRow("empty mask") << "  /  /  ";
    QTest::newRow("empty") << "";
    QTest::newRow("quote in text") << "25/12/09' or '1'='1";
}

void TstUnitBiblioteca::sqlAndFilterDatesRaiseForNonDates()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(ConversionError, FormatSqlDate(text));
    QVERIFY_THROWS_EXCEPTION(ConversionError, FormatFilterDate(text));
}

void TstUnitBiblioteca::appendCheckDigits_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected");
    // A 9-character base takes the two CPF check digits and a 12-character base the two CNPJ ones,
    // so the result is 11 or 14 characters long; 111444777 gains 35.
    QTest::newRow("CPF") << "111444777" << "11144477735";
    QTest::newRow("CPF 529.982.247-25") << "529982247" << "52998224725";
    QTest::newRow("CPF, second digit 9") << "123456789" << "12345678909";
    QTest::newRow("CPF of zeros") << "000000000" << "00000000000";
    QTest::newRow("CNPJ") << "112223330001" << "11222333000181";
    QTest::newRow("CNPJ 11.444.777/0001-61") << "114447770001" << "11444777000161";
    // Not checked to be digits, yet what is appended stays a digit.
    QTest::newRow("characters below the digits") << "---------" << "---------88";
}

void TstUnitBiblioteca::appendCheckDigits()
{
    QFETCH(QString, base);
    QFETCH(QString, expected);
    QCOMPARE(AppendCheckDigits(base), expected);
}

void TstUnitBiblioteca::appendCheckDigitsRejectsOtherLengths_data()
{
    QTest::addColumn<QString>("base");
    // Only lengths 9 and 12 are accepted. One character less or more, or an already complete CPF
    // (11) or CNPJ (14), raises AppError.
    QTest::newRow("empty") << "";
    QTest::newRow("8 digits") << "11144477";
    QTest::newRow("10 digits") << "1114447773";
    QTest::newRow("a whole CPF") << "11144477735";
    QTest::newRow("13 digits") << "1122233300018";
    QTest::newRow("a whole CNPJ") << "11222333000181";
}

void TstUnitBiblioteca::appendCheckDigitsRejectsOtherLengths()
{
    QFETCH(QString, base);
    // QFAIL returns from the test, so reaching it means nothing was thrown. The catch takes
    // AppError by reference, so a subclass also passes as long as its message matches.
    try {
        AppendCheckDigits(base);
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QStringLiteral("Número inválido"));
    }
}

void TstUnitBiblioteca::isValidDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // IsValidDate answers with the strings S or N, not a bool. Both two- and four-digit years
    // pass, and 29/02/08 passes because 2008 is a leap year.
    QTest::newRow("short date") << "25/12/09" << "S";
    QTest::newRow("four-digit year") << "25/12/2009" << "S";
    QTest::newRow("leap day") << "29/02/08" << "S";
    QTest::newRow("31 February") << "31/02/09" << "N";
    QTest::newRow("empty mask") << "  /  /  " << "N";
    QTest::newRow("empty") << "" << "N";
    QTest::newRow("letters") << "abc" << "N";
}

void TstUnitBiblioteca::isValidDate()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(IsValidDate(text), expected);
}

void TstUnitBiblioteca::isValidNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Numbers use a comma for decimals and may have surrounding spaces. A point is refused,
    // whether it stands as the decimal mark or as a thousands mark.
    QTest::newRow("decimal comma") << "12,5" << "S";
    QTest::newRow("whole") << "3" << "S";
    QTest::newRow("negative") << "-3,5" << "S";
    QTest::newRow("spaces") << " 7 " << "S";
    QTest::newRow("decimal point") << "12.5" << "N";
    QTest::newRow("thousands separator") << "1.234,5" << "N";
    QTest::newRow("empty") << "" << "N";
    QTest::newRow("letters") << "abc" << "N";
}

void TstUnitBiblioteca::isValidNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(IsValidNumber(text), expected);
}

void TstUnitBiblioteca::datePart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("expected");
    const QDate christmas(2009, 12, 25);
    // Kinds 1, 2 and 3 pick the day, the month and the full four-digit year; any other kind,
    // including 0 and negatives, gives -1.
    QTest::newRow("day") << 1 << christmas << 25;
    QTest::newRow("month") << 2 << christmas << 12;
    QTest::newRow("year with century") << 3 << christmas << 2009;
    QTest::newRow("year of a birth date") << 3 << QDate(1960, 3, 15) << 1960;
    QTest::newRow("kind 4") << 4 << christmas << -1;
    QTest::newRow("kind 0") << 0 << christmas << -1;
    QTest::newRow("kind -1") << -1 << christmas << -1;
}

void TstUnitBiblioteca::datePart()
{
    QFETCH(int, kind);
    QFETCH(QDate, date);
    QFETCH(int, expected);
    QCOMPARE(DatePart(kind, date), expected);
}

void TstUnitBiblioteca::formatFloatPadLeft_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // The text uses a comma for decimals and a point for thousands, then is padded on the left
    // with spaces up to width but never cut. 5,00 is 4 characters, so width 10 adds 6 spaces.
    QTest::newRow("amount in 10") << "#0.00" << 10 << 5.0 << "      5,00";
    QTest::newRow("longer than width, uncut") << "#0.00" << 3 << 9876.5 << "9876,50";
    // Left padding is capped at 19 spaces: width 30 and width 20 both put 19 spaces before the 7,
    // while width 19 puts 18.
    QTest::newRow("at most 19 spaces") << "#0" << 30 << 7.0 << QString(19, u' ') + u'7';
    QTest::newRow("exactly 19 spaces") << "#0" << 20 << 7.0 << QString(19, u' ') + u'7';
    QTest::newRow("18 spaces") << "#0" << 19 << 7.0 << QString(18, u' ') + u'7';
    QTest::newRow("negative balance") << "#0.00" << 10 << -30.0 << "    -30,00";
    QTest::newRow("exactly the width") << "#,##0.00" << 12 << 1234567.891 << "1.234.567,89";
    QTest::newRow("margin percent") << "0.0%" << 10 << 50.0 << "     50,0%";
    // Zeros in the pattern force digits: 3 becomes 000003, which is one character short of width
    // 7, so one space is added.
    QTest::newRow("cash number") << "000000" << 7 << 3.0 << " 000003";
    // The double nearest 2.675 is slightly below it, yet the expected text rounds up to 2,68.
    QTest::newRow("rounded") << "##0.00" << 8 << 2.675 << "    2,68";
    // A width of 0 or below adds no padding.
    QTest::newRow("width 0") << "#0.00" << 0 << 1.5 << "1,50";
    QTest::newRow("negative width") << "#0.00" << -5 << 1.5 << "1,50";
}

void TstUnitBiblioteca::formatFloatPadLeft()
{
    QFETCH(QString, pattern);
    QFETCH(int, width);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(FormatFloatPadLeft(pattern, width, value), expected);
}

void TstUnitBiblioteca::padRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // PadRight pads or cuts to exactly width, but adds at most 150 spaces. AB at width 152 and AB
    // at width 200 both end with 150 spaces, giving 152 characters.
    QTest::newRow("padded") << "ABC" << 5 << "ABC  ";
    QTest::newRow("cut") << "ABCDEF" << 3 << "ABC";
    QTest::newRow("same width") << "ABC" << 3 << "ABC";
    // A width of 0 or a negative width gives empty text.
    QTest::newRow("width 0") << "ABC" << 0 << "";
    QTest::newRow("negative width") << "ABC" << -1 << "";
    QTest::newRow("empty text") << "" << 4 << "    ";
    QTest::newRow("150 spaces at most") << "AB" << 200 << QStringLiteral("AB") + QString(150, u' ');
    QTest::newRow("up to the last space") << "AB" << 152 << QStringLiteral("AB") + QString(150, u' ');
}

void TstUnitBiblioteca::padRight()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(PadRight(text, width), expected);
}

void TstUnitBiblioteca::repeatString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // A count of 0, a negative count or empty text all give empty text.
    QTest::newRow("rule line") << "-" << 3 << "---";
    QTest::newRow("two characters") << "ab" << 2 << "abab";
    QTest::newRow("count 0") << "x" << 0 << "";
    QTest::newRow("negative count") << "x" << -2 << "";
    QTest::newRow("empty text") << "" << 5 << "";
}

void TstUnitBiblioteca::repeatString()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(RepeatString(text, count), expected);
}

// Four coloured quarters, so that a stretch shows where each part went.
static QImage quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // width / 2 is integer division, so for an odd width the right half gets the extra
            // column: width 5 gives left columns 0-1 and right columns 2-4.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            image.setPixel(x, y, bottom ? (right ? qRgb(255, 255, 0) : qRgb(0, 0, 255))
                                        : (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0)));
        }
    return image;
}

// True when each of the three channels differs by less than 48, which allows for JPEG loss and for
// colours blended by the scaler.
static bool near(QRgb actual, QRgb wanted)
{
    return std::abs(qRed(actual) - qRed(wanted)) < 48 && std::abs(qGreen(actual) - qGreen(wanted)) < 48
           && std::abs(qBlue(actual) - qBlue(wanted)) < 48;
}

void TstUnitBiblioteca::resizeGraphic_data()
{
    QTest::addColumn<int>("sourceKind");
    QTest::addColumn<QSize>("sourceSize");
    QTest::addColumn<QSize>("size");
    // A requested kind of -1 becomes std::nullopt, and those rows expect the result to keep the
    // source's kind.
    QTest::addColumn<int>("requestedKind"); // -1: none
    QTest::addColumn<int>("expectedKind");
    const int bitmap = int(PictureKind::Bitmap), jpeg = int(PictureKind::Jpeg);
    // 1000x750 to 120x94 does not keep the proportions exactly; the result must still have exactly
    // the requested size.
    QTest::newRow("photo to JPEG") << bitmap << QSize(1000, 750) << QSize(120, 94) << jpeg << jpeg;
    QTest::newRow("JPEG keeps its kind") << jpeg << QSize(380, 540) << QSize(190, 270) << -1 << jpeg;
    QTest::newRow("bitmap keeps its kind") << bitmap << QSize(100, 400) << QSize(100, 400) << -1 << bitmap;
    QTest::newRow("JPEG to bitmap") << jpeg << QSize(64, 64) << QSize(32, 32) << bitmap << bitmap;
    QTest::newRow("proportions not kept") << bitmap << QSize(100, 100) << QSize(200, 20) << -1 << bitmap;
    QTest::newRow("enlarged") << jpeg << QSize(40, 30) << QSize(400, 300) << -1 << jpeg;
}

void TstUnitBiblioteca::resizeGraphic()
{
    QFETCH(int, sourceKind);
    QFETCH(QSize, sourceSize);
    QFETCH(QSize, size);
    QFETCH(int, requestedKind);
    QFETCH(int, expectedKind);
    const Picture source = Picture::fromImage(quarters(sourceSize.width(), sourceSize.height()),
                                              PictureKind(sourceKind));
    const std::optional<PictureKind> kind =
        requestedKind < 0 ? std::nullopt : std::optional<PictureKind>(PictureKind(requestedKind));

    const Picture result = ResizeGraphic(source, size.width(), size.height(), kind);
    QCOMPARE(int(result.kind()), expectedKind);
    QCOMPARE(result.image().size(), size);
    // A JPEG result must carry real JPEG bytes that decode to the requested size, not just an
    // image tagged as JPEG.
    if (result.kind() == PictureKind::Jpeg) {
        QVERIFY(Jpeg::isJpeg(result.bytes()));
        QCOMPARE(Jpeg::decode(result.bytes()).size(), size);
    }
    // Each quarter of the source fills the same quarter of the new picture.
    const QImage &img = result.image();
    const int w = size.width(), h = size.height();
    // Samples sit at the centre of each quarter, for 120x94 at (30,23), (90,23), (30,70) and
    // (90,70), well away from the seams where scaling mixes colours.
    QVERIFY(near(img.pixel(w / 4, h / 4), qRgb(255, 0, 0)));
    QVERIFY(near(img.pixel(3 * w / 4, h / 4), qRgb(0, 255, 0)));
    QVERIFY(near(img.pixel(w / 4, 3 * h / 4), qRgb(0, 0, 255)));
    QVERIFY(near(img.pixel(3 * w / 4, 3 * h / 4), qRgb(255, 255, 0)));
}

void TstUnitBiblioteca::resizeGraphicToNothing()
{
    const Picture source = Picture::fromImage(quarters(20, 20), PictureKind::Jpeg);
    // A zero or negative width or height gives a null Picture instead of an image.
    QVERIFY(ResizeGraphic(source, 0, 10).isNull());
    QVERIFY(ResizeGraphic(source, 10, -1).isNull());

    // No source picture: the new one is the blank white bitmap it was drawn on.
    const Picture blank = ResizeGraphic(Picture(), 8, 6, PictureKind::Bitmap);
    QCOMPARE(blank.image().size(), QSize(8, 6));
    // The centre pixel of the 8x6 blank must be white.
    QVERIFY(near(blank.image().pixel(4, 3), qRgb(255, 255, 255)));
}

QTEST_GUILESS_MAIN(TstUnitBiblioteca)
#include "tst_unitbiblioteca.moc"
