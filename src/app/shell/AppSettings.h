#pragma once
#include <QString>

// Where the program's own settings come from: files of the data folder, the
// environment, and the values a new database comes with (db/settings.ini).
namespace AppSettings {
QString databasePath();          // DRAVLOCAR16.FDB in the data folder
// The database path on the server in network mode: line 0 of "Conexao.ini",
// or the local path when the line is blank or the file missing.
QString serverDatabasePath();
// The server account's password: $DRAVUNE_DB_PASSWORD, else line 1 of
// "Conexao.ini" when only its owner may read the file. Never shown or logged.
QString serverPassword();
// Why no server password could be given, when that is so: a Conexao.ini
// that others may read (its password is not used), or no password anywhere.
// Empty when a password was found.
QString serverPasswordProblem();
QString connectionSettingsFile();
// The initial account of a new database and its four-digit password, shown by
// the first-access help. $DRAVUNE_INITIAL_PASSWORD overrides the delivered value.
QString initialAccountName();
QString initialAccountPassword();
}
