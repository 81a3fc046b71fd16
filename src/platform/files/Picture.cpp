/*
 * Builds Pictures from an image, from bytes or from a file, and turns them back into file bytes. A
 * JPEG picture keeps its encoded stream and shows the pixels decoded from that same stream, so
 * bytes() and save() write exactly what is shown. A Bitmap picture keeps only pixels and is
 * encoded as BMP on request.
 */
#include "files/Picture.h"

#include "files/SafeFile.h"

#include <QBuffer>
#include <QFile>

Picture Picture::fromImage(const QImage &image, PictureKind kind, int jpegQuality)
{
    Picture picture;
    picture.m_kind = kind;
    if (kind == PictureKind::Bitmap) {
        picture.m_image = image;
        return picture;
    }
    picture.m_jpeg = Jpeg::encode(image, jpegQuality);
    // If encoding fails, the empty bytes decode to a null image, and the bytes are cleared so the
    // picture is null as a whole.
    picture.m_image = Jpeg::decode(picture.m_jpeg);
    if (picture.m_image.isNull())
        picture.m_jpeg.clear();
    return picture;
}

Picture Picture::fromBytes(const QByteArray &bytes, QString *error)
{
    Picture picture;
    if (Jpeg::isJpeg(bytes)) {
        picture.m_image = Jpeg::decode(bytes, error);
        if (!picture.m_image.isNull()) {
            picture.m_kind = PictureKind::Jpeg;
            picture.m_jpeg = bytes;
        }
        return picture;
    }
    // Non-JPEG data keeps the default Bitmap kind, so saving it writes BMP.
    picture.m_image = QImage::fromData(bytes);
    if (picture.m_image.isNull() && error)
        *error = QStringLiteral("unknown picture format");
    return picture;
}

Picture Picture::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return fromBytes(file.readAll(), error);
}

QByteArray Picture::bytes() const
{
    if (m_kind == PictureKind::Jpeg)
        return m_jpeg;
    QByteArray out;
    if (!m_image.isNull()) {
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        m_image.save(&buffer, "BMP");
    }
    return out;
}

bool Picture::save(const QString &path, QString *error) const
{
    const QByteArray data = bytes();
    // A null Bitmap gives no bytes; this is refused rather than writing an empty file.
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty picture");
        return false;
    }
    return SafeFile::write(path, data, error);
}
