#pragma once
#include <QStringList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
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
// Runs one statement of a test's own set-up: with values, prepared and bound
// in order; without, as it stands (DDL goes unprepared). On failure error
// gets the statement and the engine's reason.
bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {}, QString *error = nullptr);

// The rows a query gives, columns joined by "|": null as "-", dates
// dd/MM/yy, doubles in their shortest form; "<error> ..." when it failed.
QStringList rows(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// CURRENT_CONNECTION of db: how another connection names it in MON$ATTACHMENTS.
qint64 attachmentId(const QSqlDatabase &db);
// Looked at from watch every 100 ms, at most 30 s: whether the attachment
// stays busy three looks in a row, as one whose statement waits on a row or
// a change another connection holds does (a short read is over between looks).
bool waitsOnAnother(const QSqlDatabase &watch, qint64 attachment);

// The test server of this run: whether it is up, its password, and a folder
// the server may read and write for database copies.
bool serverAvailable();
QString serverPassword();
// "127.0.0.1/port": the test server listens on a port of its own.
QString serverAddress();
QString copyPristineForServer(const QString &fileName);

// A server of a test's own, for tests that stop, kill or freeze one: started
// by the same script in a folder of its own beside the run's server, and
// stopped when it goes. Only the process it started is ever signalled.
class PrivateServer
{
public:
    explicit PrivateServer(const QString &name);
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    bool start(QString *output = nullptr);
    // Back after a stop or a kill, at the same address with the same
    // password and databases.
    bool restart(QString *output = nullptr);
    void stop();
    QString address() const; // "127.0.0.1/port"
    QString password() const;
    // A copy of the pristine database the server may open; its path.
    QString copyPristine(const QString &fileName) const;
    QString databaseName(const QString &path) const { return address() + QLatin1Char(':') + path; }
    void freeze(); // SIGSTOP
    void thaw();   // SIGCONT
    void kill();   // SIGKILL: gone without closing anything

private:
    bool script(const QString &command, QString *output);
    int pid() const;
    void signal(int number);
    QString m_dir;
};
}
