/*
 * Streams one SELECT's rows through a window of three slots. execute() prepares, binds and runs
 * the statement on a new forward-only query, builds the fields from its record and fetches the
 * first row. fetch() moves the current row to m_behind and pulls the next one. prior() moves the
 * current row to m_ahead and the row behind into current, and the next next() moves them back
 * instead of fetching. When the rows run out or a fetch fails the query is dropped, and any error
 * is kept for readError().
 */
#include "data/QueryDataset.h"

#include "data/FieldValue.h"
#include "data/Firebird.h"
#include "data/ReadRows.h"
#include "data/TableDataset.h" // datasetSql: logged with the tables' statements
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

QueryDataset::QueryDataset(const QString &name, const QSqlDatabase &db, const QString &sql, const QVariantList &params,
                           QObject *parent)
    : BufferedDataset(name, parent)
    , m_db(db)
    , m_sql(sql)
    , m_params(params)
{
    setReadOnly(true);
}

QueryDataset::~QueryDataset() = default;

bool QueryDataset::execute()
{
    // Every slot is cleared first, so a rerun never shows rows from the run before.
    m_behind.reset();
    m_current.reset();
    m_ahead.reset();
    m_stepped = false;
    m_readError.clear();
    m_error.clear();
    m_query = std::make_unique<QSqlQuery>(m_db);
    QSqlQuery &q = *m_query;
    q.setForwardOnly(true);
    {
        Firebird::StatementWatch watch(q);
        if (!q.prepare(m_sql)) {
            m_error = Firebird::errorText(q.lastError());
            return false;
        }
    }
    for (const QVariant &p : std::as_const(m_params))
        q.addBindValue(p);
    qCDebug(datasetSql).noquote() << m_sql << "\n   " << m_params;
    Firebird::StatementWatch watch(q);
    if (!TransactionScope::exec(q)) {
        m_error = Firebird::errorText(q.lastError());
        return false;
    }
    const QSqlRecord record = q.record();
    QList<FieldDef> fields;
    for (int i = 0; i < record.count(); ++i) {
        FieldDef f;
        f.name = record.fieldName(i);
        // Field types come from the driver's record, and fetch() converts each value to them.
        f.type = QMetaType::Type(record.field(i).metaType().id());
        fields.append(f);
    }
    setDataFields(fields);
    m_atStart = true;
    fetch();
    return true;
}

void QueryDataset::fetch()
{
    m_behind = std::move(m_current);
    m_current.reset();
    if (!m_query)
        return;
    QSqlQuery &q = *m_query;
    bool got = false;
    {
        Firebird::StatementWatch watch(q);
        got = q.next();
    }
    if (got) {
        QVariantList row;
        const int n = dataFieldCount();
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            const auto type = fieldAt(i).type;
            // A value whose type differs from its field's is coerced, so each column keeps one
            // type across rows.
            if (v.metaType().id() != type)
                v = FieldValue::coerce(v, type);
            row.append(std::move(v));
        }
        m_current = std::move(row);
        return;
    }
    // The end of the rows and a fetch that failed look alike; only the error tells.
    const QSqlError err = q.lastError();
    if (err.type() != QSqlError::NoError) {
        TransactionScope::noteFailure(q.driver(), err);
        m_readError = Firebird::errorText(err);
    }
    // Dropping the query ends the statement, and later fetches leave current empty, which eof()
    // reads as the end.
    m_query.reset();
}

bool QueryDataset::open()
{
    if (active())
        return true;
    if (!execute())
        return false;
    setState(State::Browse);
    emit dataChanged();
    emit currentChanged();
    return true;
}

void QueryDataset::close()
{
    if (!active())
        return;
    m_query.reset();
    m_behind.reset();
    m_current.reset();
    m_ahead.reset();
    m_stepped = false;
    setState(State::Inactive);
}

void QueryDataset::first()
{
    if (!active())
        return;
    // Reruns only when the cursor moved since the last run; a failure is copied to m_readError, so
    // a walk over the rows reports it.
    if (!m_atStart && !execute())
        m_readError = m_error;
    emit currentChanged();
}

void QueryDataset::next()
{
    // Past the end there is nothing to do unless prior() kept a row in m_ahead.
    if (!active() || (!m_current && !m_stepped))
        return;
    m_atStart = false;
    if (m_stepped) {
        m_behind = std::move(m_current);
        m_current = std::move(m_ahead);
        m_ahead.reset();
        m_stepped = false;
    } else {
        fetch();
    }
    emit currentChanged();
}

void QueryDataset::prior()
{
    // m_stepped blocks a second step back, since only one row is kept behind.
    if (!active() || m_stepped || !m_behind)
        return;
    m_ahead = std::move(m_current);
    m_current = std::move(m_behind);
    m_behind.reset();
    m_stepped = true;
    emit currentChanged();
}

void QueryDataset::last()
{
    if (!active())
        return;
    // Reads to the end, which leaves the last row in m_behind, then steps back onto it; an empty
    // result leaves eof() true.
    while (m_current || m_stepped)
        next();
    prior();
}

int QueryDataset::recordCount() const
{
    if (!active())
        return 0;
    // Counts with a separate run of the statement, so the dataset's own cursor does not move.
    QSqlQuery q(m_db);
    int rows = 0;
    QString error;
    if (!ReadRows::run(q, m_sql, m_params, [&rows](const QSqlQuery &) { ++rows; return true; }, &error))
        m_error = error;
    return rows;
}

bool QueryDataset::locate(const QString &, const QVariant &, LocateOptions)
{
    // Rows gone by cannot be searched, and a search ahead would lose the current row.
    return false;
}

bool QueryDataset::refresh()
{
    if (!active())
        return false;
    const bool ok = execute();
    emit dataChanged();
    emit currentChanged();
    return ok;
}

bool QueryDataset::writeRow(bool, const QVariantList &, const QVariantList &, const QList<int> &)
{
    return fail(QStringLiteral("%1 é somente leitura.").arg(name()));
}

bool QueryDataset::deleteCurrent() { return fail(QStringLiteral("%1 é somente leitura.").arg(name())); }
