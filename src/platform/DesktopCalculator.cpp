/*
 * Finds a calculator command and starts it detached. The configured command line wins; otherwise
 * the first program of a known list that is found is used.
 */
#include "DesktopCalculator.h"

#include <QProcess>
#include <QStandardPaths>

namespace DesktopCalculator {

QStringList command(const QString &configured, const std::function<QString(const QString &)> &findProgram)
{
    // Split by QProcess's quoting rules, so a quoted path with spaces stays one argument.
    if (!configured.trimmed().isEmpty())
        return QProcess::splitCommand(configured);
    for (const char *name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
        const QString path = findProgram(QString::fromLatin1(name));
        if (!path.isEmpty())
            return {path};
    }
    return {};
}

QStringList command()
{
    return command(qEnvironmentVariable("DRAVUNE_CALCULATOR"),
                   [](const QString &name) { return QStandardPaths::findExecutable(name); });
}

bool start()
{
    QStringList cmd = command();
    if (cmd.isEmpty())
        return false;
    // The first word is the program, the rest its arguments.
    const QString program = cmd.takeFirst();
    return QProcess::startDetached(program, cmd);
}

}
