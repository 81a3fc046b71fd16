/*
 * Runs one SQL statement at a time on a Qt SQL connection: run works on the caller's query, while
 * exec, exists and firstText each make a query of their own on the given database and pass it to
 * run.
 */
#include "data/SqlSteps.h"

#include "data/Firebird.h"
#include "data/Transaction.h"

#include <QSqlError>

namespace SqlSteps {

bool failed(const QSqlQuery &query, QString *error)
{
    // When the driver reports no valid error, a fixed message is written instead.
    if (error)
        *error = query.lastError().isValid() ? Firebird::errorText(query.lastError())
                                             : QStringLiteral("Sem resposta do banco de dados.");
    return false;
}

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    query.setForwardOnly(true);
    {
        // A server that stops answering is given up on from the first step.
        Firebird::StatementWatch watch(query);
        // Only prepare runs inside the watch's braces; binding and execution come after it ends.
        if (!query.prepare(sql))
            return failed(query, error);
    }
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!TransactionScope::exec(query))
        return failed(query, error);
    return true;
}

bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error, int *affected)
{
    QSqlQuery q(db);
    if (!run(q, sql, values, error))
        return false;
    if (affected)
        *affected = q.numRowsAffected();
    return true;
}

std::optional<bool> exists(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery q(db);
    if (!run(q, sql, values, error))
        return std::nullopt;
    const bool found = q.next();
    // An empty result also makes next() false, so only a valid error gives nullopt; no rows gives
    // false.
    if (!found && q.lastError().isValid()) {
        failed(q, error);
        return std::nullopt;
    }
    return found;
}

QString firstText(const QSqlDatabase &db, const QString &sql, const QVariant &key)
{
    QSqlQuery q(db);
    // A failed run and an empty result both give an empty string, with no error text.
    if (!run(q, sql, {key}) || !q.next())
        return QString();
    return q.value(0).toString();
}

}
