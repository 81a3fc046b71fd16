#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// Test databases: each test that writes works on its own copy of the
// pristine database that the test run built with dravune-createdb.
namespace TestDb {
// Copies the pristine database into dir and returns the copy's path.
QString copyPristine(const QTemporaryDir &dir, const QString &fileName = QStringLiteral("DRAVLOCAR16.FDB"));
// Opens an embedded connection of the given name on path (QFAIL-style checks are the caller's).
QSqlDatabase open(const QString &path, const QString &connectionName);
void close(const QString &connectionName);
// Points DRAVUNE_DATA at dir, so the program's files land there.
void useDataFolder(const QTemporaryDir &dir);

// The test server of this run: whether it is up, its password, and a folder
// the server may read and write for database copies.
bool serverAvailable();
QString serverPassword();
// "127.0.0.1/port": the test server listens on a port of its own.
QString serverAddress();
QString copyPristineForServer(const QString &fileName);
}
