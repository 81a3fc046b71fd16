#pragma once
#include "printing/ReportForm.h"

// The address labels: A4, one label under the other, each the label height
// tall, with the name, the address, the city and the state, the CEP of a row
// of the address dialog's table (nome, endereco, cidade, Estado, CEP).
class TFormMalDirQui : public ReportForm
{
public:
    explicit TFormMalDirQui(Dataset *labels);
    void SetLabelHeight(int pixels); // screen pixels of the layout, as etiqueta3.INI keeps it
    void SetTopMargin(int mm);
};
