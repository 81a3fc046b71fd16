#pragma once
#include <QString>

// A product code as the shop stores and looks it up, from what was typed or
// scanned: trimmed and in capitals; a code that reads as a whole number in
// 32 bits is written with at least six digits (12 is 000012, -5 is -000005,
// 1234567 keeps its seven, 0001234567890 is 1234567890), while a longer run
// of digits such as an EAN-13 beyond that range (0789123456789) is kept as
// typed. The product file, the sale screen and the scale labels share it.
QString normalizeProductCode(const QString &typed);
