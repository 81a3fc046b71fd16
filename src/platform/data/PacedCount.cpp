/*
 * Counts a table's rows over many zero-delay timer ticks rather than in one read. start() resets
 * the tally and arms the single-shot timer. Each slice() reads one bounded batch of non-null keys
 * past the last key seen, adds the batch size and arms the timer again. Once a batch comes back
 * short, one more slice counts the null keys and emits counted with the total. A slice that finds
 * a transaction open retries after WaitMs, and any read error emits failed and arms nothing.
 */
#include "data/PacedCount.h"

#include "data/Firebird.h"
#include "data/ReadRows.h"
#include "data/Transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// While a transaction is open the next slice looks again this much later.
constexpr int WaitMs = 20;

}

PacedCount::PacedCount(const QString &connectionName, const QString &table, const QString &key, QObject *parent)
    : QObject(parent)
    , m_connection(connectionName)
    , m_name(table)
    , m_table(Firebird::quotedName(table))
    , m_key(Firebird::quotedName(key))
{
    // Single-shot, so each slice decides whether another follows; running() is false once the last
    // slice arms nothing.
    m_step.setSingleShot(true);
    connect(&m_step, &QTimer::timeout, this, &PacedCount::slice);
}

void PacedCount::start()
{
    m_started = false;
    m_keyed = true;
    m_last = 0;
    m_rows = 0;
    m_step.start(0);
}

bool PacedCount::fail(const QString &error)
{
    emit failed(error);
    return false;
}

void PacedCount::slice()
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isValid() || !db.isOpen()) {
        fail(QStringLiteral("Banco de dados não está aberto."));
        return;
    }
    if (TransactionScope::isOpen(db)) {
        m_step.start(WaitMs);
        return;
    }
    QSqlQuery q(db);
    QString error;
    // The last step, reached once a batch came back short: it emits the total and arms no timer.
    if (!m_keyed) {
        int nulls = -1;
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(m_table, m_key);
        if (!ReadRows::run(q, sql, {}, [&nulls](const QSqlQuery &q) {
                nulls = q.value(0).toInt();
                return false;
            }, &error) || nulls < 0) {
            fail(error.isEmpty() ? QStringLiteral("A contagem de %1 não deu resultado.").arg(m_name) : error);
            return;
        }
        emit counted(m_rows + nulls);
        return;
    }
    // The next keys in the key's index order, from where the last slice ended.
    QString sql = QStringLiteral("SELECT COUNT(*), MAX(k) FROM (SELECT FIRST %1 %2 AS k FROM %3 WHERE %2 ")
                      .arg(m_sliceRows)
                      .arg(m_key, m_table);
    QVariantList params;
    if (m_started) {
        sql += QStringLiteral("> ?");
        params << m_last;
    } else {
        sql += QStringLiteral("IS NOT NULL");
    }
    sql += QStringLiteral(" ORDER BY %1)").arg(m_key);
    int rows = -1;
    QVariant last;
    if (!ReadRows::run(q, sql, params, [&](const QSqlQuery &q) {
            rows = q.value(0).toInt();
            last = q.value(1);
            return false;
        }, &error) || rows < 0) {
        fail(error.isEmpty() ? QStringLiteral("A contagem de %1 não deu resultado.").arg(m_name) : error);
        return;
    }
    m_rows += rows;
    // Example with 2048 per slice and 5000 non-null keys: the batches hold 2048, 2048 and 904
    // rows, and the short third one ends the keyed phase. With exactly 4096 keys the third batch
    // is empty and its MAX is null, which ends it too.
    if (rows < m_sliceRows || last.isNull()) {
        m_keyed = false;
    } else {
        m_started = true;
        m_last = last.toLongLong();
    }
    m_step.start(0);
}
