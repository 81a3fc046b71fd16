#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG pictures read and written through libjpeg, whatever image plugins the
// machine's Qt carries. Failures return a null image, empty bytes or false,
// with libjpeg's reason in *error.
namespace Jpeg {

constexpr int DefaultQuality = 90;

// Whether bytes begin as a JPEG stream does.
bool isJpeg(const QByteArray &bytes);

QImage decode(const QByteArray &bytes, QString *error = nullptr);
QImage read(const QString &path, QString *error = nullptr);

// quality from 1 to 100. Transparent parts come out white.
QByteArray encode(const QImage &image, int quality = DefaultQuality, QString *error = nullptr);
// The file is replaced whole or not at all.
bool write(const QImage &image, const QString &path, int quality = DefaultQuality, QString *error = nullptr);

}
