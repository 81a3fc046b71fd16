#pragma once
#include "stock/MovementDesk.h"

#include <QDialog>

class BarcodeReader;
class MaskEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Movimenta Estoque": one entry or exit of a product at a time, over
// MovementDesk. The code box finds the product (15 finds 000015) and shows
// its stock on hand from its movements; "&Confirme" books the movement for
// that product only (StockMovement), and an entry can also bring a new cost,
// average cost, sale price and validity. The sale price can be worked out
// from the company's markup percentage, which the screen keeps.
class TFormMovEst : public QDialog
{
    Q_OBJECT
public:
    explicit TFormMovEst(QWidget *parent = nullptr);
    ~TFormMovEst() override;

    QLineEdit *Edit1 = nullptr; // product code
    QLabel *LabelNome = nullptr;
    QPushButton *BtnProduto = nullptr;
    MaskEdit *EditData = nullptr;
    QLineEdit *EditHistorico = nullptr;
    QLineEdit *EditNota = nullptr;
    MaskEdit *EditTipo = nullptr;
    QLabel *LabelTipo = nullptr;
    QLineEdit *EditQuantidade = nullptr;
    QLineEdit *EditCusto = nullptr;
    QLineEdit *EditVenda = nullptr;
    QLineEdit *EditFornecedor = nullptr;
    QLabel *LabelFornecedor = nullptr;
    QLabel *LabelTroca = nullptr;
    QPushButton *BtnFornecedor = nullptr;
    MaskEdit *EditValidade = nullptr;
    QLineEdit *EditMarkup = nullptr;
    QLabel *LabelEstoque = nullptr;
    QPushButton *BtnConfirme = nullptr;
    QPushButton *BtnNaoConfirmar = nullptr;
    QPushButton *BtnRetornar = nullptr;

    MovementDesk &desk() { return m_desk; }

    void ConfirmeClick();
    void NaoConfirmarClick();
    void ProdutoClick();
    void FornecedorClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void enterCode();
    void leaveCode();
    void showProduct();
    void leaveKind();
    void leaveCost();
    void leaveSupplier();
    void leaveMarkup();
    void clearTyped();
    void setEntryBoxes(bool entry);

    MovementDesk m_desk;
    BarcodeReader *m_reader = nullptr;
    int m_markup = 0;
};
