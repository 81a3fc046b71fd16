/*
 * Holds the product file's database work as free functions over a connection or a TableDataset,
 * whose connection databaseOf() looks up by name without opening it. Deletion and initial stock
 * run in a TransactionScope; each collects the reason in a local string that is copied to error
 * only on failure. Cloning and opening work on the dataset's current row. Stock changes go through
 * StockMovement rather than writing ESTGERAL here.
 */
#include "stock/ProductFile.h"

#include "base/Format.h"
#include "data/SqlSteps.h"
#include "data/TableDataset.h"
#include "data/Transaction.h"
#include "shell/UnitBiblioteca.h"
#include "stock/StockMovement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace ProductFile {

namespace {
const QString Id = QStringLiteral("ID");

QSqlDatabase databaseOf(const TableDataset &rows) { return QSqlDatabase::database(rows.connectionName(), false); }
}

QString marginText(const QVariant &price, const QVariant &cost)
{
    const QString none = QStringLiteral("0.0%");
    if (price.isNull() || cost.isNull() || !price.isValid() || !cost.isValid())
        return none;
    const double c = cost.toDouble();
    // A zero cost would divide by zero, so it reads as no margin.
    if (c == 0)
        return none;
    // Price 15 over cost 10: 15 / 10 x 100 - 100 = 50, shown with one decimal.
    const double margin = price.toDouble() / c * 100.0 - 100.0;
    if (!std::isfinite(margin))
        return none;
    return FormatFloatPadLeft(QStringLiteral("0.0%"), 10, margin).trimmed();
}

bool nextNumericCode(const QSqlDatabase &db, QString *code, QString *error)
{
    QSqlQuery q(db);
    if (!SqlSteps::run(q, QStringLiteral("SELECT CODIGO FROM PRODUTOS"), {}, error))
        return false;
    // Held in 64 bits, so a largest code of 2147483647 gives 2147483648 without overflowing.
    // Starting at 0 also ignores negative codes.
    qint64 largest = 0;
    while (q.next()) {
        bool whole = false;
        const int n = Format::parseInt(q.value(0).toString().trimmed(), &whole);
        if (whole && n > largest)
            largest = n;
    }
    // A list cut short would propose a code already in use.
    if (q.lastError().isValid())
        return SqlSteps::failed(q, error);
    *code = QString::number(largest + 1);
    return true;
}

bool purgeBlankCodes(const QSqlDatabase &db, QString *error)
{
    return SqlSteps::exec(db, QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO IS NULL OR CODIGO = ''"), {}, error);
}

bool openInCodeOrder(TableDataset &rows, QString *error)
{
    const QString code = QStringLiteral("CODIGO");
    rows.setFiltered(false);
    rows.setIndexFieldNames(code);
    const auto opened = [&rows, error] {
        if (!rows.open()) {
            if (error)
                *error = rows.lastError();
            return false;
        }
        rows.first();
        return true;
    };
    if (!opened())
        return false;
    // Blank codes sort first in code order, so an empty table or a non-blank first code means
    // there is nothing to purge.
    if (rows.isEmpty() || !rows.text(code).trimmed().isEmpty())
        return true;
    const bool purged = purgeBlankCodes(databaseOf(rows), error);
    // The rows are reopened even when the purge failed, since opened() is evaluated before purged.
    // A reopening error then replaces the purge's.
    rows.close();
    return opened() && purged;
}

QString supplierName(const QSqlDatabase &db, const QVariant &code)
{
    if (code.isNull() || !code.isValid())
        return QString();
    return SqlSteps::firstText(db, QStringLiteral("SELECT FIRST 1 NOME FROM FORNECEDOR WHERE CODIGO = ? ORDER BY ID"), code);
}

bool deleteProduct(const QSqlDatabase &db, int id, QString *error)
{
    QString why;
    const bool done = TransactionScope::run(db, [&] {
        QSqlQuery q(db);
        // WITH LOCK holds the product row for this transaction, so a concurrent change of the row
        // conflicts with this one until commit.
        if (!SqlSteps::run(q, QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE ID = ? WITH LOCK"), {id}, &why))
            return false;
        if (!q.next()) {
            // Gone already (another counter deleted it): nothing left to do.
            return !q.lastError().isValid() || SqlSteps::failed(q, &why);
        }
        const QString code = q.value(0).toString().trimmed();
        // The order matters: rows without a cash desk go first, so the mark falls only on the sale
        // rows that remain.
        return SqlSteps::exec(db, QStringLiteral("DELETE FROM ESTFIC WHERE TRIM(CODIGO) = ? AND CAIXA IS NULL"), {code}, &why)
            && SqlSteps::exec(db, QStringLiteral("UPDATE ESTFIC SET EXCLUIDO = 'S' WHERE TRIM(CODIGO) = ? AND EXCLUIDO IS NULL"), {code},
                              &why)
            && SqlSteps::exec(db, QStringLiteral("DELETE FROM PRODUTOS WHERE ID = ?"), {id}, &why);
    }, &why);
    if (!done && error)
        *error = why;
    return done;
}

bool cloneInto(TableDataset &rows, int targetId, const QString &sourceCode, QString *error)
{
    const QString code = sourceCode.trimmed();
    // An empty source code is refused without setting error.
    if (code.isEmpty())
        return false;
    static const QStringList copied = {
        QStringLiteral("NOME"), QStringLiteral("REFERENCIA"), QStringLiteral("CLASSE"), QStringLiteral("UNIDADE"),
        QStringLiteral("FORNECEDOR"), QStringLiteral("MINIMO"), QStringLiteral("IMPFISCAL"), QStringLiteral("LOCACAO"),
        QStringLiteral("CUSTO"), QStringLiteral("VALOR"), QStringLiteral("COR"), QStringLiteral("COMISSAO"),
        QStringLiteral("GARANTIA"), QStringLiteral("NUMERO"), QStringLiteral("VALIDADE")};
    QSqlQuery q(databaseOf(rows));
    // ID <> targetId keeps the new product, which may already carry the same code, from being its
    // own source.
    if (!SqlSteps::run(q, QStringLiteral("SELECT FIRST 1 %1 FROM PRODUTOS WHERE CODIGO = ? AND ID <> ? ORDER BY ID").arg(copied.join(QStringLiteral(", "))),
                        {code, targetId}, error))
        return false;
    if (!q.next())
        return false;
    // The current row is used when it is the target; otherwise the dataset is moved to it. A
    // missing target returns false with error untouched.
    if (rows.asInt(Id) != targetId && !rows.locate(Id, targetId))
        return false;
    if (!rows.edit()) {
        if (error)
            *error = rows.lastError();
        return false;
    }
    // The indexes match because the SELECT lists the columns in the order of copied.
    for (int i = 0; i < copied.size(); ++i) {
        // An empty column of the source leaves the new product's as it is.
        if (!q.value(i).isNull())
            rows.setValue(copied.at(i), q.value(i));
    }
    if (rows.post())
        return true;
    if (error)
        *error = rows.lastError();
    return false;
}

bool bookInitialStock(TableDataset &rows, int productId, qint64 stockMilli, const QDate &day, QString *error)
{
    const QSqlDatabase db = databaseOf(rows);
    // Refused up front, because posting the current row would book stock for a product other than
    // productId.
    if (rows.asInt(Id) != productId) {
        if (error)
            *error = QStringLiteral("O produto cadastrado não é o registro atual.");
        return false;
    }
    QString why;
    const bool done = TransactionScope::run(db, [&] {
        // Pending edits are posted inside the same transaction, so a refused movement rolls back
        // the product's typed data too.
        if (rows.state() != Dataset::State::Browse && !rows.post()) {
            why = rows.lastError();
            return false;
        }
        StockMovement m;
        m.productId = productId;
        m.kind = StockMovement::Kind::Initial;
        m.quantityMilli = stockMilli;
        m.date = day;
        m.history = QStringLiteral("Estoque Inicial");
        const StockMovement::Result r = m.book(db);
        why = r.error;
        return r.ok;
    }, &why);
    if (!done && error)
        *error = why;
    return done;
}

}
