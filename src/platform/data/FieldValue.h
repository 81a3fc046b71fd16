#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

// Values of dataset fields: conversion to a field's type and comparison by
// value, shared by the filters, the in-memory order and the SQL parameters.
namespace FieldValue {

bool isNumeric(QMetaType::Type type);
// The text the operator sees for a value: numbers through the display format
// (the shortest decimal form without one), dates as dd/mm/yy, blobs as nothing.
QString displayText(const QVariant &value, const QString &displayFormat);
bool isText(QMetaType::Type type);

// The value as the given field type: numbers from numeric text ("42", "3,5"
// or "3.5"), text from numbers, dates from dates or ISO text. A null value
// gives a null of the type. ok is false when the value cannot be that type.
QVariant coerce(const QVariant &value, QMetaType::Type type, bool *ok = nullptr);

// Orders two values of one field: null before everything, numbers by value,
// dates by date, text by code unit (case-sensitive).
int compare(const QVariant &a, const QVariant &b);

// A row's value against a filter or search value, the latter converted to
// the row value's type first. Empty when either is null or the conversion fails.
std::optional<int> compareByValue(const QVariant &rowValue, const QVariant &searchValue);

}
