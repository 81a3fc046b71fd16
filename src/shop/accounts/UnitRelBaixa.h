#pragma once
#include "printing/ReportForm.h"

// ".: Listagem de Débito :.": the customers whose account balance is not
// zero, with a grand total, printed at once or previewed by "Opção".
// "&Imprimir" sets every customer's LIMITE to the balance first (see
// DebtList); one list per opening of the dialog.
class TFormRelBaixa : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormRelBaixa(QWidget *parent = nullptr);
    ~TFormRelBaixa() override;

    void BitBtn1Click() override; // "&Imprimir"
};
