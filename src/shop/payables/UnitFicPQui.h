#pragma once
#include "printing/ReportForm.h"

#include <QDate>
#include <QSqlDatabase>
#include <memory>

class QueryDataset;

// The ledger rows (PAGFIC) of one supplier dated from first to last, both
// included, in date order and, within a day, in the order they were
// written; rows without a date are never among them. One forward-only
// statement over the supplier's index.
std::unique_ptr<QueryDataset> supplierLedgerRows(const QSqlDatabase &db, int supplier, const QDate &first, const QDate &last);

// "Contas a Pagar - Ficha de conta Corrente": the payables ledger card of a
// supplier, A4 portrait, one line per ledger row with its date, its title
// number under "HISTORICO" and its value under "DEBITO" (a registration,
// "D") or "CREDITO" (a settlement), the other column 0,00. No totals.
class TFormFicPQui : public ReportForm
{
public:
    explicit TFormFicPQui(Dataset *ledger);
    // "FORNECEDOR": the code right-aligned in 7, "  -  " and the name.
    void SetFornecedor(int code, const QString &name);
    // "PERIODO": the two dates as typed, joined by " A ".
    void SetPeriodo(const QString &first, const QString &last);
};
