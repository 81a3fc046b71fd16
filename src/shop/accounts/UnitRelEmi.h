#pragma once
#include "printing/ReportForm.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

// The statement of one customer's current account: every entry with the
// balance the customer owes after it, printed at once or previewed by
// "Opção". One statement per opening of the dialog.
class TFormRelEmi : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormRelEmi(QWidget *parent = nullptr);
    ~TFormRelEmi() override;

    QLineEdit *Edit1 = nullptr;          // "Codigo do Cliente", starts "0"
    QToolButton *SpeedButton1 = nullptr; // the customer search
    QLabel *Label2 = nullptr;            // the customer's name, "Cliente" until one is found
    QProgressBar *ProgressBar1 = nullptr;

    // Leaving the code box: the customer's name, or the not-found message.
    void Edit1Exit();
    void SpeedButton1Click();
    void BitBtn1Click() override; // "&Imprimir"
};
