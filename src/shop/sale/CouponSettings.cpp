/*
 * Reads and writes the line-per-value files Cupom.INI and Comanda.INI in the data folder, and
 * holds the rules the settings screen applies to typed fields. CouponValues is the single shared
 * instance.
 */
#include "sale/CouponSettings.h"

#include "files/DataFolder.h"
#include "files/LineFile.h"

CouponSettings CouponValues;

CouponSettings CouponSettings::load(bool *needsSetup)
{
    const QString path = DataFolder::file(fileName());
    const bool exists = LineFile::exists(path);
    if (needsSetup)
        *needsSetup = false;
    CouponSettings s;
    if (!exists)
        return s;
    const QStringList lines = LineFile::load(path);
    auto at = [&lines](int n) { return LineFile::line(lines, n).trimmed(); };
    s.printFlag = at(0);
    s.previewFlag = at(1);
    s.printerType = at(2);
    s.stockCheck = at(4);
    s.compressCode = at(5);
    s.cancelSlip = at(6);
    s.laterLines = lines.mid(6);
    if (needsSetup)
        *needsSetup = at(3) != QLatin1String("V");
    return s;
}

bool CouponSettings::save(QString *error) const
{
    QStringList lines{printFlag, previewFlag, printerType, QStringLiteral("V"), stockCheck, compressCode};
    lines += laterLines;
    return LineFile::save(DataFolder::file(fileName()), lines, error);
}

bool CouponSettings::printsCancelNote() const
{
    return printerType == QLatin1String("M") && previewFlag == QLatin1String("N") && printFlag == QLatin1String("S")
           && cancelSlip == QLatin1String("S");
}

void CouponSettings::settlePrinterType()
{
    // Unlike printerRule, "F" is kept here. Values are trimmed but not upper-cased, so "m" becomes
    // "J".
    static const QStringList known{QStringLiteral("J"), QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("B")};
    printerType = printerType.trimmed();
    if (!known.contains(printerType))
        printerType = QStringLiteral("J");
}

QString CouponSettings::flagRule(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    // For example, " n " gives "N", while "X" or an empty field gives "S".
    return t == QLatin1String("S") || t == QLatin1String("N") ? t : QStringLiteral("S");
}

QString CouponSettings::printerRule(const QString &typed)
{
    const QString t = typed.trimmed().toUpper();
    return t == QLatin1String("J") || t == QLatin1String("M") || t == QLatin1String("B") ? t : QStringLiteral("J");
}

namespace CouponMessage {

QString fileName() { return QStringLiteral("Comanda.INI"); }

QString text()
{
    const QString path = DataFolder::file(fileName());
    if (!LineFile::exists(path))
        return QString();
    return LineFile::load(path).join(QLatin1Char('\n'));
}

bool save(const QString &text, QString *error)
{
    QString t = text;
    // CR LF is turned into LF before splitting, so no line keeps a trailing CR; a lone CR stays
    // inside its line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return LineFile::save(DataFolder::file(fileName()), t.split(QLatin1Char('\n')), error);
}

QStringList printedLines()
{
    const QStringList lines = LineFile::load(DataFolder::file(fileName()));
    QStringList out;
    // Only the first four lines are looked at, and blank ones are dropped rather than replaced.
    // Lines "A", "", "B", "C", "D" print as A, B, C.
    for (int n = 0; n < 4 && n < lines.size(); ++n)
        if (!lines.at(n).trimmed().isEmpty())
            out << lines.at(n).trimmed();
    return out;
}

}
