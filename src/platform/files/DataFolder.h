#pragma once
#include <QString>

// The one folder that holds the database, the settings line files and the
// pictures: $DRAVUNE_DATA, or ~/Dravune/Virod when it is not set.
namespace DataFolder {
QString path();
QString file(const QString &name);   // a file directly in the data folder
QString imagesPath();                // its subfolder "imagens"
QString image(const QString &name);
QString parentFile(const QString &name); // a file in the folder above the data folder
// Creates the folder and its "imagens" subfolder; false when that fails.
bool ensure(QString *error = nullptr);
}
