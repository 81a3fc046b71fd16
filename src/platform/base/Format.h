#pragma once
#include "base/AppError.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// How numbers and dates are written and read everywhere in the program, the
// same on every machine whatever its locale: decimal comma, "." between
// thousands, dates dd/mm/yy.
namespace Format {

// Numbers

// value written by a pattern: '0' a digit always shown, '#' a digit shown
// when significant, the first '.' the decimal comma, ',' anywhere before it
// groups the whole part by thousands with '.'; any other character is
// literal text in its place. The whole part is never cut. Rounding is half
// away from zero on the value taken to 15 significant digits, so a double
// that stands for 2.675 shows 2,68. A minus sign leads the text unless the
// rounded value is zero. An empty pattern gives shortest(value).
QString formatFloat(const QString &pattern, double value);

// value rounded to decimals places by the same rule as formatFloat.
double roundHalfAway(double value, int decimals = 0);

// The general form: up to 15 significant digits, no trailing zeros, decimal
// comma; exponent form (1E15, 1,5E-6) below 0,00001 and from 1E15 on.
QString shortest(double value);

// A typed number: optional sign, digits with at most one decimal comma,
// optional exponent, surrounding spaces allowed. No thousands separator and
// no decimal point. Not a number: 0 and *ok false.
double parseNumber(const QString &text, bool *ok = nullptr);
// The same, raising ConversionError for a text that is not a number.
double toNumber(const QString &text);

// A whole number in 32 bits: optional sign and decimal digits, surrounding
// spaces allowed. Not one: 0 and *ok false.
int parseInt(const QString &text, bool *ok = nullptr);
int toInt(const QString &text); // raises ConversionError

// The amount fields' key rule: a typed "." becomes ",".
QChar typedDecimal(QChar typed);
QString typedDecimal(QString text);

// Dates

// The year of a two-digit year: the one in the hundred years from 80 years
// before to 19 years after the current year (Clock::today()).
int windowYear(int twoDigitYear);

// A date typed as dd/mm/yy or dd/mm/yyyy (day and month of one or two digits,
// spaces around the parts allowed). Not a date: an invalid QDate and *ok false.
QDate parseDate(const QString &text, bool *ok = nullptr);
QDate toDate(const QString &text); // raises ConversionError

// dd/mm/yy; empty for an invalid date.
QString formatDate(const QDate &date);
// hh:mm:ss; empty for an invalid time.
QString formatTime(const QTime &time);
// dd/mm/yy hh:mm:ss, as report headers show the moment of printing.
QString formatDateTime(const QDateTime &moment);

}
