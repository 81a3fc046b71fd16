#pragma once
#include "printing/ReportForm.h"

// The copies-out report form: Letter, portrait, over TabLocarFic as the
// dialog ordered it; columns "Controle", "Data", "Cliente" (the customer's
// name looked up in TabCliente) and "Produto" (the title looked up in
// TabLocacao). No totals.
class TFormLocQui : public ReportForm
{
public:
    TFormLocQui(Dataset *tabLocarFic, Dataset *tabEmpresa);
};
