/*
 * Turns values into the text a report prints by sending each through the shared Format helpers.
 * value picks a path by the variant's type: dates, date-times and numbers go to those helpers, and
 * anything else prints as QVariant's own text.
 */
#include "report/ReportFormat.h"

#include "base/Format.h"

#include <QDate>
#include <QDateTime>

namespace ReportFormat {

QString number(const QString &pattern, double value)
{
    return Format::formatFloat(pattern, value);
}

QString date(const QDate &date)
{
    return Format::formatDate(date);
}

QString value(const QVariant &value, const QString &pattern)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return date(value.toDate());
    case QMetaType::QDateTime:
        return Format::formatDateTime(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return number(pattern, value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // With no pattern an integer keeps its own digits; with a pattern it is formatted as a
        // double through number, like any other number.
        return pattern.isEmpty() ? value.toString() : number(pattern, value.toDouble());
    default:
        return value.toString();
    }
}

}
