/*
 * Keeps a table's rows in memory. m_rows owns each Row in the order it was added, m_view points to
 * the rows the filter lets through, sorted by before(), and m_cur indexes m_view. Each row takes a
 * seq from m_nextSeq that no other row of this object shares. That seq breaks ties in sorting and
 * serves as the bookmark, so a row is not lost when positions shift. Changing the order or the
 * filter rebuilds the view, while a write or delete adjusts it in place and leaves the cursor on
 * or near the touched row.
 */
#include "data/MemDataset.h"

#include "data/FieldValue.h"

#include <algorithm>

MemDataset::MemDataset(const QString &name, QObject *parent)
    : BufferedDataset(name, parent)
{
}

// Each call appends to the declared list and hands the whole list to setDataFields() again.
void MemDataset::addField(const QString &name, QMetaType::Type type, int size, const QString &displayFormat)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.displayFormat = displayFormat;
    m_declared.append(f);
    setDataFields(m_declared);
}

bool MemDataset::open()
{
    // Opening an open table keeps its rows; only a closed one starts empty with no current row.
    if (active())
        return true;
    m_rows.clear();
    m_view.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    setState(State::Browse);
    emit dataChanged();
    emit currentChanged();
    return true;
}

void MemDataset::close()
{
    if (!active())
        return;
    cancel();
    m_rows.clear();
    m_view.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    emit dataChanged();
    emit currentChanged();
}

// close() does nothing when inactive and open() nothing when active, so in either case the pair
// ends with an empty, open table.
void MemDataset::createDataset()
{
    close();
    open();
}

void MemDataset::emptyDataset()
{
    if (!active())
        return;
    cancel();
    m_rows.clear();
    m_view.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    emit dataChanged();
    emit currentChanged();
}

void MemDataset::first()
{
    if (!active() || !checkBrowse())
        return;
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    emit currentChanged();
}

void MemDataset::next()
{
    if (!active() || !checkBrowse())
        return;
    // On the last row the cursor stays put and only eof is set, with no currentChanged. For
    // example, with 3 rows and m_cur 2, the test 3 < 3 fails.
    if (m_cur >= 0 && m_cur + 1 < int(m_view.size())) {
        ++m_cur;
        m_bof = m_eof = false;
        emit currentChanged();
    } else {
        m_eof = true;
    }
}

void MemDataset::prior()
{
    if (!active() || !checkBrowse())
        return;
    if (m_cur > 0) {
        --m_cur;
        m_bof = m_eof = false;
        emit currentChanged();
    } else {
        m_bof = true;
    }
}

void MemDataset::last()
{
    if (!active() || !checkBrowse())
        return;
    m_cur = int(m_view.size()) - 1;
    m_eof = true;
    m_bof = m_view.empty();
    emit currentChanged();
}

// With no current row (m_cur -1), both eof() and bof() report true whatever the flags say.
bool MemDataset::eof() const { return m_eof || m_cur < 0; }
bool MemDataset::bof() const { return m_bof || m_cur < 0; }
int MemDataset::recordCount() const { return int(m_view.size()); }
int MemDataset::recNo() const { return m_cur; }

bool MemDataset::moveTo(int row)
{
    if (!active() || row < 0 || row >= int(m_view.size()) || !checkBrowse())
        return false;
    m_cur = row;
    m_bof = m_eof = false;
    emit currentChanged();
    return true;
}

QVariant MemDataset::bookmark() const
{
    // The bookmark is the row's seq rather than its position, so it survives re-sorting.
    // gotoBookmark() fails once the row is deleted or filtered out.
    return m_cur >= 0 ? QVariant(m_view[m_cur]->seq) : QVariant();
}

bool MemDataset::gotoBookmark(const QVariant &mark)
{
    if (!active() || mark.isNull() || !checkBrowse())
        return false;
    const quint64 seq = mark.toULongLong();
    for (int i = 0; i < int(m_view.size()); ++i) {
        if (m_view[i]->seq == seq) {
            m_cur = i;
            m_bof = m_eof = false;
            emit currentChanged();
            return true;
        }
    }
    return false;
}

bool MemDataset::before(const Row *a, const Row *b) const
{
    // The index fields are compared in turn and the first difference decides. Equal keys fall back
    // to seq, which keeps rows in the order they were added and makes the order strict, as
    // std::sort and upper_bound need.
    for (int i : m_order) {
        const int c = FieldValue::compare(a->values.at(i), b->values.at(i));
        if (c)
            return c < 0;
    }
    return a->seq < b->seq;
}

bool MemDataset::visible(const Row *r) const { return !m_filtered || m_filter.matches(readerFor(r->values)); }

void MemDataset::rebuild(const Row *keep)
{
    m_view.clear();
    for (const auto &r : m_rows)
        if (visible(r.get()))
            m_view.push_back(r.get());
    std::sort(m_view.begin(), m_view.end(), [this](const Row *a, const Row *b) { return before(a, b); });
    m_cur = m_view.empty() ? -1 : 0;
    // The cursor returns to keep if that row is still visible; otherwise it goes to the first row,
    // or to -1 when the view is empty.
    if (keep) {
        const auto it = std::find(m_view.begin(), m_view.end(), keep);
        if (it != m_view.end())
            m_cur = int(it - m_view.begin());
    }
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
}

void MemDataset::placeInView(Row *r)
{
    // A new row has the highest seq, so it lands after every row with an equal key. The cursor
    // moves onto the placed row.
    const auto it = std::upper_bound(m_view.begin(), m_view.end(), r, [this](const Row *a, const Row *b) { return before(a, b); });
    const auto at = it - m_view.begin();
    m_view.insert(it, r);
    m_cur = int(at);
}

void MemDataset::setIndexFieldNames(const QString &names)
{
    if (!checkBrowse())
        return;
    m_indexNames = names;
    m_order.clear();
    // Names are separated by ';' and trimmed. Unknown and Lookup fields are skipped with a
    // warning, but m_indexNames keeps the text as given. For example, "code; name" orders by code,
    // then name.
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = fieldIndex(n.trimmed());
        if (i >= 0 && fieldAt(i).kind != FieldDef::Kind::Lookup)
            m_order.append(i);
        else
            qWarning("%s: cannot order by %s", qPrintable(name()), qPrintable(n));
    }
    if (!active())
        return;
    rebuild(m_cur >= 0 ? m_view[m_cur] : nullptr);
    emit dataChanged();
    emit currentChanged();
}

void MemDataset::setFilter(const Predicate &filter)
{
    if (!checkBrowse())
        return;
    m_filter = filter;
    // While filtering is off, the predicate is only stored, to be applied when setFiltered(true)
    // rebuilds.
    if (active() && m_filtered) {
        rebuild(nullptr);
        emit dataChanged();
        emit currentChanged();
    }
}

void MemDataset::setFiltered(bool on)
{
    if (!checkBrowse() || on == m_filtered)
        return;
    m_filtered = on;
    if (active()) {
        rebuild(nullptr);
        emit dataChanged();
        emit currentChanged();
    }
}

bool MemDataset::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    if (!active() || !hasField(field) || !checkBrowse())
        return false;
    // Scans the view in its current order, so the first visible match becomes current.
    const Predicate p = locatePredicate(field, value, options);
    for (int i = 0; i < int(m_view.size()); ++i) {
        if (p.matches(readerFor(m_view[i]->values))) {
            m_cur = i;
            m_bof = m_eof = false;
            emit currentChanged();
            return true;
        }
    }
    return false;
}

// Searches only the visible rows and never moves the cursor. A comparison that yields no result
// counts as no match.
QVariant MemDataset::lookupValue(const QString &keyField, const QVariant &key, const QString &resultField) const
{
    const int k = fieldIndex(keyField), r = fieldIndex(resultField);
    if (!active() || k < 0 || r < 0)
        return QVariant();
    for (const Row *row : m_view) {
        const auto c = FieldValue::compareByValue(fieldValue(row->values, k), key);
        if (c && *c == 0)
            return fieldValue(row->values, r);
    }
    return QVariant();
}

// There is no source to reload, so this only reports whether the table is active and browsing.
bool MemDataset::refresh() { return active() && checkBrowse(); }

const QVariantList *MemDataset::currentRow() const { return m_cur >= 0 ? &m_view[m_cur]->values : nullptr; }

const QVariantList *MemDataset::rowAt(int row) const
{
    return row >= 0 && row < int(m_view.size()) ? &m_view[row]->values : nullptr;
}

bool MemDataset::writeRow(bool inserting, const QVariantList &, const QVariantList &after, const QList<int> &)
{
    Row *r = nullptr;
    if (inserting) {
        auto row = std::make_unique<Row>();
        row->seq = m_nextSeq++;
        r = row.get();
        m_rows.push_back(std::move(row));
    } else {
        // An edited row leaves the view and is placed again, because its key may have changed.
        r = m_view[m_cur];
        m_view.erase(m_view.begin() + m_cur);
    }
    r->values = after;
    const int was = m_cur;
    if (visible(r))
        placeInView(r);
    else
        m_cur = m_view.empty() ? -1 : qBound(0, was, int(m_view.size()) - 1);
    m_bof = m_eof = false;
    emit dataChanged();
    emit currentChanged();
    return true;
}

bool MemDataset::deleteCurrent()
{
    // Uses m_cur directly as a view index, so a current row must exist.
    Row *r = m_view[m_cur];
    m_view.erase(m_view.begin() + m_cur);
    m_rows.erase(std::find_if(m_rows.begin(), m_rows.end(), [r](const auto &p) { return p.get() == r; }));
    // The next row slides into the cursor's index. Deleting the last row moves the cursor to the
    // new last one, or to -1 when none remain.
    if (m_cur >= int(m_view.size()))
        m_cur = int(m_view.size()) - 1;
    m_eof = m_view.empty();
    emit dataChanged();
    emit currentChanged();
    return true;
}
