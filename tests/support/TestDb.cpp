#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTest>
#include <QUuid>
#include <unistd.h>
#include <pwd.h>

namespace TestDb {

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

QSqlDatabase open(const QString &path, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("SYSDBA"));
    if (!db.open())
        qWarning("cannot open %s: %s", qPrintable(path), qPrintable(db.lastError().text()));
    return db;
}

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
    qputenv("DRAVUNE_DATA", dir.path().toUtf8());
}

static QString serverDir() { return QString::fromUtf8(DRAVUNE_FBSERVER_DIR); }

bool serverAvailable() { return QFileInfo::exists(serverDir() + QStringLiteral("/running")); }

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

QString copyPristineForServer(const QString &fileName)
{
    const QString dir = serverDir() + QStringLiteral("/db");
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

}
