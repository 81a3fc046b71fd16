#include "data/TableDataset.h"

#include "data/FieldValue.h"
#include "data/Firebird.h"
#include "data/ReadRows.h"
#include "data/Transaction.h"
#include "base/Windows1252.h"

#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>

Q_LOGGING_CATEGORY(datasetSql, "dravune.sql", QtInfoMsg)

namespace {

// The slot of a large column not read yet.
struct BlobNotRead {};

constexpr int FirstBlock = 32;   // rows read at open: a screenful and a little more
constexpr int LastBlock = 128;   // rows read by last(): from there the rows are walked backwards
constexpr int MaxBlock = 1024;   // rows read at once while walking
constexpr int MaxWindow = 4096;  // rows kept around the current one
constexpr int PageRows = 64;     // rows read at once for a grid away from the window
constexpr int MaxPages = 32;
// Lookups read together: the keys of one statement at most, and how many
// rows after and before the one shown give theirs.
constexpr int LookupBatch = 128;
constexpr int LookupAhead = 160;
constexpr int LookupBehind = 32;
// Lookup answers kept: a run over a million rows meets every title of the
// store, and keeping each answer made its memory grow with the rows. Past
// this many the answers start afresh; the keys ahead are read in batches
// anyway, so a forgotten answer costs one more batch, not a statement a row.
constexpr int MaxLookups = 8192;
constexpr int MaxKeptReads = 16; // statements kept for one transaction scope

// Room for adding more lookup answers, made by forgetting the old ones.
void boundLookups(QHash<QString, QVariant> &answers, int adding)
{
    if (answers.size() + adding > MaxLookups)
        answers.clear();
}

bool isNotRead(const QVariant &v) { return v.metaType() == QMetaType::fromType<BlobNotRead>(); }

// The first character of text that the database's code page cannot keep
// (both halves of one outside the basic plane); empty when there is none.
QString unkeptCharacter(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (Windows1252::canEncode(text.at(i)))
            continue;
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return QString();
}

QString withoutTrailingBlanks(QString t)
{
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

bool sameText(const QString &a, const QString &b) { return withoutTrailingBlanks(a) == withoutTrailingBlanks(b); }

// The prefix a filter holds field's text to (a prefix alone, or one of the
// parts joined by "and" at its top); empty when it holds none.
QString filterPrefix(const Predicate &filter, const QString &field)
{
    if (filter.op() == Predicate::Op::StartsWith && !filter.ignoresCase()
        && filter.field().compare(field, Qt::CaseInsensitive) == 0)
        return filter.values().value(0).toString();
    QString longest;
    if (filter.op() == Predicate::Op::And) {
        for (const Predicate &part : filter.parts()) {
            const QString prefix = filterPrefix(part, field);
            if (Windows1252::encode(prefix) > Windows1252::encode(longest))
                longest = prefix;
        }
    }
    return longest;
}

QMetaType::Type typeOf(int fbType, int subType, int scale)
{
    switch (fbType) {
    case 7:  // SMALLINT
    case 8:  // INTEGER
        return scale < 0 ? QMetaType::Double : QMetaType::Int;
    case 16: // BIGINT
        return scale < 0 ? QMetaType::Double : QMetaType::LongLong;
    case 10: // FLOAT
    case 27: // DOUBLE PRECISION
        return QMetaType::Double;
    case 12: // DATE
        return QMetaType::QDate;
    case 13: // TIME
        return QMetaType::QTime;
    case 35: // TIMESTAMP
        return QMetaType::QDateTime;
    case 23: // BOOLEAN
        return QMetaType::Bool;
    case 261: // BLOB
        return subType == 1 ? QMetaType::QString : QMetaType::QByteArray;
    default: // CHAR, VARCHAR
        return QMetaType::QString;
    }
}

} // namespace

TableDataset::TableDataset(const QString &name, const QString &table, const QString &connectionName, QObject *parent)
    : BufferedDataset(name, parent)
    , m_table(table.toUpper())
    , m_connection(connectionName)
{
    connect(this, &Dataset::dataChanged, this, [this] {
        m_lookups.clear();
        m_pages.clear();
        m_anchorPos = -1;
    });
    // Rows written inside a transaction that was rolled back are not in the
    // database: read the window again.
    // An edit begun inside it is dropped too: the unit that ran it starts over.
    connect(TransactionEvents::instance(), &TransactionEvents::rolledBack, this, [this](const QString &conn) {
        if (conn != m_connection || !active())
            return;
        if (editing() && m_editInScope && m_editEpoch + 1 == TransactionScope::epoch(db()))
            cancel();
        if (!editing())
            refresh();
    });
}

TableDataset::~TableDataset() = default;

QSqlDatabase TableDataset::db() const { return QSqlDatabase::database(m_connection, false); }

void TableDataset::forgetStructure()
{
    if (active())
        close();
    m_structured = false;
}

bool TableDataset::useStructureOf(const TableDataset &other)
{
    if (active() || !other.m_structured || other.m_table != m_table || other.m_connection != m_connection)
        return false;
    applyStructure(other.m_columns);
    return true;
}

bool TableDataset::loadStructure()
{
    if (m_structured)
        return true;
    QSqlQuery q(db());
    const QString sql = QStringLiteral(
        "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_SCALE, "
        "f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION");
    qCDebug(datasetSql).noquote() << sql << "\n   " << QVariantList{m_table};
    QList<FieldDef> defs;
    const bool read = ReadRows::run(q, sql, {m_table}, [&defs](const QSqlQuery &q) {
        FieldDef f;
        f.name = q.value(0).toString();
        const int fbType = q.value(1).toInt();
        f.type = typeOf(fbType, q.value(2).toInt(), q.value(3).toInt());
        if (fbType == 14 || fbType == 37)
            f.size = q.value(4).toInt();
        defs.append(f);
        return true;
    }, &m_error);
    if (!read)
        return false;
    if (defs.isEmpty())
        return fail(QStringLiteral("A tabela %1 não existe no banco de dados.").arg(m_table));
    applyStructure(defs);
    return true;
}

void TableDataset::applyStructure(const QList<FieldDef> &defs)
{
    m_columns = defs;
    setDataFields(defs);
    m_id = fieldIndex(QStringLiteral("ID"));
    if (m_id >= dataFieldCount())
        m_id = -1;
    m_selected.clear();
    m_blobs.clear();
    QStringList cols;
    for (int i = 0; i < dataFieldCount(); ++i) {
        const FieldDef &f = fieldAt(i);
        const bool large = f.type == QMetaType::QByteArray || (f.type == QMetaType::QString && f.size == 0);
        if (large && m_id >= 0) {
            m_blobs.append(i);
            continue;
        }
        m_selected.append(i);
        cols << Firebird::quotedName(f.name);
    }
    m_selectList = cols.join(QStringLiteral(", "));
    m_source.clear();
    for (int f = 0; f < fieldCount(); ++f)
        m_source.append(m_selected.contains(f) ? int(m_selected.indexOf(f)) : (m_blobs.contains(f) ? -1 : -2));
    m_structured = true;
}

QString TableDataset::column(int field) const { return Firebird::quotedName(fieldAt(field).name); }

std::optional<Predicate::Column> TableDataset::resolve(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || i >= dataFieldCount())
        return std::nullopt;
    const FieldDef &f = fieldAt(i);
    return Predicate::Column{column(i), f.type, f.size};
}

bool TableDataset::compilePredicate(const Predicate &p, Sql *out) const
{
    out->text.clear();
    out->params.clear();
    QString error;
    if (!p.toSql([this](const QString &f) { return resolve(f); }, &out->text, &out->params, &error)) {
        m_error = error;
        return false;
    }
    for (const QVariant &v : std::as_const(out->params)) {
        if (v.metaType().id() != QMetaType::QString)
            continue;
        const QString c = unkeptCharacter(v.toString());
        if (!c.isEmpty()) {
            m_error = QStringLiteral("O texto procurado tem o caractere \u201c%1\u201d, que o banco de dados não guarda.").arg(c);
            return false;
        }
    }
    return true;
}

// The filter as SQL and the order it implies: fields the filter pins to one
// value lead the order, which changes nothing in it but lets the server walk
// the (field, ID) index of that value.
void TableDataset::prepareQueries()
{
    m_anchorPos = -1;
    m_filterSql = Sql();
    m_filterError.clear();
    QList<int> &pinned = m_pinned;
    pinned.clear();
    if (m_filtered && !m_filter.matchesAll()) {
        if (!compilePredicate(m_filter, &m_filterSql))
            m_filterError = m_error;
        for (const auto &pin : m_filter.pinnedFields()) {
            const int i = fieldIndex(pin.first);
            if (i >= 0 && i < dataFieldCount() && !m_blobs.contains(i) && !pinned.contains(i))
                pinned.append(i);
        }
    }
    QList<int> order;
    for (const QString &n : m_indexNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = fieldIndex(n.trimmed());
        if (i < 0 || i >= dataFieldCount() || m_blobs.contains(i)) {
            qWarning("%s: cannot order by %s", qPrintable(name()), qPrintable(n));
            continue;
        }
        if (!order.contains(i))
            order.append(i);
    }
    m_order.clear();
    if (m_id >= 0) {
        for (int i : pinned)
            if (!order.contains(i))
                m_order.append(i);
    }
    m_order += order;
    if (m_id >= 0 && !m_order.contains(m_id))
        m_order.append(m_id);
}

QString TableDataset::orderBy(bool descending, const QList<int> &leading) const
{
    QStringList parts;
    // A row read by its identifier needs no other order.
    for (int i : leading.contains(m_id) ? leading : leading + m_order)
        parts << (descending ? column(i) + QStringLiteral(" DESC") : column(i));
    return parts.join(QStringLiteral(", "));
}

// Rows after (or before) anchor in the order, nulls first as Firebird sorts
// them ascending. With nonNullLead the first order field is bounded by a plain
// comparison the index can start from.
TableDataset::Sql TableDataset::keyClause(const Row &anchor, bool forward, bool inclusive, bool nonNullLead) const
{
    Sql out;
    QStringList terms;
    for (int t = 0; t <= m_order.size(); ++t) {
        const bool allEqual = t == m_order.size();
        if (allEqual && !inclusive)
            break;
        QStringList conj;
        QVariantList params;
        for (int j = 0; j < t; ++j) {
            const QVariant &v = anchor.at(m_order.at(j));
            if (v.isNull()) {
                conj << column(m_order.at(j)) + QStringLiteral(" IS NULL");
            } else {
                conj << column(m_order.at(j)) + QStringLiteral(" = ?");
                params << v;
            }
        }
        if (!allEqual) {
            const int f = m_order.at(t);
            const QVariant &v = anchor.at(f);
            if (forward) {
                if (v.isNull()) {
                    conj << column(f) + QStringLiteral(" IS NOT NULL");
                } else {
                    conj << column(f) + QStringLiteral(" > ?");
                    params << v;
                }
            } else {
                if (v.isNull())
                    continue; // nothing sorts before a null
                if (t == 0 && nonNullLead) {
                    conj << column(f) + QStringLiteral(" < ?");
                } else {
                    conj << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(column(f));
                }
                params << v;
            }
        }
        terms << QLatin1Char('(') + conj.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        out.params += params;
    }
    if (terms.isEmpty()) {
        out.text = QStringLiteral("(1 = 0)");
        return out;
    }
    out.text = QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    const QVariant &lead = anchor.at(m_order.first());
    if (nonNullLead && !lead.isNull()) {
        out.text = QStringLiteral("(%1 %2 ? AND %3)").arg(column(m_order.first()), forward ? QStringLiteral(">=") : QStringLiteral("<="), out.text);
        out.params.prepend(lead);
    }
    return out;
}

bool TableDataset::runSelect(QSqlQuery &q, const QString &sql, const QVariantList &params) const
{
    Firebird::StatementWatch watch(q);
    qCDebug(datasetSql).noquote() << sql << "\n   " << params;
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &p : params)
            q.addBindValue(p);
        ok = TransactionScope::exec(q);
    }
    if (!ok)
        m_error = Firebird::errorText(q.lastError());
    return ok;
}

// Inside a transaction scope a read prepared before runs again with its new
// values: the statement belongs to the scope's transaction, which is still
// the one in force while the scope's epoch stands. Outside a scope each read
// is prepared anew: the driver gives a statement a transaction of its own
// that lasts as long as the statement, so one kept would go on reading the
// rows as they stood when it was first run.
QSqlQuery *TableDataset::select(const QString &sql, const QVariantList &params, std::unique_ptr<QSqlQuery> *fresh) const
{
    const QSqlDatabase d = db();
    if (!TransactionScope::isOpen(d)) {
        m_reads.clear();
        *fresh = std::make_unique<QSqlQuery>(d);
        return runSelect(**fresh, sql, params) ? fresh->get() : nullptr;
    }
    const quint64 epoch = TransactionScope::epoch(d);
    if (epoch != m_readEpoch) {
        m_reads.clear();
        m_readEpoch = epoch;
    }
    const auto kept = m_reads.find(sql);
    if (kept != m_reads.end()) {
        QSqlQuery &q = *kept->second;
        qCDebug(datasetSql).noquote() << sql << "\n   " << params;
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params.at(i));
        if (TransactionScope::exec(q))
            return &q;
        m_error = Firebird::errorText(q.lastError());
        m_reads.erase(kept);
        return nullptr;
    }
    auto q = std::make_unique<QSqlQuery>(d);
    if (!runSelect(*q, sql, params))
        return nullptr;
    if (int(m_reads.size()) >= MaxKeptReads)
        m_reads.clear();
    return m_reads.emplace(sql, std::move(q)).first->second.get();
}

TableDataset::Sql TableDataset::selectSql(const QList<Sql> &conditions, bool descending, int first, int skip,
                                          const QList<int> &leading) const
{
    Sql out;
    out.text = QStringLiteral("SELECT ");
    if (first > 0)
        out.text += QStringLiteral("FIRST %1 ").arg(first);
    if (skip > 0)
        out.text += QStringLiteral("SKIP %1 ").arg(skip);
    out.text += m_selectList + QStringLiteral(" FROM ") + Firebird::quotedName(m_table);
    QStringList where;
    if (!m_filterSql.text.isEmpty()) {
        where << m_filterSql.text;
        out.params += m_filterSql.params;
    }
    for (const Sql &c : conditions) {
        if (c.text.isEmpty())
            continue;
        where << c.text;
        out.params += c.params;
    }
    if (!where.isEmpty())
        out.text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!m_order.isEmpty())
        out.text += QStringLiteral(" ORDER BY ") + orderBy(descending, leading);
    return out;
}

// The rows of a statement whose columns from the offset-th on are the
// select list, each to the list part gives it.
bool TableDataset::readRows(const Sql &sql, int offset, const std::function<std::vector<Row> *(const QSqlQuery &)> &part) const
{
    std::unique_ptr<QSqlQuery> fresh;
    QSqlQuery *q = select(sql.text, sql.params, &fresh);
    if (!q)
        return false;
    const QVariant notRead = QVariant::fromValue(BlobNotRead{});
    const int n = fieldCount();
    return ReadRows::rows(*q, [&](const QSqlQuery &q) {
        Row row;
        row.reserve(n);
        for (int f = 0; f < n; ++f) {
            const int j = m_source.at(f);
            if (j >= 0) {
                QVariant v = q.value(offset + j);
                const auto type = fieldAt(f).type;
                if (v.metaType().id() != type)
                    v = FieldValue::coerce(v, type);
                row.append(std::move(v));
            } else {
                row.append(j == -1 ? notRead : QVariant(QMetaType(fieldAt(f).type)));
            }
        }
        part(q)->push_back(std::move(row));
        return true;
    }, &m_error);
}

bool TableDataset::fetch(const QList<Sql> &conditions, bool descending, int first, int skip, std::vector<Row> *out,
                         const QList<int> &leading) const
{
    if (!m_filterError.isEmpty()) {
        m_error = m_filterError;
        return false;
    }
    const size_t had = out->size();
    if (!readRows(selectSql(conditions, descending, first, skip, leading), 0, [out](const QSqlQuery &) { return out; })) {
        // Rows up to a failed one are not the rows asked for.
        out->resize(had);
        return false;
    }
    return true;
}

// The rows before a place (nearest first) and from it on, in one statement:
// the keyset reads side by side, each row marked with the one it belongs
// to. nullField, when not -1: the rows before are those where that order
// field is below the place's, so those where it is null (which sort before
// all others) are read apart, each part through its own index, and come last.
bool TableDataset::fetchAround(const QList<Sql> &before, int nullField, int rowsBefore, const QList<Sql> &from, int rowsFrom,
                               std::vector<Row> *earlier, std::vector<Row> *later) const
{
    if (!m_filterError.isEmpty()) {
        m_error = m_filterError;
        return false;
    }
    const QString part = QStringLiteral("SELECT %1, %2 FROM (%3)");
    const Sql back = selectSql(before, true, rowsBefore, 0);
    const Sql on = selectSql(from, false, rowsFrom, 0);
    Sql all{part.arg(QStringLiteral("0"), m_selectList, back.text) + QStringLiteral(" UNION ALL ")
                + part.arg(QStringLiteral("1"), m_selectList, on.text),
            back.params + on.params};
    if (nullField >= 0) {
        const Sql nulls = selectSql({Sql{column(nullField) + QStringLiteral(" IS NULL"), {}}}, true, rowsBefore, 0);
        all.text += QStringLiteral(" UNION ALL ") + part.arg(QStringLiteral("2"), m_selectList, nulls.text);
        all.params += nulls.params;
    }
    std::vector<Row> nullRows;
    earlier->clear();
    later->clear();
    const bool read = readRows(all, 1, [&](const QSqlQuery &q) {
        const int which = q.value(0).toInt();
        return which == 0 ? earlier : which == 1 ? later : &nullRows;
    });
    if (!read) {
        earlier->clear();
        later->clear();
        return false;
    }
    for (Row &r : nullRows)
        earlier->push_back(std::move(r));
    if (int(earlier->size()) > rowsBefore)
        earlier->resize(size_t(rowsBefore));
    return true;
}

bool TableDataset::fetchForward(const Row *anchor, bool inclusive, int n, std::vector<Row> *out) const
{
    QList<Sql> conds;
    if (anchor)
        conds << keyClause(*anchor, true, inclusive, true);
    return fetch(conds, false, n, 0, out);
}

// Rows before anchor, nearest first. Rows whose first order field is null
// come before all others; they are read apart so that the rest can be read
// from the index.
bool TableDataset::fetchBackward(const Row *anchor, int n, std::vector<Row> *out) const
{
    if (!anchor)
        return fetch({}, true, n, 0, out);
    const bool leadNull = anchor->at(m_order.first()).isNull();
    if (!fetch({keyClause(*anchor, false, false, !leadNull)}, true, n, 0, out))
        return false;
    if (!leadNull && int(out->size()) < n) {
        Sql nulls{column(m_order.first()) + QStringLiteral(" IS NULL"), {}};
        return fetch({nulls}, true, n - int(out->size()), 0, out);
    }
    return true;
}

bool TableDataset::countRows(const QList<Sql> &conditions, int *count) const
{
    if (!m_filterError.isEmpty()) {
        m_error = m_filterError;
        return false;
    }
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + Firebird::quotedName(m_table);
    QStringList where;
    QVariantList params;
    if (!m_filterSql.text.isEmpty()) {
        where << m_filterSql.text;
        params += m_filterSql.params;
    }
    for (const Sql &c : conditions) {
        where << c.text;
        params += c.params;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    std::unique_ptr<QSqlQuery> fresh;
    QSqlQuery *q = select(sql, params, &fresh);
    if (!q)
        return false;
    bool got = false;
    if (!ReadRows::rows(*q, [&](const QSqlQuery &q) {
            *count = q.value(0).toInt();
            got = true;
            return false;
        }, &m_error))
        return false;
    if (!got)
        m_error = QStringLiteral("A contagem de %1 não deu resultado.").arg(m_table);
    return got;
}

void TableDataset::seat(std::vector<Row> rows, bool atStart, bool atEnd, int base) const
{
    if (m_base >= 0 && m_cur >= 0 && m_cur < int(m_seg.size())) {
        m_anchor = m_seg[m_cur];
        m_anchorPos = m_base + m_cur;
    }
    m_seg.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    m_unread = false;
    ++m_epoch;
    m_front = 0;
    m_cur = m_seg.empty() ? -1 : 0;
    m_atStart = atStart;
    m_atEnd = atEnd;
    m_base = atStart ? 0 : base;
    if (atStart && atEnd)
        m_count = int(m_seg.size());
    m_block = FirstBlock;
    m_pages.clear();
}

bool TableDataset::extendForward(int block) const
{
    if (m_atEnd || m_seg.empty() || m_id < 0)
        return false;
    m_block = block > 0 ? block : qMin(MaxBlock, m_block * 4);
    std::vector<Row> rows;
    if (!fetchForward(&m_seg.back(), false, m_block, &rows)) {
        readFailed();
        return false;
    }
    if (int(rows.size()) < m_block)
        m_atEnd = true;
    for (Row &r : rows)
        m_seg.push_back(std::move(r));
    const int excess = int(m_seg.size()) - MaxWindow;
    const int droppable = qMin(excess, m_cur - PageRows);
    if (droppable > 0) {
        m_seg.erase(m_seg.begin(), m_seg.begin() + droppable);
        m_cur -= droppable;
        m_front += droppable;
        m_atStart = false;
        if (m_base >= 0)
            m_base += droppable;
    }
    if (m_atStart && m_atEnd)
        m_count = int(m_seg.size());
    return !rows.empty();
}

bool TableDataset::extendBackward(int block) const
{
    if (m_atStart || m_seg.empty() || m_id < 0)
        return false;
    m_block = block > 0 ? block : qMin(MaxBlock, m_block * 4);
    std::vector<Row> rows;
    if (!fetchBackward(&m_seg.front(), m_block, &rows)) {
        readFailed();
        return false;
    }
    if (int(rows.size()) < m_block) {
        m_atStart = true;
        m_base = int(rows.size()); // the old first row's place
    }
    for (Row &r : rows)
        m_seg.push_front(std::move(r));
    m_cur += int(rows.size());
    m_front -= qint64(rows.size());
    if (m_base >= 0)
        m_base -= int(rows.size());
    const int excess = int(m_seg.size()) - MaxWindow;
    const int droppable = qMin(excess, int(m_seg.size()) - 1 - m_cur - PageRows);
    if (droppable > 0) {
        m_seg.erase(m_seg.end() - droppable, m_seg.end());
        m_atEnd = false;
    }
    if (m_atStart && m_atEnd)
        m_count = int(m_seg.size());
    return !rows.empty();
}

// A read on the way failed: the rows at hand stop short of the real end.
void TableDataset::readFailed() const
{
    m_readError = m_error;
    qWarning("%s: %s", qPrintable(name()), qPrintable(m_error));
}

void TableDataset::invalidate() const
{
    m_count = -1;
    m_base = -1;
    m_anchorPos = -1;
    m_pages.clear();
    m_lookups.clear();
}

// The first rows of the order and filter; a table without ID whole.
void TableDataset::reload()
{
    m_readError.clear(); // the rows are read anew
    std::vector<Row> rows;
    const int n = m_id >= 0 ? FirstBlock : 0;
    m_count = -1;
    if (!fetch({}, false, n, 0, &rows))
        readFailed();
    const bool whole = n == 0 || int(rows.size()) < n;
    seat(std::move(rows), true, whole, 0);
    m_bof = true;
    m_eof = m_seg.empty();
}

// A window of the rows read before a place (nearest first) and from it on,
// the first of those current; fewer rows before it than asked for are all
// there are.
void TableDataset::seatAround(std::vector<Row> earlier, std::vector<Row> later) const
{
    const int before = int(earlier.size());
    const bool atStart = before < m_rowsBefore;
    const bool atEnd = int(later.size()) < FirstBlock;
    std::reverse(earlier.begin(), earlier.end());
    for (Row &r : later)
        earlier.push_back(std::move(r));
    seat(std::move(earlier), atStart, atEnd, -1);
    m_cur = m_seg.empty() ? -1 : qMin(before, int(m_seg.size()) - 1);
}

// A window starting at anchor's place (anchor itself when it still is in the
// order and filter), or ending before it when nothing follows; with the rows
// a grid shows above it when one asked for them.
void TableDataset::reseatAt(const Row &anchor)
{
    m_readError.clear();
    invalidate();
    std::vector<Row> rows;
    if (m_rowsBefore > 0 && m_id >= 0) {
        // The rows a grid shows above it, in the same read.
        const bool leadNull = anchor.at(m_order.first()).isNull();
        std::vector<Row> earlier;
        if (!fetchAround({keyClause(anchor, false, false, !leadNull)}, leadNull ? -1 : m_order.first(), m_rowsBefore,
                         {keyClause(anchor, true, true, true)}, FirstBlock, &earlier, &rows)) {
            readFailed();
        } else if (!rows.empty() || !earlier.empty()) {
            // Nothing from the anchor on: the window ends at the last row, current.
            seatAround(std::move(earlier), std::move(rows));
            m_bof = m_eof = false;
            return;
        }
    } else if (!fetchForward(&anchor, true, FirstBlock, &rows)) {
        readFailed();
    }
    if (!rows.empty()) {
        const bool end = int(rows.size()) < FirstBlock;
        seat(std::move(rows), false, end, -1);
    } else {
        if (!fetchBackward(&anchor, FirstBlock, &rows))
            readFailed();
        std::reverse(rows.begin(), rows.end());
        const bool start = int(rows.size()) < FirstBlock;
        seat(std::move(rows), start, true, -1);
        m_cur = int(m_seg.size()) - 1;
    }
    m_bof = m_eof = m_seg.empty();
}

bool TableDataset::open()
{
    if (active())
        return true;
    const QSqlDatabase d = db();
    if (!d.isValid() || !d.isOpen())
        return fail(QStringLiteral("Banco de dados não está aberto."));
    if (!loadStructure())
        return false;
    prepareQueries();
    m_error.clear();
    m_readError.clear();
    invalidate();
    if (!m_filterError.isEmpty())
        return fail(m_filterError);
    if (m_id >= 0) {
        // The first rows are read when they are first needed, so that a
        // screen that opens the dataset and moves it at once (a locate, the
        // last row, another order) reads once.
        readLater();
    } else {
        std::vector<Row> rows;
        if (!fetch({}, false, 0, 0, &rows))
            return false;
        seat(std::move(rows), true, true, 0);
        m_bof = true;
        m_eof = m_seg.empty();
    }
    setState(State::Browse);
    emit dataChanged();
    emit currentChanged();
    return true;
}

void TableDataset::close()
{
    if (!active())
        return;
    cancel();
    m_unread = false;
    m_seg.clear();
    ++m_epoch;
    m_cur = -1;
    m_eof = m_bof = true;
    m_log.clear();
    m_statements.clear();
    m_reads.clear();
    m_readError.clear();
    invalidate();
    setState(State::Inactive);
    emit dataChanged();
    emit currentChanged();
}

void TableDataset::moved()
{
    m_bof = m_eof = false;
    emit currentChanged();
}

// The first rows of the order and filter are read when next needed (a table
// without ID is read whole at once).
void TableDataset::readLater()
{
    m_readError.clear(); // the rows are read anew
    if (m_id < 0) {
        reload();
        return;
    }
    invalidate();
    seat({}, true, false, 0);
    m_unread = true;
    m_bof = true;
    m_eof = false;
}

void TableDataset::readFirst() const
{
    if (!m_unread)
        return;
    m_unread = false;
    std::vector<Row> rows;
    if (!fetch({}, false, FirstBlock, 0, &rows))
        readFailed();
    const bool whole = int(rows.size()) < FirstBlock;
    seat(std::move(rows), true, whole, 0);
    m_bof = true;
    m_eof = m_seg.empty();
}

void TableDataset::first()
{
    if (!active() || !checkBrowse())
        return;
    m_readError.clear(); // a new walk
    if (m_unread)
        readFirst();
    else if (!(m_atStart && !m_seg.empty()))
        reload();
    m_cur = m_seg.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_seg.empty();
    emit currentChanged();
}

void TableDataset::next()
{
    if (!active() || !checkBrowse())
        return;
    readFirst();
    if (m_cur < 0) {
        m_eof = true;
        return;
    }
    // Walking on past the rows at hand: most walks go to the end.
    if (m_cur + 1 >= int(m_seg.size()) && !extendForward(MaxBlock)) {
        m_eof = true;
        return;
    }
    ++m_cur;
    moved();
}

void TableDataset::prior()
{
    if (!active() || !checkBrowse())
        return;
    readFirst();
    if (m_cur < 0) {
        m_bof = true;
        return;
    }
    if (m_cur == 0 && !extendBackward(MaxBlock)) {
        m_bof = true;
        return;
    }
    --m_cur;
    moved();
}

void TableDataset::last()
{
    if (!active() || !checkBrowse())
        return;
    m_unread = false;
    if (!(m_atEnd && !m_seg.empty())) {
        std::vector<Row> rows;
        // One read of what walking back from the last row needs.
        const int block = m_lastRows > 0 ? m_lastRows : LastBlock;
        if (!fetchBackward(nullptr, block, &rows))
            readFailed();
        std::reverse(rows.begin(), rows.end());
        const bool start = int(rows.size()) < block;
        const int count = m_count;
        seat(std::move(rows), start, true, -1);
        if (count >= 0 && !start)
            m_base = count - int(m_seg.size());
    }
    m_cur = int(m_seg.size()) - 1;
    m_eof = true;
    m_bof = m_seg.empty();
    emit currentChanged();
}

bool TableDataset::eof() const
{
    readFirst();
    return m_eof || m_cur < 0;
}

bool TableDataset::bof() const
{
    readFirst();
    return m_bof || m_cur < 0;
}

int TableDataset::recordCount() const
{
    if (!active())
        return 0;
    readFirst();
    if (m_atStart && m_atEnd)
        return int(m_seg.size());
    if (m_count < 0) {
        int n = 0;
        if (!countRows({}, &n)) {
            readFailed();
            return int(m_seg.size());
        }
        m_count = n;
    }
    return m_count;
}

bool TableDataset::isEmpty() const
{
    // The window holds the current row whenever there is one.
    readFirst();
    return !active() || m_seg.empty();
}

Dataset::Span TableDataset::span() const
{
    readFirst();
    Span s;
    s.epoch = m_epoch;
    if (!active() || m_seg.empty())
        return s;
    s.rows = int(m_seg.size());
    s.current = m_cur;
    s.atStart = m_atStart || m_id < 0;
    s.atEnd = m_atEnd || m_id < 0;
    s.front = m_front;
    return s;
}

bool TableDataset::extendSpan(bool forward, int rows)
{
    readFirst();
    if (!active() || m_id < 0 || m_seg.empty() || (forward ? m_atEnd : m_atStart))
        return false;
    // A grid scrolled far from the current row stops at a window's worth of
    // rows; moving the current row on lets it go further.
    if (int(m_seg.size()) >= MaxWindow) {
        const int spare = forward ? m_cur - PageRows : int(m_seg.size()) - 1 - m_cur - PageRows;
        if (spare <= 0)
            return false;
    }
    const int block = rows > 0 ? qMin(rows, MaxBlock) : 0;
    return forward ? extendForward(block) : extendBackward(block);
}

QVariant TableDataset::spanValue(int row, const QString &field) const
{
    readFirst();
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= int(m_seg.size()))
        return QVariant();
    if (state() == State::Edit && row == m_cur)
        return value(field);
    return fieldValue(m_seg[row], i);
}

bool TableDataset::moveToSpan(int row)
{
    readFirst();
    if (!active() || row < 0 || row >= int(m_seg.size()))
        return false;
    if (editing()) {
        // The post may move rows of the window: find the chosen row again.
        const QVariant target = m_id >= 0 ? m_seg[row].at(m_id) : QVariant();
        if (!post())
            return false;
        if (m_id >= 0) {
            row = findId(target);
            if (row < 0)
                return gotoBookmark(target);
        }
        if (row >= int(m_seg.size()))
            return false;
    }
    m_cur = row;
    moved();
    return true;
}

int TableDataset::recNo() const
{
    readFirst();
    if (!active() || m_cur < 0)
        return -1;
    if (m_base < 0) {
        int place = placeFromAnchor(m_seg[m_cur]);
        if (place < 0) {
            if (!countRows({keyClause(m_seg[m_cur], false, false, false)}, &place)) {
                readFailed();
                return -1;
            }
        }
        m_base = place - m_cur;
    }
    return m_base + m_cur;
}

int TableDataset::compareInOrder(const Row &a, const Row &b) const
{
    for (int f : m_order) {
        const QVariant &x = a.at(f), &y = b.at(f);
        int c = 0;
        if (fieldAt(f).type == QMetaType::QString && !x.isNull() && !y.isNull()) {
            // As the server compares text: its code page's bytes, trailing blanks ignored.
            auto key = [](const QVariant &v) { return Windows1252::encode(withoutTrailingBlanks(v.toString())); };
            c = key(x).compare(key(y));
        } else {
            c = FieldValue::compare(x, y);
        }
        if (c)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

// The place of row counted from the last row whose place was known, so that
// a locate near it (each letter typed in a search) counts only the rows in
// between. -1 when there is no such row to count from.
int TableDataset::placeFromAnchor(const Row &row) const
{
    if (m_anchorPos < 0 || m_order.isEmpty())
        return -1;
    const int c = compareInOrder(row, m_anchor);
    if (c == 0)
        return m_anchorPos;
    const int lead = m_order.first();
    if (row.at(lead).isNull() || m_anchor.at(lead).isNull())
        return -1;
    const Row &low = c > 0 ? m_anchor : row;
    const Row &high = c > 0 ? row : m_anchor;
    int between = 0;
    if (!countRows({keyClause(low, true, false, true), keyClause(high, false, false, true)}, &between))
        return -1;
    return c > 0 ? m_anchorPos + between + 1 : m_anchorPos - between - 1;
}

bool TableDataset::moveTo(int row)
{
    if (!active() || row < 0 || !checkBrowse())
        return false;
    readFirst();
    const int here = recNo();
    if (here < 0 && !m_seg.empty())
        return false;
    const int end = m_base + int(m_seg.size());
    if (!m_seg.empty() && row >= end && row - end < MaxBlock * 2) {
        while (row >= m_base + int(m_seg.size()) && extendForward()) {
        }
    } else if (!m_seg.empty() && row < m_base && m_base - row < MaxBlock * 2) {
        while (row < m_base && extendBackward()) {
        }
    }
    if (m_seg.empty() || row < m_base || row >= m_base + int(m_seg.size())) {
        if (m_id < 0)
            return false;
        std::vector<Row> rows;
        if (!fetch({}, false, FirstBlock, row, &rows)) {
            readFailed();
            return false;
        }
        if (rows.empty())
            return false;
        const bool atEnd = int(rows.size()) < FirstBlock;
        seat(std::move(rows), row == 0, atEnd, row);
    }
    m_cur = row - m_base;
    moved();
    return true;
}

const QVariantList *TableDataset::currentRow() const
{
    readFirst();
    return m_cur >= 0 && m_cur < int(m_seg.size()) ? &m_seg[m_cur] : nullptr;
}

const QVariantList *TableDataset::rowAt(int row) const
{
    if (!active() || row < 0)
        return nullptr;
    readFirst();
    if (!m_seg.empty() && m_base < 0)
        recNo();
    if (m_base >= 0 && row >= m_base && row < m_base + int(m_seg.size()))
        return &m_seg[row - m_base];
    if (m_id < 0)
        return nullptr;
    // Rows near the window (a grid showing the rows around the current one)
    // are read by key from its edges; only far rows are read by place.
    if (m_base >= 0 && !m_seg.empty()) {
        const int end = m_base + int(m_seg.size());
        if (row >= end && row - end < PageRows * 4) {
            while (row >= m_base + int(m_seg.size()) && extendForward()) {
            }
        } else if (row < m_base && m_base - row < PageRows * 4) {
            while (row < m_base && extendBackward()) {
            }
        }
        if (row >= m_base && row < m_base + int(m_seg.size()))
            return &m_seg[row - m_base];
    }
    const int page = row / PageRows;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        if (int(m_pages.size()) >= MaxPages)
            m_pages.clear();
        std::vector<Row> rows;
        if (!fetch({}, false, PageRows, page * PageRows, &rows)) {
            readFailed();
            return nullptr;
        }
        it = m_pages.emplace(page, std::move(rows)).first;
    }
    const int at = row - page * PageRows;
    return at < int(it->second.size()) ? &it->second[at] : nullptr;
}

QVariant TableDataset::storedValue(const QVariantList &row, int field) const
{
    const QVariant &v = row.value(field);
    if (!isNotRead(v))
        return v;
    // Large columns are read for one row when first asked for.
    QStringList cols;
    for (int f : m_blobs)
        cols << column(f);
    QSqlQuery q(db());
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(cols.join(QStringLiteral(", ")), Firebird::quotedName(m_table), column(m_id));
    qCDebug(datasetSql).noquote() << sql << "\n   " << row.value(m_id);
    auto &writable = const_cast<QVariantList &>(row);
    bool found = false;
    if (!ReadRows::run(q, sql, {row.value(m_id)}, [&](const QSqlQuery &q) {
            for (int j = 0; j < m_blobs.size(); ++j) {
                const int f = m_blobs.at(j);
                writable[f] = FieldValue::coerce(q.value(j), fieldAt(f).type);
            }
            found = true;
            return false;
        }, &m_error)) {
        // Left unread, so that it is read again rather than taken for empty.
        readFailed();
        return QVariant(QMetaType(fieldAt(field).type));
    }
    if (!found) {
        for (int f : m_blobs)
            writable[f] = QVariant(QMetaType(fieldAt(f).type));
    }
    return writable.value(field);
}

void TableDataset::editStarted()
{
    m_editInScope = TransactionScope::isOpen(db());
    m_editEpoch = TransactionScope::epoch(db());
}

bool TableDataset::prepareEdit()
{
    if (!m_blobs.isEmpty() && currentRow()) {
        storedValue(*currentRow(), m_blobs.first());
        // An edit must start from the whole row, its large columns included.
        if (isNotRead(currentRow()->value(m_blobs.first())))
            return false;
    }
    return true;
}

QVariant TableDataset::bookmark() const
{
    readFirst();
    if (m_cur < 0)
        return QVariant();
    return m_id >= 0 ? m_seg[m_cur].at(m_id) : QVariant(m_cur);
}

int TableDataset::findId(const QVariant &id) const
{
    if (m_id < 0 || id.isNull())
        return -1;
    for (int i = 0; i < int(m_seg.size()); ++i)
        if (FieldValue::compare(m_seg[i].at(m_id), id) == 0)
            return i;
    return -1;
}

bool TableDataset::gotoBookmark(const QVariant &mark)
{
    if (!active() || mark.isNull() || !checkBrowse())
        return false;
    readFirst();
    if (m_id < 0) {
        const int i = mark.toInt();
        if (i < 0 || i >= int(m_seg.size()))
            return false;
        m_cur = i;
        moved();
        return true;
    }
    const int i = findId(mark);
    if (i >= 0) {
        m_cur = i;
        moved();
        return true;
    }
    return locate(fieldAt(m_id).name, mark);
}

void TableDataset::setIndexFieldNames(const QString &names)
{
    if (!checkBrowse())
        return;
    // The same order again (the search sets it on every entry) reads nothing.
    const auto fieldsOf = [](const QString &list) {
        QStringList out;
        for (const QString &n : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            out << n.trimmed().toUpper();
        return out;
    };
    if (active() && fieldsOf(names) == fieldsOf(m_indexNames)) {
        m_indexNames = names;
        return;
    }
    // The row current in the old order stays current.
    if (active())
        readFirst();
    m_indexNames = names;
    if (!active())
        return;
    prepareQueries();
    if (m_id < 0) {
        reload();
    } else if (const QVariantList *cur = currentRow()) {
        const Row anchor = *cur;
        reseatAt(anchor); // the same row stays current, in its place of the new order
    } else {
        readLater();
    }
    emit dataChanged();
    emit currentChanged();
}

void TableDataset::setFilter(const Predicate &filter)
{
    if (!checkBrowse())
        return;
    m_filter = filter;
    if (active() && m_filtered)
        rereadLater();
}

void TableDataset::setFiltered(bool on)
{
    if (!checkBrowse() || on == m_filtered)
        return;
    m_filtered = on;
    if (active())
        rereadLater();
}

void TableDataset::setOrderAndFilter(const QString &names, const Predicate &filter)
{
    if (!checkBrowse())
        return;
    m_indexNames = names;
    m_filter = filter;
    m_filtered = true;
    if (active())
        rereadLater();
}

// Another order or filter: the rows are read from the first one when next
// asked for.
void TableDataset::rereadLater()
{
    prepareQueries();
    readLater();
    emit dataChanged();
    emit currentChanged();
}

bool TableDataset::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    if (!active() || !checkBrowse())
        return false;
    const int i = fieldIndex(field);
    if (i < 0)
        return false;
    const Predicate p = locatePredicate(field, value, options);
    if (m_id < 0 || i >= dataFieldCount()) {
        // Rows all at hand (a table without ID), or a field the server does not have.
        if (m_id >= 0)
            qWarning("%s: locate on %s walks the window only", qPrintable(name()), qPrintable(field));
        for (int r = 0; r < int(m_seg.size()); ++r) {
            if (p.matches(readerFor(m_seg[r]))) {
                m_cur = r;
                moved();
                return true;
            }
        }
        return false;
    }
    switch (locateFrom(i, value, p)) {
    case Located::Yes:
        return true;
    case Located::No:
        return false;
    case Located::AskServer:
        break;
    }
    Sql match;
    if (!compilePredicate(p, &match))
        return false;
    std::vector<Row> rows;
    const bool pins = p.op() == Predicate::Op::Equal && !p.ignoresCase() && !m_blobs.contains(i);
    if (!fetch({match}, false, 1, 0, &rows, pins ? QList<int>{i} : QList<int>{})) {
        // Not a miss: the caller must not take the row for missing.
        readFailed();
        return false;
    }
    if (rows.empty())
        return false;
    const int inWindow = findId(rows.front().at(m_id));
    if (inWindow >= 0) {
        m_seg[inWindow] = rows.front();
        m_cur = inWindow;
    } else {
        seat(std::move(rows), false, false, -1);
    }
    moved();
    return true;
}

// A locate on the field the rows are ordered by (after the fields the filter
// pins) reads the window from the match on, in one statement: the rows whose
// field is not below the value. The first of them is the first match when any
// row matches: the server compares texts as if padded with blanks, so every
// text that begins with the value, or equals it, sorts from the value on, and
// anything between would begin with it too (texts holding characters below
// the blank, which no edit box types, aside). A prefix ending in a blank
// breaks that ("JOSE " sorts with "JOSE"): the server is asked for the match.
TableDataset::Located TableDataset::locateFrom(int field, const QVariant &value, const Predicate &match)
{
    const int k = int(m_order.indexOf(field));
    if (k < 0 || value.isNull() || m_blobs.contains(field) || m_pinned.contains(field))
        return Located::AskServer;
    for (int j = 0; j < k; ++j)
        if (!m_pinned.contains(m_order.at(j)))
            return Located::AskServer;
    const FieldDef &f = fieldAt(field);
    const bool text = f.type == QMetaType::QString;
    const bool prefix = match.op() == Predicate::Op::StartsWith;
    if (match.ignoresCase() || (prefix ? !text : match.op() != Predicate::Op::Equal))
        return Located::AskServer;
    bool converted = true;
    const QVariant bound = text ? QVariant(value.toString()) : FieldValue::coerce(value, f.type, &converted);
    if (!converted || bound.isNull())
        return Located::AskServer;
    const QString want = bound.toString();
    if (prefix && (want.isEmpty() || want.back() <= QLatin1Char(' ')))
        return Located::AskServer;
    // Inside a list narrowed to a prefix of the same field the rows below
    // the prefix are none of its rows: the larger of the two bounds gives the
    // index one short range, where the smaller would have it walk every name
    // between them.
    QVariant from = bound;
    const QString narrowed = text && m_filtered ? filterPrefix(m_filter, f.name) : QString();
    const bool belowTheList = !narrowed.isEmpty() && Windows1252::encode(narrowed) >= Windows1252::encode(want);
    if (belowTheList)
        from = narrowed;
    std::vector<Row> rows, earlier;
    const Sql at{column(field) + QStringLiteral(" >= ?"), {from}};
    // The rows before the match are those below the value and those where
    // the field is null: a grid's worth of them comes in the same read. In a
    // list narrowed to a prefix they lie between the prefix and the value
    // (the index is given both), and none when the value is below it.
    QList<Sql> before{Sql{column(field) + QStringLiteral(" < ?"), {from}}};
    if (!narrowed.isEmpty())
        before << Sql{column(field) + QStringLiteral(" >= ?"), {narrowed}};
    const bool around = m_rowsBefore > 0 && !belowTheList;
    const bool read = around ? fetchAround(before, narrowed.isEmpty() ? field : -1, m_rowsBefore, {at}, FirstBlock, &earlier, &rows)
                             : fetch({at}, false, FirstBlock, 0, &rows);
    if (!read) {
        readFailed(); // not a miss
        return Located::No;
    }
    if (rows.empty())
        return Located::No;
    // Whether the first row matches, as the server compares: a text prefix
    // byte for byte, equal texts without their trailing blanks.
    const QVariant &found = rows.front().at(field);
    if (found.isNull())
        return Located::No;
    if (text) {
        const QString have = found.toString();
        if (prefix ? !have.startsWith(want) : !sameText(have, want))
            return Located::No;
    } else if (FieldValue::compare(found, bound) != 0) {
        return Located::No;
    }
    const int inWindow = findId(rows.front().at(m_id));
    if (inWindow >= 0) {
        // Already at hand: the window and a grid over it stay as they are.
        m_seg[inWindow] = rows.front();
        m_cur = inWindow;
    } else if (around) {
        seatAround(std::move(earlier), std::move(rows));
    } else {
        // From a value below a narrowed list the match is the list's first row.
        const bool atEnd = int(rows.size()) < FirstBlock;
        seat(std::move(rows), belowTheList, atEnd, -1);
    }
    moved();
    return Located::Yes;
}

QVariant TableDataset::lookupValue(const QString &keyField, const QVariant &key, const QString &resultField) const
{
    return lookupAhead(keyField, key, resultField, {});
}

namespace {

QString lookupCacheKey(const QString &keyField, const QString &resultField, const QVariant &key)
{
    return keyField.toUpper() + QChar(0x1f) + resultField.toUpper() + QChar(0x1f) + key.toString();
}

}

QVariant TableDataset::lookupAhead(const QString &keyField, const QVariant &key, const QString &resultField,
                                   const std::function<QVariantList()> &nextKeys) const
{
    const int k = fieldIndex(keyField), r = fieldIndex(resultField);
    if (!active() || k < 0 || r < 0 || key.isNull())
        return QVariant();
    const QString cacheKey = lookupCacheKey(keyField, resultField, key);
    const auto hit = m_lookups.constFind(cacheKey);
    if (hit != m_lookups.constEnd())
        return *hit;
    QVariant result;
    if (m_id < 0 || k >= dataFieldCount()) {
        for (const Row &row : m_seg) {
            const auto c = FieldValue::compareByValue(fieldValue(row, k), key);
            if (c && *c == 0) {
                result = fieldValue(row, r);
                break;
            }
        }
    } else {
        if (nextKeys && !m_blobs.contains(k)) {
            QVariantList keys{key};
            keys += nextKeys();
            if (readLookups(k, r, keys)) {
                const auto read = m_lookups.constFind(cacheKey);
                if (read != m_lookups.constEnd())
                    return *read;
            }
        }
        Sql match;
        if (!compilePredicate(Predicate::equal(keyField, key), &match))
            return QVariant();
        std::vector<Row> rows;
        if (!fetch({match}, false, 1, 0, &rows, m_blobs.contains(k) ? QList<int>{} : QList<int>{k})) {
            // Shown empty this time, read again the next.
            readFailed();
            return QVariant();
        }
        if (!rows.empty())
            result = fieldValue(rows.front(), r);
    }
    boundLookups(m_lookups, 1);
    m_lookups.insert(cacheKey, result);
    return result;
}

// The lookups of many keys in one statement: the rows whose key field equals
// any of them, in the key's order and then the dataset's, so that the first
// row of each key is the one a lookup of that key alone reads. Only keys the
// server compares as this side does are read so (a text it keeps, a value of
// the key's own type); the others are left to a statement of their own.
bool TableDataset::readLookups(int keyField, int resultField, const QVariantList &keys) const
{
    const FieldDef &kf = fieldAt(keyField);
    const QString keyName = kf.name, resultName = fieldAt(resultField).name;
    const bool text = FieldValue::isText(kf.type);
    const auto normal = [text](const QVariant &v) { return text ? withoutTrailingBlanks(v.toString()) : v.toString(); };
    std::vector<Predicate> parts;
    QVariantList asked; // keys in their own spelling, each with its value as the server compares it
    QStringList normals;
    QSet<QString> seen;
    for (const QVariant &key : keys) {
        if (int(parts.size()) >= LookupBatch)
            break;
        if (key.isNull() || m_lookups.contains(lookupCacheKey(keyName, resultName, key)))
            continue;
        bool ok = false;
        const QVariant value = FieldValue::coerce(key, kf.type, &ok);
        if (!ok || value.isNull() || (text && !unkeptCharacter(value.toString()).isEmpty()))
            continue;
        const QString n = normal(value);
        if (!seen.contains(n)) {
            seen.insert(n);
            parts.push_back(Predicate::equal(keyName, value));
        }
        asked.append(key);
        normals.append(n);
    }
    if (parts.size() < 2)
        return false; // one key: the lookup's own statement
    // Of two lengths only, the last key repeated to fill it, so that within a
    // transaction scope the statement is prepared once.
    const size_t length = parts.size() <= size_t(LookupBatch / 8) ? size_t(LookupBatch / 8) : size_t(LookupBatch);
    while (parts.size() < length)
        parts.push_back(parts.back());
    const QString error = m_error;
    Sql match;
    std::vector<Row> rows;
    if (!compilePredicate(Predicate::any(std::move(parts)), &match) || !fetch({match}, false, 0, 0, &rows, {keyField})) {
        m_error = error; // the lookup's own statement says what went wrong, if anything does
        return false;
    }
    QHash<QString, int> first;
    for (int i = 0; i < int(rows.size()); ++i) {
        const QVariant &v = rows[i].at(keyField);
        if (!v.isNull() && !first.contains(normal(v)))
            first.insert(normal(v), i);
    }
    boundLookups(m_lookups, int(asked.size()));
    for (int i = 0; i < asked.size(); ++i) {
        const auto at = first.constFind(normals.at(i));
        m_lookups.insert(lookupCacheKey(keyName, resultName, asked.at(i)),
                         at == first.constEnd() ? QVariant() : fieldValue(rows[*at], resultField));
    }
    return true;
}

QVariantList TableDataset::keysNear(const QVariantList &row, int field) const
{
    if (field >= dataFieldCount() || m_blobs.contains(field))
        return {};
    const auto around = [&](const auto &rows, int at) {
        QVariantList keys;
        const int n = int(rows.size());
        for (int i = at + 1; i < n && i <= at + LookupAhead; ++i)
            keys.append(storedValue(rows[i], field));
        for (int i = at - 1; i >= 0 && i >= at - LookupBehind; --i)
            keys.append(storedValue(rows[i], field));
        return keys;
    };
    if (m_cur >= 0 && m_cur < int(m_seg.size()) && &m_seg[m_cur] == &row)
        return around(m_seg, m_cur);
    for (int i = 0; i < int(m_seg.size()); ++i)
        if (&m_seg[i] == &row)
            return around(m_seg, i);
    for (const auto &[page, rows] : m_pages)
        for (int i = 0; i < int(rows.size()); ++i)
            if (&rows[i] == &row)
                return around(rows, i);
    return {};
}

bool TableDataset::scanRows(const QStringList &fields, const std::function<bool(const QVariantList &values)> &row,
                            QString *error)
{
    // The data fields read, and for a lookup field the field its key is in.
    QList<int> asked, read;
    for (const QString &f : fields) {
        const int i = fieldIndex(f);
        if (i < 0 || m_id < 0)
            return Dataset::scanRows(fields, row, error);
        int column = i;
        if (i >= dataFieldCount()) {
            const FieldDef &def = fieldAt(i);
            column = def.kind == FieldDef::Kind::Lookup ? fieldIndex(def.keyField) : -1;
            if (column < 0 || column >= dataFieldCount())
                return Dataset::scanRows(fields, row, error);
        }
        asked.append(i);
        if (!read.contains(column))
            read.append(column);
    }
    const auto failed = [&] {
        if (error)
            *error = m_error;
        return false;
    };
    if (!active() || !checkBrowse()) {
        m_error = QStringLiteral("%1 está fechado.").arg(name());
        return failed();
    }
    if (!m_filterError.isEmpty()) {
        m_error = m_filterError;
        return failed();
    }
    QStringList cols;
    for (int i : std::as_const(read))
        cols << column(i);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.isEmpty() ? column(m_id) : cols.join(QStringLiteral(", ")), Firebird::quotedName(m_table));
    if (!m_filterSql.text.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_filterSql.text;
    if (!m_order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy(false);
    std::unique_ptr<QSqlQuery> fresh;
    QSqlQuery *q = select(sql, m_filterSql.params, &fresh);
    if (!q)
        return failed();
    // One row of the dataset's shape, only the columns read filled in, so
    // that a lookup field reads its key as it does on a row of the window.
    Row shaped = emptyRow();
    QVariantList values;
    const bool done = ReadRows::rows(*q, [&](const QSqlQuery &q) {
        for (int c = 0; c < read.size(); ++c) {
            QVariant v = q.value(c);
            const auto type = fieldAt(read.at(c)).type;
            if (v.metaType().id() != type)
                v = FieldValue::coerce(v, type);
            shaped[read.at(c)] = std::move(v);
        }
        values.clear();
        for (int i : std::as_const(asked))
            values.append(fieldValue(shaped, i));
        return row(values);
    }, &m_error);
    return done || failed();
}

bool TableDataset::refresh()
{
    if (!active() || !checkBrowse())
        return false;
    if (!m_log.empty() && !applyUpdates())
        return false;
    m_error.clear();
    m_readError.clear();
    invalidate();
    if (m_unread) {
        emit dataChanged();
        emit currentChanged();
        return true;
    }
    const QVariantList *cur = currentRow();
    if (m_id < 0 || !cur) {
        const int was = m_cur;
        reload();
        if (m_id < 0 && was >= 0 && !m_seg.empty())
            m_cur = qMin(was, int(m_seg.size()) - 1);
    } else {
        const Row anchor = *cur;
        // The same row again with what is in the database now, if it still
        // is in the filter; else the row that now holds its place.
        Sql byId{column(m_id) + QStringLiteral(" = ?"), {anchor.at(m_id)}};
        std::vector<Row> rows;
        if (fetch({byId}, false, 1, 0, &rows, {m_id}) && !rows.empty()) {
            seat(std::move(rows), false, false, -1);
            m_bof = m_eof = false;
        } else {
            reseatAt(anchor);
        }
    }
    emit dataChanged();
    emit currentChanged();
    return m_error.isEmpty();
}

bool TableDataset::execWrite(const Sql &sql, int *affected)
{
    QSqlDatabase d = db();
    const bool inScope = TransactionScope::isOpen(d);
    const quint64 epoch = TransactionScope::epoch(d);
    if (epoch != m_statementEpoch) {
        // A statement prepared under another transaction must not run again.
        m_statements.clear();
        m_statementEpoch = epoch;
    }
    QSqlError err;
    Firebird::StatementWatch watch(d);
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto it = m_statements.find(sql.text);
        if (it == m_statements.end()) {
            auto q = std::make_unique<QSqlQuery>(d);
            if (!q->prepare(sql.text)) {
                m_error = Firebird::errorText(q->lastError());
                return false;
            }
            it = m_statements.emplace(sql.text, std::move(q)).first;
        }
        QSqlQuery &q = *it->second;
        qCDebug(datasetSql).noquote() << sql.text << "\n   " << sql.params;
        for (int i = 0; i < sql.params.size(); ++i)
            q.bindValue(i, sql.params.at(i));
        if (q.exec()) {
            if (affected)
                *affected = q.numRowsAffected();
            return true;
        }
        err = q.lastError();
        m_statements.erase(it);
        TransactionScope::noteFailure(d, err);
        // Alone, a statement that met another counter's change can simply run again.
        if (inScope || !Firebird::isUpdateConflict(err))
            break;
    }
    m_error = Firebird::errorText(err);
    return false;
}

bool TableDataset::writeRow(bool inserting, const QVariantList &before, const QVariantList &after, const QList<int> &changed)
{
    QList<int> cols;
    for (int i : changed)
        if (i < dataFieldCount())
            cols.append(i);
    for (int i : cols) {
        // The database keeps its text in Windows-1252: say which field holds
        // what it cannot keep, rather than the engine's words.
        if (fieldAt(i).type != QMetaType::QString)
            continue;
        const QString c = unkeptCharacter(after.at(i).toString());
        if (!c.isEmpty())
            return fail(QStringLiteral("O campo %1 não aceita o caractere \u201c%2\u201d: o banco de dados guarda "
                                       "só as letras e sinais do português.").arg(fieldAt(i).name, c));
    }
    Sql sql;
    if (inserting) {
        QStringList names, marks;
        for (int i : cols) {
            names << column(i);
            marks << QStringLiteral("?");
            sql.params << after.at(i);
        }
        sql.text = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Firebird::quotedName(m_table))
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(Firebird::quotedName(m_table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (int i : cols) {
            sets << column(i) + QStringLiteral(" = ?");
            sql.params << after.at(i);
        }
        sql.text = QStringLiteral("UPDATE %1 SET %2").arg(Firebird::quotedName(m_table), sets.join(QStringLiteral(", ")));
        if (m_id >= 0) {
            if (before.at(m_id).isNull())
                return fail(QStringLiteral("O registro de %1 não tem identificador.").arg(m_table));
            sql.text += QStringLiteral(" WHERE %1 = ?").arg(column(m_id));
            sql.params << before.at(m_id);
        }
    }

    if (m_cachedUpdates) {
        m_log.push_back(sql);
    } else {
        int affected = -1;
        if (!execWrite(sql, &affected))
            return false;
        if (!inserting && affected == 0)
            return fail(QStringLiteral("O registro não existe mais; foi excluído em outro terminal."));
    }

    Row row = after;
    for (int f : m_blobs)
        if (isNotRead(row.at(f)))
            row[f] = QVariant(QMetaType(fieldAt(f).type));
    bool reordered = inserting;
    for (int i : cols)
        if (m_order.contains(i))
            reordered = true;
    if (m_id < 0) {
        if (inserting) {
            m_seg.push_back(row);
            m_cur = int(m_seg.size()) - 1;
        } else {
            m_seg[m_cur] = row;
        }
        m_count = -1;
    } else if (reordered || m_cur < 0) {
        placeWritten(std::move(row), inserting);
    } else {
        m_seg[m_cur] = row;
    }
    m_pages.clear();
    m_lookups.clear();
    m_bof = m_eof = false;
    emit dataChanged();
    emit currentChanged();
    return true;
}

// A written row goes to its place in the order. Inside the window's range it
// joins the window, so that a grid keeps showing the rows around it; beyond
// it, the window starts again at the row and is read from there when walked.
void TableDataset::placeWritten(Row row, bool inserting)
{
    const int count = m_count;
    if (!inserting && m_cur >= 0 && m_cur < int(m_seg.size())) {
        m_seg.erase(m_seg.begin() + m_cur);
        m_cur = -1;
    }
    const bool fromStart = m_atStart || (!m_seg.empty() && compareInOrder(row, m_seg.front()) > 0);
    const bool toEnd = m_atEnd || (!m_seg.empty() && compareInOrder(row, m_seg.back()) < 0);
    if (fromStart && toEnd) {
        const auto at = std::lower_bound(m_seg.begin(), m_seg.end(), row,
                                         [this](const Row &r, const Row &x) { return compareInOrder(r, x) < 0; });
        const int place = int(at - m_seg.begin());
        m_seg.insert(at, std::move(row));
        m_cur = place;
        if (inserting)
            m_count = count < 0 ? -1 : count + 1;
        return;
    }
    std::vector<Row> one{std::move(row)};
    seat(std::move(one), false, false, -1);
    m_count = inserting || count < 0 ? -1 : count;
}

bool TableDataset::deleteCurrent()
{
    if (m_id < 0)
        return fail(QStringLiteral("Não se exclui o registro de %1.").arg(m_table));
    const Row gone = m_seg[m_cur];
    Sql sql{QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Firebird::quotedName(m_table), column(m_id)), {gone.at(m_id)}};
    if (m_cachedUpdates)
        m_log.push_back(sql);
    else if (!execWrite(sql, nullptr))
        return false;

    m_seg.erase(m_seg.begin() + m_cur);
    if (m_count >= 0)
        --m_count;
    if (m_cur >= int(m_seg.size())) {
        // The row that followed becomes current; the one before when none follows.
        if (m_seg.empty()) {
            reseatAt(gone);
        } else if (!extendForward()) {
            m_cur = int(m_seg.size()) - 1;
        }
    }
    m_pages.clear();
    m_lookups.clear();
    m_bof = false;
    m_eof = m_seg.empty();
    emit dataChanged();
    emit currentChanged();
    return true;
}

bool TableDataset::applyUpdates()
{
    if (m_log.empty())
        return true;
    QSqlDatabase d = db();
    const std::vector<Sql> log = std::move(m_log);
    m_log.clear();
    QString why;
    const bool ok = TransactionScope::run(d, [&] {
        for (const Sql &s : log) {
            QSqlQuery q(d);
            if (!q.prepare(s.text)) {
                why = Firebird::errorText(q.lastError());
                return false;
            }
            for (const QVariant &p : s.params)
                q.addBindValue(p);
            qCDebug(datasetSql).noquote() << s.text << "\n   " << s.params;
            if (!TransactionScope::exec(q)) {
                why = Firebird::errorText(q.lastError());
                return false;
            }
        }
        return true;
    }, &why);
    if (ok)
        return true;
    // What the log held is not in the database: show what is.
    refresh();
    m_error = why;
    return false;
}

void TableDataset::cancelUpdates()
{
    m_log.clear();
    if (active())
        refresh();
}
