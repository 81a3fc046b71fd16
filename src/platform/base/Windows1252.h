#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

// The code page of the store's printers and of its older files. Written out
// here rather than asked of the system's converters, so that every character
// becomes exactly one byte on every installation.
namespace Windows1252 {
// The byte of c, or 0 when the code page has no such character.
char byteOf(QChar c);
bool canEncode(QChar c);
// One byte per UTF-16 unit; characters the code page lacks become replacement.
QByteArray encode(QStringView text, char replacement = '?');
QChar toUnicode(unsigned char byte);
QString decode(const QByteArray &bytes);
}
