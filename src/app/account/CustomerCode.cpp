/*
 * Reads a typed customer code through Format::parseInt and writes one back, zero-padded to six
 * digits.
 */
#include "account/CustomerCode.h"

#include "base/Format.h"

namespace CustomerCode {

std::optional<int> parse(const QString &typed)
{
    bool ok = false;
    const int code = Format::parseInt(typed, &ok);
    return ok ? std::optional<int>(code) : std::nullopt;
}

QString text(int code) { return Format::formatFloat(QStringLiteral("000000"), code); }

}
