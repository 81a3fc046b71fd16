#pragma once
#include <QString>
#include <QStringList>

// The sale settings of Cupom.INI, one value per line, read when the sale
// screen opens and changed in place by the coupon settings screen, so a
// confirmed change applies to the open sale screen at once:
//   0 print flag "S"/"N"          1 preview flag "S"/"N"
//   2 printer type "J", "M", "B"  3 "V" once the settings screen wrote the file
//   4 stock check "S"/"N"         5 the matrix printer's compress number
//   6 cancelled-item note "S"/"N", set by hand; no screen writes it
// Lines after 5 are kept as read when the file is written again.
struct CouponSettings
{
    QString printFlag = QStringLiteral("S");
    QString previewFlag = QStringLiteral("S");
    QString printerType = QStringLiteral("M");
    QString stockCheck = QStringLiteral("N");
    QString compressCode = QStringLiteral("15");
    QString cancelSlip = QStringLiteral("N");
    QStringList laterLines; // line 6 on, as read

    static QString fileName() { return QStringLiteral("Cupom.INI"); }
    // The file of the data folder; the defaults above when it is missing,
    // empty values for the lines it lacks. needsSetup: the file exists and
    // its line 3 is not "V".
    static CouponSettings load(bool *needsSetup = nullptr);
    // Rewrites the file whole: lines 0 to 5, then the later lines as read.
    // False with the reason; nothing is changed then.
    bool save(QString *error) const;

    bool checksStock() const { return stockCheck == QLatin1String("S"); }
    // The cancelled-item note goes to the viewer only for a matrix printer
    // printing without preview, with the note switched on.
    bool printsCancelNote() const;
    // The printer type the sale closing reads: any other value is "J".
    void settlePrinterType();

    // The settings screen's rules for a field left: print and preview
    // flags other than "S"/"N" are "S"; a printer type other than "J", "M",
    // "B" is "J".
    static QString flagRule(const QString &typed);
    static QString printerRule(const QString &typed);
};

// The values of this run.
extern CouponSettings CouponValues;

// The coupon message of Comanda.INI: the sale coupon prints lines 0 to 3,
// each trimmed, when not empty; later lines are kept in the file.
namespace CouponMessage {
QString fileName();
QString text();                                   // empty when there is no file
bool save(const QString &text, QString *error);   // the whole text, each line ending in CR LF
QStringList printedLines();                       // lines 0 to 3, trimmed, the empty ones left out
}
