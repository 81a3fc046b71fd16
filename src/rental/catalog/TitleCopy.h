#pragma once
#include <QImage>
#include <QSize>
#include <QString>

class Dataset;
class Picture;
class TableDataset;

// What the title registry and the title lookup share about one copy, apart
// from their widgets: its cover file, who holds it and the status toggle.
namespace TitleCopy {

inline const QString Available = QStringLiteral("Disponivel");
inline const QString Rented = QStringLiteral("Locado");

constexpr int CoverWidth = 190;
constexpr int CoverHeight = 270;

// The cover file of a copy: its code + ".jpg" directly in the pictures
// folder. Empty for a code that names no file there: blank, or holding a
// path separator, "..", or a character a file name may not hold.
QString coverFile(const QString &code);
// The size a picture is stored at as a cover: at most 190 wide, then at
// most 270 high, each step keeping the proportions of the picture as given.
QSize coverSize(const QSize &picture);
// The cover of code; null when it has none or it cannot be read.
QImage cover(const QString &code);
// Stores the picture in chosenFile as the cover of code, resized by
// coverSize() and written as JPEG. The old cover is replaced only by a
// complete new file: any failure leaves it as it was and returns false with
// the reason. stored, when given, gets the picture as written.
bool storeCover(const QString &chosenFile, const QString &code, QImage *stored = nullptr, QString *error = nullptr);

// Who holds a copy, as the registry shows it beside the status.
struct Holder
{
    QString name; // the first 22 characters of the customer's name
    QString date; // the rental date, dd/mm/yy
};
// The first open rental of code in locarFic (in its order) and the name of
// its customer in clientes; " - * -" and "  /  /" when no open rental names
// the copy. Neither dataset moves; both must be open.
Holder holder(const Dataset &locarFic, const Dataset &clientes, const QString &code);

enum class Toggle { Done, Changed, Failed };
// Flips STATUS of the current row of rows: "Disponivel" becomes "Locado",
// anything else "Disponivel"; written at once. The update holds only while
// the stored status is still the one on screen, so a copy another counter
// rented or took back meanwhile is not flipped on a stale view: Changed,
// with the row read again. Open rentals are not touched.
Toggle toggleStatus(TableDataset &rows, QString *error = nullptr);

}
