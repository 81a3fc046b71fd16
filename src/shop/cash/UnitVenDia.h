#pragma once
#include "printing/ReportForm.h"

class QLineEdit;
class QToolButton;

// "Relatorio de venda por nota": the sales of one cash number, previewed.
// The dialog stays open for another cash number.
class TFormVenDia : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormVenDia(QWidget *parent = nullptr);
    ~TFormVenDia() override;

    QLineEdit *EditCaixa;     // "Caixa Numero"
    QToolButton *BtnCaixas;   // the cash-number picker

    void BitBtn1Click() override; // "Imprimir"
};
