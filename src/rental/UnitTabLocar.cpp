/*
 * Editor of the rental price table: TabLocarTab ordered by NOME, four boxes, and a note on how
 * long a copy may be kept.
 */
#include "UnitTabLocar.h"

#include "UnitTabela.h"

TFormTabLocar::TFormTabLocar(QWidget *parent)
    : CodeTableEditor({QStringLiteral("Tabela preços para Locação"), Tabela()->TabLocarTab, QStringLiteral("NOME"),
                       {{"Codigo", "CODIGO"}, {"Nome", "NOME"}, {"Valor", "VALOR"}, {"Dias", "DIA"}},
                       {QStringLiteral("Permanencia com o cliente / o cliente pode  ficar até")}},
                      parent)
{
}
