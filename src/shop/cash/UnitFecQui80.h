#pragma once
#include "cash/ClosingBands.h"
#include "printing/ReportForm.h"

// The 80-column closing report of one cash number, Letter: the items sold
// (the sale exits), the expenses, the receivables received and the
// summary, all from one reading of the figures (read with the items).
class TFormfecQui80 : private ClosingTables, public ReportForm
{
public:
    TFormfecQui80(const CashClosing &closing, Dataset *tabEmpresa);
};
