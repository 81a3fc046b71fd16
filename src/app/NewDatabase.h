#pragma once
#include <QString>

// Creates a new store database file with the schema and the rows it comes
// with. The file must not exist. On failure the half-made file is removed.
bool createStoreDatabase(const QString &path, QString *error);
