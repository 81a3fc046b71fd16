/*
 * Locates the store database and the connection settings file in the data folder, and supplies the
 * server database path, the server password and the initial account. For each password a non-empty
 * environment variable wins over the file or the delivered settings. The connection file's first
 * line names the server database, and its second line holds the password.
 */
#include "AppSettings.h"

#include "DataFolder.h"
#include "LineFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace AppSettings {

QString databasePath() { return DataFolder::file(QStringLiteral("DRAVLOCAR16.FDB")); }

QString connectionSettingsFile() { return DataFolder::file(QStringLiteral("Conexao.ini")); }

QString serverDatabasePath()
{
    const QString line = LineFile::read(connectionSettingsFile(), 0).trimmed();
    return line.isEmpty() ? databasePath() : line;
}

QString serverPassword()
{
    const QString env = qEnvironmentVariable("DRAVUNE_DB_PASSWORD");
    if (!env.isEmpty())
        return env;
    const QString file = connectionSettingsFile();
    const QFile::Permissions p = QFileInfo(file).permissions();
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
    if (!QFileInfo::exists(file) || (p & others))
        return QString(); // a password others can read is not used
    return LineFile::read(file, 1);
}

static QSettings &delivered()
{
    // Read once from the bundled resource on first use and kept for the rest of the run.
    static QSettings s(QStringLiteral(":/db/settings.ini"), QSettings::IniFormat);
    return s;
}

QString initialAccountName()
{
    return delivered().value(QStringLiteral("conta_inicial/nome"), QStringLiteral("DRAVUNE")).toString();
}

QString initialAccountPassword()
{
    const QString env = qEnvironmentVariable("DRAVUNE_INITIAL_PASSWORD");
    if (!env.isEmpty())
        return env;
    return delivered().value(QStringLiteral("conta_inicial/senha")).toString();
}

}
