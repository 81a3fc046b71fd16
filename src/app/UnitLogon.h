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
    // True when the open attachment is the embedded engine of this process.
    bool isEmbedded() const { return embedded; }

signals:
    void connectionClosing();
    void connectionOpened();

private:
    QString dbName;
    bool embedded = false;
    std::unique_ptr<QSqlQuery> geraId;
};

// How the connection step ended.
enum class ConnectOutcome { Connected, Aborted, Failed };

// The connection step of start-up: network mode when ServerAddress is set,
// with the server error dialog on failure (askConnectLocal answers "Conectar"
// with true), else the local file. On Failed, error holds the database's message.
ConnectOutcome connectAtStartup(TLOGON &logon, const std::function<bool()> &askConnectLocal, QString *error);

// The whole program: single instance, connection, data module, main window.
int runDravune(QApplication &app);
