#include "catalog/UnitTabLocar.h"

#include "database/UnitTabela.h"

TFormTabLocar::TFormTabLocar(QWidget *parent)
    : CodeTableEditor({QStringLiteral("Tabela preços para Locação"), Tabela()->TabLocarTab, QStringLiteral("NOME"),
                       {{"Codigo", "CODIGO"},
                        {"Nome", "NOME"},
                        // A price below zero would pay the customer, days below zero
                        // would make the copy due before it leaves the shop.
                        RegistryBoxes::moneyBox("Valor", "VALOR"),
                        {"Dias", "DIA", RegistryBoxes::Letters::Upper, false}},
                       {QStringLiteral("Permanencia com o cliente / o cliente pode  ficar até")},
                       {},
                       // Copies point to their price table by its code: a row without one is lost.
                       {QStringLiteral("CODIGO")}},
                      parent)
{
}
