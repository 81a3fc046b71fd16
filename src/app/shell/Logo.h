#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// The store's logo, templogo.jpg in the data folder, shown in the middle of
// the main window.
namespace Logo {

QString file();

// The size a new logo is stored at: at most 1024 wide and 700 high, with the
// picture's proportions.
QSize storedSize(const QSize &picture);

// The size it is shown at in an area: as it is when it fits, otherwise
// scaled down keeping its proportions.
QSize shownSize(const QSize &picture, const QSize &area);

// The logo as stored; a null image when the file is missing or unreadable.
QImage load(const QString &path);

// Replaces the logo at logoPath by the picture in chosenFile, resized to
// storedSize() and written as JPEG. The new file is complete before the old
// one goes, so a picture that cannot be read or written leaves the old logo.
// On success stored gets the picture as written.
bool change(const QString &chosenFile, const QString &logoPath, QImage *stored);

// The kinds the picture-open dialog lists.
QString openDialogFilter();

}
