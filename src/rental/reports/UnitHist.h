#pragma once
#include "printing/ReportForm.h"

class QLabel;
class QLineEdit;
class QToolButton;

// "Historico de Locação": takes a customer code (typed or found through the
// customer search) and previews the titles that customer has rented.
class TFormHist : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormHist(QWidget *parent = nullptr);
    ~TFormHist() override;

    QLineEdit *Edit1;          // "Codigo"
    QToolButton *SpeedButton1; // the customer search
    QLabel *Label3;            // the customer's name, "[]" at start

    // Leaving the code box: the customer's name, or the not-found message and the focus back.
    bool Edit1Exit();
    void SpeedButton1Click();
    void BitBtn1Click() override; // "Visualizar"
    // The search dialog; tests put their own pick in.
    std::function<void()> openSearch;
};
