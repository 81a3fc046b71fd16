#pragma once
#include "printing/ReportForm.h"

// "Relacao de Clientes": previews the customers listing, in code order.
class TFormRelCli : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormRelCli(QWidget *parent = nullptr);
    ~TFormRelCli() override;
    void BitBtn1Click() override; // "Imprimir"
};
