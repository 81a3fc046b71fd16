#pragma once
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <memory>

class QApplication;

// The connection module: the one database connection of the program and the
// query that reads generator values. Created first, alive for the run.
class TLOGON : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "Logon";
    // A server that does not answer is given up on after ConnectSeconds; a
    // statement on it after StatementSeconds without an answer.
    static constexpr int ConnectSeconds = 10;
    static constexpr int StatementSeconds = 30;

    TLOGON();
    ~TLOGON() override;
    static TLOGON *instance(); // the module of this run, or null before start-up

    QSqlDatabase Logon() const;
    // The generator-reading query; its text is set by each reader.
    QSqlQuery &QGeraId();

    // Sets the database name ("host:path" or a bare path) for the next open.
    void setDatabaseName(const QString &name);
    QString databaseName() const;
    bool open(QString *error);
    bool isOpen() const;
    // Closing the connection closes every dataset of the program.
    void close();
    bool reopen(QString *error);
    // Connects again after the connection was lost under a screen: while it
    // opens, restoring() is true, so that the datasets the screen had open
    // are opened again (a plain reopen leaves every dataset closed).
    bool reconnect(QString *error);
    bool restoring() const { return reconnecting; }
    // True when the open attachment is the embedded engine of this process.
    bool isEmbedded() const { return embedded; }
    // Why the last open failed, in words the operator can act on.
    QString failureReason() const { return reason; }
    // The server could not be reached at start-up and the operator chose
    // the local file: this counter works apart from the others.
    bool onLocalFallback() const { return localFallback; }
    void setLocalFallback(bool on) { localFallback = on; }
    // Tests: shorter waits for a server that does not answer.
    void setTimeouts(int connectSeconds, int statementSeconds);

signals:
    void connectionClosing();
    void connectionOpened();

private:
    QString dbName;
    QString reason;
    bool embedded = false;
    bool localFallback = false;
    int connectSeconds = ConnectSeconds;
    int statementSeconds = StatementSeconds;
    bool reconnecting = false;
    std::unique_ptr<QSqlQuery> geraId;
};

// How the connection step ended.
enum class ConnectOutcome { Connected, Aborted, Failed };

// The connection step of start-up: network mode when ServerAddress is set,
// with the server error dialog on failure (askConnectLocal answers "Conectar"
// with true; logon.failureReason() says why the server failed), else the
// local file. On Failed, error says why in the operator's words.
ConnectOutcome connectAtStartup(TLOGON &logon, const std::function<bool()> &askConnectLocal, QString *error);

// Why opening database failed, from the engine's error, in words the
// operator can act on. onServer: database is "server:path".
QString connectionFailureReason(const QString &engineError, const QString &database, bool onServer);

// The whole program: single instance, connection, data module, main window.
int runDravune(QApplication &app);
