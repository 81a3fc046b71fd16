/*
 * Finds a desktop calculator and starts it as a separate process. command() prefers
 * $DRAVUNE_CALCULATOR, split into program and arguments, else the first name from a fixed list
 * that findProgram locates. start() launches it with a copy of this program's environment from
 * which password variables are removed.
 */
#include "widgets/DesktopCalculator.h"

#include <QProcess>
#include <QStandardPaths>

namespace DesktopCalculator {

QStringList command(const QString &configured, const std::function<QString(const QString &)> &findProgram)
{
    // A value holding only whitespace counts as unset.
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

QProcessEnvironment environment(const QProcessEnvironment &ours)
{
    QProcessEnvironment env = ours;
    // The names are read from ours and removed from the copy, so removing never touches the list
    // being walked.
    const QStringList names = ours.keys();
    for (const QString &name : names) {
        if (name.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive)
            || name.contains(QLatin1String("SENHA"), Qt::CaseInsensitive))
            env.remove(name);
    }
    return env;
}

bool start()
{
    QStringList cmd = command();
    if (cmd.isEmpty())
        return false;
    QProcess process;
    process.setProgram(cmd.takeFirst());
    process.setArguments(cmd);
    process.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    // startDetached leaves the calculator running after this local QProcess is destroyed.
    return process.startDetached();
}

}
