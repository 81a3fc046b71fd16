#include "catalog/UnitTipos.h"

#include "database/UnitTabela.h"

TFormTipos::TFormTipos(QWidget *parent)
    : CodeTableEditor({QStringLiteral("Tipos de Produtos (CD/DVD/GAMES/Livros)"), Tabela()->TabLocarTip,
                       QStringLiteral("NOME"), {{"Codigo", "CODIGO"}, {"Nome", "NOME"}}},
                      parent)
{
}
