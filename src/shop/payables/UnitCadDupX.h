#pragma once
#include "payables/PayablesDesk.h"
#include "widgets/KeyHandlers.h"

#include <QDialog>
#include <memory>

class MaskEdit;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFormCadDupX;

// The payable-title screen's own keys, in force while it is open: F2 the
// calculator and F3 the calendar from any window of the program; F6 to F9
// press "F6/&Baixar", "F7/Con&firmar", "F8/&Retornar" and "F9/" only while
// the screen itself is the active window, never through a finder, a
// question or the supervisor confirmation in front of it. The key goes on
// to the focused control as well.
bool PayablesFunctionKeys(TFormCadDupX &screen, QKeyEvent &event);

// "Arquivo de Duplicatas": registers, changes, settles and deletes the
// store's payable titles, over PayablesDesk. "Duplicata" finds a title by
// its number (or offers to register it), "F9/" through the title finder;
// the code box looks the supplier up while a new title is typed, the button
// beside it through the supplier finder.
class TFormCadDupX : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCadDupX(QWidget *parent = nullptr);
    ~TFormCadDupX() override;

    PayablesDesk &desk() { return *m_desk; }

    QLineEdit *EditDuplicata = nullptr;
    QPushButton *BtnBusca = nullptr;       // "F9/" title finder
    QLineEdit *EditCodigo = nullptr;
    QToolButton *BtnFornecedor = nullptr;  // supplier finder
    QLineEdit *EditFornecedor = nullptr;
    MaskEdit *MaskEmissao = nullptr;
    MaskEdit *MaskVencimento = nullptr;
    MaskEdit *MaskBaixa = nullptr;
    QLineEdit *EditTipo = nullptr;
    QLineEdit *EditBanco = nullptr;
    QComboBox *ComboTipos = nullptr;       // the settlement kinds, "Banco de Tipos" until one is chosen
    QLineEdit *EditValor = nullptr;
    QLineEdit *EditJuros = nullptr;
    QLineEdit *EditObs = nullptr;
    QPushButton *BtnExcluir = nullptr;     // "&Excluir"
    QPushButton *BtnBaixar = nullptr;      // "F6/&Baixar"
    QPushButton *BtnConfirmar = nullptr;   // "F7/Con&firmar"
    QPushButton *BtnRetornar = nullptr;    // "F8/&Retornar"
    QPushButton *BtnLimpar = nullptr;      // "Limpar Baixa"

    void BuscaClick();
    void FornecedorClick();
    void BaixarClick();
    void ConfirmarClick();
    void ExcluirClick();
    void LimparClick();

    // What the boxes hold now.
    TitleEntry entry() const;

private:
    QWidget *buildFields();
    QWidget *buildButtons();
    void leaveNumber();
    void leaveSupplier();
    void leaveKinds();
    void showEntry(const TitleEntry &entry);
    // Every box but the observation emptied, the focus in "Duplicata".
    void clearForNext();
    void tell(const PayablesDesk::Outcome &outcome);
    QWidget *box(TitleBox which) const;
    void closeDatasets();

    std::unique_ptr<PayablesDesk> m_desk;
    KeyHandlers::Registration m_keys;
};
