#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class TableDataset;

// "Estoque Inicial": the first stock of the product just registered on the
// product file, held by its ID and current in rows. "&Confirme" stores the
// product's boxes, sets its stock and writes its "Estoque Inicial" movement
// in one transaction (ProductFile::bookInitialStock) and closes; a stock
// that is not a number is told and nothing is written. Closing by the
// window's frame writes nothing.
class TFormEstIni : public QDialog
{
    Q_OBJECT
public:
    TFormEstIni(TableDataset &rows, int productId, QWidget *parent = nullptr);

    QLineEdit *EditEstoque = nullptr;
    QPushButton *BtnConfirme = nullptr;

    void ConfirmeClick();

private:
    TableDataset &m_rows;
    int m_productId;
};
