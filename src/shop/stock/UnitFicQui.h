#pragma once
#include "printing/ReportForm.h"

// "Controle de Estoque - Ficha de Movimento": the movements of one product
// over a period (the work table TabFicha), Letter, portrait, each line with
// the stock after it. Every run starts the stock from the opening balance,
// so printing from the preview repeats the preview's column.
class TFormFicQui : public ReportForm
{
public:
    TFormFicQui(Dataset *tabFicha, Dataset *tabEmpresa);

    // "PRODUTO  : " and the name, in the page header.
    void SetProduto(const QString &line);
    // The stock before the period's first day.
    void SetOpeningBalance(double stock) { m_opening = m_balance = stock; }
    double StockCardOpeningBalance() const { return m_opening; }
    // The stock after the line printed last.
    double StockCardBalance() const { return m_balance; }

private:
    ReportText *m_produto = nullptr;
    double m_opening = 0;
    double m_balance = 0;
};
