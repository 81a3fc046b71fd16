#pragma once
#include "counter/RentalCheckout.h"
#include "counter/RentalPayment.h"

#include <QDialog>
#include <QTime>
#include <memory>
#include <optional>

class PrintBuffer;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

// "Fechamento": the payment of a rental, opened by the rental screen's
// "[F5]". It takes the discount, the other money received and the payment
// kind and refuses a rental on account past the customer's credit limit;
// it writes nothing itself. The rows are the checkout's, written in the
// rental's transaction, and the ticket goes out once that is committed.
class TFormFecha : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFecha(const RentalSummary &rental, QWidget *parent = nullptr);

    QButtonGroup *RadioGroup2 = nullptr; // "Forma de Pagamento", ids 0 to 4
    QLabel *Label5 = nullptr;   // "Valor da Locação"
    QLineEdit *Edit2 = nullptr; // "Descontos"
    QLabel *Label12 = nullptr;  // "Total Recebido"
    QLineEdit *Edit3 = nullptr; // "Outros Recebimentos"
    QLabel *Label13 = nullptr;  // "Saldo "
    QPushButton *BitBtn3 = nullptr; // "Confirmar Locação e Imprimir Ticket"
    QPushButton *Button1 = nullptr; // "Retornar/Cancelar"

    void BitBtn3Click();
    void Button1Click();

    // The payment confirmed; nothing while the checkout is open or was left.
    const std::optional<RentalPayment> &payment() const { return m_confirmed; }
    QTime confirmedAt() const { return m_time; }
    QString storePhone() const { return m_phone; }

    void reject() override; // the close box and Esc count as "Retornar/Cancelar"

private:
    bool amountsLeft();

    RentalPayment m_payment;
    std::optional<RentalPayment> m_confirmed;
    QTime m_time;
    QString m_phone;
};

// The checkout the rental screen runs: TFormFecha for the payment, its rows
// in the rental's transaction, and the ticket after the commit, asked for
// twice, each Yes one copy through TicketOutput.
class FechaCheckout : public RentalCheckout
{
public:
    bool take(const RentalSummary &rental, QWidget *parent) override;
    bool writeRows(const QSqlDatabase &db, QString *error) override;
    void committed(QWidget *parent) override;

    // Stands for the printer a printer name in SETPROM.PRINT picks (tests).
    QPrinter *printer = nullptr;
    // The ticket as it was sent out, for the record.
    QStringList ticketLines;

    static std::unique_ptr<RentalCheckout> create();

private:
    std::optional<RentalPayment> m_payment;
    QTime m_time;
    QString m_phone;
};
