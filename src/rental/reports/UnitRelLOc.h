#pragma once
#include "printing/ReportForm.h"

// "Relatorio dos filmes em locação": previews the copies out, oldest rental first.
class TFormRelLoc : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormRelLoc(QWidget *parent = nullptr);
    ~TFormRelLoc() override;
    void BitBtn1Click() override; // "Confirma"
};
