/*
 * Reduces a chosen picture to the stored logo size, writes it as JPEG over the logo file, and
 * works out the size a stored logo is drawn at in an area. storedSize caps the width first and
 * then the height, each from the picture's own dimensions. change loads through Picture, resizes
 * with ResizeGraphic and saves, returning false at the first step that fails.
 */
#include "shell/Logo.h"

#include "files/DataFolder.h"
#include "files/Picture.h"
#include "shell/UnitBiblioteca.h"

#include <cmath>

namespace Logo {

namespace {
constexpr int MaxWidth = 1024;
constexpr int MaxHeight = 700;
}

QString file() { return DataFolder::file(QStringLiteral("templogo.jpg")); }

// For 2048×1400 the width step gives h = round(1400 / 2) = 700 and w = 1024, and the height step
// is skipped, so the result is 1024×700. For 2000×2000 the width step gives 1024×1024, then h >
// 700 gives w = round(2000 / (2000 / 700)) = 700, so the result is 700×700.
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

// An 800×600 picture in a 400×400 area becomes 400×300, while a 300×200 one is returned unchanged.
QSize shownSize(const QSize &picture, const QSize &area)
{
    if (picture.width() <= area.width() && picture.height() <= area.height())
        return picture;
    return picture.scaled(area, Qt::KeepAspectRatio);
}

QImage load(const QString &path) { return Picture::load(path).image(); }

bool change(const QString &chosenFile, const QString &logoPath, QImage *stored)
{
    const Picture picture = Picture::load(chosenFile);
    if (picture.isNull())
        return false;
    const QSize size = storedSize(QSize(picture.width(), picture.height()));
    const Picture resized = ResizeGraphic(picture, size.width(), size.height(), PictureKind::Jpeg);
    // Written over the old file only once complete.
    if (resized.isNull() || !resized.save(logoPath))
        return false;
    // stored may be null, and it is filled only after the save succeeded.
    if (stored)
        *stored = resized.image();
    return true;
}

QString openDialogFilter()
{
    return QStringLiteral("Imagens (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf)");
}

}
