#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

// The statement steps every booking's writes and reads share: each prepared
// with bound values, run through the transaction scope (so that an update
// conflict starts the transaction over), failures handed back as the
// database's text.
namespace SqlSteps {

// Sets error from the query's failure; always false.
bool failed(const QSqlQuery &query, QString *error);
// Prepares sql on query, binds values and runs it, forward only.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error = nullptr);
// The same on a query of its own; affected gets the rows it changed.
bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error = nullptr,
          int *affected = nullptr);
// Whether the query gives a row; nothing when it failed, with why.
std::optional<bool> exists(const QSqlDatabase &db, const QString &sql, const QVariantList &values, QString *error = nullptr);
// Column 0 of the first row; empty when there is none or the read fails.
QString firstText(const QSqlDatabase &db, const QString &sql, const QVariant &key);

}
