#pragma once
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

// Starts it; false when there is none or it could not be started.
bool start();

}
