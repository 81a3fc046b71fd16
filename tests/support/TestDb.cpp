/*
 * Test helpers for Firebird databases. They copy the pristine database named by
 * DRAVUNE_PRISTINE_DB into a temporary folder or a server's db folder, open and close named
 * connections as SYSDBA, and run statements with results flattened into text rows. The shared test
 * server and each PrivateServer are known only through files in their folder: running, port,
 * password and server.pid. This code reads those files and runs the server script with start,
 * restart or stop. Signals reach a server process only after its environment is matched to the
 * folder.
 */
#include "TestDb.h"
#include "data/FirebirdDriver.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTest>
#include <QUuid>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

namespace TestDb {

// Calls qFatal when DRAVUNE_PRISTINE_DB is unset or the copy fails. The old target is removed
// first because QFile::copy does not overwrite, and the copy is made owner read/write whatever the
// source's permissions.
QString copyPristine(const QTemporaryDir &dir, const QString &fileName)
{
    const QString pristine = qEnvironmentVariable("DRAVUNE_PRISTINE_DB");
    const QString target = dir.filePath(fileName);
    QFile::remove(target);
    if (pristine.isEmpty() || !QFile::copy(pristine, target))
        qFatal("pristine database missing: %s", qPrintable(pristine));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Returns the database even when open fails, after a warning, so the caller must check isOpen.
QSqlDatabase open(const QString &path, const QString &connectionName)
{
    QSqlDatabase db = Firebird::addDatabase(connectionName);
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("SYSDBA"));
    if (!db.open())
        qWarning("cannot open %s: %s", qPrintable(path), qPrintable(db.lastError().text()));
    return db;
}

// The inner block destroys the QSqlDatabase handle before removeDatabase, which Qt warns about
// while a handle to the connection still exists.
void close(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void useDataFolder(const QTemporaryDir &dir)
{
    // Set in this process's environment, so processes started afterwards inherit it too.
    qputenv("DRAVUNE_DATA", dir.path().toUtf8());
}

// Each row becomes its columns joined by '|', with '-' for NULL, dates as dd/MM/yy and doubles in
// QString::number form; for example NULL, 2.50, 'A' gives "-|2.5|A". A failed statement yields a
// single line starting "<error> ".
QStringList rows(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return {QStringLiteral("<error> ") + q.lastError().text()};
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                cols << QStringLiteral("-");
            else if (v.typeId() == QMetaType::QDate)
                cols << v.toDate().toString(QStringLiteral("dd/MM/yy"));
            else if (v.typeId() == QMetaType::Double)
                cols << QString::number(v.toDouble());
            else
                cols << v.toString();
        }
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// Without values, the text is executed directly; with values, it is prepared and the values are
// bound in order. On failure *error, when given, gets the statement and the driver's message.
bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery q(db);
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok && error)
        *error = sql + QStringLiteral(": ") + q.lastError().text();
    return ok;
}

// The value that MON$ATTACHMENT_ID holds for this connection, or -1 when the query fails.
qint64 attachmentId(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && q.next() ? q.value(0).toLongLong() : -1;
}

// Looks every 100 ms, at most 300 times (about 30 s), and returns true once MON$STATE is 1 on
// three looks in a row. Any other reading resets the run; for example 1,1,0,1,1,1 returns true
// after the sixth look.
bool waitsOnAnother(const QSqlDatabase &watch, qint64 attachment)
{
    // Each look runs in a transaction of its own, so it sees the monitoring
    // tables as they are now.
    int busy = 0;
    for (int i = 0; i < 300 && busy < 3; ++i) {
        QThread::msleep(100);
        QSqlQuery q(watch);
        q.prepare(QStringLiteral("SELECT MON$STATE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"));
        q.addBindValue(attachment);
        busy = q.exec() && q.next() && q.value(0).toInt() == 1 ? busy + 1 : 0;
    }
    return busy >= 3;
}

static QString serverDir() { return QString::fromUtf8(DRAVUNE_FBSERVER_DIR); }

// The server counts as available only while its folder holds a file named running.
bool serverAvailable() { return QFileInfo::exists(serverDir() + QStringLiteral("/running")); }

// Empty when the file cannot be read.
QString serverPassword()
{
    QFile f(serverDir() + QStringLiteral("/password"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

QString serverAddress()
{
    QFile f(serverDir() + QStringLiteral("/port"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QStringLiteral("127.0.0.1/") + QString::fromUtf8(f.readAll()).trimmed();
}

static QString fileText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).trimmed();
}

// Copies into folder/db, creating that folder. When a firebird user exists, the file is given to
// it so the server process can open it; a failed chown only warns.
static QString copyPristineInto(const QString &serverFolder, const QString &fileName)
{
    const QString dir = serverFolder + QStringLiteral("/db");
    QDir().mkpath(dir);
    const QString target = dir + QLatin1Char('/') + fileName;
    QFile::remove(target);
    if (!QFile::copy(qEnvironmentVariable("DRAVUNE_PRISTINE_DB"), target))
        qFatal("cannot copy the pristine database for the server");
    if (struct passwd *pw = getpwnam("firebird")) {
        if (chown(target.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0)
            qWarning("chown failed");
    }
    return target;
}

QString copyPristineForServer(const QString &fileName) { return copyPristineInto(serverDir(), fileName); }

// Each private server has its own folder beside the shared one, named by the shared folder's path
// plus "-name".
PrivateServer::PrivateServer(const QString &name)
    : m_dir(serverDir() + QLatin1Char('-') + name)
{
}

PrivateServer::~PrivateServer() { stop(); }

bool PrivateServer::start(QString *output) { return script(QStringLiteral("start"), output); }

bool PrivateServer::restart(QString *output)
{
    thaw(); // a frozen server cannot end
    return script(QStringLiteral("restart"), output);
}

// Runs the script on this folder with stdout and stderr merged, waiting at most 60 s. Success
// needs a finished run, exit code 0 and the running file.
bool PrivateServer::script(const QString &command, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QString::fromUtf8(DRAVUNE_FBSERVER_SCRIPT), command, m_dir});
    const bool done = p.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return done && p.exitCode() == 0 && QFileInfo::exists(m_dir + QStringLiteral("/running"));
}

void PrivateServer::stop()
{
    // Nothing is done without server.pid; QProcess::execute waits for the script to finish.
    if (!QFileInfo::exists(m_dir + QStringLiteral("/server.pid")))
        return;
    thaw(); // a frozen server cannot end
    QProcess::execute(QStringLiteral("bash"), {QString::fromUtf8(DRAVUNE_FBSERVER_SCRIPT), QStringLiteral("stop"), m_dir});
}

QString PrivateServer::address() const { return QStringLiteral("127.0.0.1/") + fileText(m_dir + QStringLiteral("/port")); }
QString PrivateServer::password() const { return fileText(m_dir + QStringLiteral("/password")); }
QString PrivateServer::copyPristine(const QString &fileName) const { return copyPristineInto(m_dir, fileName); }
// 0 when the file is missing or holds no number, and signal skips 0.
int PrivateServer::pid() const { return fileText(m_dir + QStringLiteral("/server.pid")).toInt(); }

void PrivateServer::signal(int number)
{
    const int p = pid();
    // Only the process the script started for this folder.
    if (p > 0 && fileText(QStringLiteral("/proc/%1/environ").arg(p)).contains(QStringLiteral("FIREBIRD=") + m_dir + QStringLiteral("/root")))
        ::kill(p, number);
}

// SIGSTOP suspends the server with its sockets open, so its clients block until thaw sends
// SIGCONT.
void PrivateServer::freeze() { signal(SIGSTOP); }
void PrivateServer::thaw() { signal(SIGCONT); }
void PrivateServer::kill() { signal(SIGKILL); }

}
