#pragma once
#include "printing/ReportForm.h"

// The birthday list: A4, over the shared TabBalancete as the birthday dialog
// fills it (Codigo, Nome, Classe the phone, Historico the day and month),
// with the company block and its CNPJ in the page header.
class TFormListAni : public ReportForm
{
public:
    TFormListAni(Dataset *tabBalancete, Dataset *tabEmpresa);
    // "Mes de " and the month as typed, before the date and time of the run.
    void SetMes(const QString &typed);
};
