/*
 * Reads the rental cash rows of a date range into CashRow values for the cash report, converting
 * each column as the row type requires.
 */
#include "UnitFecDia.h"

#include "Firebird.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

bool LoadCashRows(const QSqlDatabase &db, const QDate &first, const QDate &last, QList<CashRow> *rows, QString *error)
{
    rows->clear();
    QSqlQuery q(db);
    // The rows are read once, in order, so the query need not keep them for scrolling back.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT CONTROLE, DATA, CLIENTE, AVISTA, TICKET, CARTAO, CDEBITO, FIADO, DEVOLUCAO, DESCONTO "
                             "FROM LOCARCAIXA WHERE DATA BETWEEN :FIRST AND :LAST ORDER BY CONTROLE, ID"));
    q.bindValue(QStringLiteral(":FIRST"), first);
    q.bindValue(QStringLiteral(":LAST"), last);
    if (!q.exec()) {
        if (error)
            *error = Firebird::errorText(q.lastError());
        return false;
    }
    while (q.next()) {
        CashRow r;
        r.controle = q.value(0).toDouble();
        r.data = q.value(1).toDate();
        // A NULL customer stays empty text rather than becoming "0".
        r.cliente = q.value(2).isNull() ? QString() : QString::number(q.value(2).toInt());
        r.avista = q.value(3).toDouble();
        r.ticket = q.value(4).toDouble();
        r.cartao = q.value(5).toDouble();
        r.cdebito = q.value(6).toDouble();
        r.fiado = q.value(7).toDouble();
        r.devolucao = q.value(8).toDouble();
        r.desconto = q.value(9).toDouble();
        // The query asked for the period already; a row outside it is never reported.
        if (r.data < first || r.data > last)
            continue;
        rows->append(r);
    }
    return true;
}
