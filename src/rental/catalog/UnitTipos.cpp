#include "catalog/UnitTipos.h"

#include "database/UnitTabela.h"

TFormTipos::TFormTipos(QWidget *parent)
    : CodeTableEditor({QStringLiteral("Tipos de Produtos (CD/DVD/GAMES/Livros)"), Tabela()->TabLocarTip,
                       QStringLiteral("NOME"),
                       {{"Codigo", "CODIGO"}, {"Nome", "NOME"}},
                       {},
                       {},
                       // Copies point to their type by its code: a row without one is lost.
                       {QStringLiteral("CODIGO")}},
                      parent)
{
}
