/*
 * Tests Input's helpers on plain Qt widgets: text rules that rewrite typed, pasted or already held
 * text, key hooks, MaskEdit's text and typing, the Enter chain, and the enter and leave hooks run
 * on focus moves. Window builds a dialog of fields and registers onEnter and onLeave on each,
 * appending "enter i" and "leave i" to a shared log. Tests then compare that log with the moves
 * they expect. closeNextModal and reactivate let tests open message boxes, dialogs and menus under
 * the offscreen platform and still get the window back. init clears the clipboard so that every
 * paste starts empty.
 */
#include "widgets/Input.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Types text key by key; letters outside ASCII (ã, ç) go as the key a
// Brazilian keyboard sends for them.
void typeText(QWidget *widget, const QString &text)
{
    // ASCII characters go through keyClick. Any other character is sent with its upper-case code
    // point as the key and the character itself as the event text, which is what the edit inserts.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Rule bits are combined with |, and applyRules applies them in a fixed order: upper, lower,
// comma, digits, then the S/N filter.
enum Rule { Upper = 1, Lower = 2, Comma = 4, Digits = 8, OnlySN = 16 };
enum class Way { Typed, Pasted, Held };

void applyRules(QLineEdit *edit, int rules)
{
    if (rules & Upper) Input::upperCase(edit);
    if (rules & Lower) Input::lowerCase(edit);
    if (rules & Comma) Input::decimalComma(edit);
    if (rules & Digits) Input::digitsOnly(edit);
    if (rules & OnlySN) Input::allowOnly(edit, QStringLiteral("SN"));
}

// A window of fields, shown and active, as the focus tests need.
struct Window {
    QDialog dialog;
    QList<QWidget *> fields;
    QStringList log;

    // The fold expressions add each widget to the layout and to fields in argument order. A
    // widget's index in fields is the number written in the log.
    template <typename... W>
    explicit Window(W *...widgets)
    {
        auto *layout = new QVBoxLayout(&dialog);
        (layout->addWidget(widgets), ...);
        (fields.append(widgets), ...);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString name = QString::number(i);
            Input::onEnter(fields.at(i), [this, name] { log << QStringLiteral("enter ") + name; });
            Input::onLeave(fields.at(i), [this, name] { log << QStringLiteral("leave ") + name; });
        }
    }
    bool show()
    {
        dialog.show();
        return QTest::qWaitForWindowActive(&dialog);
    }
    // Shown with the focus moved into field, the log starting after it.
    bool showWithFocusIn(QWidget *field)
    {
        if (!show())
            return false;
        field->setFocus(Qt::TabFocusReason);
        // The log is cleared after focusing, so entering field and any earlier moves are not
        // counted.
        log.clear();
        return true;
    }
    // A desktop gives the focus back to the window under a closed box;
    // the offscreen platform leaves that to the test.
    bool reactivate()
    {
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }
};

// Closes the box, dialog or menu that opens next, once it is up.
void closeNextModal()
{
    // A zero-delay single shot runs from inside the event loop of the exec that opens next, so the
    // box or menu is already up when it fires. A popup is closed and a modal dialog is rejected.
    QTimer::singleShot(0, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        else if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
}

} // namespace

class TestInput : public QObject
{
    Q_OBJECT
private slots:
    void init() { QApplication::clipboard()->clear(); }

    void textRules_data();
    void textRules();
    void keyHookSwallows();

    void maskText_data();
    void maskText();
    void maskTyping_data();
    void maskTyping();

    void enterChain_data();
    void enterChain();
    void enterInDialogs_data();
    void enterInDialogs();

    void realMovesEnterAndLeave();
    void boxOrPopupMovesNothing_data();
    void boxOrPopupMovesNothing();
    void leaveHookActions_data();
    void leaveHookActions();
    void closedWindowGivesKeyboardBack_data();
    void closedWindowGivesKeyboardBack();
};

void TestInput::textRules_data()
{
    QTest::addColumn<int>("rules");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Typed, Pasted and Held cover the three ways text reaches the edit. Held text is set before
    // the rules are applied, so the rule must rewrite text already present.
    QTest::newRow("upper, typed") << int(Upper) << Way::Typed << "jose da silva" << "JOSE DA SILVA";
    QTest::newRow("upper, accented typed") << int(Upper) << Way::Typed << QStringLiteral("joão çé à") << QStringLiteral("JOÃO ÇÉ À");
    QTest::newRow("upper, pasted") << int(Upper) << Way::Pasted << QStringLiteral("rua são joão, 12") << QStringLiteral("RUA SÃO JOÃO, 12");
    QTest::newRow("upper, already held") << int(Upper) << Way::Held << QStringLiteral("maçã") << QStringLiteral("MAÇÃ");
    // Full upper-casing would turn ß into two characters, so keeping it in place means the text
    // keeps its length.
    QTest::newRow("upper keeps ß in place") << int(Upper) << Way::Typed << QStringLiteral("straße") << QStringLiteral("STRAßE");
    QTest::newRow("lower, typed") << int(Lower) << Way::Typed << "Fulano@Mail.COM" << "fulano@mail.com";
    QTest::newRow("comma, typed") << int(Comma) << Way::Typed << "3.50" << "3,50";
    QTest::newRow("comma, pasted") << int(Comma) << Way::Pasted << "12.5" << "12,5";
    QTest::newRow("digits, typed") << int(Digits) << Way::Typed << "12a3-4 5" << "12345";
    // Pasted text with a letter in it is refused whole, whereas typed letters are dropped key by
    // key.
    QTest::newRow("digits, pasted text refused") << int(Digits) << Way::Pasted << "12a" << "";
    // Upper applies before the S/N filter, so a lower-case s and n pass as S and N: "xsNnq"
    // becomes "SNN".
    QTest::newRow("upper and S/N only") << int(Upper | OnlySN) << Way::Typed << "xsNnq" << "SNN";
    QTest::newRow("upper and comma") << int(Upper | Comma) << Way::Typed << "a.b" << "A,B";
}

void TestInput::textRules()
{
    QFETCH(int, rules);
    QFETCH(Way, way);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    QLineEdit edit;
    // The spy is created before the rules are applied, so it catches every textEdited the rules
    // emit.
    QSignalSpy edited(&edit, &QLineEdit::textEdited);
    if (way == Way::Held)
        edit.setText(input);
    applyRules(&edit, rules);
    if (way == Way::Typed) {
        typeText(&edit, input);
    } else if (way == Way::Pasted) {
        QApplication::clipboard()->setText(input);
        // Confirms the clipboard took the text before the paste is judged.
        QCOMPARE(QApplication::clipboard()->text(), input);
        edit.paste();
    }
    QCOMPARE(edit.text(), expected);
    // What the edit reports as edited is the rewritten text, so whoever
    // listens stores what is shown.
    if (way != Way::Held && !expected.isEmpty())
        QCOMPARE(edited.last().at(0).toString(), expected);
}

void TestInput::keyHookSwallows()
{
    QLineEdit edit;
    Input::upperCase(&edit);
    QStringList seen;
    // Hooks run in the order they are added, and a hook returning true swallows the key. This hook
    // swallows everything except S, N and Backspace, so 'a' and 'x' never reach the edit or the
    // second hook.
    Input::onKey(&edit, [](QKeyEvent *event) {
        const int key = event->key();
        return key != Qt::Key_S && key != Qt::Key_N && key != Qt::Key_Backspace;
    });
    Input::onKey(&edit, [&seen](QKeyEvent *event) {
        // The event text is still lower case here; the upper-case rule rewrites it once it reaches
        // the edit.
        seen << event->text();
        return false;
    });
    typeText(&edit, QStringLiteral("asxn"));
    QCOMPARE(edit.text(), QStringLiteral("SN"));
    QCOMPARE(seen, QStringList({QStringLiteral("s"), QStringLiteral("n")})); // swallowed keys reach no later hook
    // Backspace passes the first hook and deletes the last character.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("S"));
}

void TestInput::maskText_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blank");
    QTest::addColumn<bool>("complete");

    // Rows cover both date and other masks: text is what the box reports, blank means no place is
    // filled, and complete means every required place is filled.
    const QString date = Input::DateMask;
    QTest::newRow("blank date box") << date << "" << "  /  /  " << true << false;
    QTest::newRow("whole date") << date << "25/03/09" << "25/03/09" << false << true;
    QTest::newRow("blank date text given back") << date << "  /  /  " << "  /  /  " << true << false;
    // A leading space stays in its place instead of shifting the digits left.
    QTest::newRow("each character in its place") << date << " 5/03/09" << " 5/03/09" << false << true;
    QTest::newRow("year is required") << date << "25/03/  " << "25/03/  " << false << false;
    // Letters leave their places empty without shifting the digits that follow: "ab/03/0x" becomes
    // "  /03/0 ".
    QTest::newRow("letters leave their places empty") << date << "ab/03/0x" << "  /03/0 " << false << false;
    // This box is blank and complete at once, unlike the blank date box, which is not complete.
    QTest::newRow("one digit box, blank") << "!9;1;_" << "" << " " << true << true;
    QTest::newRow("one digit box") << "!9;1;_" << "1" << "1" << false << true;
    // With 0 in the mask's second part, the slashes are left out of text, so the date reads
    // "250309".
    QTest::newRow("literals left out") << "!99/99/00;0;_" << "250309" << "250309" << false << true;
    QTest::newRow("quoted mask character") << "00\\-0;1;_" << "12-3" << "12-3" << false << true;
}

void TestInput::maskText()
{
    QFETCH(QString, mask);
    QFETCH(QString, set);
    QFETCH(QString, text);
    QFETCH(bool, blank);
    QFETCH(bool, complete);

    MaskEdit box(mask);
    if (!set.isEmpty())
        box.setText(set);
    QCOMPARE(box.text(), text);
    QCOMPARE(box.isBlank(), blank);
    QCOMPARE(box.isComplete(), complete);
    // The "text" property gives the same result, so code that reads widgets generically sees the
    // masked text too.
    QCOMPARE(box.property("text").toString(), text);
}

void TestInput::maskTyping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    QTest::newRow("digits fill a blank box") << "" << Qt::TabFocusReason << "250309" << "25/03/09";
    // Refused letters take no place, so "2x5a0" fills only the day and the first month digit.
    QTest::newRow("letters are refused") << "" << Qt::TabFocusReason << "2x5a0" << "25/0 /  ";
    // A filled box is typed over, and every place after the typed ones is left blank.
    QTest::newRow("a filled box entered with Tab is typed over") << "01/01/00" << Qt::TabFocusReason << "31" << "31/  /  ";
    QTest::newRow("entered from code, typed over") << "01/01/00" << Qt::OtherFocusReason << "1512" << "15/12/  ";
    // Clicked in the year, where the press puts the cursor.
    QTest::newRow("a blank box clicked starts at its first place") << "" << Qt::MouseFocusReason << "0703" << "07/03/  ";
    QTest::newRow("a full box clicked is typed over") << "01/01/00" << Qt::MouseFocusReason << "31" << "31/  /  ";
}

void TestInput::maskTyping()
{
    QFETCH(QString, start);
    QFETCH(Qt::FocusReason, reason);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    auto *other = new QLineEdit;
    auto *box = new MaskEdit(Input::DateMask);
    Window window(other, box);
    QVERIFY(window.show());
    box->setText(start);
    // The cursor is put at the end so the result does not depend on where setText left it.
    box->setCursorPosition(box->displayText().size()); // wherever the last look left it
    if (reason == Qt::MouseFocusReason) {
        other->setFocus();
        // The click lands near the right edge, inside the year.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    } else {
        box->setFocus(reason);
    }
    QVERIFY(box->hasFocus());
    typeText(box, keys);
    QCOMPARE(box->text(), expected);
}

void TestInput::enterChain_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("disabled");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("presses");

    // from, disabled and focused index window.fields: 0 first, 1 second, 2 date box, 3 combo, 4
    // confirm, 5 the default button outside the chain; none means no field is disabled.
    const int none = -1;
    QTest::newRow("edit to edit") << 0 << none << int(Qt::Key_Return) << 0 << 1 << 0;
    QTest::newRow("keypad Enter") << 0 << none << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << 0;
    QTest::newRow("edit to date box") << 1 << none << int(Qt::Key_Return) << 0 << 2 << 0;
    QTest::newRow("disabled field skipped") << 0 << 1 << int(Qt::Key_Return) << 0 << 2 << 0;
    // Enter on the combo moves the focus to the button without pressing it. Only Enter on a
    // focused last button in the chain presses it.
    QTest::newRow("combo to button, not pressed") << 3 << none << int(Qt::Key_Return) << 0 << 4 << 0;
    QTest::newRow("Enter on the last button presses it") << 4 << none << int(Qt::Key_Return) << 0 << 4 << 1;
    QTest::newRow("other keys stay") << 0 << none << int(Qt::Key_A) << 0 << 0 << 0;
    QTest::newRow("Ctrl+Enter is no Enter") << 0 << none << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0 << 0;
}

void TestInput::enterChain()
{
    QFETCH(int, from);
    QFETCH(int, disabled);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, focused);
    QFETCH(int, presses);

    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    auto *date = new MaskEdit(Input::DateMask);
    auto *combo = new QComboBox;
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    auto *confirm = new QPushButton(QStringLiteral("Confirma"));
    auto *other = new QPushButton(QStringLiteral("Outro")); // the dialog's default button
    Window window(first, second, date, combo, confirm, other);
    // other is made the default so that the test can show the chain takes Enter before the
    // dialog's default button does.
    other->setDefault(true);
    Input::enterChain({first, second, date, combo, confirm});
    QSignalSpy confirmed(confirm, &QPushButton::clicked);
    QSignalSpy defaulted(other, &QPushButton::clicked);
    QSignalSpy returned(first, &QLineEdit::returnPressed);
    QVERIFY(window.show());
    if (disabled >= 0)
        window.fields.at(disabled)->setEnabled(false);

    QWidget *start = window.fields.at(from);
    start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(start, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(QApplication::focusWidget(), window.fields.at(focused));
    QCOMPARE(confirmed.count(), presses);
    // The Enter is swallowed: neither the edit nor the dialog's default button sees it.
    if (modifiers != int(Qt::ControlModifier)) {
        QCOMPARE(returned.count(), 0);
        QCOMPARE(defaulted.count(), 0);
    }
}

void TestInput::enterInDialogs_data()
{
    QTest::addColumn<QString>("start");     // the widget Enter is pressed in
    QTest::addColumn<QString>("byDefault"); // the button the screen made the default, if any
    QTest::addColumn<bool>("buttonBox");    // buttons in a standard button box
    QTest::addColumn<QString>("focused");   // where the focus is afterwards
    QTest::addColumn<QString>("pressed");   // the button pressed, if any

    // Without a next field, Enter in an edit presses nothing, not even a button of the dialog.
    QTest::newRow("field with a next field moves on") << "first" << "" << false << "second" << "";
    QTest::newRow("field without a next field presses nothing") << "last" << "" << false << "last" << "";
    // A focused button outside the chain is pressed by Enter.
    QTest::newRow("focused button is pressed") << "cancel" << "" << false << "cancel" << "cancel";
    // A default the screen set on purpose is still pressed from a field with no next one.
    QTest::newRow("a default the screen set is pressed") << "last" << "cancel" << false << "last" << "cancel";
    QTest::newRow("chain goes first, default or not") << "first" << "ok" << false << "second" << "";
    // The Ok of a standard button box is still pressed by Enter from a field with no next one.
    QTest::newRow("standard button box keeps its default") << "last" << "" << true << "last" << "ok";
}

// Qt would press the first button of the dialog on Enter in any field.
void TestInput::enterInDialogs()
{
    QFETCH(QString, start);
    QFETCH(QString, byDefault);
    QFETCH(bool, buttonBox);
    QFETCH(QString, focused);
    QFETCH(QString, pressed);

    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    QHash<QString, QWidget *> widgets;
    for (const char *name : {"first", "second", "last"}) {
        auto *edit = new QLineEdit(&dialog);
        layout->addWidget(edit);
        widgets.insert(QLatin1String(name), edit);
    }
    QPushButton *ok = nullptr, *cancel = nullptr;
    if (buttonBox) {
        auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        layout->addWidget(box);
        ok = box->button(QDialogButtonBox::Ok);
        cancel = box->button(QDialogButtonBox::Cancel);
    } else {
        ok = new QPushButton(QStringLiteral("Confirma"), &dialog);
        cancel = new QPushButton(QStringLiteral("Retornar"), &dialog);
        layout->addWidget(ok);
        layout->addWidget(cancel);
    }
    widgets.insert(QStringLiteral("ok"), ok);
    widgets.insert(QStringLiteral("cancel"), cancel);
    // Only first and second are chained, so last has no Enter target.
    Input::enterChain({widgets.value(QStringLiteral("first")), widgets.value(QStringLiteral("second"))});
    if (!byDefault.isEmpty())
        static_cast<QPushButton *>(widgets.value(byDefault))->setDefault(true);
    QStringList presses;
    for (QPushButton *b : {ok, cancel})
        connect(b, &QPushButton::clicked, &dialog, [&presses, &widgets, b] { presses << widgets.key(b); });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget *from = widgets.value(start);
    from->setFocus(Qt::TabFocusReason);
    QTest::keyClick(from, Qt::Key_Return);

    QCOMPARE(QApplication::focusWidget(), widgets.value(focused));
    QCOMPARE(presses, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    QCOMPARE(Input::enterTarget(widgets.value(QStringLiteral("first"))), widgets.value(QStringLiteral("second")));
    QCOMPARE(Input::enterTarget(widgets.value(QStringLiteral("last"))), nullptr);
}

void TestInput::realMovesEnterAndLeave()
{
    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    auto *c = new MaskEdit(Input::DateMask);
    auto *button = new QPushButton(QStringLiteral("Confirma"));
    Window window(a, b, c, button);
    QVERIFY(window.show());
    // The first field is entered when the window first shows it.
    QCOMPARE(window.log, QStringList{QStringLiteral("enter 0")});

    // Every focus change, whatever its reason, leaves the previous field before entering the next,
    // including the mask box and the button.
    b->setFocus(Qt::TabFocusReason);
    c->setFocus(Qt::MouseFocusReason);
    button->setFocus(Qt::MouseFocusReason); // pressing a button leaves the field first
    a->setFocus(Qt::OtherFocusReason);
    QCOMPARE(window.log, QStringList({"enter 0", "leave 0", "enter 1", "leave 1", "enter 2", "leave 2", "enter 3", "leave 3",
                                      "enter 0"}));
}

void TestInput::boxOrPopupMovesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("message box") << "box";
    QTest::newRow("dialog") << "dialog";
    QTest::newRow("menu") << "menu";
}

// Focus that goes to a message box, a child dialog or a menu and comes back is not a move. Nothing
// is logged on this window and the focus returns to b.
void TestInput::boxOrPopupMovesNothing()
{
    QFETCH(QString, kind);
    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    Window window(a, b);
    QVERIFY(window.showWithFocusIn(b));

    closeNextModal();
    if (kind == QLatin1String("box")) {
        QMessageBox::warning(&window.dialog, QStringLiteral("Aviso"), QStringLiteral("      Cliente não Localizado      "));
    } else if (kind == QLatin1String("dialog")) {
        QDialog dialog(&window.dialog);
        auto *inside = new QLineEdit(&dialog);
        // The inner dialog's own enter is logged and then removed, so only moves on the outer
        // window are checked.
        Input::onEnter(inside, [&window] { window.log << QStringLiteral("enter inside"); });
        dialog.exec();
    } else {
        QMenu menu(&window.dialog);
        menu.addAction(QStringLiteral("Calculadora"));
        menu.exec(window.dialog.mapToGlobal(QPoint(5, 5)));
    }
    QVERIFY(window.reactivate());
    QCOMPARE(QApplication::focusWidget(), b);
    // Only what happened inside the other window, nothing on this one.
    window.log.removeAll(QStringLiteral("enter inside"));
    QCOMPARE(window.log, QStringList());

    a->setFocus(Qt::TabFocusReason); // and the next real move is seen as one
    QCOMPARE(window.log, QStringList({"leave 1", "enter 0"}));
}

void TestInput::leaveHookActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("focused");

    // A leave hook may show a box, send the focus back, or send it on. The log shows whether the
    // next field was still entered.
    QTest::newRow("nothing") << "none" << QStringList({"leave 0", "enter 1"}) << 1;
    QTest::newRow("shows a box: the next field is entered after it") << "box" << QStringList({"leave 0", "box closed", "enter 1"}) << 1;
    QTest::newRow("sends the focus back: the move is cancelled") << "back" << QStringList({"leave 0"}) << 0;
    QTest::newRow("box, then focus back") << "box back" << QStringList({"leave 0", "box closed"}) << 0;
    QTest::newRow("sends the focus on") << "on" << QStringList({"leave 0", "enter 2"}) << 2;
}

void TestInput::leaveHookActions()
{
    QFETCH(QString, action);
    QFETCH(QStringList, log);
    QFETCH(int, focused);

    auto *a = new QLineEdit;
    auto *b = new QLineEdit;
    auto *c = new QLineEdit;
    Window window(a, b, c);
    // The hook captures action by reference, so clearing action later makes it do nothing on the
    // second move.
    Input::onLeave(a, [&] {
        if (action.contains(QLatin1String("box"))) {
            closeNextModal();
            QMessageBox::information(&window.dialog, QString(), QStringLiteral("|       Filme ja selecionado       |"));
            window.log << QStringLiteral("box closed");
        }
        if (action.contains(QLatin1String("back")))
            a->setFocus();
        if (action == QLatin1String("on"))
            c->setFocus();
    });
    QVERIFY(window.show());
    window.log.clear();

    b->setFocus(Qt::TabFocusReason);
    // After a box, the window must be active again before "enter 1" is logged.
    if (action.contains(QLatin1String("box")))
        QVERIFY(window.reactivate());
    QCOMPARE(window.log, log);
    QCOMPARE(window.dialog.focusWidget(), window.fields.at(focused));

    // The next move starts from where the focus really is.
    window.log.clear();
    action.clear();
    // The second move goes to a field other than the one focused: to a when the focus ended on 2,
    // and to c otherwise.
    QWidget *next = focused == 2 ? a : c;
    next->setFocus(Qt::TabFocusReason);
    QCOMPARE(window.log, QStringList({QStringLiteral("leave %1").arg(focused),
                                      QStringLiteral("enter %1").arg(window.fields.indexOf(next))}));
}

void TestInput::closedWindowGivesKeyboardBack_data()
{
    QTest::addColumn<QString>("closing");
    QTest::newRow("a message box") << "box";
    QTest::newRow("a dialog left by Escape") << "escape";
    QTest::newRow("a message and the dialog it was shown over") << "box, then its dialog";
    QTest::newRow("a dialog left by Escape and the dialog beneath it") << "escape, then its dialog";
}

// The offscreen platform, like a window manager facing two windows that
// close together, gives no window the keyboard of its own: the program
// must hand it back.
void TestInput::closedWindowGivesKeyboardBack()
{
    QFETCH(QString, closing);
    Window window(new QLineEdit, new QLineEdit);
    QWidget *b = window.fields.at(1);
    QVERIFY(window.showWithFocusIn(b));

    // The operator's key on the window on top, once it is up.
    const Qt::Key key = closing.startsWith(QLatin1String("escape")) ? Qt::Key_Escape : Qt::Key_Return;
    bool pressed = false;
    // Schedules a single key on whichever modal window is active once it is up. pressed records
    // that a window was there to take it.
    const auto pressOnTop = [key, &pressed] {
        QTimer::singleShot(0, [key, &pressed] {
            if (QWidget *top = QApplication::activeModalWidget()) {
                QTest::keyClick(top, key);
                pressed = true;
            }
        });
    };
    const auto closeOne = [&](QWidget *over) {
        pressOnTop();
        if (key == Qt::Key_Escape) {
            QDialog viewer(over);
            viewer.exec();
        } else {
            QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("Foi Aberto Novo Caixa"), QMessageBox::Ok, over);
            box.exec();
        }
    };
    // In the "its dialog" cases, an outer dialog opens the inner window from its own event loop
    // and then accepts itself, so the two windows close one after the other.
    if (closing.endsWith(QLatin1String("its dialog"))) {
        QDialog dialog(&window.dialog);
        QTimer::singleShot(0, &dialog, [&] {
            closeOne(&dialog);
            dialog.accept();
        });
        dialog.exec();
    } else {
        closeOne(&window.dialog);
    }
    QVERIFY(pressed);
    // QTRY_COMPARE waits for the main window to become active again. The focus must then be back
    // in b with no enter or leave logged.
    QTRY_COMPARE(QApplication::activeWindow(), &window.dialog);
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(window.log, QStringList());
}

QTEST_MAIN(TestInput)
#include "tst_input.moc"
