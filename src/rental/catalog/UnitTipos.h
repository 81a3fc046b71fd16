#pragma once
#include "catalog/CodeTableEditor.h"

// "Tipos de Produtos (CD/DVD/GAMES/Livros)": the kinds of title, on TabLocarTip in name order.
class TFormTipos : public CodeTableEditor
{
    Q_OBJECT
public:
    explicit TFormTipos(QWidget *parent = nullptr);
};
