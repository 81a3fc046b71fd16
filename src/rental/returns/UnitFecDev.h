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
// "Troco/Falta" line: balance - late total + discount + received.
struct ReturnBalanceLine
{
    QString caption; // "Falta" while the customer still owes, else "Troco"
    QString amount;  // "0.00"; negative while the customer owes
    QString hint;    // "Lançar falta C/C Cliente" with "Falta"
};
ReturnBalanceLine returnBalanceLine(double balance, double lateTotal, double discount, double received);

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
    void amountsLeft();
    // The return written: its ticket out, the list emptied, the window closed.
    void returned(const Booking &booking);
    void printTicket(const QStringList &lines, const TicketSettings &settings);

    MemDataset &m_list;
    QString m_customerName;
    // A return whose connection was lost while it was booked and that could
    // not be looked for: looked for at the next confirmation.
    std::optional<Booking> m_unsettled;
};
