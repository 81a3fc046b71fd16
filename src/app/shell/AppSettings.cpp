/*
 * Resolves where the program's settings come from. Paths come from the data folder, and the server
 * path is read from the first line of Conexao.ini. The server password comes from the environment,
 * or else from the second line of Conexao.ini, and only when that file is readable by its owner
 * alone. serverPasswordProblem reruns that lookup to explain an empty result. The initial
 * account's values are read from a settings file built into the program's resources, and the
 * environment can override the password.
 */
#include "shell/AppSettings.h"

#include "files/DataFolder.h"
#include "files/LineFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace AppSettings {

QString databasePath() { return DataFolder::file(QStringLiteral("DRAVLOCAR16.FDB")); }

QString connectionSettingsFile() { return DataFolder::file(QStringLiteral("Conexao.ini")); }

QString serverDatabasePath()
{
    // Surrounding spaces are trimmed, so a line holding only blanks falls back to the local path.
    const QString line = LineFile::read(connectionSettingsFile(), 0).trimmed();
    return line.isEmpty() ? databasePath() : line;
}

static bool othersMayRead(const QString &file)
{
    // True when either the group or the others read bit is set; the owner's own bits play no part.
    return QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther);
}

QString serverPassword()
{
    const QString env = qEnvironmentVariable("DRAVUNE_DB_PASSWORD");
    if (!env.isEmpty())
        return env;
    const QString file = connectionSettingsFile();
    if (!QFileInfo::exists(file) || othersMayRead(file))
        return QString(); // a password others can read is not used
    return LineFile::read(file, 1);
}

QString serverPasswordProblem()
{
    if (!serverPassword().isEmpty())
        return QString();
    const QString file = connectionSettingsFile();
    // The permission message is chosen only when the file exists, is readable by others, and
    // actually holds a password on its second line; otherwise the generic message is returned.
    if (QFileInfo::exists(file) && othersMayRead(file) && !LineFile::read(file, 1).isEmpty())
        return QStringLiteral("O arquivo Conexao.ini pode ser lido por outros usuários deste computador; por isso a "
                              "senha do servidor que ele guarda não foi usada. Deixe-o legível só pelo dono "
                              "(chmod 600 Conexao.ini) e entre de novo no programa.");
    return QStringLiteral("Nenhuma senha do servidor foi informada: ponha-a em DRAVUNE_DB_PASSWORD ou na segunda "
                          "linha de Conexao.ini (legível só pelo dono).");
}

static QSettings &delivered()
{
    // The settings are opened on the first call and then shared by every later call.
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
    // With no environment value and no key in the file, the result is an empty string.
    return delivered().value(QStringLiteral("conta_inicial/senha")).toString();
}

}
