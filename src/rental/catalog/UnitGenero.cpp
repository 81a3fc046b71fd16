#include "catalog/UnitGenero.h"

#include "database/UnitTabela.h"

TFormGenero::TFormGenero(QWidget *parent)
    : CodeTableEditor({QStringLiteral("Genero / Categorias"), Tabela()->TabGenero, QStringLiteral("GENERO"),
                       {{"Codigo", "CODIGO"}, {"Genero", "GENERO"}}},
                      parent)
{
}
