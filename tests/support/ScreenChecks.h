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
//   in a field with a following field it moves the focus on; a button it
//   moves to shows its focus frame;
// - a box holding a starting value has it selected however the focus
//   enters it (the screen's move, back from a box or a menu, Tab, a click),
//   and a click in a blank date box puts the cursor at its start;
// - every underlined letter reaches its widget with Alt, or moves among the
//   widgets that share it;
// - grid columns are as wide as their captions, texts do not wrap and the
//   last column takes what is left;
// - no box or grid column shows money in its shortest form (3,5).
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace ScreenChecks {

constexpr QSize ScreenSize{1024, 768};
// What a window manager adds around a window: borders and the title bar.
constexpr QSize FrameAllowance{8, 34};

// Before the application object exists: the headless screen becomes one of
// ScreenSize, so windows open at the size they would take on it.
void useScreenSize();

// The problems found in window, as "what: why" lines; empty when none.
QStringList checkWindow(QWidget *window);

// A window that a key, a click or a focus move opened over window (a login,
// a picker, a question not asked through Messages) is noted by its title
// and closed while this watches, or a check would wait on it for ever.
class OthersClosed
{
public:
    explicit OthersClosed(QWidget *window);
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    QStringList opened;

private:
    QPointer<QWidget> m_window;
    QTimer m_timer;
};

// Opens the registered screen formClass over parent as the main window
// does, checks the window it shows and closes it.
QStringList checkRegisteredScreen(const QString &formClass, QWidget *parent = nullptr);

// A modal screen as the operator has it: the active window; closed when
// the steps on it end, however they end, so a failed check hangs nothing.
class OnScreen
{
public:
    explicit OnScreen(QDialog *dialog) : m_dialog(dialog)
    {
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("%s did not become active", dialog->metaObject()->className());
    }
    ~OnScreen()
    {
        if (m_dialog && m_dialog->isVisible())
            m_dialog->reject();
    }

private:
    QPointer<QDialog> m_dialog;
};

}
