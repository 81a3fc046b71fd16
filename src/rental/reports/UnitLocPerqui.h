#pragma once
#include "printing/ReportForm.h"

#include <QDate>
#include <functional>

class MemDataset;

// The rented-in-a-period report form: Letter, portrait, over the work rows
// of TabBalancete; the period line in the place of the date; columns
// "Codigo", "Filme", "Tipo", "Locação Periodo" and "Vlr Total"; summary
// "Totais" with the number of rentals and the amount, each right-aligned in 12.
class TFormLocPerqui : public ReportForm
{
public:
    TFormLocPerqui(Dataset *tabBalancete, Dataset *tabEmpresa);
    void SetPeriodo(const QString &line);
    ReportSum *TotalEntrada() const { return m_entrada; }
    ReportSum *TotalValor() const { return m_valor; }

private:
    ReportSum *m_entrada;
    ReportSum *m_valor;
};

// The datasets the period rows are read from.
struct PeriodSources
{
    Dataset *hist = nullptr;    // TabLocarHist
    Dataset *copies = nullptr;  // TabLocacao, with its lookup NomeTipo (TabLocarTip open)
    Dataset *prices = nullptr;  // TabLocarTab
};

// A work table of the five columns the period report prints, Codigo,
// Cliente, Classe, Entrada and Valor, for BuildPeriodRows: a row of the
// shared work table (TabBalancete) holds twenty, four times the memory over
// a catalog of 50,000 copies.
void DeclarePeriodRows(MemDataset &rows);

// Empties rows (a table DeclarePeriodRows declared, or TabBalancete, which
// has those columns too) and fills it with one row per copy code rented from
// first to last (both included): Codigo (the copy code as a whole number,
// so 000123 and 123 share a row), Cliente (title), Classe (type name),
// Entrada (rentals) and Valor (rentals times the present price of the
// copy's price table). type "TODOS" takes every type, another name only
// copies of that type. A copy code that is not a whole number is left out;
// a rental whose copy is no longer in the catalog counts with no title,
// type or price, and only under "TODOS". The history's filter is off after.
// progress gets the share of history rows read, 0 to 100.
bool BuildPeriodRows(const PeriodSources &sources, const QDate &first, const QDate &last, const QString &type,
                     MemDataset &rows, QString *error, const std::function<void(int)> &progress = {});
