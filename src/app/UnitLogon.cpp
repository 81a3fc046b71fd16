/*
 * Owns the program's single named Firebird connection and runs start-up in order: language and
 * style, the single-instance guard, the data folder, the network dialog, connecting with a local
 * fallback, then the main window. TLOGON registers the connection when built and removes it when
 * destroyed. It caches a generator query that is dropped on every open and close. A file-level
 * pointer exposes the live instance.
 */
#include "UnitLogon.h"

#include "AppSettings.h"
#include "AppStyle.h"
#include "DataFolder.h"
#include "Firebird.h"
#include "Messages.h"
#include "ProgramExit.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "UnitErro.h"
#include "UnitVerRede.h"

#include <QApplication>
#include <QSqlError>
#include <QWidget>

namespace {
TLOGON *current = nullptr;
}

TLOGON::TLOGON()
{
    current = this;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QString::fromLatin1(ConnectionName));
    db.setUserName(QStringLiteral("SYSDBA"));
}

TLOGON::~TLOGON()
{
    // The cached query is released, and the scoped QSqlDatabase copy goes away, before
    // removeDatabase, because Qt warns when a connection is removed while still in use.
    geraId.reset();
    {
        QSqlDatabase db = Logon();
        db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(ConnectionName));
    if (current == this)
        current = nullptr;
}

TLOGON *TLOGON::instance() { return current; }

QSqlDatabase TLOGON::Logon() const
{
    // Passing false only looks the connection up and never opens it.
    return QSqlDatabase::database(QString::fromLatin1(ConnectionName), false);
}

QSqlQuery &TLOGON::QGeraId()
{
    if (!geraId)
        geraId = std::make_unique<QSqlQuery>(Logon());
    return *geraId;
}

void TLOGON::setDatabaseName(const QString &name) { dbName = name; }

QString TLOGON::databaseName() const { return dbName; }

bool TLOGON::open(QString *error)
{
    QSqlDatabase db = Logon();
    // An open connection is left as it is, so a new database name takes effect only after close or
    // reopen.
    if (db.isOpen())
        return true;
    db.setDatabaseName(dbName);
    // The password matters only to a server; the embedded engine asks none.
    db.setPassword(AppSettings::serverPassword());
    if (!db.open()) {
        if (error)
            *error = Firebird::errorText(db.lastError());
        return false;
    }
    // An empty network protocol means no server was involved, which marks the attachment as
    // embedded. The generator query is rebuilt on its next use.
    embedded = Firebird::networkProtocol(db).isEmpty();
    geraId.reset();
    emit connectionOpened();
    return true;
}

bool TLOGON::isOpen() const { return Logon().isOpen(); }

void TLOGON::close()
{
    // Listeners are signalled while the connection is still open.
    emit connectionClosing();
    geraId.reset();
    QSqlDatabase db = Logon();
    db.close();
}

bool TLOGON::reopen(QString *error)
{
    close();
    return open(error);
}

ConnectOutcome connectAtStartup(TLOGON &logon, const std::function<bool()> &askConnectLocal, QString *error)
{
    const QString local = AppSettings::databasePath();
    logon.setDatabaseName(databaseNameFor(ServerAddress, local, AppSettings::serverDatabasePath()));
    QString err;
    if (logon.open(&err))
        return ConnectOutcome::Connected;
    // With no server address, a failed open is final. With a server address, the user is asked,
    // and on Conectar the local file is tried; its error, if any, replaces the server's error.
    if (!ServerAddress.trimmed().isEmpty()) {
        if (!askConnectLocal())
            return ConnectOutcome::Aborted;
        logon.setDatabaseName(local);
        if (logon.open(&err))
            return ConnectOutcome::Connected;
    }
    if (error)
        *error = err;
    return ConnectOutcome::Failed;
}

int runDravune(QApplication &app)
{
    installAppLanguageAndStyle(app);

    // Locked on the data folder path. If another instance holds it, this run ends with 0.
    SingleInstance guard(DataFolder::path());
    if (!guard.acquire())
        return 0;
    // From now on, whichever window is up: the connection error, the login
    // or the main window with the screen open over it.
    QObject::connect(&guard, &SingleInstance::activationRequested, &app, &SingleInstance::bringToFront);

    QString error;
    if (!DataFolder::ensure(&error)) {
        Messages::error(error);
        return 1;
    }

    TLOGON logon;
    {
        TFormVerRede verRede;
        verRede.exec();
    }
    const ConnectOutcome outcome = connectAtStartup(logon, [] {
        TFormErro dialog(ServerAddress);
        return dialog.exec() == QDialog::Accepted;
    }, &error);
    if (outcome == ConnectOutcome::Aborted)
        return 0;
    if (outcome == ConnectOutcome::Failed) {
        Messages::error(error);
        return 1;
    }
    if (ServerAddress.trimmed().isEmpty() && !logon.isEmbedded()) {
        // Firebird opens a bare path through a local server when the embedded
        // engine cannot: the file is then shared with whoever uses that server.
        Messages::show(QStringLiteral("** Atenção: o banco de dados local foi aberto através de um servidor Firebird\n"
                                      "** deste computador, e não pelo próprio programa."),
                       QString(), Messages::Icon::Warning);
    }

    error.clear();
    std::unique_ptr<QWidget> mainWindow = startShell(&error);
    // A missing window or an exit request ends the run. If startShell set an error, it is shown
    // and 1 is returned; otherwise the requested exit code is returned.
    if (!mainWindow || ProgramExit::requested()) {
        if (!error.isEmpty()) {
            Messages::error(error);
            return 1;
        }
        return ProgramExit::code();
    }
    mainWindow->show();
    return app.exec();
}
