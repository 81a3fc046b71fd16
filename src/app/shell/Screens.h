#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The screens the main window's commands open, by the name of their form
// class. Each area registers its own screens at start-up; a command whose
// screen nobody registered stays in the menu and opens nothing.
namespace Screens {

// Creates the screen over parent, shows it modally and frees it.
using Opener = std::function<void(QWidget *parent)>;

void add(const QString &formClass, Opener opener);
void remove(const QString &formClass);
bool has(const QString &formClass);
// The form classes registered, in no particular order.
QStringList registered();
// False when no screen of that name is registered.
bool open(const QString &formClass, QWidget *parent);

// The opener of a dialog class constructed from its parent.
template<class Form>
Opener modal()
{
    return [](QWidget *parent) {
        Form form(parent);
        form.exec();
    };
}

}
