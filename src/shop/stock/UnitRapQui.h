#pragma once
#include "printing/ReportForm.h"

// The value of one product line in cents: the unit value (empty counts as
// 0) rounded to the cent, times the stock to the thousandth.
qint64 StockUnitCents(const QVariant &unitValue);
qint64 StockLineCents(qint64 unitCents, double stock);

// "Controle de Estoque - Estoque ": the stock on hand valued at sale price
// (atSalePrice) or at cost, Letter, over the products of the dialog's query
// in group order: a header and a "TOTAL " per group, "TOTAL GERAL" at the end.
class TFormRapQui : public ReportForm
{
public:
    TFormRapQui(Dataset *qProd, Dataset *tabEmpresa, bool atSalePrice);
    // In cents: the group printing and the whole run so far.
    ReportSum *GroupTotal() const { return m_group; }
    ReportSum *GrandTotal() const { return m_grand; }

private:
    ReportSum *m_group;
    ReportSum *m_grand;
};
