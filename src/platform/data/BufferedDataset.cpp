/*
 * Implements the field catalogue and edit cycle shared by datasets that keep rows. Field names
 * resolve through two hashes, which are rebuilt after every change to the field list. Reads come
 * from the edit buffer while editing and from the subclass's rows otherwise, and lookup and
 * calculated fields are derived on each read. insert() and edit() fill m_buffer and m_before,
 * setValue() writes the buffer and marks the field touched, and post() hands the touched, changed
 * fields to writeRow(). Failures leave their text in m_error.
 */
#include "data/BufferedDataset.h"

#include "data/FieldValue.h"
#include "base/Format.h"

#include <QDebug>

BufferedDataset::BufferedDataset(const QString &name, QObject *parent)
    : Dataset(parent)
    , m_name(name)
{
    setObjectName(name);
}

void BufferedDataset::reindex()
{
    // Both hashes are rebuilt from scratch, so where two fields share a name, the later one wins.
    m_index.clear();
    m_exact.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        m_index.insert(m_fields.at(i).name.toUpper(), i);
        m_exact.insert(m_fields.at(i).name, i);
    }
}

int BufferedDataset::fieldIndex(const QString &field) const
{
    // Most callers spell the name as declared; the others pay for the case folding.
    const auto it = m_exact.constFind(field);
    return it != m_exact.constEnd() ? *it : m_index.value(field.toUpper(), -1);
}

void BufferedDataset::setDataFields(const QList<FieldDef> &dataFields)
{
    // Data fields always come first, with lookup and calculated fields after them. Example: with 3
    // old data fields and 2 added fields, passing 4 data fields gives 6 fields, and the added ones
    // move to 4 and 5.
    QList<FieldDef> all = dataFields;
    for (int i = m_dataFields; i < m_fields.size(); ++i)
        all.append(m_fields.at(i));
    // Formats set before the field existed are applied here, matched by upper-case name, and
    // override the definition's own format.
    for (FieldDef &f : all) {
        const auto it = m_formats.constFind(f.name.toUpper());
        if (it != m_formats.constEnd())
            f.displayFormat = *it;
    }
    m_fields = all;
    m_dataFields = int(dataFields.size());
    reindex();
}

void BufferedDataset::addLookupField(const QString &name, QMetaType::Type type, int size, const QString &keyField,
                                     Dataset *source, const QString &sourceKey, const QString &sourceResult)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.kind = FieldDef::Kind::Lookup;
    f.keyField = keyField;
    f.lookupDataset = source;
    f.lookupKey = sourceKey;
    f.lookupResult = sourceResult;
    m_fields.append(f);
    reindex();
    // What the lookup shows changes when its source opens, closes or is written.
    if (source && !m_sources.contains(source)) {
        m_sources.append(source);
        auto follow = [this] {
            if (active())
                emit dataChanged();
        };
        connect(source, &Dataset::stateChanged, this, follow);
        connect(source, &Dataset::dataChanged, this, follow);
    }
}

void BufferedDataset::addCalculatedField(const QString &name, QMetaType::Type type, int size, const QString &displayFormat)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.displayFormat = displayFormat;
    f.kind = FieldDef::Kind::Calculated;
    m_fields.append(f);
    reindex();
}

void BufferedDataset::setDisplayFormat(const QString &field, const QString &format)
{
    // The format is stored by name even when the field exists, so it survives a later
    // setDataFields that rebuilds the list.
    m_formats.insert(field.toUpper(), format);
    const int i = fieldIndex(field);
    if (i >= 0)
        m_fields[i].displayFormat = format;
}

QVariantList BufferedDataset::emptyRow() const
{
    QVariantList row;
    row.reserve(m_fields.size());
    for (const FieldDef &f : m_fields)
        row.append(QVariant(QMetaType(f.type)));
    return row;
}

Predicate::FieldReader BufferedDataset::readerFor(const QVariantList &row) const
{
    // The reader holds row by reference, so it must not outlive that row.
    return [this, &row](const QString &field) {
        const int i = fieldIndex(field);
        return i < 0 ? QVariant() : fieldValue(row, i);
    };
}

Predicate::FieldReader BufferedDataset::currentReader() const
{
    return [this](const QString &field) { return value(field); };
}

QVariant BufferedDataset::fieldValue(const QVariantList &row, int i) const
{
    const FieldDef &f = m_fields.at(i);
    switch (f.kind) {
    case FieldDef::Kind::Lookup: {
        const QVariant none{QMetaType(f.type)};
        if (!f.lookupDataset || !f.lookupDataset->active())
            return none;
        const int k = fieldIndex(f.keyField);
        // A lookup whose key field is itself returns the typed null instead of reading itself
        // again.
        if (k < 0 || k == i)
            return none;
        const QVariant key = fieldValue(row, k);
        if (key.isNull())
            return none;
        // keysNear is handed over as a callable, so neighbouring keys are gathered only if
        // lookupAhead calls it.
        QVariant v = f.lookupDataset->lookupAhead(f.lookupKey, key, f.lookupResult, [this, &row, k] { return keysNear(row, k); });
        if (v.isNull())
            return none;
        v = FieldValue::coerce(v, f.type);
        // Text longer than size is cut: with a size of 10, a 14-character result shows its first
        // 10 characters.
        if (f.type == QMetaType::QString && f.size > 0 && v.toString().size() > f.size)
            v = v.toString().left(f.size);
        return v;
    }
    case FieldDef::Kind::Calculated:
        if (calculate)
            return FieldValue::coerce(calculate(readerFor(row), f.name), f.type);
        // Without calculate, a calculated field behaves as stored: setValue writes its slot and
        // this returns it.
        return row.value(i);
    case FieldDef::Kind::Data:
        break;
    }
    return storedValue(row, i);
}

QVariant BufferedDataset::value(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0) {
        qWarning("%s: no field %s", qPrintable(m_name), qPrintable(field));
        return QVariant();
    }
    // While editing or inserting, the buffer is the current row, so lookups and calculations see
    // unposted changes.
    if (editing())
        return fieldValue(m_buffer, i);
    const QVariantList *row = currentRow();
    return row ? fieldValue(*row, i) : QVariant();
}

QVariant BufferedDataset::valueAt(int row, const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        return QVariant();
    // The row being edited shows its buffer; a row being inserted is no stored
    // row, so every stored row shows as stored.
    if (m_state == State::Edit && row == recNo())
        return fieldValue(m_buffer, i);
    const QVariantList *r = rowAt(row);
    return r ? fieldValue(*r, i) : QVariant();
}

QString BufferedDataset::format(int i, const QVariant &v) const
{
    return FieldValue::displayText(v, m_fields.at(i).displayFormat);
}

QString BufferedDataset::displayText(const QString &field) const
{
    const int i = fieldIndex(field);
    return i < 0 ? QString() : format(i, value(field));
}

QString BufferedDataset::displayTextAt(int row, const QString &field) const
{
    const int i = fieldIndex(field);
    return i < 0 ? QString() : format(i, valueAt(row, field));
}

void BufferedDataset::setValue(const QString &field, const QVariant &value)
{
    const int i = fieldIndex(field);
    if (i < 0) {
        qWarning("%s: no field %s", qPrintable(m_name), qPrintable(field));
        return;
    }
    if (!editing()) {
        m_error = QStringLiteral("%1 não está em edição.").arg(m_name);
        qWarning("%s: setValue(%s) outside edit or insert", qPrintable(m_name), qPrintable(field));
        return;
    }
    const FieldDef &f = m_fields.at(i);
    // Derived fields ignore writes without setting an error.
    if (f.kind == FieldDef::Kind::Lookup || (f.kind == FieldDef::Kind::Calculated && calculate))
        return;
    bool ok = false;
    // A value that fails coercion is still stored. Its field name stays in m_badValue until the
    // next insert, edit or cancel, so post() refuses the row.
    const QVariant v = FieldValue::coerce(value, f.type, &ok);
    if (!ok)
        m_badValue = f.name;
    m_buffer[i] = v;
    m_touched[i] = true;
    emit fieldChanged(f.name);
}

static bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, and a null and a value differ; otherwise FieldValue::compare decides.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return FieldValue::compare(a, b) == 0;
}

bool BufferedDataset::modified() const
{
    if (!editing())
        return false;
    for (int i = 0; i < m_fields.size(); ++i) {
        // An inserted row is modified once any field was set, even to null. An edited row is
        // modified only when a touched field differs from m_before.
        if (m_touched[i] && (m_state == State::Insert || !sameValue(m_before.value(i), m_buffer.value(i))))
            return true;
    }
    return false;
}

void BufferedDataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

bool BufferedDataset::fail(const QString &text)
{
    m_error = text;
    return false;
}

Predicate locatePredicate(const QString &field, const QVariant &value, Dataset::LocateOptions options)
{
    // Only the exact, case-sensitive match keeps the value's type; the other three compare its
    // text.
    if (value.isNull())
        return Predicate::isNull(field);
    const bool noCase = options.testFlag(Dataset::CaseInsensitive);
    if (options.testFlag(Dataset::PartialKey))
        return noCase ? Predicate::startsWithIgnoringCase(field, value.toString()) : Predicate::startsWith(field, value.toString());
    return noCase ? Predicate::equalIgnoringCase(field, value.toString()) : Predicate::equal(field, value);
}

bool BufferedDataset::checkBrowse() { return editing() ? post() : true; }

bool BufferedDataset::insert()
{
    if (!active())
        return fail(QStringLiteral("%1 está fechado.").arg(m_name));
    if (m_readOnly)
        return fail(QStringLiteral("%1 é somente leitura.").arg(m_name));
    if (!checkBrowse())
        return false;
    // An insert starts from typed nulls, and m_before copies them so later comparisons have a
    // baseline for every field.
    m_buffer = emptyRow();
    m_before = m_buffer;
    m_touched.assign(m_fields.size(), false);
    m_badValue.clear();
    m_error.clear();
    editStarted();
    setState(State::Insert);
    // If afterInsert refuses, the insert is cancelled and the text it left in m_error is put back
    // after cancel().
    if (afterInsert && !afterInsert(*this)) {
        const QString why = m_error;
        cancel();
        m_error = why;
        return false;
    }
    return true;
}

bool BufferedDataset::edit()
{
    if (!active())
        return fail(QStringLiteral("%1 está fechado.").arg(m_name));
    if (m_readOnly)
        return fail(QStringLiteral("%1 é somente leitura.").arg(m_name));
    if (editing())
        return true;
    if (!currentRow())
        return fail(QStringLiteral("%1 não tem registro para alterar.").arg(m_name));
    if (!prepareEdit())
        return false;
    // m_before is the row as read; post() compares against it to choose which fields to write.
    m_before = *currentRow();
    m_buffer = m_before;
    m_touched.assign(m_fields.size(), false);
    m_badValue.clear();
    m_error.clear();
    editStarted();
    setState(State::Edit);
    return true;
}

bool BufferedDataset::post()
{
    if (!active())
        return fail(QStringLiteral("%1 está fechado.").arg(m_name));
    if (!editing())
        return true;
    // The checks run in order: a value that failed coercion, then beforePost, then text length,
    // and only then the write. A beforePost that fails without text gets a generic message.
    if (!m_badValue.isEmpty())
        return fail(QStringLiteral("Valor inválido para o campo %1.").arg(m_badValue));
    if (beforePost) {
        m_error.clear();
        if (!beforePost(*this))
            return m_error.isEmpty() ? fail(QStringLiteral("O registro não pôde ser gravado.")) : false;
    }
    const bool inserting = m_state == State::Insert;
    QList<int> changed;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_touched[i])
            continue;
        const FieldDef &f = m_fields.at(i);
        if (f.kind == FieldDef::Kind::Lookup)
            continue;
        if (f.type == QMetaType::QString && f.size > 0 && m_buffer.at(i).toString().size() > f.size)
            return fail(QStringLiteral("O campo %1 aceita até %2 caracteres.").arg(f.name).arg(f.size));
        if (inserting || !sameValue(m_before.at(i), m_buffer.at(i)))
            changed.append(i);
    }
    // An edit with no changes returns to Browse without writing. An insert is always written, even
    // with no field touched.
    if (!inserting && changed.isEmpty()) {
        setState(State::Browse);
        return true;
    }
    m_error.clear();
    // If the write fails, the state and buffer stay as they were, so the row can be corrected and
    // posted again.
    if (!writeRow(inserting, m_before, m_buffer, changed))
        return false;
    m_buffer.clear();
    m_before.clear();
    setState(State::Browse);
    // afterPost runs once the row is stored and the state is Browse. If it fails, post returns
    // false, but the row stays written.
    if (afterPost && !afterPost(*this))
        return false;
    return true;
}

void BufferedDataset::cancel()
{
    if (!editing())
        return;
    m_buffer.clear();
    m_before.clear();
    m_badValue.clear();
    setState(State::Browse);
    emit currentChanged();
}

bool BufferedDataset::remove()
{
    if (!active())
        return fail(QStringLiteral("%1 está fechado.").arg(m_name));
    // Removing a row being inserted only drops the insert, even when the dataset is read-only,
    // because nothing was stored.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_readOnly)
        return fail(QStringLiteral("%1 é somente leitura.").arg(m_name));
    // A pending edit is dropped, not posted, before the stored row is deleted.
    if (m_state == State::Edit)
        cancel();
    if (!currentRow())
        return fail(QStringLiteral("%1 não tem registro para excluir.").arg(m_name));
    m_error.clear();
    if (!deleteCurrent())
        return false;
    if (afterDelete && !afterDelete(*this))
        return false;
    return true;
}
