#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class QSqlDriver;

// What Qt's Firebird driver does not offer: creating a database file,
// telling how an attachment reached the database, an attachment that gives
// up on a server that does not answer, and the end of a statement on a
// server that stopped answering.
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

// A table or column name as a statement writes it: in double quotes, its
// own quotes doubled, its case kept.
QString quotedName(const QString &name);

// The server's plan for a prepared statement ("PLAN (CLIENTES ORDER
// IX_CLIENTES_NOME)"); empty when the driver does not say.
QString statementPlan(const QSqlQuery &prepared);

// A Firebird error text fit for a message box (the driver's text carries the
// Qt prefix and the engine's lines). A statement the watch ended, and a
// character the code page cannot hold, are said in Portuguese.
QString errorText(const QSqlError &error);

// What went wrong, as far as the program acts on it, told from the engine's
// text (Qt's driver passes on the text, not the engine's error code).
enum class Failure {
    Other,
    ConnectionLost,    // the server stopped, the network was cut, the attachment is gone
    ServerUnreachable, // no server answered at that address and port
    LoginRefused,      // the server refused the user name or password
    DatabaseMissing,   // the server has no such database file
    TimedOut,          // the server did not answer in time
    Transliteration,   // a character the database's code page cannot hold
};
Failure classify(const QString &errorText);
// Failures after which the connection must be opened again before anything
// reaches the database.
bool isConnectionLost(const QString &errorText);

// The attachment's parameters: the user, the password (none when empty),
// UTF8 for the texts, the role when given and the connect timeout when
// positive. The caller clears the buffer once attached: it holds the password.
QByteArray attachParameters(const QString &user, const QString &password, int timeoutSeconds,
                            const QByteArray &role = QByteArray());

// Attaches to database and detaches at once, giving up after timeoutSeconds
// when the server does not answer (Qt's driver cannot pass the client
// library a connect timeout). False with the engine's reason.
bool probe(const QString &database, const QString &user, const QString &password, int timeoutSeconds,
           QString *error);

// Puts an open connection under watch: a statement on it that goes seconds
// without an answer from the server is cancelled, first by asking the server
// (a live one honours it), then, when the call has not returned a few
// seconds later (a frozen server), by closing the connection on this side.
// 0 stops watching. Only the connections put under watch are watched.
void watchConnection(const QSqlDatabase &db, int seconds);
int watchedSeconds(const QSqlDatabase &db);

// Marks a statement under way on a watched connection, for as long as it
// lives; progress() tells the watch that a row came.
class StatementWatch
{
public:
    explicit StatementWatch(const QSqlDatabase &db);
    explicit StatementWatch(const QSqlQuery &query);
    ~StatementWatch();
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;
    void progress();
    bool expired() const;

    struct Active;
private:
    void arm(const QSqlDriver *driver);
    Active *m_active = nullptr;
};

// True when the error is Firebird's update conflict (two connections changing
// one row); the transaction that got it can be run again.
bool isUpdateConflict(const QSqlError &error);

}
