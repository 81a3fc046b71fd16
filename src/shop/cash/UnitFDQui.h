#pragma once
#include "report/Report.h"
#include "report/ReportPreview.h"

class Dataset;
class QWidget;

// The seven running totals of the rental cash report.
struct CashTotals
{
    double avista = 0, ticket = 0, cartao = 0, cdebito = 0, fiado = 0, devolucao = 0, desconto = 0;
    // Every way the money came in: the discount is neither added nor taken off.
    double total() const { return avista + ticket + cartao + cdebito + fiado + devolucao; }
};

// The rental cash report form: Letter, portrait, over the work table TabRela
// (one row per cash row, in control-number order) with the company row of
// TabEmpresa in the page header. Creating it zeroes the totals and opens
// TabEmpresa; freeing it closes TabEmpresa.
class TFormFDQui
{
public:
    TFormFDQui(Dataset *tabRela, Dataset *tabEmpresa);
    ~TFormFDQui();
    TFormFDQui(const TFormFDQui &) = delete;
    TFormFDQui &operator=(const TFormFDQui &) = delete;

    Report &QuickRep1() { return m_report; }
    // The totals added up so far by the run in progress (zero after a whole run).
    const CashTotals &Totals() const { return m_totals; }
    // A run without a display: the pages as the preview would show them.
    ReportDocument Run() { return m_report.run(); }
    // The modal preview, from which the operator prints or exports.
    void Preview(QWidget *parent = nullptr);

private:
    void build();
    void pageHeader();
    void columns();

    Dataset *m_rela;
    Dataset *m_empresa;
    Report m_report;
    CashTotals m_totals;
};
