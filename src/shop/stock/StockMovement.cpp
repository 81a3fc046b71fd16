#include "stock/StockMovement.h"

#include "base/Amount.h"
#include "data/SqlSteps.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <cmath>

namespace {

using Kind = StockMovement::Kind;

template <typename T>
QVariant orNull(const std::optional<T> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant(QMetaType::fromType<T>());
}

QVariant centsOrNull(const std::optional<qint64> &cents)
{
    return cents ? QVariant(Amount::toDouble(*cents)) : QVariant(QMetaType::fromType<double>());
}

double milliToDouble(qint64 milli) { return double(milli) / 1000.0; }

// The stock on hand of the product row p before this movement, to the
// thousandth: ESTMOV, which every movement moves. A row that has none yet (a
// product registered since, or one of an earlier version) has it worked out
// from its movements, once: this one is written after the update.
const QString StockBefore = QStringLiteral(
    "COALESCE(p.ESTMOV, (SELECT CAST(COALESCE(SUM(COALESCE(e.ENTRADA, 0) - COALESCE(e.SAIDA, 0)), 0) AS NUMERIC(18, 3)) "
    "FROM ESTFIC e WHERE e.CODIGO = p.CODIGO AND e.EXCLUIDO IS NULL))");

// What the product row's update sets, piece by piece, with the values of
// its placeholders in their order.
struct ProductUpdate
{
    QStringList sets;
    QVariantList values;
    void set(const QString &piece, const QVariantList &v = {})
    {
        sets << piece;
        values << v;
    }
};

// The stock, moved by what the movement adds. A movement without a quantity
// still updates the row, which finds and locks it.
void moveStock(const StockMovement &m, ProductUpdate *u)
{
    if (!m.quantityMilli) {
        u->set(QStringLiteral("ESTGERAL = p.ESTGERAL"));
        return;
    }
    const double q = milliToDouble(*m.quantityMilli);
    switch (m.kind) {
    case Kind::Initial:
        u->set(QStringLiteral("ESTGERAL = ?"), {q});
        break;
    case Kind::Entry:
        u->set(QStringLiteral("ESTGERAL = ROUND(COALESCE(p.ESTGERAL, 0) + ?, 3)"), {q});
        break;
    case Kind::Exit:
        u->set(QStringLiteral("ESTGERAL = ROUND(COALESCE(p.ESTGERAL, 0) - ?, 3)"), {q});
        break;
    }
    // The initial stock's movement is an entry like any other.
    const QString sign = m.kind == Kind::Exit ? QStringLiteral(" - ") : QStringLiteral(" + ");
    u->set(QStringLiteral("ESTMOV = ") + StockBefore + sign + QStringLiteral("CAST(? AS NUMERIC(18, 3))"), {q});
}

// What an entry also changes: with a cost, MEDIO becomes (Q x C + M x S) /
// (S + Q) and then VALIDADE the validity; when S + Q is 0 there is no stock
// left to weigh the cost over, and both stay. CUSTO and the sale price are
// written either way.
void weighCost(const StockMovement &m, ProductUpdate *u)
{
    if (m.kind != Kind::Entry)
        return;
    if (m.updateCost && m.valueCents && m.quantityMilli) {
        const double q = milliToDouble(*m.quantityMilli);
        const double c = Amount::toDouble(*m.valueCents);
        const QString stockAfter = QStringLiteral("(") + StockBefore + QStringLiteral(" + CAST(? AS NUMERIC(18, 3)))");
        u->set(QStringLiteral("MEDIO = CASE WHEN ") + stockAfter + QStringLiteral(" <> 0 THEN (CAST(? AS DOUBLE PRECISION) + COALESCE(p.MEDIO, 0) * ")
                   + StockBefore + QStringLiteral(") / ") + stockAfter + QStringLiteral(" ELSE p.MEDIO END"),
               {q, q * c, q});
        if (m.validity && m.validity->isValid())
            u->set(QStringLiteral("VALIDADE = CASE WHEN ") + stockAfter + QStringLiteral(" <> 0 THEN CAST(? AS DATE) ELSE p.VALIDADE END"),
                   {q, *m.validity});
    }
    if (m.updateCost && m.valueCents)
        u->set(QStringLiteral("CUSTO = ?"), {Amount::toDouble(*m.valueCents)});
    if (m.salePriceCents)
        u->set(QStringLiteral("VALOR = ?"), {Amount::toDouble(*m.salePriceCents)});
}

// The product row's update, which also finds the product: by its ID, or the
// first by ID with the code. rowCode becomes its CODIGO as stored; a code
// that is no product leaves r->productFound false.
bool updateProduct(const QSqlDatabase &db, const StockMovement &m, StockMovement::Result *r, QString *rowCode)
{
    ProductUpdate u;
    moveStock(m, &u);
    weighCost(m, &u);
    QString which;
    if (m.productId > 0) {
        which = QStringLiteral("p.ID = ?");
        u.values << m.productId;
    } else {
        which = QStringLiteral("p.ID = (SELECT FIRST 1 ID FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID)");
        u.values << *rowCode;
    }
    QSqlQuery update(db);
    if (!SqlSteps::run(update,
                        QStringLiteral("UPDATE PRODUTOS p SET %1 WHERE %2 RETURNING p.CODIGO, p.ESTGERAL, p.MEDIO, p.ESTMOV")
                            .arg(u.sets.join(QStringLiteral(", ")), which),
                        u.values, &r->error))
        return false;
    if (update.next() && !update.value(0).isNull()) {
        r->productFound = true;
        *rowCode = update.value(0).toString().trimmed();
        r->stock = update.value(1).toDouble();
        if (!update.value(2).isNull())
            r->average = update.value(2).toDouble();
        if (!update.value(3).isNull())
            r->onHandMilli = StockMovement::milliFromDouble(update.value(3).toDouble());
    } else if (update.lastError().isValid()) {
        return SqlSteps::failed(update, &r->error);
    }
    if (!r->productFound && m.productId > 0) {
        r->error = QStringLiteral("Produto não localizado.");
        return false;
    }
    return true;
}

// The movement's own row.
bool writeMovement(const QSqlDatabase &db, const StockMovement &m, const QString &rowCode, QString *error)
{
    QVariant entryValue(QMetaType::fromType<double>());
    QVariant exitValue(QMetaType::fromType<double>());
    if (m.quantityMilli)
        (m.kind == Kind::Exit ? exitValue : entryValue) = milliToDouble(*m.quantityMilli);
    const QVariant day = m.date && m.date->isValid() ? QVariant(*m.date) : QVariant(QMetaType::fromType<QDate>());
    return SqlSteps::exec(db,
                          QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, PEDIDO, "
                                         "VENDEDOR, VALOR, CLIENTE, CCUSTO, CAIXA, TERMINAL, TOTAL) "
                                         "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {rowCode, day, m.history.left(StockMovement::HistoryWidth), entryValue, exitValue, orNull(m.invoice),
                           orNull(m.order), orNull(m.seller), centsOrNull(m.valueCents), orNull(m.customer), orNull(m.costCentre),
                           orNull(m.cashNumber), orNull(m.terminal), centsOrNull(m.amountCents)},
                          error);
}

}

qint64 StockMovement::milliFromDouble(double quantity)
{
    if (!std::isfinite(quantity))
        return 0;
    return qint64(std::llround(quantity * 1000.0));
}

bool StockMovement::stockFromMovements(const QSqlDatabase &db, const QString &code, qint64 *milli, QString *error)
{
    QSqlQuery q(db);
    if (!SqlSteps::run(q,
                        QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC "
                                       "WHERE CODIGO = ? AND EXCLUIDO IS NULL"),
                        {code}, error))
        return false;
    if (!q.next())
        return SqlSteps::failed(q, error);
    *milli = milliFromDouble(q.value(0).toDouble());
    return true;
}

StockMovement::Result StockMovement::book(const QSqlDatabase &db) const
{
    Result r;
    if (kind == Kind::Initial && !quantityMilli) {
        r.error = QStringLiteral("Estoque inicial sem quantidade.");
        return r;
    }
    if (productId <= 0 && code.trimmed().isEmpty()) {
        r.error = QStringLiteral("Movimento de estoque sem produto.");
        return r;
    }

    const auto unit = [&]() -> bool {
        r = Result();
        // Joined to the caller's scope when there is one, so that a failure
        // here also refuses the caller's commit.
        TransactionScope scope(db);
        if (!scope.isActive()) {
            r.error = scope.lastError();
            return false;
        }
        QString rowCode = code.trimmed();
        return updateProduct(db, *this, &r, &rowCode) && writeMovement(db, *this, rowCode, &r.error) && scope.commit();
    };

    QString runError;
    if (TransactionScope::run(db, unit, &runError)) {
        r.ok = true;
        r.error.clear();
        return r;
    }
    if (!runError.isEmpty())
        r.error = runError;
    if (r.error.isEmpty())
        r.error = QStringLiteral("O movimento de estoque não foi gravado.");
    r.ok = false;
    return r;
}
