#pragma once
#include "account/AccountFigures.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class PrintBuffer;

// Money a customer pays toward the current account, taken at a counter: a
// credit on the account (LOCARCC) and money received on account in the
// rental cash journal (LOCARCAIXA.DEVOLUCAO), and the two-copy receipt
// "RECIBO DE PAGAMENTO" that goes out once both rows are committed.

struct AccountPayment
{
    int customer = 0;    // CLIENTES.CODIGO
    QDate date;
    qint64 amount = 0;   // cents
    QString description; // HISTORICO, at most 20 characters
    qint64 token = 0;    // written in LOCARCC.LANCAMENTO when not 0
};

// Both rows of the payment in one transaction: all of it or, with the
// reason, nothing.
bool bookAccountPayment(const QSqlDatabase &db, const AccountPayment &payment, QString *error = nullptr);

// Whether the account rows of the write that carried token are in the
// database; nothing when the look failed, with why.
std::optional<bool> accountRowsWritten(const QSqlDatabase &db, qint64 token, QString *error = nullptr);
// A token as LOCARCC.LANCAMENTO takes it: null for none.
QVariant tokenValue(qint64 token);

// What one copy of the receipt tells.
struct PaymentReceipt
{
    QString companyName, companyAddress, companyCity, companyState;
    QString storePhone;   // line 0 of telefone.INI, empty without it
    QString customerName; // the customer the payment was booked for
    qint64 amount = 0;    // cents
    QString description;
    QString dateText;     // as the date field shows it
};

// One copy of the receipt: 26 lines.
QStringList paymentReceiptLines(const PaymentReceipt &receipt);
// The company fields of this run and the store's phone as they are now.
PaymentReceipt paymentReceiptHeader();
// The buffer prepared and filled with the two copies of the receipt, 52 lines.
void buildPaymentReceipt(PrintBuffer *buffer, const PaymentReceipt &receipt);

// The account tab of the rental screen apart from its window: the customer
// whose code was looked up, and the payment taken for that customer only.
// It shows nothing; each step says what the tab is to show.
class AccountPaymentDesk
{
public:
    struct Customer
    {
        int code = 0;
        QString name;
    };

    enum class Status { NoCode, Found, NotFound, Failed };
    struct Lookup
    {
        Status status = Status::NoCode;
        QString message; // to show; empty for none
    };

    struct Payment
    {
        bool booked = false;
        QString message;         // why not, to show
        PaymentReceipt receipt;  // of the payment taken, once its fields were read
    };

    // "  Cliente não Localizado   "
    static QString notFoundMessage();
    // "|     erro no preenchimento...     |"
    static QString fillErrorMessage();
    // "Valor Recebido", the box of the amount, as its refusal names it.
    static QString amountBox();

    // notFound: what a code that names nobody is told with; each screen
    // that takes payments has its own wording.
    explicit AccountPaymentDesk(const QSqlDatabase &db, const QString &notFound = notFoundMessage());
    const QSqlDatabase &database() const { return m_db; }

    // The code as typed: "0" or empty looks up nothing; a code that is no
    // whole number or not in CLIENTES is not found. Whatever the outcome,
    // the customer of an earlier look-up is gone unless this one is found.
    Lookup lookUp(const QString &typed);
    // The customer of code in CLIENTES, code 0 included; as lookUp otherwise.
    Lookup lookUpCode(int code);
    const std::optional<Customer> &customer() const { return m_customer; }
    // The balance of the customer found (credit-positive); empty without one.
    std::optional<AccountBalance> balance(QString *error = nullptr) const;
    void reset() { m_customer.reset(); }

    // Validates the fields and books the payment for the customer found.
    // Without a customer found, with an amount that is no amount (told by
    // the amount rule, naming its box), a date that cannot be read or a
    // description too long for its column, nothing is written.
    Payment pay(const QString &amountText, const QString &dateText, const QString &description);

    // A payment whose connection was lost while it was booked may be written
    // all the same: it is kept, with its receipt, until it is known whether
    // it was, and looked for before another payment is booked.
    bool unsettled() const { return m_unsettled.has_value(); }
    std::optional<bool> findUnsettled(QString *error) const;
    // Found: the receipt of the payment kept, which is kept no longer.
    PaymentReceipt takeUnsettled();
    void dropUnsettled() { m_unsettled.reset(); }

private:
    struct Unsettled
    {
        qint64 token = 0;
        PaymentReceipt receipt;
    };
    QSqlDatabase m_db;
    QString m_notFound;
    std::optional<Customer> m_customer;
    std::optional<Unsettled> m_unsettled;
};
