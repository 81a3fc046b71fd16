#pragma once
#include "printing/ReportForm.h"

#include <functional>

class QLineEdit;
class QPushButton;

// "Relatório de Filmes Reservados": previews the reservations in copy-code
// order, of every customer or, with a code in the box (other than 0), of
// that customer only. It opens the copies and the customers too, so both
// names show on the report.
class TFormVerReserva : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormVerReserva(QWidget *parent = nullptr);
    ~TFormVerReserva() override;

    QLineEdit *Edit1 = nullptr;    // "Informe o cod. do cliente"
    QPushButton *BtnF9 = nullptr;  // the customer search

    void F9Click();
    void BitBtn1Click() override; // "Confirma"
    // The customer search; tests put their own pick in.
    std::function<void()> openSearch;

private:
    QList<class Dataset *> opened;
};
