#pragma once
#include "printing/ReportForm.h"

#include <memory>

class MemDataset;

// The most-rented report form: Letter, portrait, over the dialog's TabRela
// (most rented first); columns "Codigo", "Produto" and "Locações". Each run
// prints at most MaxLines lines, printing from the preview included.
class TFormMLocQui : public ReportForm
{
public:
    static constexpr int MaxLines = 200;
    TFormMLocQui(Dataset *tabRela, Dataset *tabEmpresa);
};

// The work table TabRela: Index (minus the times rented; the table's
// order), Codigo, Nome and Locacao.
std::unique_ptr<MemDataset> NewMostRentedTable();
// Empties tabRela and appends one row per copy of tabLocacao rented at least once.
bool FillMostRented(Dataset &tabLocacao, MemDataset &tabRela, QString *error);
