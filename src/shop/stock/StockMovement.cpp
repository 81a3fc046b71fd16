#include "stock/StockMovement.h"

#include "base/Amount.h"
#include "data/SqlSteps.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace {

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
                        QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC WHERE CODIGO = ?"),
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

    const bool entry = kind == Kind::Entry;
    auto unit = [&]() -> bool {
        r = Result();
        // Joined to the caller's scope when there is one, so that a failure
        // here also refuses the caller's commit.
        TransactionScope scope(db);
        if (!scope.isActive()) {
            r.error = scope.lastError();
            return false;
        }

        int id = productId;
        QString rowCode = code.trimmed();
        if (id <= 0) {
            QSqlQuery find(db);
            if (!SqlSteps::run(find, QStringLiteral("SELECT FIRST 1 ID FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                                {rowCode}, &r.error))
                return false;
            if (find.next())
                id = find.value(0).toInt();
            else if (find.lastError().isValid())
                return SqlSteps::failed(find, &r.error);
        }

        std::optional<double> oldAverage;
        if (id > 0) {
            // The stock moves by what this movement adds, in the statement
            // that locks the row; a movement without a quantity still locks
            // it, for the average cost below.
            QString set;
            QVariantList values;
            if (!quantityMilli) {
                set = QStringLiteral("ESTGERAL = ESTGERAL");
            } else if (kind == Kind::Initial) {
                set = QStringLiteral("ESTGERAL = ?");
                values << milliToDouble(*quantityMilli);
            } else {
                set = entry ? QStringLiteral("ESTGERAL = COALESCE(ESTGERAL, 0) + ?")
                            : QStringLiteral("ESTGERAL = COALESCE(ESTGERAL, 0) - ?");
                values << milliToDouble(*quantityMilli);
            }
            if (entry && updateCost && valueCents) {
                set += QStringLiteral(", CUSTO = ?");
                values << Amount::toDouble(*valueCents);
            }
            if (entry && salePriceCents) {
                set += QStringLiteral(", VALOR = ?");
                values << Amount::toDouble(*salePriceCents);
            }
            values << id;
            QSqlQuery update(db);
            if (!SqlSteps::run(update,
                                QStringLiteral("UPDATE PRODUTOS SET %1 WHERE ID = ? RETURNING CODIGO, ESTGERAL, MEDIO").arg(set),
                                values, &r.error))
                return false;
            if (update.next() && !update.value(0).isNull()) {
                r.productFound = true;
                rowCode = update.value(0).toString().trimmed();
                r.stock = update.value(1).toDouble();
                if (!update.value(2).isNull())
                    oldAverage = update.value(2).toDouble();
                r.average = oldAverage;
            } else if (update.lastError().isValid()) {
                return SqlSteps::failed(update, &r.error);
            }
            if (!r.productFound && productId > 0) {
                r.error = QStringLiteral("Produto não localizado.");
                return false;
            }
        }

        if (r.productFound && entry && updateCost && valueCents && quantityMilli) {
            qint64 before = 0;
            if (!stockFromMovements(db, rowCode, &before, &r.error))
                return false;
            // S + Q = 0 leaves the average cost (and the validity) as they
            // were: there is no stock left to weigh the cost over.
            if (before + *quantityMilli != 0) {
                const double s = milliToDouble(before);
                const double q = milliToDouble(*quantityMilli);
                const double c = Amount::toDouble(*valueCents);
                const double average = (q * c + oldAverage.value_or(0) * s) / (s + q);
                if (std::isfinite(average)) {
                    QString set = QStringLiteral("MEDIO = ?");
                    QVariantList values{average};
                    if (validity && validity->isValid()) {
                        set += QStringLiteral(", VALIDADE = ?");
                        values << *validity;
                    }
                    values << id;
                    if (!SqlSteps::exec(db, QStringLiteral("UPDATE PRODUTOS SET %1 WHERE ID = ?").arg(set), values, &r.error))
                        return false;
                    r.average = average;
                }
            }
        }

        QVariant entryValue(QMetaType::fromType<double>());
        QVariant exitValue(QMetaType::fromType<double>());
        if (quantityMilli)
            (kind == Kind::Exit ? exitValue : entryValue) = milliToDouble(*quantityMilli);
        const QVariant day = date && date->isValid() ? QVariant(*date) : QVariant(QMetaType::fromType<QDate>());
        if (!SqlSteps::exec(db,
                             QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, PEDIDO, "
                                            "VENDEDOR, VALOR, CLIENTE, CCUSTO, CAIXA, TERMINAL) "
                                            "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {rowCode, day, history.left(HistoryWidth), entryValue, exitValue, orNull(invoice), orNull(order),
                              orNull(seller), centsOrNull(valueCents), orNull(customer), orNull(costCentre),
                              orNull(cashNumber), orNull(terminal)},
                             &r.error))
            return false;
        return scope.commit();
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
