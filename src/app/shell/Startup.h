#pragma once
#include <QString>
#include <QWidget>
#include <memory>

// After the connection: the table data module and the main window, whose
// creation upgrades the schema and runs the login. Null when the program is
// to end (the login left, the upgrade failed); error then says why, if anything.
std::unique_ptr<QWidget> startShell(QString *error);
