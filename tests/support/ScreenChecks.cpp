#include "ScreenChecks.h"

#include "widgets/BoundWidgets.h"
#include "data/Dataset.h"
#include "widgets/DialogRules.h"
#include "widgets/Input.h"
#include "shell/Screens.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace ScreenChecks {

void useScreenSize()
{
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

bool insideScrollArea(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

void checkSize(QWidget *window, QStringList *problems)
{
    const QSize framed = window->size() + FrameAllowance;
    if (framed.width() > ScreenSize.width() || framed.height() > ScreenSize.height())
        *problems << QStringLiteral("%1x%2 with its frame does not fit %3x%4")
                         .arg(framed.width())
                         .arg(framed.height())
                         .arg(ScreenSize.width())
                         .arg(ScreenSize.height());
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint) && window->width() < DialogRules::captionWidth(window))
        *problems << QStringLiteral("%1 pixels wide, too narrow for its caption \"%2\"")
                         .arg(window->width())
                         .arg(window->windowTitle());
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (!child->isVisibleTo(window) || child->isWindow() || insideScrollArea(child, window))
            continue;
        const QRect where(child->mapTo(window, QPoint(0, 0)), child->size());
        if (!window->rect().contains(where))
            *problems << QStringLiteral("%1 is cut by the window's edge").arg(describe(child));
    }
}

void checkBoundEdits(QWidget *window, QStringList *problems)
{
    const QList<QLineEdit *> edits = window->findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits) {
        const auto *binding = edit->findChild<BoundLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        if (!binding || !binding->dataset() || !edit->isVisibleTo(window))
            continue;
        const QList<FieldDef> fields = binding->dataset()->fields();
        for (const FieldDef &def : fields) {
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
    QWidget *focus = QApplication::focusWidget();
    if (typable && focus && window->isAncestorOf(focus) && qobject_cast<QAbstractButton *>(focus))
        *problems << QStringLiteral("opening focus: on the button \"%1\" instead of a field")
                         .arg(qobject_cast<QAbstractButton *>(focus)->text());
}

void checkEnter(QWidget *window, QStringList *problems)
{
    QList<QWidget *> fields;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        const auto *edit = qobject_cast<QLineEdit *>(w);
        const bool field = (edit && !edit->isReadOnly() && !qobject_cast<QComboBox *>(w->parentWidget()))
            || qobject_cast<QComboBox *>(w);
        if (field && w->isVisibleTo(window) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            fields << w;
    }
    QStringList pressed;
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons)
        QObject::connect(b, &QAbstractButton::clicked, window, [&pressed, b] { pressed << describe(b); });
    QPointer<QWidget> alive(window);
    for (QWidget *field : std::as_const(fields)) {
        if (!alive || !alive->isVisible())
            return;
        field->setFocus(Qt::TabFocusReason);
        const QString name = describe(field);
        QWidget *next = Input::enterTarget(field);
        pressed.clear();
        // A window that Enter opened over the screen (a login, a question
        // not asked through Messages) is noted and closed, or the check
        // would wait on it for ever.
        QStringList opened;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&opened, alive] {
            QWidget *top = QApplication::activeModalWidget();
            if (!top || top == alive)
                return;
            opened << (top->windowTitle().isEmpty() ? describe(top) : top->windowTitle());
            if (auto *dialog = qobject_cast<QDialog *>(top))
                dialog->reject();
            else
                top->close();
        });
        // The screen's own rule may send the focus back (a code box that
        // keeps it while it holds no code): the move is what counts.
        bool moved = false;
        const auto left = QObject::connect(qApp, &QApplication::focusChanged, window,
                                           [&moved, field](QWidget *old, QWidget *) { moved = moved || old == field; });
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
        if (next && !moved && QApplication::focusWidget() == field)
            *problems << QStringLiteral("Enter in %1 did not move to %2").arg(name, describe(next));
    }
}

} // namespace

QStringList checkWindow(QWidget *window)
{
    QStringList problems;
    checkOpeningFocus(window, &problems);
    checkSize(window, &problems);
    checkBoundEdits(window, &problems);
    checkEnter(window, &problems);
    return problems;
}

QStringList checkRegisteredScreen(const QString &formClass, QWidget *parent)
{
    QStringList problems;
    bool shown = false;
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
