#pragma once
#include <QString>
#include <QStringList>

// Creates a new store database file with the schema and the rows it comes
// with. The file must not exist. On failure the half-made file is removed.
bool createStoreDatabase(const QString &path, QString *error);

// The statements of the schema that create its indexes, in its order: what
// a new database gets, and what the start-up upgrade checks for.
QStringList schemaIndexStatements();
