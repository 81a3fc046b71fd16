/*
 * Converts, orders and shows field values held in QVariant, keeping no state between calls.
 * numberOf and dateOf read a number or a date out of whatever type a value arrives as. coerce
 * builds a value of a field's type on top of them, and compare orders two values by their kinds.
 * compareByValue first puts a search value into the row value's type, then hands it to compare.
 * displayText turns a value into the text the operator reads, through the Format helpers.
 */
#include "data/FieldValue.h"

#include "base/Format.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace FieldValue {

bool isNumeric(QMetaType::Type type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isText(QMetaType::Type type) { return type == QMetaType::QString; }

// Numeric but neither Double nor Float: Int, UInt, LongLong, ULongLong, Short and UShort.
static bool isIntegral(QMetaType::Type type) { return isNumeric(type) && type != QMetaType::Double && type != QMetaType::Float; }

// Numbers come through as doubles and a bool as 1 or 0. Text or bytes are trimmed and every comma
// becomes a point, so " 3,5 " gives 3.5. Text that does not parse, or that parses to infinity or
// NaN, gives none, as does any other type.
static std::optional<double> numberOf(const QVariant &value)
{
    const auto type = QMetaType::Type(value.metaType().id());
    if (isNumeric(type))
        return value.toDouble();
    if (type == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        QString t = value.toString().trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

// Only QDate, the date part of a QDateTime, and yyyy-mm-dd text give a valid date; every other
// type gives an invalid QDate.
static QDate dateOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        return QDate::fromString(value.toString().trimmed(), Qt::ISODate);
    default:
        return QDate();
    }
}

QVariant coerce(const QVariant &value, QMetaType::Type type, bool *ok)
{
    // ok starts true and only fail() clears it, so a null or blank input is a success whose result
    // is a null of the type.
    if (ok)
        *ok = true;
    const QMetaType meta(type);
    if (value.isNull())
        return QVariant(meta);
    if (value.metaType().id() == type)
        return value;
    auto fail = [&] {
        if (ok)
            *ok = false;
        return QVariant(meta);
    };
    if (isNumeric(type)) {
        // A blank number box means no value, as it does in the database.
        if (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant(meta);
        const auto n = numberOf(value);
        if (!n)
            return fail();
        // Integral types take whole numbers within about ±9.2e18, so 3.0 passes and 3.5 fails. Int
        // also holds the 32-bit range, so 3000000000 fails there. The value then goes through
        // qint64 and QVariant::convert to reach Short, UInt and the rest.
        if (isIntegral(type)) {
            if (*n != std::floor(*n) || std::fabs(*n) > 9.2e18)
                return fail();
            if (type == QMetaType::Int && (*n > 2147483647.0 || *n < -2147483648.0))
                return fail();
            QVariant v = QVariant::fromValue(qint64(*n));
            v.convert(meta);
            return v;
        }
        // Double and Float targets both come back holding a double.
        return QVariant(*n);
    }
    switch (type) {
    case QMetaType::QString:
        // 15 significant digits hide binary noise, so 0.1 + 0.2 gives "0.3"; integral numbers and
        // other types use toString.
        if (isNumeric(QMetaType::Type(value.metaType().id())) && !isIntegral(QMetaType::Type(value.metaType().id()))) {
            // Text of a fractional number the way the database writes it: no noise digits.
            return QString::number(value.toDouble(), 'g', 15);
        }
        if (value.metaType().id() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        return value.toString();
    case QMetaType::QDate: {
        if (value.metaType().id() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return QVariant(meta);
        const QDate d = dateOf(value);
        return d.isValid() ? QVariant(d) : fail();
    }
    case QMetaType::QByteArray:
        return value.toByteArray();
    // Any other type relies on QVariant::convert, and a failed conversion counts as a failure.
    default: {
        QVariant v = value;
        return v.convert(meta) ? v : fail();
    }
    }
}

int compare(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, and a null sorts before any value.
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const auto ta = QMetaType::Type(a.metaType().id()), tb = QMetaType::Type(b.metaType().id());
    if (isNumeric(ta) && isNumeric(tb)) {
        // Two integral values compare as 64-bit integers, so large keys keep their exact order; a
        // mix with a fractional value compares as doubles.
        if (isIntegral(ta) && isIntegral(tb)) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A date on either side reads both sides through dateOf, so a date and yyyy-mm-dd text compare
    // as dates.
    if (ta == QMetaType::QDate || tb == QMetaType::QDate) {
        const QDate x = dateOf(a), y = dateOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray) {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const int c = a.toString().compare(b.toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::optional<int> compareByValue(const QVariant &rowValue, const QVariant &searchValue)
{
    if (rowValue.isNull() || searchValue.isNull())
        return std::nullopt;
    const auto rowType = QMetaType::Type(rowValue.metaType().id());
    if (isNumeric(rowType)) {
        // 42 equals 42.0 and "42"; 41 is less than 41.5 even in an integer column.
        const auto n = numberOf(searchValue);
        if (!n)
            return std::nullopt;
        // In an Int row of 41, the search text "41,5" becomes 41.5 and compares as a double,
        // giving -1. "42" becomes qint64 42 and takes the exact integer path.
        return compare(rowValue, isIntegral(rowType) && *n == std::floor(*n) ? QVariant(qint64(*n)) : QVariant(*n));
    }
    // Other row types coerce the search value; a failed conversion, or a blank one that yields
    // null, gives no order.
    bool ok = false;
    const QVariant v = coerce(searchValue, QMetaType::Type(rowValue.metaType().id()), &ok);
    if (!ok || v.isNull())
        return std::nullopt;
    return compare(rowValue, v);
}


QString displayText(const QVariant &v, const QString &displayFormat)
{
    if (v.isNull())
        return QString();
    const auto type = QMetaType::Type(v.metaType().id());
    // A display format always works on the double, even for integers; without one, fractional
    // types take Format::shortest and integers their plain digits.
    if (isNumeric(type)) {
        if (!displayFormat.isEmpty())
            return Format::formatFloat(displayFormat, v.toDouble());
        if (type == QMetaType::Double || type == QMetaType::Float)
            return Format::shortest(v.toDouble());
        return v.toString();
    }
    if (type == QMetaType::QDate)
        return Format::formatDate(v.toDate());
    if (type == QMetaType::QByteArray)
        return QString();
    return v.toString();
}

}
