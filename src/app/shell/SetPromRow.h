#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Dataset;

// The one settings row of SETPROM, as the settings screens change it.
namespace SetPromRow {

// Opens the dataset when it is closed and puts its row into edit state; a
// table that lost its row gets a new one, or nothing set on the screens
// could be kept. False with the reason when the row cannot be edited.
bool edit(Dataset &setProm, QString *error);

// Columns of the settings row as the database holds them now, in the order
// asked. The names are the program's own, never typed text. False with the
// reason when the row cannot be read (or there is none).
bool read(const QSqlDatabase &db, const QStringList &columns, QVariantList *values, QString *error = nullptr);

// Posts the row edit() began; on a refusal the row goes back to what the
// database holds and error says why.
bool post(Dataset &setProm, QString *error);

}
