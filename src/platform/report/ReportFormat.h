#pragma once
#include <QString>
#include <QVariant>

// How a report prints a value: numbers through the system's format patterns ("0.00",
// "#,##0.00", "000000") with decimal comma, dates as dd/mm/yy. Every report
// element formats through here, so the system's formatter is used in one place.
namespace ReportFormat {
// Value formatted with pattern; an empty pattern prints numbers in their
// shortest form and dates as dd/mm/yy. A null value prints as empty text.
QString value(const QVariant &value, const QString &pattern = QString());
QString number(const QString &pattern, double value);
QString date(const QDate &date);
}
