/*
 * Sets up the shared code-table editor for TabData, the days of a date and a reason, kept in DATA
 * order, with three lines of guidance for the operator and DATA listed as the field each row
 * needs.
 */
#include "catalog/UnitTabdata.h"

#include "database/UnitTabela.h"

TFormTabData::TFormTabData(QWidget *parent)
    : CodeTableEditor({QStringLiteral("Tabela de datas (Domingos e Feriados)"), Tabela()->TabData, QStringLiteral("DATA"),
                       {{"Data", "DATA"}, {"Motivo", "NOME"}},
                       {},
                       {QStringLiteral("Informe aqui os domingos e feriados"),
                        QStringLiteral("para que não haja cobrança de locação"), QStringLiteral("destes dias")},
                       {QStringLiteral("DATA")}},
                      parent)
{
}
