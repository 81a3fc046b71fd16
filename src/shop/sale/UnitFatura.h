#pragma once
#include "sale/BarcodeReader.h"
#include "sale/SaleDesk.h"
#include "widgets/KeyHandlers.h"

#include <QDialog>
#include <memory>

class DatasetModel;
class PollTimer;
class PrintBuffer;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableView;
class TTabela;

// "Venda automatica" as last written to CBarra.INI: "S" or "N".
extern QString AutoSaleFlag;

// "Faturamento": the shop's point of sale. The operator rings products up
// into the open sale by code, through the product picker, by scale label or
// from the barcode reader, cancels lines by number and hands the sale to
// the closing with F5. The decisions are SaleDesk's; the screen wires the
// boxes, the keys, the 600 ms timer and the screens it opens.
class TFormFatura : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFatura(QWidget *parent = nullptr); // on Tabela()
    TFormFatura(TTabela &tables, QWidget *parent = nullptr);
    ~TFormFatura() override;

    static QString barcodeFileName() { return QStringLiteral("CBarra.INI"); }
    static QString idleName() { return QStringLiteral("Digite 0 (zero) para pesquisar"); }
    static QString notAuthorizedUserMessage() { return QStringLiteral("     Usuario não autorizado      "); }

    SaleDesk &desk() { return *m_desk; }
    PollTimer &timer() { return *m_timer; }

    QMenuBar *MainMenu = nullptr;
    QLabel *Image1 = nullptr;        // logo.jpg
    QLineEdit *EditCodigo = nullptr;
    QLineEdit *EditQuant = nullptr;
    QLineEdit *EditValor = nullptr;
    QPushButton *BtnIncluir = nullptr; // the add button, a picture
    QComboBox *ComboTab = nullptr;   // price tier A, B, C
    QLabel *LabelNome = nullptr;     // product name
    QLabel *LabelTotal = nullptr;    // "Sub-Total"
    QLabel *LabelCaixa = nullptr;    // "[Cx N. 000003]"
    QLabel *StatusLine = nullptr;
    QTableView *Grid = nullptr;
    QPushButton *BtnPesqNome = nullptr; // "[F6] PesqNome"
    QPushButton *BtnExcluir = nullptr;  // "&Excluir [F8]"
    QPushButton *BtnFechar = nullptr;   // "&Fechar Venda [F5]"
    QPushButton *BtnSair = nullptr;     // "[F9] Sair"
    QPushButton *BtnCliente = nullptr;  // "&Cadastro Cliente"
    QCheckBox *CheckAuto = nullptr;     // "Venda automatica"
    QCheckBox *CheckConf = nullptr;     // "Conf. Quant/Valor"
    // The item cancel panel
    QGroupBox *PanelCancel = nullptr;
    QLineEdit *EditLinha = nullptr;
    QPushButton *BtnSim = nullptr;
    QPushButton *BtnNao = nullptr;
    // The unregistered product box
    QGroupBox *BoxAvulso = nullptr;
    QLineEdit *EditAvulsoNome = nullptr;
    QLineEdit *EditAvulsoValor = nullptr;
    QPushButton *BtnAvulso = nullptr;
    PrintBuffer *impvorim = nullptr; // the cancelled-item note

    // The commands, as their boxes, buttons, keys and menu entries run them.
    void EditCodigoEnter();
    void EditCodigoExit();
    void EditQuantEnterKey();
    void EditQuantExit();
    void IncluirClick();
    void PesqNomeClick();   // F6
    void ExcluirClick();    // F8
    void SimClick();
    void NaoClick();
    void AvulsoClick();
    void FecharVendaClick(); // F5
    void AbrirCaixaClick();
    void FechamentoClick();
    void ConfigCupomClick();
    void MensagemCupomClick();
    void ClienteClick();
    // One tick of the 600 ms timer.
    void TimerTick();

    // The application-wide key handler while the screen is open.
    bool SaleFunctionKeys(QKeyEvent &event);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void build();
    QWidget *buildEntry();
    QWidget *buildSide();
    void buildPanels();
    void buildMenu();
    void wire();
    void opening();
    SaleDesk::Tier tier() const;
    // A line from the boxes; true when it was added.
    bool addLine();
    void resetFields();
    void showTotal();
    // The cash label and the status line, after the cash number was read.
    void showDesk();
    void readBarcodeFile();
    void saveBarcodeFile();
    void afterMenuScreen();
    void hideAvulso();
    void dropAvulso();
    void pickProduct();
    void focusField(SaleDesk::Field field);

    TTabela &m_t;
    std::unique_ptr<SaleDesk> m_desk;
    DatasetModel *m_model = nullptr;
    PollTimer *m_timer = nullptr;
    QMetaObject::Connection m_focusWatch;
    BarcodeReader m_reader;
    KeyHandlers::Registration m_keys;
    bool m_shown = false;
    bool m_closing = false;
    QString m_tried; // the code text the last tick did nothing with, or refused
    QString m_taken; // the code text already looked up, its product on screen
};
