#pragma once
#include "returns/ReturnBooking.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <optional>

class MemDataset;
class PrintBuffer;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
struct TicketSettings;

// The store's phone as the last return ticket printed it (telefone.INI).
extern QString StorePhone;

// What the customer's account holds once the return is booked, shown as the
// "Troco/Falta" line: balance - late total + discount + received (cents).
// Every cent received is booked in the cash row and credited to the
// account, so nothing is ever handed back: what is left over stays on the
// account as a credit, and the line says so rather than "Troco".
struct ReturnBalanceLine
{
    QString caption; // "Falta" while the customer owes, "Crédito" past that, "Saldo" at 0,00
    QString amount;  // "0,00"; negative while the customer owes
    QString hint;    // "Lançar falta C/C Cliente" with "Falta"; with "Crédito", that it stays on the account
};
ReturnBalanceLine returnBalanceLine(qint64 balance, qint64 lateTotal, qint64 discount, qint64 received);

// ".: Pagamento Devolução :.": closes a return taken on the return screen.
// It opens with ReturnCustomerCode, ReturnCustomerBalance and
// ReturnLateTotal and the screen's list; "&M-Confirmar" books everything in
// one transaction, then prints the return ticket and empties the list.
class TFormFecDev : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFecDev(MemDataset &returnList, QWidget *parent = nullptr);

    QLabel *LabelCliente = nullptr;   // "Cliente " and the name
    QLineEdit *EditDebito = nullptr;  // "Debito em C/Corrente"
    QLineEdit *EditAtraso = nullptr;  // "Atraso devolução", negative
    QLineEdit *EditTotal = nullptr;   // "Total"
    QLineEdit *EditDesconto = nullptr;
    QLineEdit *EditRecebido = nullptr; // "Valor Recebido"
    QButtonGroup *Forma = nullptr;    // "Forma de Pagamento", ids 1 to 4
    QLabel *LabelTrocoFalta = nullptr;
    QLabel *LabelTrocoValor = nullptr;
    QLabel *LabelTrocoHint = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnRetornar = nullptr;
    PrintBuffer *impvorim = nullptr;

    void ConfirmarClick();

private:
    // One return as it was confirmed, what its ticket prints.
    struct Booking
    {
        ReturnPayment payment;
        ReturnBooked booked;
        QDateTime moment;
        QString receivedText;
    };
    bool amountsLeft(); // false when a box was refused
    // The return written: its ticket out, the list emptied, the window closed.
    void returned(const Booking &booking);
    void printTicket(const QStringList &lines, const TicketSettings &settings);

    MemDataset &m_list;
    QString m_customerName;
    // A return whose connection was lost while it was booked and that could
    // not be looked for: looked for at the next confirmation.
    std::optional<Booking> m_unsettled;
    qint64 m_balance = 0;   // ReturnCustomerBalance, cents
    qint64 m_lateTotal = 0; // ReturnLateTotal, cents
    qint64 m_discount = 0;  // as last read from its box
    qint64 m_received = 0;
};
