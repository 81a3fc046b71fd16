/*
 * Keeps a process-wide map from form class name to opener, created on first use inside registry().
 * add replaces any earlier opener of the same name. open calls a copy of the opener, and an
 * unknown name returns false.
 */
#include "shell/Screens.h"

#include <QHash>

namespace Screens {

namespace {
QHash<QString, Opener> &registry()
{
    static QHash<QString, Opener> screens;
    return screens;
}
}

void add(const QString &formClass, Opener opener) { registry().insert(formClass, std::move(opener)); }

void remove(const QString &formClass) { registry().remove(formClass); }

bool has(const QString &formClass) { return registry().contains(formClass); }

QStringList registered() { return registry().keys(); }

bool open(const QString &formClass, QWidget *parent)
{
    // A copy: the screen may register or remove screens while it is open.
    const Opener opener = registry().value(formClass);
    if (!opener)
        return false;
    opener(parent);
    return true;
}

}
