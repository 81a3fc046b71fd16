#pragma once
#include "printing/ReportForm.h"

// The statement report form: A4, portrait, over the work table
// TabBalancete as the statement dialog filled it (one line per entry in
// date order, the balance debit-positive); the customer line in the page
// header; columns "Data", "Historico", "Vencimento", "Débito", "Crédito"
// and "Saldo Devedor". No totals.
class TFormRelREmiQui : public ReportForm
{
public:
    TFormRelREmiQui(Dataset *tabBalancete, Dataset *tabEmpresa);
    // The text beside "CLIENTE": the code as typed, " - " and the name.
    void SetCliente(const QString &line);
};
