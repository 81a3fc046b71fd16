#pragma once
#include "printing/ReportForm.h"

class Dataset;

// The reserved-titles report: Letter, portrait, over TabReserva as the
// caller filtered and ordered it, with the company row (CNPJ included) in
// the page header; one line per reservation with the copy code, the copy's
// and the customer's names (lookups: TabLocacao and TabCliente must be open
// for them), the date and the note. No totals.
class TFormReSeQui : public ReportForm
{
public:
    TFormReSeQui(Dataset *tabReserva, Dataset *tabEmpresa);
};
