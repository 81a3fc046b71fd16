#pragma once
#include "widgets/KeyHandlers.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class DatasetModel;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class ReturnDesk;
class TFormDevolucao2;

// Handed from the return screen to the return payment, set just before it opens.
extern int ReturnCustomerCode;       // 0 while no customer is fixed
extern double ReturnCustomerBalance; // credits minus debits, negative when owed
extern double ReturnLateTotal;       // the fees of the list, as shown with two decimals

// The return screen's keys while it is the active window: F3 looks the
// typed code up, F7 takes the selected row out of the list, F8 leaves.
// Every other key goes on to the focused control; the main window's keys do
// not act on this screen.
bool ReturnFunctionKeys(TFormDevolucao2 &screen, QKeyEvent &event);

// atraso.INI in the data folder: line 0 is the late fee per day.
QString lateFeeFile();
// The fee the screen opens with: line 0 of atraso.INI, "2,00" without it.
// A file that cannot be read as a fee (not text, a line far too long, not
// a number) gives "0", and problem the text that tells the operator so.
QString readLateFee(QString *problem = nullptr);

// ":. Locação de Filmes :.": takes back the copies one customer holds, by
// copy code or through the customer, with their late days and fees, and
// hands them to the return payment. Writes nothing itself.
class TFormDevolucao2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDevolucao2(QWidget *parent = nullptr);
    ~TFormDevolucao2() override;

    ReturnDesk &desk() { return *m_desk; }

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *EditCodigo = nullptr;   // copy code
    QPushButton *BtnLocalizar = nullptr;
    QPushButton *BtnPorCliente = nullptr;
    QLineEdit *EditCliente = nullptr;  // customer code: "00" while none
    QLabel *LabelNome = nullptr;       // customer name
    QLabel *LabelFilme = nullptr;      // title name
    QLineEdit *EditPoder = nullptr;    // "Filmes em seu poder"
    QLineEdit *EditDebito = nullptr;   // "Debito C/Corrente"
    QTableView *DBGrid1 = nullptr;
    QLineEdit *EditTaxa = nullptr;     // "Taxa de Atraso"
    QLineEdit *EditAtraso = nullptr;   // "Valor atraso"
    QLineEdit *EditTotal = nullptr;    // "Total"
    QLabel *LabelValor = nullptr;      // "Valor da Locação"
    QPushButton *BtnExtorno = nullptr;
    QPushButton *BtnMensagem = nullptr;
    QPushButton *BtnConfirma = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void LocalizarClick();
    void PorClienteClick();
    void ExtornoClick();
    void MensagemClick();
    void ConfirmaClick();
    void RetornarClick();

private:
    QWidget *buildCopyRow(QWidget *page);
    QWidget *buildCustomerRow(QWidget *page);
    QWidget *buildTotals(QWidget *page);
    QWidget *buildButtons(QWidget *page);
    void lookUpCode();
    // The fee per day in cents; nothing, once the operator is told, when
    // the box holds no amount.
    std::optional<qint64> feePerDay();
    void showCustomer(const QString &customer);
    void showTotals();
    void codeEditDone();
    void closeDatasets();

    std::unique_ptr<ReturnDesk> m_desk;
    DatasetModel *model = nullptr;
    qint64 m_balance = 0; // "Debito C/Corrente", cents
    bool m_feeRefused = false;
    KeyHandlers::Registration keys;
};
