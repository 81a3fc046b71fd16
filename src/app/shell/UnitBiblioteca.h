#pragma once
#include "base/AppError.h"
#include "files/Picture.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The small routines every screen shares: numbers and dates as SQL and filter
// text, column alignment of printed lines, date and number checks, CPF/CNPJ
// check digits and picture resizing. They keep no state.

// Value with three decimals and "." as decimal point: 9876.5 gives 9876.500.
QString FormatSqlNumber(double Value);
// A short date as the quoted SQL literal 'MM/DD/YYYY'; raises ConversionError
// for a text that is not a date.
QString FormatSqlDate(const QString &DateText);
// A short date as the quoted filter literal 'MM/DD/YY'; raises ConversionError.
QString FormatFilterDate(const QString &DateText);

// Source stretched over Width x Height without keeping its proportions, as a
// new picture of GraphicClass, or of Source's kind when none is given.
Picture ResizeGraphic(const Picture &Source, int Width, int Height,
                      std::optional<PictureKind> GraphicClass = std::nullopt);

// A CPF base of 9 digits or a CNPJ base of 12 followed by its two check
// digits; raises AppError "Número inválido" for any other length.
QString AppendCheckDigits(const QString &Base);

// "S" when Text reads as a short date, else "N".
QString IsValidDate(const QString &Text);
// "S" when Text reads as a number with the decimal comma, else "N".
QString IsValidNumber(const QString &Text);

// The day (Kind 1), month (2) or year with century (3) of Date; -1 for any
// other Kind.
int DatePart(int Kind, const QDate &Date);

// Value formatted by Pattern, preceded by spaces up to Width characters but
// never more than 19 of them, and never cut.
QString FormatFloatPadLeft(const QString &Pattern, int Width, double Value);
// Text cut, or padded with spaces, to Width characters (at most 150 spaces).
QString PadRight(const QString &Text, int Width);
// Count copies of Text; empty for a Count of 0 or less.
QString RepeatString(const QString &Text, int Count);
// Each paragraph as the lines of at most Columns characters it prints on:
// broken at spaces (the spaces at a break are left out), a word longer than
// a line cut where the line ends; an empty paragraph stays an empty line.
QStringList ReflowLines(const QStringList &Paragraphs, int Columns);
