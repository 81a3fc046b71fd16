/*
 * Reads typed amounts as whole units of 10^-decimals and holds computed ones to the same limits.
 * parse trims the text, takes off a minus, splits whole and fraction at the comma or at a lone
 * dot, and drops thousands dots. It then tests in turn for non-digits, excess decimals, a negative
 * and a value past max. message turns the resulting Problem into operator text, and the rest
 * converts between cents, doubles and shown text.
 */
#include "base/Amount.h"

#include "base/Format.h"

#include <cmath>

namespace Amount {

namespace {

qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// An empty string passes; parse refuses only the case where both parts are empty.
bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "1.234.567" with "." between groups of three: the digits; otherwise empty.
QString ungroup(const QString &whole)
{
    // ".234", "1234.567", "1.23" and "1." all give empty, because the first group must hold one to
    // three digits and each later group exactly three.
    const QStringList groups = whole.split(QLatin1Char('.'));
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return QString();
    for (int i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return QString();
    return groups.join(QString());
}

} // namespace

Reading parse(const QString &text, int decimals, qint64 max)
{
    Reading r;
    const QString t = text.trimmed();
    // A blank box is 0, with empty set and no problem.
    if (t.isEmpty()) {
        r.empty = true;
        return r;
    }
    QString whole = t;
    QString fraction;
    bool negative = false;
    if (whole.startsWith(QLatin1Char('-'))) {
        negative = true;
        whole = whole.mid(1);
    }
    bool bad = false;
    const int comma = whole.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        fraction = whole.mid(comma + 1);
        whole = whole.left(comma);
        // With a comma present, the dots before it can only be thousands: "1.234,56" is whole 1234
        // and fraction 56.
        if (whole.contains(QLatin1Char('.'))) {
            whole = ungroup(whole);
            bad = whole.isEmpty();
        }
    } else if (whole.count(QLatin1Char('.')) == 1) {
        const int dot = whole.indexOf(QLatin1Char('.'));
        fraction = whole.mid(dot + 1);
        whole = whole.left(dot);
    } else if (whole.count(QLatin1Char('.')) > 1) {
        whole = ungroup(whole);
        bad = whole.isEmpty();
    }
    // Either part may be empty (",5" is 0,50 and "5," is 5,00), but not both; a plus sign or a
    // second comma fails the digit test.
    if (bad || (whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction)) {
        r.problem = Problem::NotANumber;
        return r;
    }
    // Trailing zeros past the places carry nothing ("2,500" is 2,50).
    while (fraction.size() > decimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > decimals) {
        r.problem = Problem::TooManyDecimals;
        return r;
    }
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole = whole.mid(1);
    // More digits than any amount may have: too large, without overflowing.
    if (whole.size() > 15) {
        r.problem = negative ? Problem::Negative : Problem::TooLarge;
        return r;
    }
    // "12,5" with two places is 12 x 100 + 5 x 10 = 1250.
    const qint64 units = (whole.isEmpty() ? 0 : whole.toLongLong()) * power10(decimals)
                         + (fraction.isEmpty() ? 0 : fraction.toLongLong() * power10(decimals - int(fraction.size())));
    // "-0,00" is zero and is accepted.
    if (negative && units != 0) {
        r.problem = Problem::Negative;
        return r;
    }
    if (units > max) {
        r.problem = Problem::TooLarge;
        return r;
    }
    r.value = units;
    return r;
}

Reading check(qint64 value, qint64 max)
{
    Reading r;
    if (value < 0)
        r.problem = Problem::Negative;
    else if (value > max)
        r.problem = Problem::TooLarge;
    else
        r.value = value;
    return r;
}

QString message(const Reading &reading, const QString &boxName, int decimals, qint64 max)
{
    const QString box = QStringLiteral("\"") + boxName + QStringLiteral("\"");
    switch (reading.problem) {
    case Problem::None:
        return QString();
    case Problem::NotANumber:
        return QStringLiteral("O valor de %1 não é um número válido.").arg(box);
    case Problem::Negative:
        return QStringLiteral("O valor de %1 não pode ser negativo.").arg(box);
    case Problem::TooManyDecimals:
        return QStringLiteral("O valor de %1 tem mais de %2 casas decimais.").arg(box).arg(decimals);
    case Problem::TooLarge: {
        const qint64 p = power10(decimals);
        // The limit is shown as a decimal: max 9999999999 with two places is 99999999,99, with the
        // fraction padded to the places.
        QString limit = QString::number(max / p);
        if (decimals > 0)
            limit += QLatin1Char(',') + QString::number(max % p).rightJustified(decimals, QLatin1Char('0'));
        return QStringLiteral("O valor de %1 passa do limite de %2.").arg(box, limit);
    }
    }
    return QString();
}

qint64 fromDouble(double value)
{
    // Beyond what a 64-bit count of cents holds there is no amount to give.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e16)
        return 0;
    // Rounded as every amount is shown (on 15 significant digits), so a double
    // that stands for 2.675 is 268 cents, as the screen showed it.
    return qint64(std::llround(Format::roundHalfAway(value, 2) * 100.0));
}

QString text(qint64 cents)
{
    const bool negative = cents < 0;
    // Negated by way of cents + 1, so the smallest qint64 does not overflow.
    const quint64 a = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char(',')
           + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

bool multiply(qint64 cents, qint64 scaled, int decimals, qint64 *result)
{
    const qint64 p = power10(decimals);
    __int128 product = __int128(cents) * scaled;
    const bool negative = product < 0;
    if (negative)
        product = -product;
    // The 128-bit product cannot overflow, and rounding is done on the magnitude: 1999 cents x
    // 1250 thousandths is 2498750, plus 500, over 1000 gives 2499.
    __int128 q = (product + p / 2) / p;
    // result stays untouched on failure, and it may be null to test the fit alone.
    if (q > MaxCents)
        return false;
    if (result)
        *result = negative ? -qint64(q) : qint64(q);
    return true;
}

}
