// dravune-createdb FILE: makes a new, empty store database file.
#include "database/NewDatabase.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // Exactly one argument, the database file, is accepted; otherwise the usage line goes to
    // stderr and the exit code is 2, which keeps it apart from 1 for a failed creation.
    if (args.size() != 2) {
        err << "uso: dravune-createdb ARQUIVO.FDB\n";
        return 2;
    }
    QString error;
    if (!createStoreDatabase(args.at(1), &error)) {
        err << error << '\n';
        return 1;
    }
    return 0;
}
