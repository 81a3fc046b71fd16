#pragma once
#include "printing/ReportForm.h"

// The copies listing form: Letter, portrait, over TabLocacao as the dialog
// filtered and ordered it, with the genre, type and price looked up;
// summary "Total" with the sums of "Custo" and "Valor".
class TFormRelProQui : public ReportForm
{
public:
    TFormRelProQui(Dataset *tabLocacao, Dataset *tabEmpresa);
    ReportSum *TotalCusto() const { return m_custo; }
    ReportSum *TotalValor() const { return m_valor; }

private:
    ReportSum *m_custo;
    ReportSum *m_valor;
};
