#pragma once
#include "printing/ReportForm.h"

#include <memory>

class MaskEdit;
class MemDataset;
class QComboBox;
class QProgressBar;
class QRadioButton;

// "Relatório dos locados no periodo": the copies rented in a period, of one
// type or all, with their rentals and amounts. Its confirm button stays
// enabled: the operator may run another period.
class TFormLocados : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormLocados(QWidget *parent = nullptr);
    ~TFormLocados() override;

    MaskEdit *MaskEdit1;        // first day
    MaskEdit *MaskEdit2;        // last day
    QComboBox *ComboBox1;       // "TODOS" and the type names
    QRadioButton *PorCodigo;    // "Por Codigo"
    QRadioButton *PorNome;      // "Por Nome"
    QProgressBar *ProgressBar1;

    void BitBtn1Click() override; // "Confirma"

private:
    std::unique_ptr<MemDataset> m_rows; // the report's lines, one per copy
};
