#pragma once
#include <QString>
#include <QStringList>

// The layout fields of the label screens, kept one a line in their line
// files: the fields open with the defaults, each replaced by the file's line
// at its place as it stands (a shorter file leaves the later defaults, and
// no complaint), and are written back whole, each trimmed.
namespace LabelFields {
QStringList load(const QString &path, const QStringList &defaults);
bool save(const QString &path, const QStringList &fields, QString *error);
}
