#pragma once
#include "printing/ReportForm.h"

#include <functional>

// "Controle de Estoque - Ficha de Movimento": the movements of one product
// over a period (ESTFIC as the dialog narrowed it), Letter, portrait, each
// line with the stock after it. Each run reads the stock before the period
// in the same moment as its rows and starts from it, so the column is true
// of one moment, and printing from the preview repeats it.
class TFormFicQui : public ReportForm
{
public:
    TFormFicQui(Dataset *movements, Dataset *tabEmpresa);

    // "PRODUTO  : " and the name, in the page header.
    void SetProduto(const QString &line);
    // Reads the stock before the period; false, with the reason, fails the run.
    using Opening = std::function<bool(double *stock, QString *error)>;
    void SetOpening(Opening opening) { m_opening = std::move(opening); }
    // The stock before the period, as the last run read it.
    double StockCardOpeningBalance() const { return m_openingStock; }
    // The stock after the line printed last.
    double StockCardBalance() const { return double(m_balanceMilli) / 1000.0; }

private:
    ReportText *m_produto = nullptr;
    Opening m_opening;
    double m_openingStock = 0;
    qint64 m_balanceMilli = 0; // in thousandths, as the stock is kept
};
