#pragma once
#include "printing/ReportForm.h"

class QLineEdit;
class QToolButton;

// "Ficha de Movimento / Fornecedor": the payables ledger card of one
// supplier for a period (TFormFicPQui), to the preview or the printer.
// Supplier 0 prints nothing; the dialog closes after a report.
class TFormFicMovX : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormFicMovX(QWidget *parent = nullptr);
    ~TFormFicMovX() override;

    QLineEdit *EditCodigo = nullptr;      // "Codigo do  Fornecedor"
    QToolButton *BtnFornecedor = nullptr; // the supplier finder
    MaskEdit *MaskEdit1 = nullptr;
    MaskEdit *MaskEdit2 = nullptr;

    void BitBtn1Click() override; // "&Imprimir"

private:
    void FornecedorClick();
    PeriodRow m_period;
};
