#pragma once
#include "printing/ReportForm.h"

#include <QSqlDatabase>

class QLineEdit;

// The product of that code (the first in code order): found, with its name,
// or not; false, with the database's reason, when the read failed.
bool FindStockProduct(const QSqlDatabase &db, const QString &code, bool *found, QString *name, QString *error);

// The stock of the product before first: what its movements dated before
// it add up to, to the thousandth (a movement without a date counts there,
// as it does in the stock on hand). False, with the database's reason, when
// the read failed.
bool StockBefore(const QSqlDatabase &db, const QString &code, const QDate &first, double *stock, QString *error);

// Narrows the stock movements (TabEstFic) to the product's in the period,
// both days included, by date and then in the order they were written. The
// sale exits kept from a product deleted since belong to no product now.
void SelectStockCard(Dataset &movements, const QString &code, const QDate &first, const QDate &last);

// "Ficha de Movimento": the product and the period of a stock card, which
// it previews over the shared stock movements; the dialog stays open for
// another card.
class TFormFicMov : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormFicMov(QWidget *parent = nullptr);
    ~TFormFicMov() override;

    QLineEdit *EditCodigo; // "Codigo Produto"
    QLineEdit *EditNome;   // "Nome"
    PeriodRow Periodo;
    QPushButton *BtnLocalizar; // "&Localizar": the product picker, when the program has one

    void BitBtn1Click() override; // "&Imprimir"
    void LocalizarClick();

private:
    void codeLeft();
};
