#include "catalog/UnitGenero.h"

#include "database/UnitTabela.h"

TFormGenero::TFormGenero(QWidget *parent)
    : CodeTableEditor({QStringLiteral("Genero / Categorias"), Tabela()->TabGenero, QStringLiteral("GENERO"),
                       {{"Codigo", "CODIGO"}, {"Genero", "GENERO"}},
                       {},
                       {},
                       // Copies point to their genre by its code: a row without one is lost.
                       {QStringLiteral("CODIGO")}},
                      parent)
{
}
