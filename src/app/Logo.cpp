/*
 * Loads a picture the user picks and shrinks it to fit 1024 by 700 while keeping its proportions.
 * It then draws the picture onto a white canvas and writes it as JPEG to the logo file. shownSize
 * fits a picture into a display area without ever enlarging it.
 */
#include "Logo.h"

#include "DataFolder.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

namespace Logo {

namespace {
constexpr int MaxWidth = 1024;
constexpr int MaxHeight = 700;
}

QString file() { return DataFolder::file(QStringLiteral("templogo.jpg")); }

// Example: a 2048×1600 picture first becomes 1024×800. Since 800 is over 700, the width is taken
// again from the original size, 2048/(1600/700) ≈ 896, giving 896×700 and keeping the 1.28 ratio.
QSize storedSize(const QSize &picture)
{
    const double W = picture.width();
    const double H = picture.height();
    int w = picture.width();
    int h = picture.height();
    if (W > MaxWidth) {
        h = int(std::lround(H / (W / MaxWidth)));
        w = MaxWidth;
    }
    // Both from the picture's own size, not from the first step's result.
    if (h > MaxHeight) {
        w = int(std::lround(W / (H / MaxHeight)));
        h = MaxHeight;
    }
    return {w, h};
}

QSize shownSize(const QSize &picture, const QSize &area)
{
    if (picture.width() <= area.width() && picture.height() <= area.height())
        return picture;
    return picture.scaled(area, Qt::KeepAspectRatio);
}

QImage load(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so rotated photos come out upright.
    reader.setAutoTransform(true);
    return reader.read();
}

bool change(const QString &chosenFile, const QString &logoPath, QImage *stored)
{
    const QImage picture = load(chosenFile);
    if (picture.isNull())
        return false;
    const QSize size = storedSize(picture.size());
    // Drawn stretched onto an opaque canvas: JPEG keeps no transparency.
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(Qt::white);
    {
        QPainter p(&resized);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    // The logo file is replaced only when commit succeeds, so a failed write keeps the previous
    // logo.
    QSaveFile out(logoPath);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&out, "jpg");
    if (!writer.write(resized) || !out.commit())
        return false;
    if (stored)
        *stored = resized;
    return true;
}

QString openDialogFilter()
{
    return QStringLiteral("Imagens (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf)");
}

}
