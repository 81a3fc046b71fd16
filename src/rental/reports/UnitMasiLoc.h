#pragma once
#include "printing/ReportForm.h"

#include <memory>

class MemDataset;

// "Relação dos mais locados": previews the copies rented most, up to 200.
class TFormMaisLoc : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormMaisLoc(QWidget *parent = nullptr);
    ~TFormMaisLoc() override;
    void BitBtn1Click() override; // "Confirma"

    std::unique_ptr<MemDataset> TabRela;
};
