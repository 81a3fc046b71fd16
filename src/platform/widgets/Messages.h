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
};

// Shows a box with an OK button.
void show(const QString &text, const QString &title = QString(), Icon icon = Icon::Information);
void error(const QString &text, const QString &title = QString());
// A Yes/No question; returns true for "Sim". defaultYes picks the default button.
bool askYesNo(const QString &text, const QString &title, bool defaultYes, Icon icon = Icon::Question);
// Any box; returns the button pressed.
QMessageBox::StandardButton ask(const Request &request);

// Tests install a responder that answers instead of a box being shown; it
// sees every request. Passing an empty function restores the real boxes.
using Responder = std::function<QMessageBox::StandardButton(const Request &)>;
void setResponder(Responder responder);

// The window boxes are shown over (the active window when none is set).
void setParentResolver(std::function<QWidget *()> resolver);

}
