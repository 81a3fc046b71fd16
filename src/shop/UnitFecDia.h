#pragma once
#include <QDate>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// One rental cash row (LOCARCAIXA) as the rental cash report takes it; an
// empty amount counts as 0, an empty customer code is empty text.
struct CashRow
{
    double controle = 0;
    QDate data;
    QString cliente;
    double avista = 0, ticket = 0, cartao = 0, cdebito = 0, fiado = 0, devolucao = 0, desconto = 0;
};

// The cash rows dated from first to last, both included, in control-number
// order (rows of one control number in the order they were written). A first
// date after the last gives no rows. False, with the database's reason, when
// the query fails.
bool LoadCashRows(const QSqlDatabase &db, const QDate &first, const QDate &last, QList<CashRow> *rows, QString *error);
