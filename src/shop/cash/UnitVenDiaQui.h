#pragma once
#include "printing/ReportForm.h"

// "RELATÓRIO DE VENDA": the sales of one cash number (FATURA as the dialog
// filtered it), Letter, portrait, with their total. The preview opens
// maximised, on top, at the page's width.
class TFormVenDiaQui : public ReportForm
{
public:
    TFormVenDiaQui(Dataset *tabFatura, Dataset *tabEmpresa);
    // "Caixa de Numero.:" and the number, under the company block.
    void SetCaixa(const QString &caption);
    // The total so far, in cents.
    ReportSum *Total() const { return m_total; }

private:
    ReportText *m_caixa;
    ReportSum *m_total;
};
