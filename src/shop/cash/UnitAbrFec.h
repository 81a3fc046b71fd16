#pragma once
#include "cash/CashDesk.h"

#include <QDialog>
#include <memory>

class MaskEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// "Abertura e Fechamento de Caixa": opens a new cash desk under the next
// number with its date and opening float, closes the open one, or reopens an
// earlier number, over CashDesk.
class TFormAbrFec : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAbrFec(QWidget *parent = nullptr);
    ~TFormAbrFec() override;

    QLabel *LabelEstado = nullptr;   // "Caixa Aberto" / "Caixa Fechado"
    QLabel *LabelNumero = nullptr;   // the open number, "0000003"; empty while closed
    QPushButton *BtnAbrir = nullptr;   // "&Abrir Novo caixa"
    QPushButton *BtnFechar = nullptr;  // "&Fechar Caixa"
    QPushButton *BtnReabrir = nullptr; // "Reabrir &Caixa"
    QPushButton *BtnRetornar = nullptr; // "&Retornar"
    QGroupBox *GroupAbertura = nullptr; // "| Abertura do caixa |"
    MaskEdit *EditData = nullptr;
    QLineEdit *EditValor = nullptr;
    QPushButton *BtnConfirme = nullptr; // "&Confirme"
    QLineEdit *EditReabrir = nullptr;   // "Reabrir Caixa de numero"
    QPushButton *BtnConfirmar = nullptr; // "Confirmar" of the reopening

    CashDesk &desk() { return *m_desk; }

    void AbrirClick();
    void ConfirmeClick();
    void FecharClick();
    void ReabrirClick();
    void ConfirmarClick();

private:
    void showState();
    void reopenTyped();
    bool valorKey(QKeyEvent *event);
    void tell(const CashDesk::Result &result);

    std::unique_ptr<CashDesk> m_desk;
};
