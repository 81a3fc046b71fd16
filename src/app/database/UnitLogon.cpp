#include "database/UnitLogon.h"

#include "shell/AppSettings.h"
#include "shell/AppStyle.h"
#include "data/ConnectionLoss.h"
#include "files/DataFolder.h"
#include "data/Firebird.h"
#include "data/FirebirdDriver.h"
#include "widgets/Messages.h"
#include "base/ProgramExit.h"
#include "base/SingleInstance.h"
#include "shell/Startup.h"
#include "database/UnitErro.h"
#include "shell/UnitPrincipal.h"
#include "database/UnitVerRede.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QTimer>
#include <QWidget>

namespace {
TLOGON *current = nullptr;

// "host:path" (or "host/port:path"); a bare path is opened by the embedded engine.
bool isServerName(const QString &name) { return name.indexOf(QLatin1Char(':')) > 1; }

// A server address as a line of a message: a settings file may hold anything.
QString shownAddress(const QString &address)
{
    constexpr int Longest = 60;
    const QString a = address.trimmed();
    return a.size() <= Longest ? a : a.left(Longest) + QChar(0x2026);
}

// DRAVUNE_SCREENSHOT_SCREEN names a registered screen (its form class) to
// open once the main window is up, so that the screenshot script can
// picture any screen without typing its way there. Unset, nothing happens;
// the screen opens as its command would, gates included.
void openNamedScreen(QWidget *mainWindow)
{
    const QString named = qEnvironmentVariable("DRAVUNE_SCREENSHOT_SCREEN").trimmed();
    auto *shell = qobject_cast<TForm1 *>(mainWindow);
    if (named.isEmpty() || !shell)
        return;
    QTimer::singleShot(0, shell, [shell, named] {
        if (!shell->openScreen(named))
            Messages::error(QStringLiteral("Tela não registrada: %1").arg(named));
    });
}
}

QString connectionFailureReason(const QString &engineError, const QString &database, bool onServer)
{
    const int colon = database.indexOf(QLatin1Char(':'));
    const QString server = onServer ? shownAddress(database.left(colon)) : QString();
    const QString path = onServer ? database.mid(colon + 1) : database;
    switch (Firebird::classify(engineError)) {
    case Firebird::Failure::LoginRefused: {
        const QString problem = AppSettings::serverPasswordProblem();
        if (!problem.isEmpty())
            return problem;
        return QStringLiteral("O servidor %1 recusou o usuário SYSDBA com a senha informada. Confira a senha "
                              "(DRAVUNE_DB_PASSWORD ou a segunda linha de Conexao.ini).").arg(server);
    }
    case Firebird::Failure::DatabaseMissing:
        if (onServer)
            return QStringLiteral("O servidor %1 não encontrou o banco de dados %2. Confira o caminho na primeira "
                                  "linha de Conexao.ini.").arg(server, path);
        return QStringLiteral("O banco de dados %1 não foi encontrado neste computador.").arg(path);
    case Firebird::Failure::ServerUnreachable:
        return QStringLiteral("Nenhum servidor Firebird respondeu em %1. Verifique a rede, o cabo e o hub, e se o "
                              "Firebird está em funcionamento no servidor.").arg(server);
    case Firebird::Failure::TimedOut:
        return QStringLiteral("%1 Ele pode estar travado ou sobrecarregado.").arg(engineError);
    default:
        break;
    }
    return QStringLiteral("Não foi possível abrir o banco de dados %1: %2").arg(onServer ? server + QLatin1Char(':') + path : path, engineError);
}

TLOGON::TLOGON()
{
    current = this;
    // Loading the client library may take the signals as well.
    const ProgramExit::SignalsHeld held;
    QSqlDatabase db = Firebird::addDatabase(QString::fromLatin1(ConnectionName));
    db.setUserName(QStringLiteral("SYSDBA"));
    ConnectionLoss::setReconnect([this](QString *error) { return reconnect(error); });
}

TLOGON::~TLOGON()
{
    ConnectionLoss::setReconnect({});
    geraId.reset();
    {
        QSqlDatabase db = Logon();
        Firebird::watchConnection(db, 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromLatin1(ConnectionName));
    if (current == this)
        current = nullptr;
}

void TLOGON::setTimeouts(int connect, int statement)
{
    connectSeconds = connect;
    statementSeconds = statement;
}

TLOGON *TLOGON::instance() { return current; }

QSqlDatabase TLOGON::Logon() const
{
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
    if (db.isOpen())
        return true;
    // A signal in the middle of the attachment would reach the client
    // library's handler and leave the program running without its engine.
    const ProgramExit::SignalsHeld held;
    db.setDatabaseName(dbName);
    // The password matters only to a server; the embedded engine asks none.
    const QString password = AppSettings::serverPassword();
    db.setPassword(password);
    reason.clear();
    QString engineError;
    const bool server = isServerName(dbName);
    // A server that does not answer is given up on after connectSeconds.
    db.setConnectOptions(server && connectSeconds > 0 ? QStringLiteral("ISC_DPB_CONNECT_TIMEOUT=%1").arg(connectSeconds) : QString());
    QElapsedTimer clock;
    clock.start();
    bool opened = db.open();
    if (!opened) {
        engineError = server && connectSeconds > 0 && clock.elapsed() >= connectSeconds * 1000 - 200
                          ? QStringLiteral("O servidor não respondeu em %1 segundos.").arg(connectSeconds)
                          : Firebird::errorText(db.lastError());
    }
    if (!opened) {
        reason = connectionFailureReason(engineError, dbName, server);
        if (error)
            *error = reason;
        return false;
    }
    // A server's name says it; only a bare path needs asking the attachment.
    embedded = !server && Firebird::networkProtocol(db).isEmpty();
    // The embedded engine answers or fails by itself; a server may freeze.
    Firebird::watchConnection(db, embedded ? 0 : statementSeconds);
    geraId.reset();
    emit connectionOpened();
    return true;
}

bool TLOGON::isOpen() const { return Logon().isOpen(); }

void TLOGON::close()
{
    emit connectionClosing();
    geraId.reset();
    QSqlDatabase db = Logon();
    Firebird::watchConnection(db, 0);
    db.close();
}

bool TLOGON::reopen(QString *error)
{
    close();
    return open(error);
}

bool TLOGON::reconnect(QString *error)
{
    reconnecting = true;
    const bool opened = reopen(error);
    reconnecting = false;
    return opened;
}

ConnectOutcome connectAtStartup(TLOGON &logon, const std::function<bool()> &askConnectLocal, QString *error)
{
    const QString local = AppSettings::databasePath();
    logon.setDatabaseName(databaseNameFor(ServerAddress, local, AppSettings::serverDatabasePath()));
    QString err;
    if (logon.open(&err))
        return ConnectOutcome::Connected;
    if (!ServerAddress.trimmed().isEmpty()) {
        if (!askConnectLocal())
            return ConnectOutcome::Aborted;
        logon.setDatabaseName(local);
        if (logon.open(&err)) {
            logon.setLocalFallback(true);
            return ConnectOutcome::Connected;
        }
    }
    if (error)
        *error = err;
    return ConnectOutcome::Failed;
}

int runDravune(QApplication &app)
{
    installAppLanguageAndStyle(app);
    ProgramExit::endOnSignals();
    // A signal at any step of the start-up ends it as "Sair" does: before
    // each step that would wait for the operator, whether one came.
    const auto ended = [] { return ProgramExit::requested(); };

    SingleInstance guard(DataFolder::path());
    if (!guard.acquire())
        return 0;
    // From now on, whichever window is up: the connection error, the login
    // or the main window with the screen open over it.
    QObject::connect(&guard, &SingleInstance::activationRequested, &app, &SingleInstance::bringToFront);

    QString error;
    if (!DataFolder::ensure(&error)) {
        if (ended())
            return ProgramExit::code();
        Messages::error(error);
        return 1;
    }

    TLOGON logon;
    if (!ended()) {
        TFormVerRede verRede;
        verRede.exec();
    }
    if (ended())
        return ProgramExit::code();
    const ConnectOutcome outcome = connectAtStartup(logon, [&logon, &ended] {
        if (ended())
            return false;
        TFormErro dialog(ServerAddress, logon.failureReason());
        return dialog.exec() == QDialog::Accepted;
    }, &error);
    if (outcome == ConnectOutcome::Aborted || ended())
        return ProgramExit::code();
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
    std::unique_ptr<QWidget> mainWindow = ended() ? nullptr : startShell(&error);
    if (!mainWindow || ended()) {
        if (!error.isEmpty() && !ended()) {
            Messages::error(error);
            return 1;
        }
        return ProgramExit::code();
    }
    mainWindow->show();
    openNamedScreen(mainWindow.get());
    const int code = app.exec();
    // The datasets close with the data module, the connection with the
    // connection module, before the program ends.
    mainWindow.reset();
    return code;
}
