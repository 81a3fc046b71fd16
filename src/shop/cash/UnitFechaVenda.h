#pragma once
#include "printing/ReportForm.h"

#include <QStringList>
#include <functional>

class QLineEdit;
class QRadioButton;
class QToolButton;

// "Fechamento do Caixa": the closing report of one cash number in the form
// chosen, 40-column banded, 80-column banded with the items sold, or the
// 40-column text report in the viewer. Each "Imprimir" reads the figures
// once; the dialog stays open for another report.
class TFormFechavenda : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormFechavenda(QWidget *parent = nullptr);

    QLineEdit *EditCaixa;           // "Numero do caixa": the highest cash number with sales at opening
    QToolButton *BtnCaixas;         // the cash-number picker
    QRadioButton *Rel40;            // "1- Rel. Resumido 40 colunas (jato de tinta)" (chosen at opening)
    QRadioButton *Rel80;            // "2- Rel. Completo 80 colunas "
    QRadioButton *RelTexto;         // "3- Rel. Resumido 40 colunas (matriciala)"

    void BitBtn1Click() override;   // "Imprimir"
    // Shows the text report; the viewer unless a test puts its own look in.
    std::function<void(const QStringList &lines)> showText;
};
