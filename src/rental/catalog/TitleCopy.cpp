/*
 * Works out where a copy's cover lives, fits pictures to the 190 x 270 cover box, and reads and
 * writes cover files. It also reports who holds a copy and flips a copy's status. coverFile()
 * decides whether a code can name a file at all, and cover() and storeCover() both go through it
 * first. storeCover() reads the chosen picture, sizes it with coverSize(), then writes it to the
 * images folder. holder() only reads the two datasets. toggleStatus() needs a current row in
 * Browse state, writes straight to LOCACAO, and then refreshes the rows so the screen shows what
 * was stored.
 */
#include "catalog/TitleCopy.h"

#include "files/DataFolder.h"
#include "base/Format.h"
#include "files/Picture.h"
#include "data/SqlSteps.h"
#include "data/TableDataset.h"
#include "shell/UnitBiblioteca.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace TitleCopy {

namespace {

// What no file name may hold on the store's computers, besides the
// separators: a code with one of these would name another place or nothing.
bool allowedInFileName(QChar c)
{
    // Both separators, "/" and "\", are in this list, so a code can never reach into a subfolder
    // or climb out of the images folder.
    static const QString refused = QStringLiteral("<>:\"/\\|?*");
    // Characters below 0x20 are control characters, such as tab or newline, and are refused along
    // with the listed ones.
    return c.unicode() >= 0x20 && !refused.contains(c);
}

}

QString coverFile(const QString &code)
{
    const QString name = code.trimmed();
    // Any name containing two dots in a row is refused, even one like "A..B", and not only a name
    // that is a bare parent-folder step.
    if (name.isEmpty() || name.contains(QStringLiteral("..")))
        return QString();
    for (const QChar c : name)
        if (!allowedInFileName(c))
            return QString();
    // For example, the code " ab12 " is trimmed to "ab12" and becomes
    // DataFolder::image("ab12.jpg").
    return DataFolder::image(name + QStringLiteral(".jpg"));
}

QSize coverSize(const QSize &picture)
{
    // Worked example for a 380 x 1080 picture. The first step scales to width 190, giving hh =
    // 1080 / 2 = 540. That is still over 270, so the second step gives w = lround(380 / 4) = 95
    // and h = 270, for a result of 95 x 270. A 100 x 200 picture passes through both steps
    // unchanged.
    const double W = picture.width();
    const double H = picture.height();
    int w = picture.width();
    int h = picture.height();
    double hh = H;
    if (W > CoverWidth) {
        hh = H / (W / CoverWidth);
        h = int(std::lround(hh));
        w = CoverWidth;
    }
    // The height is tested unrounded, and the width taken from the
    // picture's own size, not from the first step's result.
    if (hh > CoverHeight) {
        w = int(std::lround(W / (H / CoverHeight)));
        h = CoverHeight;
    }
    return {w, h};
}

QImage cover(const QString &code)
{
    const QString file = coverFile(code);
    // A missing file, or a code that cannot name one, returns a null image without trying to load
    // anything.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return QImage();
    return Picture::load(file).image();
}

bool storeCover(const QString &chosenFile, const QString &code, QImage *stored, QString *error)
{
    // The reason is written only when the caller passed somewhere to put it, and the lambda's
    // false becomes the function's result.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString file = coverFile(code);
    // The code is checked before the chosen picture is read, so a code that cannot name a file
    // costs no file access.
    if (file.isEmpty())
        return fail(QStringLiteral("O código \"%1\" não pode dar nome a um arquivo.").arg(code.trimmed()));
    QString why;
    const Picture picture = Picture::load(chosenFile, &why);
    // A picture with zero width or height is refused here. This keeps coverSize() from dividing by
    // zero.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return fail(why.isEmpty() ? QStringLiteral("Figura vazia.") : why);
    const QSize size = coverSize(QSize(picture.width(), picture.height()));
    const Picture resized = ResizeGraphic(picture, size.width(), size.height(), PictureKind::Jpeg);
    if (resized.isNull())
        return fail(QStringLiteral("A figura não pôde ser convertida."));
    // QDir::mkpath also succeeds when the folder already exists, so this only fails when the
    // folder can neither be found nor made.
    if (!QDir().mkpath(DataFolder::imagesPath()))
        return fail(QStringLiteral("Não foi possível criar a pasta %1").arg(DataFolder::imagesPath()));
    if (!resized.save(file, &why))
        return fail(why);
    // stored is set only after a successful save, so on any failure the caller's image is left as
    // it was.
    if (stored)
        *stored = resized.image();
    return true;
}

Holder holder(const Dataset &locarFic, const Dataset &clientes, const QString &code)
{
    const QString field = QStringLiteral("CODIGO");
    // An empty code skips the lookup entirely and falls through to the placeholders.
    const QVariant customer = code.isEmpty() ? QVariant() : locarFic.lookupValue(field, code, QStringLiteral("CLIENTE"));
    if (customer.isNull())
        return {QStringLiteral(" - * -"), QStringLiteral("  /  /")};
    const QVariant rented = locarFic.lookupValue(field, code, QStringLiteral("DATA"));
    // The CLIENTE value found in locarFic is looked up as CODIGO in clientes, so both datasets are
    // searched by a field of the same name.
    const QString name = clientes.lookupValue(field, customer, QStringLiteral("NOME")).toString();
    // The name is cut to 22 characters, the width HolderDisplay gives its customer box. A rental
    // with no date shows the same "  /  /" placeholder as a copy with no rental.
    return {name.left(22), rented.isNull() ? QStringLiteral("  /  /") : Format::formatDate(rented.toDate())};
}

Toggle toggleStatus(TableDataset &rows, QString *error)
{
    // The status that gets flipped is the one read from the current row, so this needs a current
    // row in Browse state, not one being edited or inserted.
    if (!rows.active() || rows.isEmpty() || rows.state() != Dataset::State::Browse) {
        if (error)
            *error = QStringLiteral("Nenhum filme em consulta.");
        return Toggle::Failed;
    }
    const QVariant shown = rows.value(QStringLiteral("STATUS"));
    // Only the exact text "Disponivel" turns into "Locado". Any other value, including an empty or
    // null status, becomes "Disponivel".
    const QString next = shown.toString() == Available ? Rented : Available;
    int affected = 0;
    // The WHERE clause checks the status still matches the one on screen. IS NOT DISTINCT FROM
    // lets a null stored status match a null shown status, which a plain "=" would not.
    if (!SqlSteps::exec(QSqlDatabase::database(rows.connectionName(), false),
                         QStringLiteral("UPDATE LOCACAO SET STATUS = ? WHERE ID = ? AND STATUS IS NOT DISTINCT FROM ?"),
                         {next, rows.value(QStringLiteral("ID")), shown}, error, &affected))
        return Toggle::Failed;
    // The rows are refreshed in every successful case, so after Changed the screen shows the
    // status another counter stored.
    rows.refresh();
    // Any affected count other than one, including zero when the status has moved on, is reported
    // as Changed and not as an error.
    return affected == 1 ? Toggle::Done : Toggle::Changed;
}

}
