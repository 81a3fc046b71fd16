/*
 * Checks a screen's window against layout and keyboard rules, and turns each breach into a
 * sentence in a list of problems. checkWindow runs the checks in a fixed order on a window that is
 * already shown. checkRegisteredScreen opens a registered screen, inspects its modal window from a
 * zero-delay timer inside that window's event loop, and then rejects or closes it. While a check
 * presses keys or moves the focus, an OthersClosed object polls for any other modal window,
 * records its title and dismisses it, so a message box cannot stall the check. useScreenSize has
 * the offscreen platform lay windows out on a screen of ScreenSize.
 */
#include "ScreenChecks.h"

#include "widgets/BoundWidgets.h"
#include "data/Dataset.h"
#include "widgets/DialogRules.h"
#include "widgets/Input.h"
#include "shell/Screens.h"
#include "data/DatasetModel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QShortcutEvent>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace ScreenChecks {

// Sets QT_QPA_PLATFORM, so it affects only a QApplication created afterwards. When the config file
// cannot be written, the variable is left as it was.
void useScreenSize()
{
    // The size is part of the file name, so runs with different sizes never share one config.
    const QString config = QDir::temp().filePath(QStringLiteral("dravune-screen-%1x%2.json")
                                                     .arg(ScreenSize.width())
                                                     .arg(ScreenSize.height()));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                    .arg(ScreenSize.width())
                    .arg(ScreenSize.height())
                    .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toUtf8());
    }
}

namespace {

// Yields the class name, then the object name, an edit's text if it has any, and a button's text,
// e.g. QPushButton ok "&OK".
QString describe(const QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char(' ') + w->objectName();
    if (const auto *edit = qobject_cast<const QLineEdit *>(w); edit && !edit->text().isEmpty())
        name += QStringLiteral(" \"%1\"").arg(edit->text());
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        name += QStringLiteral(" \"%1\"").arg(button->text());
    return name;
}

// Widgets inside a scroll area may extend past the window, because the area scrolls them into
// view. The walk stops at the window itself.
bool insideScrollArea(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

void checkSize(QWidget *window, QStringList *problems)
{
    // FrameAllowance is added so that the window still fits once the window manager's frame is
    // drawn around it.
    const QSize framed = window->size() + FrameAllowance;
    if (framed.width() > ScreenSize.width() || framed.height() > ScreenSize.height())
        *problems << QStringLiteral("%1x%2 with its frame does not fit %3x%4")
                         .arg(framed.width())
                         .arg(framed.height())
                         .arg(ScreenSize.width())
                         .arg(ScreenSize.height());
    // A frameless window has no title bar, so its caption width is not checked.
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint) && window->width() < DialogRules::captionWidth(window))
        *problems << QStringLiteral("%1 pixels wide, too narrow for its caption \"%2\"")
                         .arg(window->width())
                         .arg(window->windowTitle());
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // Hidden widgets, separate windows and the contents of scroll areas are left out.
        if (!child->isVisibleTo(window) || child->isWindow() || insideScrollArea(child, window))
            continue;
        // Each child is mapped into window coordinates, so even one pixel past an edge counts as
        // cut.
        const QRect where(child->mapTo(window, QPoint(0, 0)), child->size());
        if (!window->rect().contains(where))
            *problems << QStringLiteral("%1 is cut by the window's edge").arg(describe(child));
    }
}

void checkBoundEdits(QWidget *window, QStringList *problems)
{
    const QList<QLineEdit *> edits = window->findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits) {
        // The binding is found as a direct child object of the edit. Edits without one, or without
        // a dataset, are not checked.
        const auto *binding = edit->findChild<BoundLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        if (!binding || !binding->dataset() || !edit->isVisibleTo(window))
            continue;
        const QList<FieldDef> fields = binding->dataset()->fields();
        for (const FieldDef &def : fields) {
            // Only string fields with a declared size give a character count to check against.
            if (def.name.compare(binding->field(), Qt::CaseInsensitive) != 0 || def.type != QMetaType::QString || def.size <= 0)
                continue;
            const int needed = Input::widthForCharacters(edit, def.size);
            if (edit->width() < needed)
                *problems << QStringLiteral("the box of %1 (%2 characters) is %3 pixels wide, %4 needed")
                                 .arg(def.name)
                                 .arg(def.size)
                                 .arg(edit->width())
                                 .arg(needed);
        }
    }
}

// A screen with fields to type in opens with the focus in one of them: a
// focused button would be pressed by the operator's first Enter.
void checkOpeningFocus(QWidget *window, QStringList *problems)
{
    bool typable = false;
    const QList<QLineEdit *> edits = window->findChildren<QLineEdit *>();
    for (const QLineEdit *e : edits)
        if (e->isVisibleTo(window) && e->isEnabled() && !e->isReadOnly())
            typable = true;
    // Only a focus inside this window counts. A focus elsewhere, or no focus at all, raises no
    // problem.
    QWidget *focus = QApplication::focusWidget();
    if (typable && focus && window->isAncestorOf(focus) && qobject_cast<QAbstractButton *>(focus))
        *problems << QStringLiteral("opening focus: on the button \"%1\" instead of a field")
                         .arg(qobject_cast<QAbstractButton *>(focus)->text());
}

// The edits an operator types into: visible, enabled, not read-only, taking
// the focus (the line edit inside an editable combo box included).
QList<QLineEdit *> typableEdits(QWidget *window)
{
    QList<QLineEdit *> edits;
    const QList<QLineEdit *> all = window->findChildren<QLineEdit *>();
    for (QLineEdit *e : all)
        if (e->isVisibleTo(window) && e->isEnabled() && !e->isReadOnly() && e->focusPolicy() != Qt::NoFocus)
            edits << e;
    return edits;
}

// An empty box never passes, because it has no selected text. displayText is used so that a masked
// box is measured by what it shows.
bool wholeSelected(const QLineEdit *edit)
{
    return edit->hasSelectedText() && edit->selectionLength() == edit->displayText().size();
}

// Settles what a focus move left to run after it (a selection made once the
// click has placed the cursor).
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A box holding a value the screen put there (a "0", a code, a date) has it
// selected however the focus enters it, so the first digit typed replaces
// it; a blank date box takes a click at its first position, and a full one
// entered by a click is selected.
void checkStartingValues(QWidget *window, QStringList *problems)
{
    struct Way {
        const char *name;
        Qt::FocusReason reason;
    };
    // Each box is entered by every one of these focus reasons in turn, because a box may select
    // its value on Tab but not on a click.
    static const Way ways[] = {
        {"the screen's own move", Qt::OtherFocusReason},
        {"coming back from a message box or a picker", Qt::ActiveWindowFocusReason},
        {"coming back from a menu", Qt::PopupFocusReason},
        {"Tab", Qt::TabFocusReason},
        {"a click", Qt::MouseFocusReason},
    };
    // Guarded pointers: a focus rule may close the window or delete the box between two entries.
    QPointer<QWidget> alive(window);
    // The watch dismisses any message box or picker that a focus rule opens, so the loop is not
    // blocked.
    OthersClosed watch(window);
    watch.start();
    const QList<QLineEdit *> edits = typableEdits(window);
    for (QLineEdit *edit : edits) {
        QPointer<QLineEdit> box(edit);
        for (const Way &way : ways) {
            if (!alive || !alive->isVisible() || !box || !box->isVisible())
                return;
            auto *date = qobject_cast<MaskEdit *>(edit);
            const bool blankDate = date && date->isBlank();
            // Any way of entry that changed or emptied the box ends the checks on that box,
            // because later entries would test a value the screen did not put there.
            if (edit->isModified() || (!date && edit->text().isEmpty()))
                break; // no starting value (any more)
            // Into the box by that way, from elsewhere in the window.
            if (QApplication::focusWidget() == edit)
                edit->clearFocus();
            // Clearing the selection and putting the cursor at the end leaves any selection seen
            // afterwards to the screen's own code.
            edit->deselect();
            edit->setCursorPosition(edit->displayText().size());
            // The click lands six pixels from the right edge, so a blank date box leaves its
            // cursor at 0 only if it moves it there itself.
            if (way.reason == Qt::MouseFocusReason)
                QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
            else
                edit->setFocus(way.reason);
            settle();
            // A screen rule that sends the focus elsewhere leaves nothing to check for this way of
            // entry.
            if (!alive || !box || QApplication::focusWidget() != edit)
                break; // the screen's rules keep the focus elsewhere
            const QString name = describe(edit);
            // For a blank date box only the click is checked; the other ways raise no problem on
            // it.
            if (blankDate) {
                if (way.reason == Qt::MouseFocusReason && edit->cursorPosition() != 0)
                    *problems << QStringLiteral("a click in the blank date box %1 left the cursor at %2, not at its start")
                                     .arg(name)
                                     .arg(edit->cursorPosition());
            } else if (!edit->text().isEmpty() && !wholeSelected(edit)) { // an enter rule may empty it
                *problems << QStringLiteral("%1 entered by %2 does not select its starting value")
                                 .arg(name, QString::fromLatin1(way.name));
            }
        }
    }
}

// The letters underlined in a window: Alt and the letter reach the one
// widget that shows it (a button pressed, a label's box, a tab), or, where
// the window gives one letter to several widgets, move among them.
void checkMnemonics(QWidget *window, QStringList *problems)
{
    // Widgets grouped by the combined Alt+letter key. A key with several owners is checked as a
    // shared key.
    QMap<int, QList<QWidget *>> byKey;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        // Widgets of nested windows are skipped: their letters belong to those windows.
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->window() != window)
            continue;
        QString text;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            text = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w); g && g->isCheckable())
            text = g->title();
        // A tab bar is listed once for each tab letter, and it has no text of its own to read.
        if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabEnabled(i) && tabs->isTabVisible(i)) {
                    const QKeySequence key = QKeySequence::mnemonic(tabs->tabText(i));
                    if (!key.isEmpty())
                        byKey[key[0].toCombined()] << w;
                }
            continue;
        }
        // QKeySequence::mnemonic turns "&Salvar" into Alt+S; a text with no ampersand gives an
        // empty sequence and is not listed.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            byKey[key[0].toCombined()] << w;
    }
    // The shortcut each widget receives is noted and, for a letter of one
    // widget, kept from it: the check sees that Alt and the letter reach the
    // button without running what the button does.
    class Catch : public QObject
    {
    public:
        QWidget *reached = nullptr;
        bool ambiguous = false;
        bool swallow = true;
        // Only Shortcut events are looked at; the filter records which owner got one and whether
        // Qt reported it as ambiguous.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() != QEvent::Shortcut)
                return false;
            reached = qobject_cast<QWidget *>(watched);
            ambiguous = static_cast<QShortcutEvent *>(event)->isAmbiguous();
            return swallow;
        }
    };
    QPointer<QWidget> alive(window);
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        if (!alive || !alive->isVisible())
            return;
        const QKeyCombination combination = QKeyCombination::fromCombined(it.key());
        const QString keyName = QKeySequence(combination).toString();
        const QList<QWidget *> &owners = it.value();
        Catch catcher;
        // The event reaches the widget only when the key is shared, so the focus can be seen to
        // move; for a single owner it is swallowed and the button is not pressed.
        catcher.swallow = owners.size() == 1;
        for (QWidget *w : owners)
            w->installEventFilter(&catcher);
        // The key is sent to the focused widget inside the window, or to the window itself, so
        // that the window's shortcut context handles it.
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window;
        OthersClosed watch(window);
        watch.start();
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
        watch.stop();
        if (!alive)
            return;
        for (QWidget *w : owners)
            w->removeEventFilter(&catcher);
        // When the catcher never fires, no owner received the shortcut; Qt delivered it elsewhere
        // or dropped it.
        if (!catcher.reached || !owners.contains(catcher.reached)) {
            *problems << QStringLiteral("%1 reaches nothing, though %2 shows it").arg(keyName, describe(owners.first()));
        } else if (owners.size() == 1 && catcher.ambiguous) {
            *problems << QStringLiteral("%1 is taken by another widget of the window than %2").arg(keyName, describe(owners.first()));
        } else if (owners.size() > 1) {
            // Shared by several: the letter moves the focus to the one it reached.
            QWidget *expected = catcher.reached;
            // For a label the focus goes to its buddy. Tab bars are not held to a focus move.
            if (auto *label = qobject_cast<QLabel *>(expected))
                expected = label->buddy();
            if (alive && expected && !qobject_cast<QTabBar *>(expected) && alive->focusWidget() != expected)
                *problems << QStringLiteral("%1, shared by %2 widgets, does not move to %3")
                                 .arg(keyName)
                                 .arg(owners.size())
                                 .arg(describe(catcher.reached));
        }
    }
}

// A button the keyboard moved the focus to shows the focus frame the style
// draws after Tab.
bool focusFrameShown(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // initFrom sets KeyboardFocusChange only while the window carries WA_KeyboardFocusChange, so a
    // focus gained without the keyboard shows no frame.
    return option.state.testFlag(QStyle::State_HasFocus) && option.state.testFlag(QStyle::State_KeyboardFocusChange);
}

// Grids: each column as wide as its caption and what its field holds,
// nothing wrapped onto a second line, the last column taking what is left.
void checkGrids(QWidget *window, QStringList *problems)
{
    const QList<QTableView *> grids = window->findChildren<QTableView *>();
    for (QTableView *grid : grids) {
        auto *model = qobject_cast<DatasetModel *>(grid->model());
        // Only grids over a DatasetModel are checked.
        if (!model || !grid->isVisibleTo(window))
            continue;
        const QString name = describe(grid);
        if (grid->wordWrap())
            *problems << QStringLiteral("the grid %1 wraps its texts onto two lines").arg(name);
        if (!grid->horizontalHeader()->stretchLastSection())
            *problems << QStringLiteral("the last column of the grid %1 does not take what is left").arg(name);
        for (int c = 0; c < model->columnCount(); ++c) {
            // The header's size hint is the width its caption needs; only that width is compared
            // here.
            const int caption = grid->horizontalHeader()->sectionSizeHint(c);
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            if (grid->columnWidth(c) < caption)
                *problems << QStringLiteral("the column \"%1\" of the grid %2 is %3 pixels wide, its caption needs %4")
                                 .arg(title, name)
                                 .arg(grid->columnWidth(c))
                                 .arg(caption);
        }
    }
}

bool floating(QMetaType::Type type) { return type == QMetaType::Double || type == QMetaType::Float; }

// Money shows its two decimals: a box or a grid column over a floating
// field says how it is shown ("0.00"), never the shortest form ("3,5").
void checkMoney(QWidget *window, QStringList *problems)
{
    // A bound box is flagged when its field is floating and the field declares no display format.
    const QList<BoundField *> bindings = window->findChildren<BoundField *>();
    for (const BoundField *binding : bindings) {
        if (!binding->dataset() || !binding->widget() || !binding->widget()->isVisibleTo(window))
            continue;
        const QList<FieldDef> fields = binding->dataset()->fields();
        for (const FieldDef &def : fields)
            if (def.name.compare(binding->field(), Qt::CaseInsensitive) == 0 && floating(def.type)
                && def.displayFormat.isEmpty())
                *problems << QStringLiteral("the box of %1.%2 shows a number in its shortest form (3,5 for 3,50)")
                                 .arg(binding->dataset()->name(), def.name);
    }
    const QList<QTableView *> grids = window->findChildren<QTableView *>();
    for (QTableView *grid : grids) {
        auto *model = qobject_cast<DatasetModel *>(grid->model());
        if (!model || !model->dataset() || !grid->isVisibleTo(window))
            continue;
        const QList<FieldDef> fields = model->dataset()->fields();
        for (const DatasetModel::Column &column : model->columns()) {
            // A format set on the column takes precedence, so the field's format is consulted only
            // when the column has none.
            if (!column.displayFormat.isEmpty())
                continue;
            for (const FieldDef &def : fields)
                if (def.name.compare(column.field, Qt::CaseInsensitive) == 0 && floating(def.type)
                    && def.displayFormat.isEmpty())
                    *problems << QStringLiteral("the grid column %1.%2 shows a number in its shortest form (3,5 for 3,50)")
                                     .arg(model->dataset()->name(), def.name);
        }
    }
}

void checkEnter(QWidget *window, QStringList *problems)
{
    QList<QWidget *> fields;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        const auto *edit = qobject_cast<QLineEdit *>(w);
        // An editable combo box is counted once, as itself; the line edit inside it is excluded so
        // that Enter is not sent to it a second time.
        const bool field = (edit && !edit->isReadOnly() && !qobject_cast<QComboBox *>(w->parentWidget()))
            || qobject_cast<QComboBox *>(w);
        if (field && w->isVisibleTo(window) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            fields << w;
    }
    QStringList pressed;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    // Each button click is recorded under its description, so Enter landing on a default button
    // shows up as a press.
    for (QAbstractButton *b : buttons)
        QObject::connect(b, &QAbstractButton::clicked, window, [&pressed, b] { pressed << describe(b); });
    QPointer<QWidget> alive(window);
    for (QWidget *field : std::as_const(fields)) {
        if (!alive || !alive->isVisible())
            return;
        // The field is entered as by Tab, before its expected next stop is asked for.
        field->setFocus(Qt::TabFocusReason);
        const QString name = describe(field);
        QWidget *next = Input::enterTarget(field);
        pressed.clear();
        OthersClosed watch(window);
        QStringList &opened = watch.opened;
        // The screen's own rule may send the focus back (a code box that
        // keeps it while it holds no code): the move is what counts.
        bool moved = false;
        // Records whether the focus ever left this field during the Enter, even if a rule sent it
        // straight back.
        const auto left = QObject::connect(qApp, &QApplication::focusChanged, window,
                                           [&moved, field](QWidget *old, QWidget *) { moved = moved || old == field; });
        // Whether Enter shows the focus frame is seen only from a window
        // that has not shown it yet.
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        watch.start();
        QTest::keyClick(field, Qt::Key_Return);
        watch.stop();
        QObject::disconnect(left);
        if (!opened.isEmpty())
            *problems << QStringLiteral("Enter in %1 opened %2").arg(name, opened.join(QStringLiteral(", ")));
        if (!alive || !alive->isVisible()) {
            *problems << QStringLiteral("Enter in %1 closed the screen").arg(name);
            return;
        }
        if (!pressed.isEmpty())
            *problems << QStringLiteral("Enter in %1 pressed %2").arg(name, pressed.join(QStringLiteral(", ")));
        // A field with no next stop is allowed to keep the focus.
        if (next && !moved && QApplication::focusWidget() == field)
            *problems << QStringLiteral("Enter in %1 did not move to %2").arg(name, describe(next));
        // The frame check applies only to a button inside this window that Enter moved to.
        if (auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            button && moved && window->isAncestorOf(button) && !focusFrameShown(button))
            *problems << QStringLiteral("Enter in %1 moved to %2 without its focus frame").arg(name, describe(button));
    }
}

} // namespace

OthersClosed::OthersClosed(QWidget *window)
    : m_window(window)
{
    // Polls every 20 ms, since a modal exec() blocks the code that opened it.
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget *top = QApplication::activeModalWidget();
        // The window under check, or no modal window at all, is left alone.
        if (!top || top == m_window)
            return;
        opened << (top->windowTitle().isEmpty() ? describe(top) : top->windowTitle());
        // reject() returns the dialog's exec(), and the code that opened it goes on; other windows
        // are closed.
        if (auto *dialog = qobject_cast<QDialog *>(top))
            dialog->reject();
        else
            top->close();
    });
}

QStringList checkWindow(QWidget *window)
{
    QStringList problems;
    // Opening focus must be read first: the starting-value and Enter checks move the focus.
    checkOpeningFocus(window, &problems);
    checkSize(window, &problems);
    checkBoundEdits(window, &problems);
    checkGrids(window, &problems);
    checkMoney(window, &problems);
    checkMnemonics(window, &problems);
    checkStartingValues(window, &problems);
    checkEnter(window, &problems);
    return problems;
}

QStringList checkRegisteredScreen(const QString &formClass, QWidget *parent)
{
    QStringList problems;
    bool shown = false;
    // The timer is bound to this object, so deleting it at the end cancels the check if
    // Screens::open returned without running an event loop.
    auto *timing = new QObject;
    // The screen's window is the modal one its opener shows.
    QTimer::singleShot(0, timing, [&problems, &shown] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        shown = true;
        if (!QTest::qWaitForWindowExposed(window))
            problems << QStringLiteral("the window was never shown");
        problems << checkWindow(window);
        // Rejecting or closing returns Screens::open, so the function can return its list.
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    });
    if (!Screens::open(formClass, parent))
        problems << QStringLiteral("no such screen registered");
    else if (!shown)
        problems << QStringLiteral("it showed no window");
    delete timing;
    return problems;
}

}
