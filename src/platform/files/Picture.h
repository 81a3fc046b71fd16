#pragma once
#include "files/Jpeg.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The kinds a picture is kept and saved as.
enum class PictureKind { Bitmap, Jpeg };

// A picture as the screens hold it: its pixels and its kind. A JPEG picture
// carries its encoded bytes, so that saving it writes what was made and its
// pixels are those the file will show.
class Picture
{
public:
    Picture() = default;
    // image taken as a picture of kind; a JPEG one is encoded at jpegQuality.
    // An image that cannot be encoded gives a null picture.
    static Picture fromImage(const QImage &image, PictureKind kind, int jpegQuality = Jpeg::DefaultQuality);
    // A JPEG stream is read through libjpeg; other formats (BMP, PNG) through
    // Qt's own readers, as a Bitmap. Unreadable: a null picture and *error.
    static Picture fromBytes(const QByteArray &bytes, QString *error = nullptr);
    static Picture load(const QString &path, QString *error = nullptr);

    bool isNull() const { return m_image.isNull(); }
    PictureKind kind() const { return m_kind; }
    const QImage &image() const { return m_image; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    // The picture in its kind's file form: JPEG, or BMP for a Bitmap.
    QByteArray bytes() const;
    // Replaces the file whole or not at all.
    bool save(const QString &path, QString *error = nullptr) const;

private:
    PictureKind m_kind = PictureKind::Bitmap;
    QImage m_image;
    QByteArray m_jpeg;
};
