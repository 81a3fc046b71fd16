#pragma once
#include "catalog/CodeTableEditor.h"

// "Genero / Categorias": the genres of the titles, on the data module's TabGenero in name order.
class TFormGenero : public CodeTableEditor
{
    Q_OBJECT
public:
    explicit TFormGenero(QWidget *parent = nullptr);
};
