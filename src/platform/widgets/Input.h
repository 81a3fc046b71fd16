#pragma once
#include <QLineEdit>
#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QRadioButton;
class QWidget;

// How the data-entry boxes take what the operator types: letter case,
// allowed characters, the decimal comma, the edit mask of the date boxes,
// Enter moving to the next field, and the enter/leave/key hooks the screens
// hang their rules on.
namespace Input {

// Text rules of a line edit. They apply to typed and pasted text alike and
// are kept as the edit's validator (replacing any other). The rules add up:
// upperCase(e) then allowOnly(e, "SN") takes only S and N, typed either way.
void upperCase(QLineEdit *edit);            // letters, accented ones too, become capitals
void lowerCase(QLineEdit *edit);            // letters become small letters (e-mail boxes)
void decimalComma(QLineEdit *edit);         // a typed "." becomes ","
void allowOnly(QLineEdit *edit, const QString &characters); // any other character is refused
void digitsOnly(QLineEdit *edit);           // allowOnly("0123456789")

// The width a line edit needs to show characters characters of its own
// font, frame and margins included. Capitals are counted, as names and
// addresses are typed: a box bound to a 40-character name shows 40.
int widthForCharacters(const QLineEdit *edit, int characters);

// The date mask of every date box.
inline const QString DateMask = QStringLiteral("!99/99/00;1;_");

// Hooks on one widget; several may be set on a widget and run in the order set.
//
// Enter and leave follow the field that is current in each window, not the
// raw focus events: a field is left when another widget of the same window
// takes the focus, and entered when it becomes that window's current field
// (so the first field of a window is entered when the window first shows
// it). A message box, a dialog, a menu or a popup taking the focus changes
// no window's current field, so nothing is left or entered when it opens,
// and nothing when it closes and the focus comes back; Qt reports both
// moves as focus-out/focus-in with Qt::ActiveWindowFocusReason or
// Qt::PopupFocusReason, which is why the raw events cannot be used. When
// a leave hook sends the focus back to the field being left ("the focus
// returns to the code box"), the move is cancelled: the widget that had
// been about to take the focus is neither entered nor left. When a leave
// hook shows a box, the next field is entered once the hook has returned.
void onEnter(QWidget *widget, std::function<void()> hook);
void onLeave(QWidget *widget, std::function<void()> hook);

// Runs on each key pressed in the widget, before the widget sees it; a hook
// returning true swallows the key (the widget and later hooks never see it).
using KeyHook = std::function<bool(QKeyEvent *event)>;
void onKey(QWidget *widget, KeyHook hook);
bool isEnterKey(const QKeyEvent *event); // Return or the keypad's Enter, without Ctrl/Alt/Shift

// Enter in dialogs. Qt makes every push button of a dialog "auto-default"
// and presses the first of them when Enter reaches the dialog from a field,
// so Enter in an edit would confirm the whole screen. The screens are
// written for the other rule, and the platform applies it to every dialog
// of the program by itself (DialogRules; nothing to call, it is in force
// from the moment the application object exists):
// - Enter on the push button that has the focus presses that button;
// - Enter in a field presses a button only when the screen made it the
//   dialog's default with QPushButton::setDefault(true), which a screen
//   does only where its description says Enter confirms it;
// - otherwise Enter presses nothing: moving on is enterChain's.
// Buttons inside a QDialogButtonBox keep Qt's own rule: that is how the
// standard dialogs (files, printing, message boxes) name the button Enter
// presses; the screens lay out their own buttons.
//
// Enter in each widget of the list moves the focus to the next one that is
// enabled and visible; the Enter itself is swallowed. When the last widget
// is a button, Enter on it presses it (in any window, dialog or not).
void enterChain(const QList<QWidget *> &order);
// The widget Enter in from moves the focus to now (by enterChain or
// enterMovesTo), or null when Enter there moves nothing.
QWidget *enterTarget(QWidget *from);
// Enter in from moves the focus to to (swallowed), for moves outside a chain.
void enterMovesTo(QWidget *from, QWidget *to);
// Enter on the focused button presses it.
void enterPresses(QAbstractButton *button);

// A group of options (radio buttons of one box) worked as a clerk expects:
// Tab and Shift+Tab reach the option chosen, and the arrows choose the
// option they move to.
void optionGroup(const QList<QRadioButton *> &options);

} // namespace Input

// A line edit driven by an edit mask written as the screens write it, such
// as Input::DateMask ("!99/99/00;1;_"). Mask characters: 0 a required digit,
// 9 an optional digit, # a digit or sign, L/l a letter, A/a a letter or
// digit, C/c any character (capitals required, small letters optional); "\"
// makes the next character literal; any other character is a literal. A
// leading "!" is accepted and changes nothing in a fixed-width box. After
// the first ";", "1" keeps the literals in text() and "0" leaves them out;
// after the second comes the character shown in empty positions ("_").
//
// text() reads every position, empty ones as spaces, so a blank date box
// reads "  /  /  " and a filled one "25/03/09"; setText() puts each
// character in its position (characters that do not fit a position leave
// it empty). Call them on a MaskEdit, not through a QLineEdit pointer, whose
// text() drops the empty positions. Typed characters fill the positions and
// skip the literals; entering the box with the keyboard or from code selects
// all of it, so typing overwrites from the first position. A click puts the
// cursor at the first position of a blank box and selects a full box it
// enters; coming back from a box or a menu selects a date the screen put
// there and keeps the caret in one the operator typed.
class MaskEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit MaskEdit(QWidget *parent = nullptr);
    explicit MaskEdit(const QString &editMask, QWidget *parent = nullptr);

    void setEditMask(const QString &editMask);
    QString editMask() const { return m_editMask; }

    QString text() const;
    bool isBlank() const;    // no position filled
    bool isComplete() const; // every required position filled

public slots:
    void setText(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    enum class Slot { Literal, Digit, DigitOrSign, Letter, LetterOrDigit, Any };
    struct Position {
        Slot slot = Slot::Literal;
        QChar literal;
        bool required = false;
    };
    static bool fits(const Position &position, QChar c);

    QString m_editMask;
    QList<Position> m_positions;
    bool m_keepLiterals = true;
    QChar m_blank = QLatin1Char('_');
    bool m_clickFocus = false; // the focus came with the press being handled
};
