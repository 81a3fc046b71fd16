/*
 * Resolves the data folder from DRAVUNE_DATA, where a blank or whitespace-only value counts as
 * unset, or else from a fixed folder under the home directory, and builds file, image and
 * parent-folder paths from it. ensure() creates the images subfolder with mkpath, which creates
 * the data folder along with it.
 */
#include "files/DataFolder.h"

#include <QDir>
#include <QFileInfo>

namespace DataFolder {

QString path()
{
    const QString env = qEnvironmentVariable("DRAVUNE_DATA");
    if (!env.trimmed().isEmpty())
        return QDir::cleanPath(env);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/Dravune/Virod"));
}

QString file(const QString &name) { return path() + QLatin1Char('/') + name; }

QString imagesPath() { return path() + QStringLiteral("/imagens"); }

QString image(const QString &name) { return imagesPath() + QLatin1Char('/') + name; }

QString parentFile(const QString &name)
{
    // absolutePath() of the data folder's own path gives the folder that contains it.
    return QFileInfo(path()).absolutePath() + QLatin1Char('/') + name;
}

bool ensure(QString *error)
{
    if (QDir().mkpath(imagesPath()))
        return true;
    if (error)
        *error = QStringLiteral("Não foi possível criar a pasta de dados %1").arg(path());
    return false;
}

} // namespace DataFolder
