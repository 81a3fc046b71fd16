/*
 * Keeps customer photos as files named from the customer code and checks the CPF or CNPJ typed for
 * a customer. capture loads the source, sizes it with storedSize, converts it to JPEG and saves it
 * at the code's path. check strips punctuation, recomputes the check digits from the leading
 * digits and rewrites the number in punctuated form. heldByAnother asks the database whether
 * another customer already uses that form.
 */
#include "catalog/CustomerRegistry.h"

#include "files/DataFolder.h"
#include "data/Firebird.h"
#include "base/Format.h"
#include "files/Picture.h"
#include "data/Transaction.h"
#include "shell/UnitBiblioteca.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace CustomerPhoto {

QString fileName(const QString &code)
{
    bool whole = false;
    const int number = Format::parseInt(code, &whole);
    // Example: "12" gives C000012.jpg, and "abc" gives C000000.jpg.
    return QStringLiteral("C%1.jpg").arg(Format::formatFloat(QStringLiteral("000000"), whole ? number : 0));
}

QString path(const QString &code) { return DataFolder::image(fileName(code)); }

QSize storedSize(const QSize &source)
{
    const int W = source.width(), H = source.height();
    if (W <= 120)
        return source;
    // Halves away from zero, as the stored photos were rounded.
    const auto round = [](double x) { return int(std::round(x)); };
    // Trace for 2000 x 3000: r = round(16.67) = 17 and h = round(176.5) = 176, which is over 160,
    // so r = round(18.75) = 19 and w = round(105.3) = 105, giving 105 x 160.
    int r = round(W / 120.0);
    int w = 120;
    int h = round(double(H) / r);
    if (h > 160) {
        r = round(H / 160.0);
        w = round(double(W) / r);
        h = 160;
    }
    return {w, h};
}

QImage load(const QString &code)
{
    const QString file = path(code);
    if (!QFile::exists(file))
        return {};
    return Picture::load(file).image();
}

bool capture(const QString &code, const QString &source, QString *error)
{
    QString why;
    const Picture picture = Picture::load(source, &why);
    if (picture.isNull()) {
        if (error)
            *error = why;
        return false;
    }
    const QSize size = storedSize(picture.image().size());
    const Picture photo = ResizeGraphic(picture, size.width(), size.height(), PictureKind::Jpeg);
    if (photo.isNull()) {
        if (error)
            *error = QStringLiteral("a foto não pôde ser convertida");
        return false;
    }
    return photo.save(path(code), error);
}

}

namespace CustomerDocument {

namespace {

QString written(const QString &number)
{
    if (number.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(number.mid(0, 3), number.mid(3, 3), number.mid(6, 3), number.mid(9, 2));
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(number.mid(0, 2), number.mid(2, 3), number.mid(5, 3), number.mid(8, 4), number.mid(12, 2));
}

}

Checked check(const QString &typed)
{
    QString number = typed;
    // Only these separators are removed; inner spaces stay and count toward the length.
    for (const QChar c : {u'.', u',', u'-', u'/'})
        number.remove(c);
    number = number.trimmed();
    if (number.size() != 11 && number.size() != 14)
        return {};
    // The last two characters must equal the digits computed from the rest; any difference is
    // WrongDigits.
    const QString computed = AppendCheckDigits(number.left(number.size() - 2));
    return {computed == number ? Checked::Verdict::Valid : Checked::Verdict::WrongDigits, written(number)};
}

std::optional<bool> heldByAnother(const QSqlDatabase &db, const QString &formatted, int ownCode, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // IS DISTINCT FROM also matches rows whose CODIGO is null, which <> would skip, so only the
    // row of ownCode itself is excluded.
    if (q.prepare(QStringLiteral("SELECT FIRST 1 1 FROM CLIENTES WHERE CNPJ = ? AND CODIGO IS DISTINCT FROM ?"))) {
        q.addBindValue(formatted);
        q.addBindValue(ownCode);
        if (TransactionScope::exec(q)) {
            if (q.next())
                return true;
            // No row and no error means no other customer holds the number; a fetch error falls
            // through to nothing.
            if (!q.lastError().isValid())
                return false;
        }
    }
    if (error)
        *error = Firebird::errorText(q.lastError());
    return std::nullopt;
}

}
