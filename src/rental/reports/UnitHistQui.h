#pragma once
#include "printing/ReportForm.h"

#include <functional>

class Dataset;
class QWidget;

// The rental history report form: A4, portrait, over TabLocarHist as the
// caller filtered and ordered it, with the company row of TabEmpresa (no
// CNPJ) and the customer line in the page header; columns "Data" and
// "Filme" (the title name looked up in TabLocacao). No totals.
class TFormHistQui : public ReportForm
{
public:
    TFormHistQui(Dataset *tabLocarHist, Dataset *tabEmpresa);
    // The text beside "CLIENTE" (code, " - " and name, as the caller puts it).
    void SetCliente(const QString &line);
    QString Cliente() const;
};

// Puts TabLocarHist on the history of one customer: the rows whose CODIGO
// equals code (typed, leading zeros allowed), in DATA order. False, leaving
// the dataset as it was, when code is not a whole number.
bool FilterCustomerHistory(Dataset &tabLocarHist, const QString &code);
// Takes the customer filter off again: other screens walk the history whole.
void EndCustomerHistory(Dataset &tabLocarHist);

// The history of a customer as the rental screen prints it, with its own
// customer line: TabLocarHist filtered to customerCode and ordered by date
// for the preview, the filter removed after it; the datasets it reads
// (TabLocarHist, TabLocacao for the names, TabEmpresa) are opened when
// closed and closed again after. show replaces the preview (tests).
void PreviewCustomerHistory(int customerCode, const QString &customerLine, QWidget *parent = nullptr,
                            const std::function<void(ReportForm &)> &show = {});
