#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Brings a database made by an earlier version up to the current schema. Runs
// at every start before the login and changes nothing on a database that is
// up to date.
namespace SchemaUpgrade {

struct Result
{
    bool ok = true;       // false: a missing column could not be checked or added; the program ends
    QString error;        // the database's message when not ok
    QStringList warnings; // shown at start-up, which then goes on
};

// Width the stored password form needs in DRAVUNE.SENHA.
int passwordColumnWidth();

Result run(QSqlDatabase &db);

}
