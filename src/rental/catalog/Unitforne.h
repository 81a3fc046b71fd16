#pragma once
#include <QDialog>
#include <QList>

class Dataset;
class QLineEdit;
class QPushButton;
class Dataset;
class RegistryCodeBox;
class TableDataset;

// ".:  Cadastro de Fornecedor  :.": the store's suppliers, on the data
// module's TabForne in code order. The plain code box finds or registers a
// supplier by code (RegistryCodeBox); the data boxes are bound to the
// current row. Whoever saves a row is stored as its OPERADOR. A post the
// database refuses is shown and the screen stays with the row; closing by
// the window's frame drops what was not posted.
class TFormForne : public QDialog
{
    Q_OBJECT
public:
    explicit TFormForne(QWidget *parent = nullptr);
    ~TFormForne() override;

    QLineEdit *EditCodigo = nullptr;
    QList<QLineEdit *> DataBoxes; // "Fornecedor" to "Contato", in Enter order
    QLineEdit *EditNome = nullptr;
    QLineEdit *EditOperador = nullptr;
    RegistryCodeBox *Code = nullptr;
    QPushButton *BtnNovo = nullptr;
    QPushButton *BtnAlterar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnLocalizar = nullptr;
    QPushButton *BtnRetornar = nullptr;
    QPushButton *BtnConfirme = nullptr;
    QPushButton *BtnProcura = nullptr;
    QPushButton *BtnPrimeiro = nullptr;
    QPushButton *BtnAnterior = nullptr;
    QPushButton *BtnProximo = nullptr;
    QPushButton *BtnUltimo = nullptr;

    void NovoClick();
    void ExcluirClick();
    void LocalizarClick();
    void ConfirmeClick();
    void RetornarClick();

private:
    QWidget *makeCodeRow();
    QWidget *makeNavigation();
    QWidget *makeButtons();
    void move(void (Dataset::*step)());
    void stampOperator();
    void closeSuppliers();

    TableDataset *rows = nullptr;
};
