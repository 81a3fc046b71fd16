/*
 * Decodes and encodes JPEG through libjpeg, working in memory buffers. A trap turns libjpeg's
 * fatal errors into a longjmp back to the current call, which then returns false with the
 * library's text. Decoding gives RGB888, or RGB32 for CMYK and YCCK files, which are converted
 * pixel by pixel. Encoding first flattens the picture to opaque RGB888, and write() then hands the
 * bytes to SafeFile.
 */
#include "files/Jpeg.h"

#include "files/SafeFile.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

// libjpeg's default reaction to an error ends the process; this one returns
// to the setjmp of the call in progress with the library's message.
struct ErrorTrap {
    // manager is the first member, so the err pointer that libjpeg passes back can be cast to the
    // whole trap.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

void leaveOnError(j_common_ptr info)
{
    // The message is formatted into the trap before the jump, so the caller can still report it
    // after the library state has been destroyed.
    auto *trap = reinterpret_cast<ErrorTrap *>(info->err);
    info->err->format_message(info, trap->message);
    std::longjmp(trap->jump, 1);
}

// Warnings about slightly damaged data would go to stderr; the picture is
// still shown, as it was before.
void ignoreMessage(j_common_ptr, int) {}

jpeg_error_mgr *installTrap(ErrorTrap *trap)
{
    jpeg_error_mgr *manager = jpeg_std_error(&trap->manager);
    manager->error_exit = leaveOnError;
    manager->emit_message = ignoreMessage;
    return manager;
}

// Four CMYK bytes per pixel become one QRgb in place. Adobe's files store the
// inks inverted.
void cmykToRgb(uchar *line, int width, bool inverted)
{
    for (int x = 0; x < width; ++x) {
        uchar *p = line + 4 * x;
        // Uninverted inks are flipped first, so that both forms end up with 255 meaning no ink. In
        // inverted form the values 0,255,255,255 give qRgb(0,255,255), full cyan.
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        const QRgb rgb = qRgb(c * k / 255, m * k / 255, y * k / 255);
        // Each RGB32 pixel takes the same four bytes as the CMYK pixel it replaces, so the line is
        // rewritten in place.
        std::memcpy(p, &rgb, 4);
    }
}

// A libjpeg error leaves these two functions through longjmp, so they hold no
// local with a destructor; what they build lives in the caller.
bool decodeInto(const uchar *data, unsigned long size, QImage *out, ErrorTrap *trap)
{
    jpeg_decompress_struct info;
    info.err = installTrap(trap);
    // The jump target is armed before the struct is created, so an error at any later step lands
    // here and the struct is destroyed.
    if (setjmp(trap->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    *out = QImage(int(info.output_width), int(info.output_height),
                  cmyk ? QImage::Format_RGB32 : QImage::Format_RGB888);
    // A null QImage means the allocation for the header's size failed.
    if (out->isNull()) {
        std::snprintf(trap->message, sizeof trap->message, "picture too large");
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        uchar *line = out->scanLine(int(info.output_scanline));
        JSAMPROW row = line;
        jpeg_read_scanlines(&info, &row, 1);
        // saw_Adobe_marker tells whether the inks are stored inverted.
        if (cmyk)
            cmykToRgb(line, out->width(), info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool encodeInto(const QImage &rgb, int quality, unsigned char **buffer, unsigned long *size, ErrorTrap *trap)
{
    jpeg_compress_struct info;
    info.err = installTrap(trap);
    if (setjmp(trap->jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows, but it only reads them here.
        JSAMPROW row = const_cast<uchar *>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

QImage opaqueRgb(const QImage &image)
{
    // Transparent pixels are painted over white rather than having their colour kept without
    // alpha.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

namespace Jpeg {

bool isJpeg(const QByteArray &bytes) { return bytes.startsWith("\xFF\xD8\xFF"); }

QImage decode(const QByteArray &bytes, QString *error)
{
    if (bytes.isEmpty()) {
        setError(error, QStringLiteral("empty JPEG data"));
        return {};
    }
    ErrorTrap trap;
    QImage image;
    if (!decodeInto(reinterpret_cast<const uchar *>(bytes.constData()), static_cast<unsigned long>(bytes.size()),
                    &image, &trap)) {
        setError(error, QString::fromLocal8Bit(trap.message));
        return {};
    }
    return image;
}

QImage read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return {};
    }
    return decode(file.readAll(), error);
}

QByteArray encode(const QImage &image, int quality, QString *error)
{
    if (image.isNull()) {
        setError(error, QStringLiteral("empty picture"));
        return {};
    }
    const QImage rgb = opaqueRgb(image);
    ErrorTrap trap;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Quality is clamped to libjpeg's range: 0 becomes 1, and 150 becomes 100.
    const bool ok = encodeInto(rgb, std::clamp(quality, 1, 100), &buffer, &size, &trap);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    else
        setError(error, QString::fromLocal8Bit(trap.message));
    // jpeg_mem_dest allocates the buffer with malloc, so it is freed whether or not encoding
    // succeeded; if nothing was allocated it is still null, and freeing null does nothing.
    std::free(buffer);
    return bytes;
}

bool write(const QImage &image, const QString &path, int quality, QString *error)
{
    const QByteArray bytes = encode(image, quality, error);
    // Empty bytes mean encode() failed and has already set the error.
    if (bytes.isEmpty())
        return false;
    return SafeFile::write(path, bytes, error);
}

}
