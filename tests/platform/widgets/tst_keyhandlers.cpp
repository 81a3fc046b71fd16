/*
 * Tests the KeyHandlers registry by sending real key presses and checking which installed handler
 * sees them. Each test installs handlers tied to a widget, or with no widget, and optionally with
 * Scope::Anywhere, then holds the returned Registration. A Counter records every key its handler
 * receives and, through its consume flag, decides whether the key is consumed. The tests check
 * several rules: the newest screen handler takes over from earlier ones, and it ends when its
 * widget is destroyed. They also check that reinstate() drops every handler installed after it,
 * that a handler can be removed out of order, and that depth() counts the installed handlers.
 */
#include "widgets/KeyHandlers.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

// Keys are typed into a window the way the window system delivers them, so
// they take the road a real key press takes.
static void type(QWidget *w, Qt::Key key)
{
    // Sending the key to the top-level QWindow, not to w, lets Qt deliver it to whatever widget
    // has focus in that window.
    QTest::keyClick(w->window()->windowHandle(), key);
}

// Returns false if the window is not active before qWaitFor's default timeout, so every caller
// wraps it in QVERIFY.
static bool showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    // A dialog counts as active while its parent has the focus: wait for
    // the application to see the window itself active.
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// Its handler captures this, so a Counter must outlive every registration holding that handler; in
// each test it is declared before the registration and therefore destroyed after it.
struct Counter
{
    QList<int> keys;
    bool consume = false;
    KeyHandlers::Handler handler()
    {
        return [this](QKeyEvent &e) {
            keys << e.key();
            // true means consumed: in consumeOrPass a consuming handler keeps the typed 'a' out of
            // the line edit.
            return consume;
        };
    }
};

class TestKeyHandlers : public QObject
{
    Q_OBJECT
private slots:
    void screenHandlerReplacesAndGivesBack();
    void keysInADialogDoNotActOnTheScreenBehind();
    void consumeOrPass_data();
    void consumeOrPass();
    void reinstateDropsWhatCameAfter();
    void removalOutOfOrderKeepsTheRest();
};

// F3 first reaches the Anywhere handler. While the screen lives, its handler takes every key and
// the main count stays 1. After the screen is destroyed, F2 and F3 both reach the main handler
// again, so its list ends as F3, F2, F3.
void TestKeyHandlers::screenHandlerReplacesAndGivesBack()
{
    QWidget mainWindow;
    Counter mainKeys;
    KeyHandlers::Registration mainReg = KeyHandlers::install(&mainWindow, mainKeys.handler(), KeyHandlers::Scope::Anywhere);
    QVERIFY(showActive(&mainWindow));
    type(&mainWindow, Qt::Key_F3);
    QCOMPARE(mainKeys.keys, QList<int>{Qt::Key_F3});

    Counter screenKeys;
    {
        auto screen = std::make_unique<QWidget>();
        KeyHandlers::Registration screenReg = KeyHandlers::install(screen.get(), screenKeys.handler());
        // The registration outlives the screen: the screen's end alone must
        // give the keys back.
        QVERIFY(showActive(screen.get()));
        type(screen.get(), Qt::Key_F2);
        QCOMPARE(screenKeys.keys, QList<int>{Qt::Key_F2});
        QCOMPARE(mainKeys.keys.size(), 1);
        screen.reset();
        // screenReg still exists here, yet reports itself no longer installed, because its widget
        // is gone.
        QVERIFY(!screenReg.installed());
        QVERIFY(mainReg.inForce());
    }
    QVERIFY(showActive(&mainWindow));
    type(&mainWindow, Qt::Key_F2);
    type(&mainWindow, Qt::Key_F3);
    QCOMPARE(mainKeys.keys, (QList<int>{Qt::Key_F3, Qt::Key_F2, Qt::Key_F3}));
    QCOMPARE(screenKeys.keys.size(), 1);
}

// The main handler has no widget. With a dialog parented on the screen active, F3 reaches neither
// the screen's handler nor the main one. Once the dialog closes and the screen is active again,
// the screen's handler gets F3.
void TestKeyHandlers::keysInADialogDoNotActOnTheScreenBehind()
{
    Counter mainKeys;
    KeyHandlers::Registration mainReg = KeyHandlers::install(nullptr, mainKeys.handler(), KeyHandlers::Scope::Anywhere);
    QWidget screen;
    Counter screenKeys;
    KeyHandlers::Registration screenReg = KeyHandlers::install(&screen, screenKeys.handler());
    QVERIFY(showActive(&screen));

    QDialog dialog(&screen);
    QVERIFY(showActive(&dialog));
    type(&dialog, Qt::Key_F3);
    QVERIFY(screenKeys.keys.isEmpty());
    QVERIFY(mainKeys.keys.isEmpty()); // replaced while the screen lives
    dialog.close();

    QVERIFY(showActive(&screen));
    type(&screen, Qt::Key_F3);
    QCOMPARE(screenKeys.keys, QList<int>{Qt::Key_F3});
}

void TestKeyHandlers::consumeOrPass_data()
{
    QTest::addColumn<bool>("consume");
    QTest::addColumn<QString>("textInEdit");
    QTest::newRow("passed on to the focused control") << false << "a";
    QTest::newRow("consumed") << true << "";
}

// Each data row decides whether the handler consumes. In both rows the handler sees 'A' exactly
// once, and only the edit's text differs.
void TestKeyHandlers::consumeOrPass()
{
    QFETCH(bool, consume);
    QFETCH(QString, textInEdit);
    QWidget screen;
    auto *edit = new QLineEdit(&screen);
    (new QVBoxLayout(&screen))->addWidget(edit);
    Counter keys;
    keys.consume = consume;
    KeyHandlers::Registration reg = KeyHandlers::install(&screen, keys.handler());
    QVERIFY(showActive(&screen));
    // Focus is set after showing, so that 'A' lands in the edit rather than on the bare screen.
    edit->setFocus();
    QTest::keyClick(screen.windowHandle(), Qt::Key_A);
    QCOMPARE(keys.keys, QList<int>{Qt::Key_A});
    QCOMPARE(edit->text(), textInEdit);
    // A key the edit ignores travels on to its parents: still seen once.
    QTest::keyClick(screen.windowHandle(), Qt::Key_F2);
    // F2 appears once, not once per parent it passes through on its way up.
    QCOMPARE(keys.keys, (QList<int>{Qt::Key_A, Qt::Key_F2}));
}

void TestKeyHandlers::reinstateDropsWhatCameAfter()
{
    QWidget mainWindow;
    Counter mainKeys;
    KeyHandlers::Registration mainReg = KeyHandlers::install(&mainWindow, mainKeys.handler(), KeyHandlers::Scope::Anywhere);
    // base already counts mainReg, so installing leftover must raise depth by exactly one.
    const int base = KeyHandlers::depth();
    QWidget left;
    // leftover consumes every key, so F2 reaches mainKeys at the end only if reinstate() removed
    // it.
    KeyHandlers::Registration leftover = KeyHandlers::install(&left, [](QKeyEvent &) { return true; });
    QCOMPARE(KeyHandlers::depth(), base + 1);
    mainReg.reinstate();
    QVERIFY(mainReg.inForce());
    QVERIFY(!leftover.installed());
    QVERIFY(showActive(&mainWindow));
    type(&mainWindow, Qt::Key_F2);
    QCOMPARE(mainKeys.keys, QList<int>{Qt::Key_F2});
}

// ra was installed beneath rb; removing it first must leave rb in force with depth at base + 1.
// Moving rb hands its registration to moved and leaves rb uninstalled. Resetting moved then brings
// depth back to base, so the moved-from rb holds nothing.
void TestKeyHandlers::removalOutOfOrderKeepsTheRest()
{
    QWidget a, b;
    const int base = KeyHandlers::depth();
    KeyHandlers::Registration ra = KeyHandlers::install(&a, [](QKeyEvent &) { return false; });
    KeyHandlers::Registration rb = KeyHandlers::install(&b, [](QKeyEvent &) { return false; });
    ra.reset();
    QVERIFY(rb.inForce());
    QCOMPARE(KeyHandlers::depth(), base + 1);
    KeyHandlers::Registration moved = std::move(rb);
    QVERIFY(moved.inForce());
    QVERIFY(!rb.installed());
    moved.reset();
    QCOMPARE(KeyHandlers::depth(), base);
}

// QTEST_MAIN builds a QApplication here, which the widget windows in these tests need.
QTEST_MAIN(TestKeyHandlers)
#include "tst_keyhandlers.moc"
