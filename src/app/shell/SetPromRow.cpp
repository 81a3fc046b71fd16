/*
 * Works on the single SETPROM settings row. edit opens the dataset and puts it into edit or insert
 * state, read fetches chosen columns by SQL outside the dataset, and post writes the edit. On any
 * failure, fail copies the dataset's last error and cancels a pending edit or insert.
 */
#include "shell/SetPromRow.h"

#include "data/Dataset.h"
#include "data/Firebird.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace SetPromRow {

namespace {
bool fail(Dataset &setProm, QString *error)
{
    if (error)
        *error = setProm.lastError();
    if (setProm.state() == Dataset::State::Edit || setProm.state() == Dataset::State::Insert)
        setProm.cancel();
    return false;
}
}

bool edit(Dataset &setProm, QString *error)
{
    if (!setProm.active() && !setProm.open())
        return fail(setProm, error);
    // An edit or insert already under way is kept, so field values set on the screens stay.
    if (setProm.state() == Dataset::State::Edit || setProm.state() == Dataset::State::Insert)
        return true;
    setProm.first();
    // An empty table gets a new row through insert; otherwise the first row goes into edit.
    if (setProm.isEmpty() ? !setProm.insert() : !setProm.edit())
        return fail(setProm, error);
    return true;
}

bool read(const QSqlDatabase &db, const QStringList &columns, QVariantList *values, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // {"A", "B"} gives "SELECT FIRST 1 A, B FROM SETPROM", where FIRST 1 is Firebird's limit of
    // one row.
    if (!q.prepare(QStringLiteral("SELECT FIRST 1 %1 FROM SETPROM").arg(columns.join(QStringLiteral(", ")))) || !TransactionScope::exec(q)) {
        if (error)
            *error = Firebird::errorText(q.lastError());
        return false;
    }
    if (!q.next()) {
        // A query error is reported when there is one; otherwise the table simply has no row.
        if (error)
            *error = q.lastError().isValid() ? Firebird::errorText(q.lastError()) : QStringLiteral("A tabela SETPROM está vazia.");
        return false;
    }
    values->clear();
    for (int i = 0; i < columns.size(); ++i)
        *values << q.value(i);
    return true;
}

bool post(Dataset &setProm, QString *error)
{
    if (!setProm.post())
        return fail(setProm, error);
    return true;
}

}
