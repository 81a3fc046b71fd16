#pragma once
#include "sale/ProductPicker.h"

#include <QDialog>

class Dataset;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Localiza Produto pelo Nome": finds a shop product by name. However it is
// closed, the shared product dataset (TabProd) is left open on the product
// whose code is PickedProductCode, the one last picked: a key in the list
// picks the product under it, Enter picks and closes, a double click picks
// and stays.
class TFormLcPro : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLcPro(QWidget *parent = nullptr); // over Tabela()->TabProd
    TFormLcPro(const QString &connectionName, Dataset &products, QWidget *parent = nullptr);
    ~TFormLcPro() override;

    QLineEdit *EditNome = nullptr;
    QPushButton *BtnFiltrar = nullptr;
    QLabel *LabelLinha = nullptr; // the current row: code - name
    QTableView *Grid = nullptr;

    ProductPicker &picker() { return m_picker; }
    void FiltrarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void finish();
    ProductPicker m_picker;
    bool m_finished = false;
    bool m_placed = false;
};
