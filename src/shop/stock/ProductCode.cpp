/*
 * Turns typed or scanned text into the stored product code form.
 */
#include "stock/ProductCode.h"

#include "base/Format.h"

QString normalizeProductCode(const QString &typed)
{
    const QString code = typed.trimmed().toUpper();
    bool ok = false;
    const int number = Format::parseInt(code, &ok);
    if (!ok)
        return code;
    // Widened to 64 bits first, because negating the smallest int would overflow.
    const QString digits = QString::number(qAbs(qint64(number))).rightJustified(6, QLatin1Char('0'));
    return number < 0 ? QStringLiteral("-") + digits : digits;
}
