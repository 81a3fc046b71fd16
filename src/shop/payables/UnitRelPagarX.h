#pragma once
#include "payables/PayablesListings.h"
#include "printing/ReportForm.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QToolButton;

// The dialog of the four payables listings (TFormRelBaixaX, TFormRelEmiX,
// TFormRelPeriodoX, TFormRelPorCliX), built from the listing's line of
// the table: the period, the listing's own filters, the output choice and
// "&Imprimir". The settled-titles listing stays open for another report,
// the others close after theirs.
class TFormRelPagarX : public ReportDialog
{
    Q_OBJECT
public:
    TFormRelPagarX(PayablesListingKind kind, QWidget *parent = nullptr);
    ~TFormRelPagarX() override;

    const PayablesListing &listing() const { return m_listing; }

    QLineEdit *EditCodigo = nullptr;      // the supplier code, where the listing has one
    QToolButton *BtnFornecedor = nullptr; // the supplier finder (by supplier)
    MaskEdit *MaskEdit1 = nullptr;        // first day of the period
    MaskEdit *MaskEdit2 = nullptr;        // last day
    QComboBox *ComboTipos = nullptr;      // settlement kind (settled titles)
    QComboBox *ComboSituacao = nullptr;   // "So em aberto", "Baixados", "Todos"
    QProgressBar *ProgressBar1 = nullptr;

    void BitBtn1Click() override; // "&Imprimir"
    // What the titles are chosen by; false after telling the operator why not.
    bool readFilter(PayablesFilter *filter);

private:
    void FornecedorClick();
    void leaveCode();

    const PayablesListing &m_listing;
    PeriodRow m_period;
};
