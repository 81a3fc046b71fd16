/*
 * Creates a store database. createStoreDatabase makes an empty Firebird file as SYSDBA in WIN1252
 * and opens it under a connection name of its own. It then runs the schema, seed and help scripts
 * from the resources and adds a first user with every right; if any step fails, the file is
 * deleted. schemaIndexStatements reads the same schema script and returns only its index
 * statements, for the start-up upgrade.
 */
#include "database/NewDatabase.h"

#include "shell/AppSettings.h"
#include "data/Firebird.h"
#include "data/FirebirdDriver.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

static QString resourceText(const QString &name)
{
    QFile f(QStringLiteral(":/db/") + name);
    // A missing resource gives empty text: fill reports it as a missing script, and
    // schemaIndexStatements returns no indexes.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList schemaIndexStatements()
{
    QStringList out;
    for (const QString &statement : Firebird::splitScript(resourceText(QStringLiteral("schema.sql")))) {
        // simplified() joins a statement spread over lines into one line, so the prefix test
        // matches and the returned text is single-line.
        const QString s = statement.simplified();
        if (s.startsWith(QLatin1String("CREATE INDEX "), Qt::CaseInsensitive)
            || s.startsWith(QLatin1String("CREATE DESCENDING INDEX "), Qt::CaseInsensitive))
            out << s;
    }
    return out;
}

static bool fill(QSqlDatabase &db, QString *error)
{
    // The schema runs first because the seed and help rows go into its tables. The first script
    // that fails stops the fill.
    for (const char *script : {"schema.sql", "seed.sql", "help.sql"}) {
        const QString text = resourceText(QString::fromLatin1(script));
        if (text.isEmpty()) {
            *error = QStringLiteral("Script %1 ausente").arg(QString::fromLatin1(script));
            return false;
        }
        if (!Firebird::runScript(db, Firebird::splitScript(text), error))
            return false;
    }
    QSqlQuery q(db);
    // The first account gets 'S' in MASTER, RECEBER, ESTOQUE and PAGAR; its name and password come
    // from AppSettings.
    q.prepare(QStringLiteral("INSERT INTO DRAVUNE (ID, NOME, SENHA, MASTER, RECEBER, ESTOQUE, PAGAR) "
                             "VALUES (GEN_ID(DRAVUNE, 1), ?, ?, 'S', 'S', 'S', 'S')"));
    q.addBindValue(AppSettings::initialAccountName());
    q.addBindValue(AppSettings::initialAccountPassword());
    if (!q.exec()) {
        *error = Firebird::errorText(q.lastError());
        return false;
    }
    return true;
}

bool createStoreDatabase(const QString &path, QString *error)
{
    QString err;
    const QString full = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(full)) {
        if (error)
            *error = QStringLiteral("O arquivo %1 já existe").arg(full);
        return false;
    }
    if (!Firebird::createDatabase(full, QStringLiteral("SYSDBA"), QString(), QStringLiteral("WIN1252"), &err)) {
        if (error)
            *error = err;
        return false;
    }
    bool ok = false;
    // A fresh connection name keeps this connection from replacing one already open under the same
    // name.
    const QString name = QStringLiteral("createdb-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = Firebird::addDatabase(name);
        db.setDatabaseName(full);
        db.setUserName(QStringLiteral("SYSDBA"));
        if (!db.open())
            err = Firebird::errorText(db.lastError());
        else
            ok = fill(db, &err);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        // The file is deleted only after its connection is closed and removed, so no half-filled
        // database is left at the path.
        QFile::remove(full);
        if (error)
            *error = err;
    }
    return ok;
}
