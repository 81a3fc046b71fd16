/*
 * Binds Qt edit widgets to one field of a Dataset's current row. BoundField listens to the dataset
 * and calls each subclass's show() through refresh(), with m_showing set so that change handlers
 * can tell a redraw from typing. Typed text is read by fromText or dateFromText and passed to
 * typed(), which writes through write() and ensureEditing(); m_writing is set around each edit()
 * and setValue, so the dataset signals those calls raise do not redraw the box being typed in. On
 * leave, left() either closes the typing run or shows the row's value again. BoundLookupCombo maps
 * list indexes to item codes and can rebuild its items from another dataset.
 */
#include "widgets/BoundWidgets.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "widgets/Input.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace {

// True at the first digit found; an empty text gives false.
bool hasDigit(const QString &text)
{
    for (QChar c : text)
        if (c.isDigit())
            return true;
    return false;
}

// A value of the given type built without a value supplied; it stands for an emptied box, which is
// a value of the field and not a rejection.
QVariant nullOf(QMetaType::Type type) { return QVariant(QMetaType(type)); }

// A box without a digit holds no date (a null one); anything else must read
// as a whole date.
std::optional<QVariant> dateFromText(const QString &text)
{
    if (!hasDigit(text))
        return nullOf(QMetaType::QDate);
    bool ok = false;
    const QDate date = Format::parseDate(text, &ok);
    // A failed parse gives nullopt ("no value"), which typed() and left() treat apart from the
    // empty date above.
    return ok ? std::optional<QVariant>(date) : std::nullopt;
}

// Codes compare by value, as the datasets do: the text "3" is the code 3.
bool sameCode(const QVariant &a, const QVariant &b)
{
    // A null on either side matches nothing, so a null field value selects no item even when an
    // item's code is null too.
    if (a.isNull() || b.isNull())
        return false;
    bool numberA = false, numberB = false;
    // Example: the text " 03 " and the int 3 both read as 3.0 and match; "A" against "a" falls to
    // the plain, untrimmed text compare below and does not match.
    const double x = a.toString().trimmed().toDouble(&numberA);
    const double y = b.toString().trimmed().toDouble(&numberB);
    if (numberA && numberB)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

// The binding is a QObject child of the widget, so Qt deletes it with the widget.
BoundField::BoundField(QWidget *widget, Dataset *data, const QString &field)
    : QObject(widget)
    , m_data(data)
    , m_field(field)
    , m_widget(widget)
{
    // While m_writing is set, the change came from this binding's own edit() or setValue;
    // refreshing then would retype the box under the operator and clear m_before mid-typing.
    const auto follow = [this] {
        if (!m_writing)
            refresh();
    };
    connect(data, &Dataset::currentChanged, this, follow);
    connect(data, &Dataset::stateChanged, this, follow);
    connect(data, &Dataset::dataChanged, this, follow);
}

// m_showing stays true only for the show() call; the rollback puts it back even if show() throws.
void BoundField::refresh()
{
    // The box shows the row's value again: a typing after this starts from it.
    m_before.reset();
    m_wrote = false;
    QScopedValueRollback<bool> guard(m_showing, true);
    // With the dataset gone (the QPointer is null) or closed, the box is shown an invalid
    // QVariant.
    show(m_data && m_data->active() ? m_data->value(m_field) : QVariant());
}

// Searched by name, ignoring case, on every call; no dataset or no matching field gives a default
// FieldDef that carries only the name.
FieldDef BoundField::definition() const
{
    if (m_data) {
        const QList<FieldDef> fields = m_data->fields();
        for (const FieldDef &def : fields)
            if (def.name.compare(m_field, Qt::CaseInsensitive) == 0)
                return def;
    }
    FieldDef unknown;
    unknown.name = m_field;
    return unknown;
}

// Blank text in a number field is a typed null. "-7" in an Int field with m_noSign gives nullopt;
// the money branch leaves the sign to Amount::parse. Types not listed take the text as it is, so
// they never give nullopt.
std::optional<QVariant> BoundField::fromText(const QString &text) const
{
    const QMetaType::Type type = definition().type;
    switch (type) {
    case QMetaType::Int: {
        if (text.trimmed().isEmpty())
            return nullOf(type);
        bool ok = false;
        const int number = Format::parseInt(text, &ok);
        return ok && !(m_noSign && number < 0) ? std::optional<QVariant>(number) : std::nullopt;
    }
    case QMetaType::Double: {
        if (text.trimmed().isEmpty())
            return nullOf(type);
        if (m_money) {
            const Amount::Reading reading = Amount::parse(text);
            return reading.ok() ? std::optional<QVariant>(Amount::toDouble(reading.value)) : std::nullopt;
        }
        bool ok = false;
        const double number = Format::parseNumber(text, &ok);
        return ok && !(m_noSign && number < 0) ? std::optional<QVariant>(number) : std::nullopt;
    }
    case QMetaType::QDate:
        return dateFromText(text);
    default:
        return QVariant(text);
    }
}

bool BoundField::ensureEditing()
{
    if (!m_data)
        return false;
    // Already editing or inserting needs nothing; only Browse may be moved into edit. Any other
    // state, or a refused edit(), falls through to the refusal below.
    const Dataset::State state = m_data->state();
    if (state == Dataset::State::Edit || state == Dataset::State::Insert)
        return true;
    if (state == Dataset::State::Browse) {
        QScopedValueRollback<bool> guard(m_writing, true);
        if (m_data->edit())
            return true;
    }
    // Nothing was stored, so nothing typed may stay on show.
    const QString error = m_data->lastError();
    refresh();
    emit editRefused(error);
    return false;
}

bool BoundField::write(const QVariant &value)
{
    if (!ensureEditing())
        return false;
    QScopedValueRollback<bool> guard(m_writing, true);
    m_data->setValue(m_field, value);
    return true;
}

// m_before is taken only at the first key of a typing run, because refresh() and an accepted leave
// reset it. Trace, field holding 5: "1" writes 1, "12" writes 12, "12a" writes 5 back and clears
// m_wrote, "12ab" writes nothing and only checks the edit state, and deleting back to "12" writes
// 12 again.
bool BoundField::typed(const std::optional<QVariant> &value)
{
    if (!m_before && m_data && m_data->active())
        m_before = m_data->value(m_field);
    if (value) {
        if (!write(*value))
            return false;
        m_wrote = true;
        return true;
    }
    // A half-typed text writes nothing, and takes back what the keys before
    // it wrote, which nobody typed as such.
    if (!m_wrote)
        return ensureEditing();
    // value_or gives an invalid QVariant when the dataset was closed at the first key, so m_before
    // was never taken.
    if (!write(m_before.value_or(QVariant())))
        return false;
    m_wrote = false;
    return true;
}

void BoundField::left(bool isValue, const QString &text)
{
    // The row already holds this value, so the run ends here and the next typing takes a fresh
    // m_before.
    if (isValue) {
        m_before.reset();
        m_wrote = false;
        return;
    }
    refresh();
    emit inputRejected(text);
}

BoundLineEdit::BoundLineEdit(QLineEdit *edit, Dataset *data, const QString &field)
    : BoundField(edit, data, field)
    , m_edit(edit)
{
    // textEdited fires only for the operator's edits and not for setText, so show() does not loop
    // back into typed().
    connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) { typed(fromText(text)); });
    QPointer<BoundLineEdit> self(this);
    // The callback checks that the binding still exists before it uses it.
    Input::onLeave(edit, [self] {
        if (!self)
            return;
        const QString text = self->m_edit->text();
        self->left(self->fromText(text).has_value(), text);
    });
    refresh();
}

// The value is not used: the box shows the dataset's display text for the field.
void BoundLineEdit::show(const QVariant &)
{
    const FieldDef def = definition();
    if (def.type == QMetaType::QString && def.size > 0) {
        if (def.kind == FieldDef::Kind::Data)
            m_edit->setMaxLength(def.size);
        // A box narrower than its column cuts what it shows ("OME DA LOCADORA").
        m_edit->setMinimumWidth(std::max(m_edit->minimumWidth(), Input::widthForCharacters(m_edit, def.size)));
    }
    m_edit->setReadOnly(def.kind != FieldDef::Kind::Data);
    const QString text = dataset() && dataset()->active() ? dataset()->displayText(field()) : QString();
    // Setting only a changed text leaves the cursor and selection alone when a refresh repeats
    // what is shown.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

BoundMemo::BoundMemo(QPlainTextEdit *memo, Dataset *data, const QString &field)
    : BoundField(memo, data, field)
    , m_memo(memo)
{
    // textChanged also fires for setPlainText in show(), hence the showing() check. A memo writes
    // the whole text at each change, without typed()'s rollback.
    connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing())
            write(m_memo->toPlainText());
    });
    refresh();
}

void BoundMemo::show(const QVariant &value)
{
    const QString text = value.toString();
    if (m_memo->toPlainText() != text)
        m_memo->setPlainText(text);
}

BoundDateBox::BoundDateBox(MaskEdit *box, Dataset *data, const QString &field)
    : BoundField(box, data, field)
    , m_box(box)
{
    // A date box writes dates whatever the field's declared type.
    connect(box, &QLineEdit::textEdited, this, [this] { typed(dateFromText(m_box->text())); });
    QPointer<BoundDateBox> self(this);
    Input::onLeave(box, [self] {
        if (!self)
            return;
        const QString text = self->m_box->text();
        self->left(dateFromText(text).has_value(), text);
    });
    refresh();
}

void BoundDateBox::show(const QVariant &value)
{
    const QDate date = value.toDate();
    const QString text = Format::formatDate(date);
    // A valid date rewrites the box only when its text differs. A null or invalid date clears a
    // box that is not blank, by setting the formatted text of that date.
    if (date.isValid() ? m_box->text() != text : !m_box->isBlank())
        m_box->setText(text);
}

BoundLookupCombo::BoundLookupCombo(QComboBox *combo, Dataset *data, const QString &field)
    : BoundField(combo, data, field)
    , m_combo(combo)
{
    // activated fires only for the operator's choice, not for setCurrentIndex; the bound check
    // also rejects the -1 of an empty combo.
    connect(combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_items.size())
            write(m_items.at(index).code);
    });
    refresh();
}

void BoundLookupCombo::setItems(const QList<Item> &items)
{
    // A fixed list ends any following of a list dataset: its connections go, and m_list is
    // cleared, so reload() then does nothing.
    for (const auto &connection : std::as_const(m_listConnections))
        disconnect(connection);
    m_listConnections.clear();
    m_list = nullptr;
    fill(items);
}

void BoundLookupCombo::setItems(Dataset *list, const QString &keyField, const QString &displayField)
{
    // Clears old connections and items before the new list is connected.
    setItems(QList<Item>());
    m_list = list;
    m_keyField = keyField;
    m_displayField = displayField;
    m_listConnections = {
        connect(list, &Dataset::dataChanged, this, &BoundLookupCombo::reload),
        connect(list, &Dataset::stateChanged, this, &BoundLookupCombo::reload),
    };
    reload();
}

void BoundLookupCombo::reload()
{
    if (!m_list)
        return;
    // Editing the list's rows changes no item until the row is posted.
    const Dataset::State state = m_list->state();
    if (state == Dataset::State::Edit || state == Dataset::State::Insert)
        return;
    QList<Item> items;
    if (m_list->active()) {
        // An empty list or one past its end has no row to return to after the walk.
        const bool hadRow = !m_list->eof() && !m_list->isEmpty();
        const QVariant where = hadRow ? m_list->value(m_keyField) : QVariant();
        // The walk below moves the list's row, which may re-read it: the
        // connections stay off until the row is back in its place.
        for (const auto &connection : std::as_const(m_listConnections))
            disconnect(connection);
        for (m_list->first(); !m_list->eof(); m_list->next())
            items.append({m_list->value(m_keyField), m_list->text(m_displayField)});
        if (hadRow)
            m_list->locate(m_keyField, where);
        // Reconnected only here; a closed list never had its connections removed.
        m_listConnections = {
            connect(m_list, &Dataset::dataChanged, this, &BoundLookupCombo::reload),
            connect(m_list, &Dataset::stateChanged, this, &BoundLookupCombo::reload),
        };
    }
    // A closed list leaves the combo with no items.
    fill(items);
}

void BoundLookupCombo::fill(const QList<Item> &items)
{
    m_items = items;
    {
        // Signals stay blocked while the combo is emptied and refilled; refresh() then selects the
        // item matching the row.
        const QSignalBlocker quiet(m_combo);
        m_combo->clear();
        for (const Item &item : items)
            m_combo->addItem(item.text);
    }
    refresh();
}

void BoundLookupCombo::show(const QVariant &value)
{
    int index = -1;
    // The first item whose code matches wins; no match leaves index -1, so the combo shows
    // nothing.
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (sameCode(m_items.at(i).code, value)) {
            index = int(i);
            break;
        }
    }
    if (m_combo->currentIndex() != index)
        m_combo->setCurrentIndex(index);
}
