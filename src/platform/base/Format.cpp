/*
 * Turns doubles, integers and dates into the program's text forms (comma as decimal point, dot
 * between thousands, dd/mm/yy dates) and reads them back. A double is first taken to fifteen
 * significant digits as a Decimal, a digit string with the position of its point. formatFloat
 * rounds those digits half away from zero and lays them into a pattern, roundHalfAway rounds them
 * and makes a double again, and shortest writes them as they are, plainly or with an exponent. The
 * parse functions accept ASCII digits only and report through ok; the to functions throw
 * ConversionError instead.
 */
#include "base/Format.h"

#include "base/Clock.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A finite non-negative value as 0.digits x 10^point; no leading or trailing
// zeros in digits, and empty digits for zero.
struct Decimal {
    std::string digits;
    // 2.675 is digits "2675" with point 1; 0.05 is "5" with point -1.
    int point = 0;
};

void stripTrailingZeros(Decimal &d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.point = 0;
}

// Fifteen significant digits are all a double holds reliably; taking the
// value to them first turns 2.67499999999999982... back into the 2.675 that
// was typed or stored, so that rounding it behaves as on paper.
Decimal toDecimal(double value)
{
    char buf[64];
    // Precision 14 in scientific form gives fifteen significant digits: 2.675 comes out as
    // 2.67500000000000e+00.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr); // d.dddddddddddddde[+-]xx
    const std::size_t e = text.find('e');
    Decimal d;
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    int exponent = 0;
    // from_chars refuses a leading '+', so it is stepped over; a '-' is read with the number.
    const char *expBegin = text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0);
    std::from_chars(expBegin, text.data() + text.size(), exponent);
    d.point = exponent + 1;
    stripTrailingZeros(d);
    return d;
}

void roundTo(Decimal &d, int decimals)
{
    // keep counts the digits that stay: "2675" with point 1 and two decimals keeps 3, and the
    // dropped '5' makes it "268", that is 2,68.
    const int keep = d.point + decimals;
    if (keep >= int(d.digits.size()))
        return;
    // The whole value lies below a tenth of the last kept place, as 0.0009 to two decimals does,
    // and rounds to zero.
    if (keep < 0) {
        d = Decimal();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        // Carry through nines: 9.995 to two decimals keeps "999", which carries to a leading 1
        // with point 2, that is 10.
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[i];
        }
    }
    stripTrailingZeros(d);
}

std::string wholeDigits(const Decimal &d)
{
    if (d.point <= 0)
        return {};
    // Digits before the point, padded with zeros when the point lies past them: "12" with point 4
    // is "1200".
    std::string whole = d.digits.substr(0, std::min<std::size_t>(d.point, d.digits.size()));
    whole.append(std::size_t(d.point) - whole.size(), '0');
    return whole;
}

char fractionDigit(const Decimal &d, int place)
{
    const int idx = d.point + place;
    return idx >= 0 && idx < int(d.digits.size()) ? d.digits[idx] : '0';
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#'; }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The pattern's two sides of the decimal point, as formatFloat reads them.
struct Pattern {
    QStringView whole;
    QStringView fraction;
    bool hasPoint = false;
    bool grouped = false;
    int wholePlaces = 0;  // placeholders before the point
    int minWhole = 0;     // of them, from the first '0' on
    int maxDecimals = 0;  // placeholders after the point
    int minDecimals = 0;  // up to the last '0' after it
};

Pattern readPattern(QStringView text)
{
    Pattern p;
    const qsizetype dot = text.indexOf(u'.');
    p.hasPoint = dot >= 0;
    p.whole = p.hasPoint ? text.left(dot) : text;
    p.fraction = p.hasPoint ? text.mid(dot + 1) : QStringView();
    // A ',' anywhere before the point asks for thousands grouping; the ',' itself is never copied
    // out.
    p.grouped = p.whole.contains(u',');
    bool zeroSeen = false;
    for (QChar c : p.whole) {
        if (!isPlaceholder(c))
            continue;
        ++p.wholePlaces;
        zeroSeen = zeroSeen || c == u'0';
        // minWhole counts placeholders from the first '0' on: "#,##0" gives 1 and "00" gives 2.
        if (zeroSeen)
            ++p.minWhole;
    }
    for (QChar c : p.fraction) {
        if (!isPlaceholder(c))
            continue;
        ++p.maxDecimals;
        if (c == u'0')
            p.minDecimals = p.maxDecimals;
    }
    return p;
}

// Writes the digits of the whole part into the placeholders from the right;
// the first placeholder takes every digit the pattern has no room for.
class WholeWriter
{
public:
    WholeWriter(QString &out, const std::string &digits, int places, bool grouped)
        : m_out(out), m_digits(digits), m_places(places), m_grouped(grouped) {}

    void placeholder()
    {
        // upto is how many digits must be out once this placeholder is done, leaving one for each
        // placeholder after it: five digits in four places give 2, 3, 4 and 5, so the first
        // placeholder takes "12".
        const int upto = int(m_digits.size()) - (m_places - m_seen - 1);
        while (m_next < upto)
            digit(m_next++);
        ++m_seen;
    }
    void rest()
    {
        while (m_next < int(m_digits.size()))
            digit(m_next++);
    }

private:
    void digit(int i)
    {
        m_out += QLatin1Char(m_digits[i]);
        const int after = int(m_digits.size()) - 1 - i;
        // A dot goes after a digit that has a nonzero multiple of three digits after it, so
        // "12345" becomes "12.345".
        if (m_grouped && after > 0 && after % 3 == 0)
            m_out += u'.';
    }

    QString &m_out;
    const std::string &m_digits;
    int m_places;
    bool m_grouped;
    int m_seen = 0;
    int m_next = 0;
};

QString conversionText(const QString &text, const char *what)
{
    return QStringLiteral("'%1' %2").arg(text, QString::fromUtf8(what));
}

} // namespace

namespace Format {

QString formatFloat(const QString &pattern, double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (pattern.isEmpty())
        return shortest(value);
    const Pattern p = readPattern(pattern);
    Decimal d = toDecimal(value);
    // Rounding comes first so that a carry can reach the whole part: 9.996 with "0.00" is 10,00.
    roundTo(d, p.maxDecimals);

    std::string whole = wholeDigits(d);
    // Pads with zeros up to the '0' placeholders, so 0.5 with "#,##0.00" shows 0,50.
    if (int(whole.size()) < p.minWhole)
        whole.insert(0, std::size_t(p.minWhole) - whole.size(), '0');
    std::string fraction;
    for (int i = 0; i < p.maxDecimals; ++i)
        fraction += fractionDigit(d, i);
    // Zeros are dropped only down to the last '0' placeholder: 2.5 with "0.0#" is 2,5.
    while (int(fraction.size()) > p.minDecimals && fraction.back() == '0')
        fraction.pop_back();

    QString out;
    // No minus when the value rounds to zero: -0.001 with "0.00" is 0,00.
    if (value < 0 && !d.digits.empty())
        out += u'-';
    WholeWriter writer(out, whole, p.wholePlaces, p.grouped);
    for (QChar c : p.whole) {
        if (isPlaceholder(c))
            writer.placeholder();
        else if (c != u',')
            out += c;
    }
    if (!p.hasPoint)
        return out;
    if (p.wholePlaces == 0)
        writer.rest();
    // With only '#' places left to fill, no comma is printed: 3 with "0.##" is 3.
    if (!fraction.empty())
        out += u',';
    std::size_t next = 0;
    for (QChar c : p.fraction) {
        if (isPlaceholder(c)) {
            if (next < fraction.size())
                out += QLatin1Char(fraction[next]);
            ++next;
        } else if (c != u'.' && c != u',') {
            out += c;
        }
    }
    return out;
}

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    Decimal d = toDecimal(value);
    roundTo(d, decimals);
    if (d.digits.empty())
        return 0.0;
    // The digits and point go back into a decimal string ("268" with point 1 is "268e-2"), which
    // is read to the nearest double.
    const std::string text = d.digits + 'e' + std::to_string(d.point - int(d.digits.size()));
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return value < 0 ? -result : result;
}

QString shortest(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    const Decimal d = toDecimal(value);
    if (d.digits.empty())
        return QStringLiteral("0");
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const int exponent = d.point - 1;
    // Sixteen or more whole digits, or five or more zeros right after the comma, switch to an
    // exponent: 0.000012 is 0,000012, but 0.000001 is 1E-6.
    if (exponent >= 15 || exponent < -5) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            out += u',' + QString::fromLatin1(d.digits.substr(1));
        return out + u'E' + QString::number(exponent);
    }
    const std::string whole = wholeDigits(d);
    out += whole.empty() ? QStringLiteral("0") : QString::fromLatin1(whole);
    if (d.point < int(d.digits.size())) {
        out += u',';
        if (d.point < 0)
            out += QString(-d.point, u'0');
        out += QString::fromLatin1(d.digits.substr(std::max(d.point, 0)));
    }
    return out;
}

double parseNumber(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    std::string ascii;
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype from = i;
        while (i < t.size() && isAsciiDigit(t.at(i)))
            ascii += char(t.at(i++).unicode());
        return i - from;
    };
    // Only a '-' is copied, because from_chars takes no leading '+'.
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        if (t.at(i) == u'-')
            ascii += '-';
        ++i;
    }
    qsizetype mantissa = digits();
    // Only the comma marks decimals; a '.' stops the scan and, not being at the end, fails the
    // parse.
    if (i < t.size() && t.at(i) == u',') {
        ascii += '.';
        ++i;
        mantissa += digits();
    }
    // At least one digit is needed around the comma, so a lone "," or a sign alone fails.
    bool valid = mantissa > 0;
    if (valid && i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
            if (t.at(i) == u'-')
                ascii += '-';
            ++i;
        }
        valid = digits() > 0;
    }
    double value = 0;
    if (valid && i == t.size()) {
        const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        // from_chars reports a value beyond a double's range as an error, so "1e309" fails.
        valid = res.ec == std::errc() && res.ptr == ascii.data() + ascii.size() && std::isfinite(value);
    } else {
        valid = false;
    }
    if (ok)
        *ok = valid;
    return valid ? value : 0.0;
}

double toNumber(const QString &text)
{
    bool ok = false;
    const double value = parseNumber(text, &ok);
    if (!ok)
        throw ConversionError(conversionText(text, "não é um número válido"));
    return value;
}

int parseInt(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t.at(0) == u'-';
    if (!t.isEmpty() && (t.at(0) == u'-' || t.at(0) == u'+'))
        ++i;
    std::int64_t value = 0;
    bool valid = i < t.size();
    for (; valid && i < t.size(); ++i) {
        valid = isAsciiDigit(t.at(i));
        value = value * 10 + (t.at(i).unicode() - u'0');
        // The loop stops once the magnitude passes 2^31, so the 64-bit value never overflows; 2^31
        // itself is let through so that "-2147483648" reads.
        valid = valid && value <= std::int64_t(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    valid = valid && value >= INT32_MIN && value <= INT32_MAX;
    if (ok)
        *ok = valid;
    return valid ? int(value) : 0;
}

int toInt(const QString &text)
{
    bool ok = false;
    const int value = parseInt(text, &ok);
    if (!ok)
        throw ConversionError(conversionText(text, "não é um número inteiro válido"));
    return value;
}

QChar typedDecimal(QChar typed) { return typed == u'.' ? QChar(u',') : typed; }

QString typedDecimal(QString text)
{
    text.replace(u'.', u',');
    return text;
}

int windowYear(int twoDigitYear)
{
    // The window is a hundred years starting 80 before this year: with first at 1950, 49 is 2049
    // and 50 is 1950.
    const int first = Clock::today().year() - 80;
    int year = first - first % 100 + twoDigitYear % 100;
    if (year < first)
        year += 100;
    return year;
}

QDate parseDate(const QString &text, bool *ok)
{
    const QStringList parts = text.split(u'/');
    QDate date;
    if (parts.size() == 3) {
        const QString day = parts.at(0).trimmed(), month = parts.at(1).trimmed(), year = parts.at(2).trimmed();
        auto number = [](const QString &part, bool *fine) {
            for (QChar c : part)
                *fine = *fine && isAsciiDigit(c);
            return *fine ? part.toInt() : 0;
        };
        // Day and month take one or two digits, and the year takes one, two or four.
        bool fine = day.size() >= 1 && day.size() <= 2 && month.size() >= 1 && month.size() <= 2
                    && (year.size() == 1 || year.size() == 2 || year.size() == 4);
        const int d = number(day, &fine), m = number(month, &fine);
        int y = number(year, &fine);
        // Years of one or two digits go through windowYear; four-digit years stand as written.
        if (fine && year.size() <= 2)
            y = windowYear(y);
        // A date that does not exist, such as 31/02, gives an invalid QDate and ok false.
        if (fine)
            date = QDate(y, m, d);
    }
    if (ok)
        *ok = date.isValid();
    return date.isValid() ? date : QDate();
}

QDate toDate(const QString &text)
{
    bool ok = false;
    const QDate date = parseDate(text, &ok);
    if (!ok)
        throw ConversionError(conversionText(text, "não é uma data válida"));
    return date;
}

static QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Only the last two digits of the year are written, and parseDate reads them back through
    // windowYear.
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/' + twoDigits(std::abs(date.year()) % 100);
}

QString formatTime(const QTime &time)
{
    if (!time.isValid())
        return {};
    return twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second());
}

QString formatDateTime(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    return formatDate(moment.date()) + u' ' + formatTime(moment.time());
}

}
