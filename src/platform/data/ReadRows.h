#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

class Dataset;

// Reading rows to their end. The engine ends a fetch that fails (the server
// lost half way, a row whose computed column cannot be worked out) just as
// it ends the last row, so a read is complete only when the query or the
// dataset reports no error after its last row. Every loop over rows goes
// through here.
namespace ReadRows {

// Runs a prepared and bound query and hands it to row at each row; row
// returns false to stop early. False, with the engine's reason in error,
// when the statement or any fetch failed.
bool run(QSqlQuery &query, const std::function<bool(const QSqlQuery &)> &row, QString *error);
// The same from the statement's text: prepared and bound here, so that a
// server that stops answering is given up on from the first step.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &params,
         const std::function<bool(const QSqlQuery &)> &row, QString *error);
// The same over a query already run.
bool rows(QSqlQuery &query, const std::function<bool(const QSqlQuery &)> &row, QString *error);

// Walks an open dataset from its first row to its last (its current row
// moves), calling row at each; row returns false to stop early. False, with
// the reason in error, when a read on the way failed.
bool walk(Dataset &dataset, const std::function<bool()> &row, QString *error);

}
