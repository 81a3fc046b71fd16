#include "widgets/DialogRules.h"

#include "widgets/Input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// A title bar's icon, its three buttons and their margins.
constexpr int TitleBarRoom = 110;

bool inButtonBox(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QDialogButtonBox *>(w))
            return true;
    return false;
}

// A dialog as wide as its caption needs. A dialog whose layout fixes its
// size takes the width through the layout, which would undo anything else.
void widenForCaption(QDialog *dialog)
{
    if (dialog->windowTitle().isEmpty() || dialog->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const int needed = DialogRules::captionWidth(dialog);
    if (dialog->width() >= needed)
        return;
    if (auto *column = qobject_cast<QBoxLayout *>(dialog->layout());
        column && (column->direction() == QBoxLayout::TopToBottom || column->direction() == QBoxLayout::BottomToTop)) {
        const QMargins m = column->contentsMargins() + dialog->contentsMargins();
        column->addStrut(needed - m.left() - m.right());
        column->activate();
    } else {
        dialog->setMinimumWidth(needed);
    }
    if (dialog->width() < needed)
        dialog->resize(needed, dialog->height());
}

// Key events travel from the focused widget up to its window, each step
// through the application's filters: Enter that nothing on the way took
// arrives here with the dialog as receiver, before the dialog's own handler
// would press its default button.
bool enterInDialog(QDialog *dialog)
{
    if (auto *focused = qobject_cast<QPushButton *>(dialog->focusWidget())) {
        if (focused->isEnabled() && focused->isVisible())
            focused->click();
        return true;
    }
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (const QPushButton *b : buttons)
        if (b->isDefault() && b->isVisible() && b->window() == dialog)
            return false; // the dialog presses the button it was told to
    return true;
}

// A value the screen put in a box (a "0", a proposed code, today's date)
// is there to be typed over, however the box got the focus: back from a
// message box or a picker (Qt::ActiveWindowFocusReason), set by the screen
// (Qt::OtherFocusReason) or a click, after which Qt would leave the bare
// cursor and the first digit would be added to the value. What the operator
// typed (the box is modified) keeps its cursor. A date box has its own rule
// (MaskEdit).
void selectStartingValue(QLineEdit *edit, Qt::FocusReason reason)
{
    if (edit->isReadOnly() || qobject_cast<MaskEdit *>(edit))
        return;
    const auto select = [edit] {
        if (!edit->isModified() && !edit->text().isEmpty())
            edit->selectAll();
    };
    if (reason != Qt::MouseFocusReason)
        select();
    // The press that gave the focus places the cursor after this, and the
    // screen's enter rule may rewrite the value: the selection is made
    // again once they have.
    QTimer::singleShot(0, edit, [edit, select] {
        if (edit->hasFocus())
            select();
    });
}

// Qt draws the focus frame only after a Tab typed in the window; a move
// made by Enter (Input::enterChain) or by the screen is as much the
// keyboard's, and a button chosen without a frame would be pressed by the
// next Enter unseen.
void showFocusFrame(QWidget *widget, Qt::FocusReason reason)
{
    if (reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    QWidget *window = widget->window();
    if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        widget->update();
    }
}

// The press on a button that leaves a box whose leave rule closes the window
// (the customer registry's empty code box) arrives after the focus moved:
// the window is gone by then, and the button's action must not run over
// whatever lies beneath.
constexpr char WasShown[] = "dravuneWasShown";

bool windowGone(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->isWindow())
        return false;
    const QWidget *window = widget->window();
    // A window not shown yet is not gone: it has not been there.
    return !window->isVisible() && window->property(WasShown).toBool();
}

// A modal window that closes hands the keyboard back to the window beneath
// it. The window manager does so for one window, but a message and the
// dialog it was shown over closing together (a dialog that tells what it
// did and closes) leave it focusing the dialog just gone, and no window
// has the keyboard until a click. Asked once the closing is over,
// of whichever window is then on top: the top modal one, else the closed
// window's parent; only while no window of the program has the keyboard.
void giveKeyboardBack(QWidget *closed)
{
    if (!closed->isModal() || QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    const Qt::WindowType type = closed->windowType();
    if (type != Qt::Dialog && type != Qt::Window && type != Qt::Sheet)
        return;
    QPointer<QWidget> parent = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
    QTimer::singleShot(0, qApp, [parent] {
        const QWidget *active = QApplication::activeWindow();
        if (active && active->isVisible())
            return;
        QWidget *beneath = QApplication::activeModalWidget();
        if (!beneath || !beneath->isVisible())
            beneath = parent;
        if (beneath && beneath->isVisible())
            beneath->activateWindow();
    });
}

class Rules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (auto *button = qobject_cast<QPushButton *>(watched); button && !inButtonBox(button))
                button->setAutoDefault(false);
            return false;
        case QEvent::Show:
            if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
                window->setProperty(WasShown, true);
            // Qt's own dialogs (files, printing, boxes) keep their sizes.
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow()
                && !QByteArray(dialog->metaObject()->className()).startsWith("Q"))
                widenForCaption(dialog);
            return false;
        case QEvent::Hide:
            if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow() && !event->spontaneous())
                giveKeyboardBack(window);
            return false;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                selectStartingValue(edit, reason);
            else if (auto *button = qobject_cast<QAbstractButton *>(watched))
                showFocusFrame(button, reason);
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return windowGone(watched);
        case QEvent::KeyPress:
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && Input::isEnterKey(static_cast<QKeyEvent *>(event)))
                return enterInDialog(dialog);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

namespace DialogRules {

void install()
{
    if (auto *app = QCoreApplication::instance())
        app->installEventFilter(new Rules(app));
}

int captionWidth(const QWidget *window)
{
    QFont bold = window->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + TitleBarRoom;
}

}
