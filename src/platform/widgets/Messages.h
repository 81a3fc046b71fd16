#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Every message box and question of the program goes through here, so that
// texts are kept exactly (spaces included) and tests can answer them.
namespace Messages {

enum class Icon { None, Information, Warning, Error, Question };

struct Request {
    QString text;
    QString title;
    Icon icon = Icon::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Set for a one-line prompt (askText): where the typed line goes. A
    // responder answering one writes it there and returns Ok or Cancel.
    QString *answer = nullptr;
};

// Shows a box with an OK button.
void show(const QString &text, const QString &title = QString(), Icon icon = Icon::Information);
void error(const QString &text, const QString &title = QString());
// A Yes/No question; returns true for "Sim". defaultYes picks the default button.
bool askYesNo(const QString &text, const QString &title, bool defaultYes, Icon icon = Icon::Question);
// A one-line prompt with OK and "Cancelar", starting with initial; the line
// typed, or the empty text on Cancel.
QString askText(const QString &prompt, const QString &title, const QString &initial = QString());
// Any box; returns the button pressed.
QMessageBox::StandardButton ask(const Request &request);

// Tests install a responder that answers instead of a box being shown; it
// sees every request. Passing an empty function restores the real boxes.
using Responder = std::function<QMessageBox::StandardButton(const Request &)>;
void setResponder(Responder responder);

// The window boxes are shown over (the active window when none is set).
void setParentResolver(std::function<QWidget *()> resolver);

}
