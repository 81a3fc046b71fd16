#pragma once
#include <QDialog>
#include <QList>

class BarcodeReader;
class Dataset;
class PacedCount;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RegistryCodeBox;
class TableDataset;

// ".:  Cadastro de Produto  :.": the shop's products, on the data module's
// TabProd in code order. The plain code box finds a product by its code (the
// product code rule: 7 is 000007) or registers a new one at once; the data
// boxes are bound to the current row. "&Confirme" of a product just
// registered, held by its ID, hands it to the initial stock, which stores it
// with its first stock in one transaction; moving to another row ends "new".
// Leaving the code box empty closes the screen.
class TFormProd : public QDialog
{
    Q_OBJECT
public:
    explicit TFormProd(QWidget *parent = nullptr);
    ~TFormProd() override;

    QLineEdit *Edit1 = nullptr; // the code box
    RegistryCodeBox *Code = nullptr;
    QList<QLineEdit *> DataBoxes; // "Referencia" to "Venda ", in Enter order
    QLineEdit *EditReferencia = nullptr;
    QLineEdit *EditFornecedor = nullptr;
    QLineEdit *EditCusto = nullptr;
    QLineEdit *EditVenda = nullptr;
    QLabel *LabelFornecedor = nullptr;
    QLabel *LabelContagem = nullptr;
    QLabel *LabelMedio = nullptr;
    QLabel *LabelMargem = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnNovo = nullptr;
    QPushButton *BtnAutomatico = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnLocalizar = nullptr;
    QPushButton *BtnConfirme = nullptr;
    QPushButton *BtnVerEstoque = nullptr;
    QPushButton *BtnClonar = nullptr;
    QPushButton *BtnFornecedor = nullptr;
    QPushButton *BtnRetornar = nullptr;
    QPushButton *BtnPrimeiro = nullptr;
    QPushButton *BtnAnterior = nullptr;
    QPushButton *BtnProximo = nullptr;
    QPushButton *BtnUltimo = nullptr;
    QGroupBox *PanelEstoque = nullptr;
    QLabel *LabelEstoqueCodigo = nullptr;
    QLabel *LabelEstoqueNome = nullptr;
    QLabel *LabelEstoque = nullptr;

    // The product registered on this opening and not yet confirmed (0: none).
    int newProductId() const { return m_newId; }

    void NovoClick();
    void AutomaticoClick();
    void ExcluirClick();
    void LocalizarClick();
    void ConfirmeClick();
    void VerEstoqueClick();
    void ClonarClick();
    void FornecedorClick();
    void RetornarClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeButtons();
    QWidget *makeStockPanel();
    void move(void (Dataset::*step)());
    void showFigures();
    void showCount();
    void followRow();
    void finish();

    TableDataset *rows = nullptr;
    BarcodeReader *m_reader = nullptr;
    PacedCount *m_count = nullptr;
    int m_newId = 0;
    bool m_finished = false;
    bool m_shown = false;
};
