#include "widgets/DialogRules.h"

#include "widgets/Input.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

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
            // Qt's own dialogs (files, printing, boxes) keep their sizes.
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow()
                && !QByteArray(dialog->metaObject()->className()).startsWith("Q"))
                widenForCaption(dialog);
            return false;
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
