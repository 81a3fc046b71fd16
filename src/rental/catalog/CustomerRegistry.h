#pragma once
#include <QImage>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the customer registry decides and writes apart from its widgets: the
// customer's photo file and the CPF/CNPJ check.

// The photo of a customer is a JPEG file in the pictures folder of the data
// folder, "C" + the six-digit code + ".jpg" (C000012.jpg); it is not kept in
// the database.
namespace CustomerPhoto {

// The file name for a code as the code box holds it: "12" and "000012" give
// C000012.jpg; a box that holds no whole number is code 0.
QString fileName(const QString &code);
QString path(const QString &code);

// The size a picture of size source is stored at: one 120 pixels wide or
// less is kept; a wider one is divided by the whole ratio nearest to
// width / 120, and when that leaves it taller than 160 it is divided by the
// whole ratio nearest to height / 160 instead (1000 x 750 gives 120 x 94,
// 2000 x 3000 gives 105 x 160). Dividing by a whole ratio distorts the
// picture a little; the stored photos were all made this way.
QSize storedSize(const QSize &source);

// The photo of code, null when there is none or it cannot be read.
QImage load(const QString &code);

// Stores the picture file source as the photo of code, at storedSize. The
// new photo is written whole to a temporary file that replaces the old one
// only then, so a picture that cannot be read or written leaves the old
// photo as it was: false with the reason.
bool capture(const QString &code, const QString &source, QString *error = nullptr);

}

// The CPF (11 digits) or CNPJ (14 digits) typed for a customer.
namespace CustomerDocument {

struct Checked {
    enum class Verdict {
        WrongLength,    // neither 11 nor 14 characters once points, commas, dashes and slashes are taken out
        WrongDigits,    // its check digits are not those of its first digits
        Valid,
    };
    Verdict verdict = Verdict::WrongLength;
    // In its written form, ddd.ddd.ddd-dd or dd.ddd.ddd/dddd-dd (with wrong
    // check digits too); empty for a wrong length.
    QString formatted;
};

Checked check(const QString &typed);

// Whether a customer other than the one of ownCode holds formatted in CNPJ;
// nothing when the database could not be read (the reason in *error).
std::optional<bool> heldByAnother(const QSqlDatabase &db, const QString &formatted, int ownCode,
                                  QString *error = nullptr);

}
