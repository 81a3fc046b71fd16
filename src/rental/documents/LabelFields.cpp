/*
 * Reads and writes a label screen's fields through LineFile, one field a line.
 */
#include "documents/LabelFields.h"

#include "files/LineFile.h"

namespace LabelFields {

QStringList load(const QString &path, const QStringList &defaults)
{
    QStringList fields = defaults;
    const QStringList lines = LineFile::load(path);
    // Lines past the defaults' count are ignored, so a longer file never adds fields.
    for (int i = 0; i < fields.size() && i < lines.size(); ++i)
        fields[i] = lines[i];
    return fields;
}

bool save(const QString &path, const QStringList &fields, QString *error)
{
    QStringList lines;
    for (const QString &f : fields)
        lines.append(f.trimmed());
    return LineFile::save(path, lines, error);
}

}
