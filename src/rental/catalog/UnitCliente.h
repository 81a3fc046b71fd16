#pragma once
#include "registry/RegistryCodeBox.h"

#include <QDialog>
#include <QList>
#include <functional>

class Dataset;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TableDataset;

// ".:  Cadastro de Cliente  :.": the store's customers, on the data module's
// TabCliente in code order, with their dependants, credit limit, blocking
// and photo, and for the code in the code box the current-account balance
// and the copies the customer holds. The plain code box finds or registers
// a customer by code (RegistryCodeBox); a code box left empty or with no
// number closes the registry. Every screen that needs the registry creates
// it, shows it modally and frees it; on closing, SelectedCustomerCode holds
// the code of the customer then current (empty for an empty table) and
// TabCliente is closed, for the caller to reopen.
//
// A row typed into is written by "Confirma / Alterar" (which records the
// operator), by a move to another customer or by closing; a post the
// database refuses is shown, and only closing by the window's frame then
// leaves the registry without it.
class TFormCliente : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCliente(QWidget *parent = nullptr);
    ~TFormCliente() override;

    QTabWidget *Abas = nullptr;
    QLineEdit *EditCodigo = nullptr;
    RegistryCodeBox *Code = nullptr;
    QList<QLineEdit *> DataBoxes; // "Cliente" to "Bloqueia esse Cliente (S/N)", in Enter order
    QLineEdit *EditNome = nullptr;
    QLineEdit *EditEndereco = nullptr;
    QLineEdit *EditCnpj = nullptr;
    QPlainTextEdit *MemoMotivo = nullptr;
    QLineEdit *EditLimite = nullptr;
    QLineEdit *EditOperador = nullptr;
    QList<QLineEdit *> Dependentes; // "Dep 01" to "Dep 05"
    QLabel *LabelSaldo = nullptr;   // SaldoContaCorrente of the code in the code box
    QLabel *LabelFilmes = nullptr;  // FilmesEmPoder of the same code
    QLabel *Foto = nullptr;

    QPushButton *BtnNovo = nullptr;
    QPushButton *BtnAlterar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnLocalizar = nullptr;
    QPushButton *BtnRetornar = nullptr;
    QPushButton *BtnProcura = nullptr;
    QPushButton *BtnConfirma = nullptr;
    QPushButton *BtnPrimeiro = nullptr;
    QPushButton *BtnAnterior = nullptr;
    QPushButton *BtnProximo = nullptr;
    QPushButton *BtnUltimo = nullptr;
    QPushButton *BtnCaptura = nullptr;
    QPushButton *BtnAjudaFoto = nullptr;
    QPushButton *BtnContrato40 = nullptr;
    QPushButton *BtnContratoA4 = nullptr;

    // The picture file "Captura" / "Imagem" stores; empty when none was
    // chosen. An open-picture dialog unless replaced.
    std::function<QString()> choosePicture;

    void NovoClick();
    void ExcluirClick();
    void LocalizarClick();
    void ConfirmaClick();
    void RetornarClick();
    void CapturaClick();
    void Contrato40Click();
    void ContratoA4Click();
    // The photo of the code in the code box, or none.
    void BotaoFotoClick();

    void reject() override;

private:
    QWidget *makeRegistryTab();
    QWidget *makeDependantsTab();
    QWidget *makeCodeRow(QWidget *parent);
    QWidget *makePhoto(QWidget *parent);
    QWidget *makeButtons();
    void move(void (Dataset::*step)());
    void lookedUp(RegistryCodeBox::Outcome outcome);
    void checkDocument();
    void showFigures();
    void showCustomer();
    void leave();

    TableDataset *rows = nullptr;
    bool m_left = false;
};
