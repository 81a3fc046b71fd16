#pragma once
#include "printing/ReportForm.h"

// The debt list report form: A4, portrait, over TabCliente as the debt list
// filtered it (the customers whose LIMITE is not 0, in the dataset's
// order); columns "CODIGO", "CLIENTE" and "SALDO DEVEDOR" (LIMITE with
// its two decimals, as money shows everywhere); summary "TOTAL GERAL" with
// the sum of the printed balances, from 0 at each run.
class TFormRelRBaiQui : public ReportForm
{
public:
    TFormRelRBaiQui(Dataset *tabCliente, Dataset *tabEmpresa);
    // The sum of the lines printed so far in the run, in cents.
    qint64 TotalCents() const;

private:
    ReportSum *m_total;
};
