/*
 * Builds the data boxes of registry screens from Box entries. For each entry the field's
 * definition is looked up in the open dataset, then a date, number or text box is made, bound to
 * the field and sized for it. Each binding reports refused input and refused edits in a message
 * box. Read-only displays refresh from four dataset signals. The other helpers make the code row
 * and the navigation bar, and wrap post and cancel so they act only when the row is in edit or
 * insert.
 */
#include "registry/RegistryBoxes.h"

#include "base/Amount.h"
#include "widgets/BoundWidgets.h"
#include "data/Dataset.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <algorithm>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace RegistryBoxes {

namespace {

// Names are matched ignoring case. A name the dataset does not have gives a FieldDef with only its
// name assigned, and that definition then goes through charactersOf and boxFor like any other.
FieldDef definition(const Dataset &rows, const QString &field)
{
    const QList<FieldDef> fields = rows.fields();
    for (const FieldDef &def : fields)
        if (def.name.compare(field, Qt::CaseInsensitive) == 0)
            return def;
    FieldDef unknown;
    unknown.name = field;
    return unknown;
}

// Characters a box of the field must show: text to its size, numbers and
// dates to what they are shown as.
int charactersOf(const FieldDef &def)
{
    // Text width examples: size 2 gives 4 characters, size 30 gives 30, and no size gives 20.
    switch (def.type) {
    case QMetaType::QDate: return 8;
    case QMetaType::Int: return 8;
    case QMetaType::Double: return 12;
    default: return def.size > 0 ? qMax(def.size, 4) : 20;
    }
}

void refuseShown(BoundField *binding, const QString &label)
{
    // A money binding re-parses the refused text with the amount rule, so the message gives that
    // rule's reason. Other boxes get the generic invalid-value message with the text trimmed. Both
    // connections use the binding as context, so they go away with it.
    QObject::connect(binding, &BoundField::inputRejected, binding, [binding, label](const QString &text) {
        if (binding->isMoney())
            Messages::error(Amount::message(Amount::parse(text), label));
        else
            Messages::error(QStringLiteral("** \"%1\" não é um valor válido para %2").arg(text.trimmed(), label));
    });
    QObject::connect(binding, &BoundField::editRefused, binding, [](const QString &error) {
        Messages::error(QStringLiteral("** O registro não pode ser alterado\n") + error);
    });
}

QLineEdit *boxFor(const FieldDef &def, const Box &box, Dataset *rows, QWidget *parent)
{
    const QString label = QString::fromUtf8(box.label);
    // Date fields get a mask box bound by BoundDateBox and skip the letter-case and decimal
    // handling below.
    if (def.type == QMetaType::QDate) {
        auto *date = new MaskEdit(Input::DateMask, parent);
        refuseShown(new BoundDateBox(date, rows, def.name), label);
        return date;
    }
    auto *edit = new QLineEdit(parent);
    // At most one of these applies: a Double gets the decimal comma whatever letters says, and
    // case folding applies only to string fields.
    if (def.type == QMetaType::Double)
        Input::decimalComma(edit);
    else if (def.type == QMetaType::QString && box.letters == Letters::Upper)
        Input::upperCase(edit);
    else if (def.type == QMetaType::QString && box.letters == Letters::Lower)
        Input::lowerCase(edit);
    // A number box takes every key and the binding reads the whole text: a
    // key filter would drop the "-" of "-5" or the "e" of "1e308" and leave
    // another number (5, 1308) to be stored with no word.
    auto *binding = new BoundLineEdit(edit, rows, def.name);
    // Money needs both the flag and a Double field; on any other field the flag has no effect. A
    // false negative makes the box refuse a sign, as in moneyBox.
    binding->setMoney(box.money && def.type == QMetaType::Double);
    binding->setNoSign(!box.negative);
    refuseShown(binding, label);
    return edit;
}

}

QList<QLineEdit *> add(QFormLayout *form, Dataset *rows, const QList<Box> &boxes)
{
    QList<QLineEdit *> made;
    for (const Box &box : boxes) {
        const FieldDef def = definition(*rows, QString::fromLatin1(box.field));
        QLineEdit *edit = boxFor(def, box, rows, form->parentWidget());
        // The object name uses the dataset's spelling of the field when it is found, and the
        // spelling given otherwise.
        edit->setObjectName(QStringLiteral("Edit") + def.name);
        fitToCharacters(edit, charactersOf(def));
        form->addRow(QString::fromUtf8(box.label), edit);
        made.append(edit);
    }
    return made;
}

QLineEdit *display(QWidget *parent, Dataset *rows, const QString &field)
{
    const FieldDef def = definition(*rows, field);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("Edit") + def.name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    fitToCharacters(edit, charactersOf(def));
    // The field name is captured by value, so the lambda stays valid after def is gone. While the
    // dataset is not active the box is empty.
    const auto show = [edit, rows, field = def.name] {
        edit->setText(rows->active() ? rows->displayText(field) : QString());
    };
    // Row moves, reloads, state changes and single-field changes each refresh the box, so a value
    // the screen sets shows at once. The connections end with edit.
    QObject::connect(rows, &Dataset::currentChanged, edit, show);
    QObject::connect(rows, &Dataset::dataChanged, edit, show);
    QObject::connect(rows, &Dataset::stateChanged, edit, show);
    QObject::connect(rows, &Dataset::fieldChanged, edit, show);
    // Fills the box once now, before any signal arrives.
    show();
    return edit;
}

QLineEdit *addDisplay(QFormLayout *form, Dataset *rows, const Box &box)
{
    QLineEdit *edit = display(form->parentWidget(), rows, QString::fromLatin1(box.field));
    form->addRow(QString::fromUtf8(box.label), edit);
    return edit;
}

void fitToCharacters(QLineEdit *edit, int characters)
{
    // A capital as the measure: the boxes mostly take upper-case text.
    const QFontMetrics metrics(edit->font());
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The text area is characters capital Ns wide and one line high. The style then adds the frame
    // and margins to it.
    const QSize text(metrics.horizontalAdvance(QString(characters, QLatin1Char('N'))), metrics.height());
    // Never narrower than the program's own measure of a box of that many
    // characters (short boxes came out a few pixels short of it).
    edit->setFixedWidth(std::max(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width(),
                                 Input::widthForCharacters(edit, characters)));
}

namespace {

QPushButton *plainButton(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // With autoDefault off, pressing Enter in a dialog does not press these buttons.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *bareLine(QWidget *row)
{
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    return line;
}

}

CodeRow codeRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *code = new QLineEdit(row);
    code->setObjectName(QStringLiteral("EditCodigo"));
    // Eight characters, which the header describes as room for a six-digit code.
    fitToCharacters(code, 8);
    QPushButton *procura = plainButton(QStringLiteral("Procura"), row);
    QHBoxLayout *line = bareLine(row);
    line->addWidget(code);
    line->addWidget(procura);
    line->addStretch();
    return {row, code, procura};
}

Navigation navigation(QWidget *parent, const std::function<void(Step step)> &move)
{
    auto *bar = new QWidget(parent);
    QHBoxLayout *line = bareLine(bar);
    Navigation made{bar, nullptr, nullptr, nullptr, nullptr};
    // Each entry points at the member of made it fills, so the loop makes the buttons in the order
    // first, prior, next, last and stores each in its place.
    const struct { QPushButton **button; const char *caption; const char *tip; Step step; } steps[] = {
        {&made.first, "|<", "Primeiro", &Dataset::first},
        {&made.prior, "<", "Anterior", &Dataset::prior},
        {&made.next, ">", "Próximo", &Dataset::next},
        {&made.last, ">|", "Último", &Dataset::last},
    };
    for (const auto &s : steps) {
        QPushButton *b = plainButton(QString::fromLatin1(s.caption), bar);
        b->setToolTip(QString::fromUtf8(s.tip));
        b->setFixedWidth(36);
        line->addWidget(b);
        // move and the step are copied into the lambda, so the buttons keep working after
        // navigation returns.
        QObject::connect(b, &QPushButton::clicked, b, [move, step = s.step] { move(step); });
        *s.button = b;
    }
    return made;
}

bool editing(const Dataset &rows)
{
    return rows.state() == Dataset::State::Edit || rows.state() == Dataset::State::Insert;
}

bool post(Dataset &rows)
{
    // Nothing pending counts as success. After a refused post the row stays in edit, and the
    // dataset's last error is shown.
    if (!editing(rows) || rows.post())
        return true;
    Messages::error(QStringLiteral("** O registro não foi gravado\n") + rows.lastError());
    return false;
}

void drop(Dataset &rows)
{
    // Only a row in edit or insert is cancelled; a browsing row is left alone.
    if (editing(rows))
        rows.cancel();
}

}
