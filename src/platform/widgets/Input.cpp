#include "widgets/Input.h"

#include "widgets/DialogRules.h"
#include "base/Format.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QValidator>
#include <utility>

namespace {

// The text rules of one line edit, kept as its validator. A validator sees
// typed and pasted text alike, and may rewrite it before the edit takes it.
class TextFilter : public QValidator
{
public:
    enum class LetterCase { AsTyped, Upper, Lower };
    using QValidator::QValidator;

    LetterCase letterCase = LetterCase::AsTyped;
    bool dotToComma = false;
    QString allowed; // empty: every character

    State validate(QString &input, int &) const override
    {
        for (qsizetype i = 0; i < input.size(); ++i) {
            QChar c = input.at(i);
            if (dotToComma)
                c = Format::typedDecimal(c);
            // One character for one, so the cursor stays where it was
            // (a letter whose capital is two letters, like ß, stays as typed).
            if (letterCase == LetterCase::Upper)
                c = c.toUpper();
            else if (letterCase == LetterCase::Lower)
                c = c.toLower();
            if (!allowed.isEmpty() && !allowed.contains(c))
                return Invalid;
            input[i] = c;
        }
        return Acceptable;
    }
};

TextFilter *filterOf(QLineEdit *edit)
{
    auto *filter = const_cast<TextFilter *>(dynamic_cast<const TextFilter *>(edit->validator()));
    if (!filter) {
        filter = new TextFilter(edit);
        edit->setValidator(filter);
    }
    return filter;
}

// What the edit already holds follows the new rule too.
void reapply(QLineEdit *edit)
{
    const QString current = edit->text();
    QString rewritten = current;
    int pos = 0;
    if (edit->validator()->validate(rewritten, pos) != QValidator::Invalid && rewritten != current)
        edit->setText(rewritten);
}

// The hooks of one widget; a child of it, so they go when it goes.
class FieldHooks : public QObject
{
public:
    explicit FieldHooks(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }

    static FieldHooks *of(QWidget *widget, bool create)
    {
        for (QObject *child : widget->children())
            if (auto *hooks = dynamic_cast<FieldHooks *>(child))
                return hooks;
        return create ? new FieldHooks(widget) : nullptr;
    }

    QList<std::function<void()>> entered, left;
    QList<Input::KeyHook> keys;
    QList<QPointer<QWidget>> enterOnward; // where Enter moves the focus, first that can take it

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || keys.isEmpty())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        QPointer<QObject> alive(this);
        const auto hooks = keys; // a hook may add hooks
        for (const auto &hook : hooks) {
            if (hook(key))
                return true;
            if (!alive) // the hook closed the window the widget lived in
                return true;
        }
        return false;
    }
};

enum class Move { Enter, Leave };

void runHooks(QWidget *widget, Move move)
{
    FieldHooks *hooks = FieldHooks::of(widget, false);
    if (!hooks)
        return;
    const auto list = move == Move::Enter ? hooks->entered : hooks->left;
    QPointer<QWidget> alive(widget);
    for (const auto &hook : list) {
        hook();
        if (!alive)
            return;
    }
}

// The current field of one window, kept as a child of the window.
class WindowField : public QObject
{
public:
    using QObject::QObject;
    QPointer<QWidget> current;
    bool leaving = false;

    static WindowField *of(QWidget *window)
    {
        for (QObject *child : window->children())
            if (auto *field = dynamic_cast<WindowField *>(child))
                return field;
        return new WindowField(window);
    }
};

// Turns the application's focus changes into enters and leaves by the rule
// written in Input.h.
class FocusTracker : public QObject
{
public:
    static void ensure()
    {
        static QPointer<FocusTracker> tracker;
        if (tracker || !qApp)
            return;
        tracker = new FocusTracker(qApp);
        connect(qApp, &QApplication::focusChanged, tracker.data(),
                [](QWidget *, QWidget *now) { focusMoved(now); });
    }

private:
    using QObject::QObject;

    static void focusMoved(QWidget *now)
    {
        if (!now)
            return;
        QPointer<QWidget> window = now->window();
        QPointer<WindowField> state = WindowField::of(window);
        // A leave hook below moved the focus (or opened a box that gave it
        // back): where it ends is settled once that hook returns.
        if (state->leaving || state->current == now)
            return;
        QPointer<QWidget> previous = state->current;
        QPointer<QWidget> target = now;
        if (previous) {
            state->leaving = true;
            runHooks(previous, Move::Leave);
            if (!state || !window)
                return;
            state->leaving = false;
            // The window's own focus child, because an offscreen or
            // deactivated window keeps it while the application's focus is
            // elsewhere.
            target = window->focusWidget();
            if (!target || target == previous)
                return; // sent back to the field being left: the move is cancelled
        }
        state->current = target;
        runHooks(target, Move::Enter);
    }
};

bool canTakeFocus(const QWidget *widget)
{
    return widget && widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus;
}

QWidget *firstThatTakesFocus(const QList<QPointer<QWidget>> &widgets)
{
    for (const auto &w : widgets)
        if (canTakeFocus(w))
            return w;
    return nullptr;
}

// The rules every dialog of the program follows (Enter among them) are in
// force as soon as the application exists: every screen uses this unit.
void installDialogRules() { DialogRules::install(); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installDialogRules)

namespace Input {

void upperCase(QLineEdit *edit)
{
    filterOf(edit)->letterCase = TextFilter::LetterCase::Upper;
    reapply(edit);
}

void lowerCase(QLineEdit *edit)
{
    filterOf(edit)->letterCase = TextFilter::LetterCase::Lower;
    reapply(edit);
}

void decimalComma(QLineEdit *edit)
{
    filterOf(edit)->dotToComma = true;
    reapply(edit);
}

void allowOnly(QLineEdit *edit, const QString &characters)
{
    filterOf(edit)->allowed = characters;
}

void digitsOnly(QLineEdit *edit) { allowOnly(edit, QStringLiteral("0123456789")); }

int widthForCharacters(const QLineEdit *edit, int characters)
{
    const QFontMetrics fm = edit->fontMetrics();
    // The edit's own size hint is 17 small x's plus its frame and margins;
    // the difference keeps the style's frame and margins as they are.
    const int frame = edit->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    return fm.horizontalAdvance(QString(characters, QLatin1Char('X'))) + std::max(frame, 0);
}

void onEnter(QWidget *widget, std::function<void()> hook)
{
    FocusTracker::ensure();
    FieldHooks::of(widget, true)->entered.append(std::move(hook));
}

void onLeave(QWidget *widget, std::function<void()> hook)
{
    FocusTracker::ensure();
    FieldHooks::of(widget, true)->left.append(std::move(hook));
}

void onKey(QWidget *widget, KeyHook hook) { FieldHooks::of(widget, true)->keys.append(std::move(hook)); }

bool isEnterKey(const QKeyEvent *event)
{
    const int key = event->key();
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

void enterChain(const QList<QWidget *> &order)
{
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QList<QPointer<QWidget>> onward;
        for (qsizetype j = i + 1; j < order.size(); ++j)
            onward.append(order.at(j));
        FieldHooks::of(order.at(i), true)->enterOnward = onward;
        onKey(order.at(i), [onward](QKeyEvent *event) {
            if (!isEnterKey(event))
                return false;
            if (QWidget *next = firstThatTakesFocus(onward))
                next->setFocus(Qt::TabFocusReason);
            return true;
        });
    }
    if (auto *button = qobject_cast<QAbstractButton *>(order.value(order.size() - 1)))
        enterPresses(button);
}

void enterMovesTo(QWidget *from, QWidget *to) { enterChain({from, to}); }

QWidget *enterTarget(QWidget *from)
{
    const FieldHooks *hooks = from ? FieldHooks::of(from, false) : nullptr;
    return hooks ? firstThatTakesFocus(hooks->enterOnward) : nullptr;
}

void enterPresses(QAbstractButton *button)
{
    onKey(button, [button](QKeyEvent *event) {
        if (!isEnterKey(event))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    });
}

void optionGroup(const QList<QRadioButton *> &options)
{
    // Qt keeps only the chosen option of a group in the Tab chain, but only
    // once one of them has had the focus; until then each is in it, and
    // Shift+Tab lands on the last one, not chosen, where the arrows move
    // the focus and choose nothing.
    const auto follow = [options] {
        bool chosen = false;
        for (QRadioButton *o : options)
            chosen = chosen || o->isChecked();
        for (QRadioButton *o : options) {
            const bool inChain = chosen ? o->isChecked() : o == options.first();
            o->setFocusPolicy(inChain ? Qt::StrongFocus : Qt::ClickFocus);
        }
    };
    follow();
    for (QRadioButton *o : options)
        QObject::connect(o, &QAbstractButton::toggled, o, [follow] { follow(); });
}

} // namespace Input

MaskEdit::MaskEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

MaskEdit::MaskEdit(const QString &editMask, QWidget *parent)
    : QLineEdit(parent)
{
    setEditMask(editMask);
}

namespace {

// The mask and its two settings, split at the ";" that are not quoted.
QStringList maskSections(const QString &editMask)
{
    QStringList sections(1);
    for (qsizetype i = 0; i < editMask.size(); ++i) {
        const QChar c = editMask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < editMask.size()) {
            sections.last() += c;
            sections.last() += editMask.at(++i);
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
        } else {
            sections.last() += c;
        }
    }
    return sections;
}

} // namespace

void MaskEdit::setEditMask(const QString &editMask)
{
    m_editMask = editMask;
    m_positions.clear();
    if (editMask.isEmpty()) {
        setInputMask(QString());
        return;
    }
    const QStringList sections = maskSections(editMask);
    m_keepLiterals = sections.size() < 2 || sections.at(1).trimmed() != QLatin1String("0");
    m_blank = sections.size() >= 3 && !sections.at(2).isEmpty() ? sections.at(2).at(0) : QLatin1Char('_');

    const QString mask = sections.at(0);
    QString qtMask;
    for (qsizetype i = mask.startsWith(QLatin1Char('!')) ? 1 : 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        Position position;
        QChar qt;
        switch (c.unicode()) {
        case '0': position = {Slot::Digit, {}, true}; qt = QLatin1Char('9'); break;
        case '9': position = {Slot::Digit, {}, false}; qt = QLatin1Char('0'); break;
        case '#': position = {Slot::DigitOrSign, {}, false}; qt = QLatin1Char('#'); break;
        case 'L': position = {Slot::Letter, {}, true}; qt = QLatin1Char('A'); break;
        case 'l': position = {Slot::Letter, {}, false}; qt = QLatin1Char('a'); break;
        case 'A': position = {Slot::LetterOrDigit, {}, true}; qt = QLatin1Char('N'); break;
        case 'a': position = {Slot::LetterOrDigit, {}, false}; qt = QLatin1Char('n'); break;
        case 'C': position = {Slot::Any, {}, true}; qt = QLatin1Char('X'); break;
        case 'c': position = {Slot::Any, {}, false}; qt = QLatin1Char('x'); break;
        default: {
            const QChar literal = c == QLatin1Char('\\') && i + 1 < mask.size() ? mask.at(++i) : c;
            position = {Slot::Literal, literal, false};
            // Qt reads these as mask characters unless quoted.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};").contains(literal))
                qtMask += QLatin1Char('\\');
            qtMask += literal;
            m_positions.append(position);
            continue;
        }
        }
        m_positions.append(position);
        qtMask += qt;
    }
    setInputMask(qtMask + QLatin1Char(';') + m_blank);
    setCursorPosition(0);
}

bool MaskEdit::fits(const Position &position, QChar c)
{
    switch (position.slot) {
    case Slot::Digit: return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case Slot::DigitOrSign:
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-');
    case Slot::Letter: return c.isLetter();
    case Slot::LetterOrDigit: return c.isLetterOrNumber();
    case Slot::Any: return c.isPrint() && c != QLatin1Char(' ');
    case Slot::Literal: break;
    }
    return false;
}

QString MaskEdit::text() const
{
    if (m_positions.isEmpty())
        return QLineEdit::text();
    // What is shown holds every position, the empty ones as the blank
    // character; Qt's own text() drops them and so cannot tell "1 /" from "1/".
    const QString shown = displayText();
    QString result;
    for (qsizetype i = 0; i < m_positions.size(); ++i) {
        const Position &position = m_positions.at(i);
        if (position.slot == Slot::Literal) {
            if (m_keepLiterals)
                result += position.literal;
            continue;
        }
        const QChar c = i < shown.size() ? shown.at(i) : m_blank;
        result += c == m_blank ? QLatin1Char(' ') : c;
    }
    return result;
}

void MaskEdit::setText(const QString &text)
{
    if (m_positions.isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    // Qt's own setText slides characters that do not fit into the next
    // position; here each character keeps its place, and given the blank
    // character in the empty places Qt keeps them too.
    QString shown;
    qsizetype source = 0;
    for (const Position &position : std::as_const(m_positions)) {
        if (position.slot == Slot::Literal) {
            shown += position.literal;
            if (m_keepLiterals)
                ++source;
            continue;
        }
        const QChar c = source < text.size() ? text.at(source) : QChar();
        ++source;
        shown += fits(position, c) ? c : m_blank;
    }
    QLineEdit::setText(shown);
    setCursorPosition(0);
}

bool MaskEdit::isBlank() const
{
    const QString shown = displayText();
    for (qsizetype i = 0; i < m_positions.size(); ++i)
        if (m_positions.at(i).slot != Slot::Literal && i < shown.size() && shown.at(i) != m_blank)
            return false;
    return true;
}

bool MaskEdit::isComplete() const
{
    const QString shown = displayText();
    for (qsizetype i = 0; i < m_positions.size(); ++i) {
        const Position &position = m_positions.at(i);
        if (position.required && (i >= shown.size() || shown.at(i) == m_blank))
            return false;
    }
    return true;
}

void MaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_clickFocus = false;
    if (m_positions.isEmpty())
        return;
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        // The press that follows places the cursor again; mousePressEvent
        // corrects it.
        m_clickFocus = true;
        if (isBlank())
            setCursorPosition(0);
        break;
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        // Coming back from a box or a menu keeps the caret where the
        // operator left it; a date the screen put there is selected, to be
        // typed over, and a blank box starts at its first position, or
        // typing would land past the end.
        if (isBlank())
            setCursorPosition(0);
        else if (!isModified())
            selectAll();
        break;
    default:
        selectAll();
        break;
    }
}

void MaskEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    const bool gaveFocus = std::exchange(m_clickFocus, false);
    if (m_positions.isEmpty() || event->button() != Qt::LeftButton)
        return;
    // A click lands anywhere in the box, most often in the year: a blank
    // box is typed from its first position, and a full one entered by the
    // click is typed over as a whole.
    if (isBlank())
        setCursorPosition(0);
    else if (gaveFocus && isComplete())
        selectAll();
}
