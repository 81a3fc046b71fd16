#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// What Qt's Firebird driver does not offer: creating a database file, and
// telling how an attachment reached the database.
namespace Firebird {

// Creates a new database file through the client library. A bare path is
// created by the embedded engine. The file must not exist yet.
bool createDatabase(const QString &path, const QString &user, const QString &password,
                    const QString &charset, QString *error);

// The attachment's network protocol ("TCPv4", "XNET"...); empty when the
// database was opened by the embedded engine in this process.
QString networkProtocol(const QSqlDatabase &db);

// The statements of a script, split at semicolons outside strings, quoted
// names and comments. No SET TERM: scripts hold no procedural bodies.
QStringList splitScript(const QString &script);

// Runs each statement in order, each committed by itself (later DDL needs the
// objects of earlier DDL); stops at the first failure and says which it was.
bool runScript(QSqlDatabase &db, const QStringList &statements, QString *error);

// The server's plan for a prepared statement ("PLAN (CLIENTES ORDER
// IX_CLIENTES_NOME)"); empty when the driver does not say.
QString statementPlan(const QSqlQuery &prepared);

// A Firebird error text fit for a message box (the driver's text carries the
// Qt prefix and the engine's lines).
QString errorText(const QSqlError &error);

// True when the error is Firebird's update conflict (two connections changing
// one row); the transaction that got it can be run again.
bool isUpdateConflict(const QSqlError &error);

}
