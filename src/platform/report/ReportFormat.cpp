#include "report/ReportFormat.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace {

// Stand-in for the system formatter: digits ('0' required, '#' optional), one
// '.' for the decimals and ',' for thousands, as the report patterns use them.
QString formatPattern(const QString &pattern, double value)
{
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int decimals = int(decPart.count(QLatin1Char('0')) + decPart.count(QLatin1Char('#')));
    const int minDecimals = int(decPart.count(QLatin1Char('0')));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const bool thousands = intPart.contains(QLatin1Char(','));

    const double scale = std::pow(10.0, decimals);
    // Half away from zero, after taking off the binary noise of the stored double.
    double scaled = std::round(std::fabs(value) * scale * (1 + 1e-12));
    const bool negative = value < 0 && scaled != 0;
    const QString digits = QString::number(scaled, 'f', 0);
    QString whole = digits.length() > decimals ? digits.left(digits.length() - decimals) : QString();
    QString frac = digits.right(std::min<qsizetype>(decimals, digits.length())).rightJustified(decimals, QLatin1Char('0'));
    while (frac.length() > minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    whole = whole.rightJustified(minInt, QLatin1Char('0'));
    if (thousands) {
        for (int i = int(whole.length()) - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
    }
    QString out = whole;
    if (!frac.isEmpty())
        out += QLatin1Char(',') + frac;
    if (out.isEmpty())
        out = QStringLiteral("0");
    return negative ? QLatin1Char('-') + out : out;
}

}

namespace ReportFormat {

QString number(const QString &pattern, double value)
{
    if (pattern.isEmpty()) {
        QString text = QString::number(value, 'g', 15);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return formatPattern(pattern, value);
}

QString date(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString value(const QVariant &value, const QString &pattern)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return date(value.toDate());
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return number(pattern, value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return pattern.isEmpty() ? value.toString() : number(pattern, value.toDouble());
    default:
        return value.toString();
    }
}

}
