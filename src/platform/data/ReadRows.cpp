/*
 * Runs statements and walks the rows of a query or a dataset, telling a completed read from one
 * cut short. A row callback that returns false ends the loop as a success. A fetch that stopped on
 * an error returns false with the engine's text.
 */
#include "data/ReadRows.h"

#include "data/Dataset.h"
#include "data/Firebird.h"
#include "data/Transaction.h"

#include <QSqlError>

namespace ReadRows {

namespace {
bool failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
}

bool run(QSqlQuery &query, const std::function<bool(const QSqlQuery &)> &row, QString *error)
{
    // A statement that fails to run reports its error before any row is read.
    if (!TransactionScope::exec(query))
        return failWith(error, Firebird::errorText(query.lastError()));
    return rows(query, row, error);
}

bool run(QSqlQuery &query, const QString &sql, const QVariantList &params,
         const std::function<bool(const QSqlQuery &)> &row, QString *error)
{
    {
        Firebird::StatementWatch watch(query);
        // Forward-only is set before the statement runs, so rows are read one at a time without
        // being kept.
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return failWith(error, Firebird::errorText(query.lastError()));
    }
    for (const QVariant &p : params)
        query.addBindValue(p);
    return run(query, row, error);
}

bool rows(QSqlQuery &query, const std::function<bool(const QSqlQuery &)> &row, QString *error)
{
    Firebird::StatementWatch watch(query);
    while (query.next()) {
        watch.progress();
        // Stopping early is a success: the rows left unread are not an error.
        if (!row(query))
            return true;
    }
    // next() is false at the end and on a failed fetch alike.
    const QSqlError err = query.lastError();
    if (err.type() != QSqlError::NoError) {
        TransactionScope::noteFailure(query.driver(), err);
        return failWith(error, Firebird::errorText(err));
    }
    return true;
}

bool walk(Dataset &dataset, const std::function<bool()> &row, QString *error)
{
    if (!dataset.active())
        return failWith(error, QStringLiteral("%1 está fechado.").arg(dataset.name()));
    // Starts at first() whatever the current row was, and leaves the dataset on the row where
    // row() returned false, or past the last row.
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        if (!row())
            return true;
    }
    const QString why = dataset.readError();
    if (!why.isEmpty())
        return failWith(error, why);
    return true;
}

}
