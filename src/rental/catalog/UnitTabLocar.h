#pragma once
#include "catalog/CodeTableEditor.h"

// "Tabela preços para Locação": the rental price tables (price and days a copy may stay out), on TabLocarTab in name order.
class TFormTabLocar : public CodeTableEditor
{
    Q_OBJECT
public:
    explicit TFormTabLocar(QWidget *parent = nullptr);
};
