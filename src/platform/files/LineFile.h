#pragma once
#include <QString>
#include <QStringList>

// Settings kept as plain text, one value per line, loaded whole and rewritten
// whole. Lines are counted from 0. CR LF and LF both end a line; a file from
// the older Windows installations may be Windows-1252 rather than UTF-8.
namespace LineFile {
bool exists(const QString &path);
// The file's lines; an empty list when it is missing or unreadable.
QStringList load(const QString &path, bool *ok = nullptr);
// Line n of lines, or def when the list has no such line.
QString line(const QStringList &lines, int n, const QString &def = QString());
// Line n of the file, or def when the file is missing or shorter.
QString read(const QString &path, int n, const QString &def = QString());
// Line 0 of a file that holds one short value, reading no more of it than
// maxChars and a line break: a damaged file (binary, or megabytes without a
// line break) is never read whole. exists false for a missing file; problem
// says why a file that exists gave no line (it could not be opened, is not
// text, or its line goes on past maxChars), empty when text holds the line.
struct FirstLine
{
    bool exists = false;
    QString text;
    QString problem;
};
FirstLine firstLine(const QString &path, int maxChars);
// Rewrites the whole file atomically; each line ends in CR LF.
bool save(const QString &path, const QStringList &lines, QString *error = nullptr);
}
