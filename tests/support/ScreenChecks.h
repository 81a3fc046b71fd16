#pragma once
// Checks every screen the way an operator first meets it, for any screen
// of the registry: a test that registers its area's screens and calls
// checkRegisteredScreen for each covers screens added later by their
// Screens::add line alone.
//
// - it fits a 1024x768 screen, window frame included, with nothing of it
//   outside the window, and is wide enough for its caption;
// - each line edit bound to a text field is at least as wide as the field's
//   characters in the window's font (Input::widthForCharacters);
// - a screen with fields to type in opens with the focus in one of them,
//   never on a button;
// - Enter in each field presses no button and leaves the screen open, and
//   in a field with a following field it moves the focus on.
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace ScreenChecks {

constexpr QSize ScreenSize{1024, 768};
// What a window manager adds around a window: borders and the title bar.
constexpr QSize FrameAllowance{8, 34};

// Before the application object exists: the headless screen becomes one of
// ScreenSize, so windows open at the size they would take on it.
void useScreenSize();

// The problems found in window, as "what: why" lines; empty when none.
QStringList checkWindow(QWidget *window);

// Opens the registered screen formClass over parent as the main window
// does, checks the window it shows and closes it.
QStringList checkRegisteredScreen(const QString &formClass, QWidget *parent = nullptr);

}
