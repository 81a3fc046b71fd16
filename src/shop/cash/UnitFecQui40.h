#pragma once
#include "cash/ClosingBands.h"
#include "printing/ReportForm.h"

// The 40-column closing report of one cash number, on paper 84,9 mm wide
// and 279,4 mm long: the receivables received, the expenses and the
// summary, all from one reading of the figures. Opens the company row
// while it lives.
class TFormFecQui40 : private ClosingTables, public ReportForm
{
public:
    TFormFecQui40(const CashClosing &closing, Dataset *tabEmpresa);
    ~TFormFecQui40() override;

private:
    Dataset *m_company;
};
