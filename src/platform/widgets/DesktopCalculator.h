#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

// The desktop's calculator, started on its own and left running.
namespace DesktopCalculator {

// The command line: the configured one ($DRAVUNE_CALCULATOR) when set, else
// the first calculator of a known list that findProgram finds (it returns the
// program's path, or empty). Empty when there is none.
QStringList command(const QString &configured, const std::function<QString(const QString &)> &findProgram);
QStringList command(); // from the environment and PATH

// What the calculator is started with: this program's environment without
// the passwords it was given there (any variable whose name holds PASSWORD
// or SENHA), which are the database's and no business of another program.
QProcessEnvironment environment(const QProcessEnvironment &ours);

// Starts it; false when there is none or it could not be started.
bool start();

}
