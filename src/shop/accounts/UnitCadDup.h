#pragma once
#include "accounts/AccountDesk.h"

#include <QDialog>

class DatasetModel;
class MaskEdit;
class PrintBuffer;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableView;
class QToolButton;
class TTabela;

// ".: Controle do Contas a Rec - Selecione um Cliente :.": the current
// account of one customer at a time. The customer comes by code or through
// the customer search; the statement shows every entry with the balance
// after it; a debit or a credit is typed on the entry line (a credit is a
// payment: its cash row is written with it and a receipt may follow); an
// entry is deleted by its number after a supervisor confirmed. The
// decisions and writes are AccountDesk's.
class TFormCadDup : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCadDup(QWidget *parent = nullptr); // on Tabela()
    TFormCadDup(TTabela &tables, QWidget *parent = nullptr);
    ~TFormCadDup() override;

    AccountDesk &desk() { return m_desk; }
    // Stands for the system's printer of the receipts when set (tests put a PDF printer).
    QPrinter *receiptPrinter = nullptr;

    QLineEdit *Edit1 = nullptr;          // customer code
    QToolButton *SpeedButton1 = nullptr; // the statement again
    QToolButton *SpeedButton2 = nullptr; // the customer search
    QLabel *Label2 = nullptr;            // the customer's name, "Cliente" until one is found
    QTableView *DBGrid1 = nullptr;       // the statement, on TabBalancete
    MaskEdit *MaskEdit1 = nullptr;       // "Data", read-only: always today
    QLineEdit *Edit2 = nullptr;          // "Historico"
    QComboBox *ComboBox1 = nullptr;      // "D/C"
    QLineEdit *Edit3 = nullptr;          // "Valor"
    QPushButton *BitBtn1 = nullptr;      // "F7/Con&firmar"
    QPushButton *BitBtn2 = nullptr;      // "F8/&Retornar"
    QPushButton *BitBtn3 = nullptr;      // "Excluir Lancamento"
    PrintBuffer *impvorim = nullptr;     // the receipt

    void Edit1Enter();
    // Leaving the code box: today in the date box, then the customer looked
    // up; false (the focus back in the box) when none was found.
    bool Edit1Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();
    void BitBtn3Click();

private:
    void build();
    void wire();
    AccountDesk::Status takeCustomer();
    void showStatement();
    void printReceipt(const PaymentReceipt &receipt);

    TTabela &m_t;
    AccountDesk m_desk;
    DatasetModel *m_model = nullptr;
};
