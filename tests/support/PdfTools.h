#pragma once
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What a PDF printout holds, read with poppler's tools.
namespace PdfTools {

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString infoField(const QString &pdf, const QString &field)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(field), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// -1 when the file is not a PDF that pdfinfo can read.
inline int pageCount(const QString &pdf)
{
    bool ok = false;
    const int n = infoField(pdf, QStringLiteral("Pages")).toInt(&ok);
    return ok ? n : -1;
}

inline QString title(const QString &pdf) { return infoField(pdf, QStringLiteral("Title")); }

// The text of the pages, in reading order; page 0 means all of them.
inline QString text(const QString &pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

// The lines of the text that are not blank, trimmed.
inline QStringList textLines(const QString &pdf, int page = 0)
{
    QStringList out;
    const QStringList lines = text(pdf, page).split(QRegularExpression(QStringLiteral("[\\n\\f]")));
    for (const QString &l : lines) {
        if (!l.trimmed().isEmpty())
            out << l.trimmed();
    }
    return out;
}

}
