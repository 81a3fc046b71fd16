#pragma once
#include "printing/ReportForm.h"

// "Relacao de Fornecedor": previews the suppliers listing, in code order.
class TFormRelFor : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormRelFor(QWidget *parent = nullptr);
    ~TFormRelFor() override;
    void BitBtn1Click() override; // "Imprimir"
};
