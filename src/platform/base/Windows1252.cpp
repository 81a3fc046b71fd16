/*
 * Converts between UTF-16 text and single bytes of the code page. Bytes below 0x80 and from 0xA0
 * on map to the code point with the same number, and the 32 bytes between go through the table in
 * both directions.
 */
#include "base/Windows1252.h"

namespace Windows1252 {

namespace {
// 0x80..0x9F; the other bytes are the same as in Latin-1. Five bytes are
// unassigned and decode to themselves as C1 controls.
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}

char byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i) {
        if (high[i] == u)
            return static_cast<char>(0x80 + i);
    }
    // A result of 0 means there is no byte. U+0000 also gives 0, and canEncode tells the two
    // apart.
    return 0;
}

bool canEncode(QChar c) { return c.unicode() == 0 || byteOf(c) != 0; }

QByteArray encode(QStringView text, char replacement)
{
    QByteArray out;
    out.reserve(text.size());
    // Each UTF-16 unit is checked on its own, so a surrogate pair becomes two replacement bytes.
    for (QChar c : text)
        out.append(canEncode(c) ? byteOf(c) : replacement);
    return out;
}

QChar toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(high[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(toUnicode(static_cast<unsigned char>(b)));
    return out;
}

}
