#pragma once
#include "account/AccountPayment.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class MemDataset;

// The customer current-account screen apart from its window: the customer
// looked up by code, the statement of the customer last found, an entry
// typed by the operator (a debit, or a credit that is a payment on account
// with its cash row and receipt, booked as the rental counter books one)
// and the deletion of an entry by its number. It shows nothing; each step
// says what the screen is to show.
class AccountDesk
{
public:
    using Customer = AccountPaymentDesk::Customer;
    using Status = AccountPaymentDesk::Status;
    using Lookup = AccountPaymentDesk::Lookup;
    enum class Side { Debit, Credit };

    struct Entry
    {
        bool booked = false;
        QString message;                       // why not, to show
        std::optional<PaymentReceipt> receipt; // a credit booked
    };

    // "         Cliente não Cadastrado            "
    static QString notFoundMessage();
    // The "D/C" box: "C" is a credit, anything else a debit.
    static Side side(const QString &dc);

    explicit AccountDesk(const QSqlDatabase &db);
    const QSqlDatabase &database() const { return m_db; }

    // The code box entered: no customer to book for until it is looked up again.
    void forget() { m_lookup.reset(); }
    // The code as typed. Every code is looked up, "0" too; an empty box or
    // a code no customer has is not found.
    Lookup lookUp(const QString &typed);
    // The customer the last look-up found, the only one an entry is booked for.
    const std::optional<Customer> &customer() const { return m_lookup.customer(); }
    // The customer whose statement the screen shows and within whose entries
    // a number is deleted: the last one found, kept after a look-up that
    // found nobody; none before the first.
    std::optional<int> chosen() const { return m_chosen; }

    // The statement of the chosen customer, credit-positive, in tabBalancete;
    // empty without one.
    bool statement(MemDataset &tabBalancete, QString *error);

    // Books an entry dated date for the customer found. Nothing is written
    // without a customer found, for an amount that is no amount (a negative
    // one included) or is zero, or a history longer than its column.
    Entry enter(Side side, const QString &amountText, const QString &history, const QDate &date);

    // Deletes the entry of the typed number, among the chosen customer's
    // entries when one is chosen; a text that is no whole number is 0,
    // which deletes nothing. removed gets how many went (0 or 1).
    bool removeEntry(const QString &typed, int *removed, QString *error);

private:
    QSqlDatabase m_db;
    AccountPaymentDesk m_lookup;
    std::optional<int> m_chosen;
};
