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
// Rewrites the whole file atomically; each line ends in CR LF.
bool save(const QString &path, const QStringList &lines, QString *error = nullptr);
}
