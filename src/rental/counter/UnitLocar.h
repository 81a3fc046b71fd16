#pragma once
#include "account/AccountPayment.h"
#include "widgets/KeyHandlers.h"
#include "counter/RentalDesk.h"

#include <QDialog>
#include <functional>
#include <memory>

class DatasetModel;
class MaskEdit;
class PrintBuffer;
class QPrinter;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class ReportForm;
class QTableView;
class RentalCheckout;
class TTabela;

// ":. Locação de Filmes :.": the rental counter. The operator picks the
// customer, looks up copies and builds the cart on the tab ": Locação :",
// then confirms the rental; on the tab ": C/Corrente :" a customer pays
// toward the current account. The decisions and writes are RentalDesk's and
// AccountPaymentDesk's; the screen wires the widgets, the keys and the
// dialogs it opens.
class TFormLocar : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLocar(QWidget *parent = nullptr); // on Tabela()
    TFormLocar(TTabela &tables, QWidget *parent = nullptr);
    ~TFormLocar() override;

    // Shows the customer's rental history report; the preview when empty (tests put their own look in).
    std::function<void(ReportForm &)> showHistory;

    // Stands for the system's printer of the receipts when set (tests put a PDF printer).
    QPrinter *receiptPrinter = nullptr;

    RentalDesk &desk() { return *m_desk; }
    AccountPaymentDesk &accountDesk() { return *m_account; }

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit1 = nullptr;        // customer code
    QPushButton *SpeedButton1 = nullptr; // "F9" customer search
    QLabel *Label5 = nullptr;          // customer name, "[]" when none
    QLabel *Label12 = nullptr;         // dependant
    QLabel *Label26 = nullptr;         // balance
    QLabel *Label27 = nullptr;         // copies held
    QPushButton *BitBtn6 = nullptr;    // "Histórico Loc/Cliente"
    QPushButton *BitBtn9 = nullptr;    // "&C-Cadstro Cliente"
    QLineEdit *Edit2 = nullptr;        // copy code
    QPushButton *SpeedButton2 = nullptr; // "F6" title search
    QLabel *Label9 = nullptr;          // title, "[]" when none
    MaskEdit *MaskEdit3 = nullptr;     // due date
    QLineEdit *Edit3 = nullptr;        // price
    QPushButton *SpeedButton3 = nullptr; // "[F4] Alterar valor"
    QPushButton *BitBtn2 = nullptr;    // "[F3] Incluir"
    QTableView *DBGrid1 = nullptr;     // the cart
    QLabel *Label11 = nullptr;         // total
    QPushButton *BitBtn3 = nullptr;    // "[F7] Extornar locação"
    MaskEdit *MaskEdit2 = nullptr;     // rental date
    QPushButton *BitBtn5 = nullptr;    // "[F5] Confirmar locação"
    QPushButton *BitBtn1 = nullptr;    // "[F8] Retornar"
    QPushButton *BitBtn7 = nullptr;    // "Mensagem"
    QListWidget *ListBox1 = nullptr;   // copies the customer holds
    QLabel *Image1 = nullptr;          // cover of the copy
    QLabel *Image3 = nullptr;          // customer photo

    // ": C/Corrente :"
    QLineEdit *Edit7 = nullptr;          // customer code
    QPushButton *SpeedButton4 = nullptr; // "F9" customer search
    QLabel *Label40 = nullptr;           // customer name
    QLabel *Label41 = nullptr;           // balance
    QLineEdit *Edit8 = nullptr;          // amount received
    MaskEdit *MaskEdit4 = nullptr;       // payment date
    QLineEdit *Edit9 = nullptr;          // description
    QPushButton *BitBtn17 = nullptr;     // "Confirmar / Imprimir"
    PrintBuffer *impvorim = nullptr;     // the receipt

    // The commands, as their buttons and keys run them.
    void Edit1Exit();
    void Edit2Enter();
    void Edit2Exit();
    void SpeedButton1Click(); // F9
    void SpeedButton2Click(); // F6
    void SpeedButton3Click(); // F4
    void BitBtn2Click();      // F3
    void BitBtn3Click();      // F7
    void BitBtn5Click();      // F5
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn9Click();
    void Edit7Enter();
    void Edit7Exit();
    void SpeedButton4Click();
    void BitBtn17Click();

    // The application-wide key handler while the screen is open.
    bool RentalFunctionKeys(QKeyEvent &event);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    QWidget *buildCustomerBox();
    QWidget *buildCopyBox();
    QWidget *buildCartBox();
    QWidget *buildSideColumn();
    QWidget *buildAccountPage();
    void wire();
    void opening();

    // A customer code in the code field, looked up with every check; false
    // when no customer was accepted.
    bool takeCustomer(const QString &header);
    void showCustomer(const QString &header);
    // The customer a search or the registry handed back, with every check.
    void takeSelectedCustomer();
    // False, with the reason shown, while the cart holds copies; else the
    // search results are emptied for a new pick.
    bool customerMayChange();
    void takeCopy(const QString &code);
    void showCopy();
    void showTotal();
    // The price typed after "[F4]"; false (and told) when it is no amount.
    bool takeTypedPrice();
    void refreshCover();
    void refreshPhoto();
    void lockCustomer();
    bool ask(const RentalRules::PromotionPrompt &prompt);
    bool customerFieldPending() const;
    bool copyFieldPending() const;
    // The account tab's customer code looked up, its name and balance shown.
    void takeAccountCustomer();
    void showAccountCustomer();
    void printReceipt(const PaymentReceipt &receipt);
    // A payment on account booked: the fields emptied, the receipt offered.
    void accountPaid(const PaymentReceipt &receipt);
    // A rental booked: its ticket out, the screen closed.
    void rented(RentalCheckout &checkout);
    // Looks for the rental left unsettled; true when a new one may go ahead.
    bool settleUnsettledRental();
    void backToAccountCode();

    TTabela &m_t;
    std::unique_ptr<RentalDesk> m_desk;
    std::unique_ptr<AccountPaymentDesk> m_account;
    DatasetModel *m_cartModel = nullptr;
    KeyHandlers::Registration m_keys;
    bool m_confirming = false;
    // A rental whose connection was lost while it was booked and that could
    // not be looked for: its checkout, to print it once it is found.
    std::unique_ptr<RentalCheckout> m_unsettledCheckout;
    int m_unsettledControl = 0;
    bool m_placed = false;
    QString m_checkedCustomer; // the code texts last looked up
    QString m_checkedCopy;
    QString m_checkedAccount;
    bool m_keepAccountFields = false; // the focus goes back to the code without a reset
};
