#pragma once
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The two figures every counter screen shows for a customer, each read by
// one statement on the server and handed back both as the number (for
// comparisons) and as the text the screens show. The code is the customer's
// whole-number code; a failed read gives nothing and the database's reason.

// The current account's balance, credits minus debits (negative when the
// customer owes), rounded to the cent, and the same in cents; text "#0.00"
// right-aligned in 10.
struct AccountBalance
{
    double value = 0;
    QString text;
    qint64 cents = 0;
};

// The copies the customer holds: the open-rental rows of the customer;
// text "#0" right-aligned in 10.
struct CopiesHeld
{
    int count = 0;
    QString text;
};

std::optional<AccountBalance> SaldoContaCorrente(const QSqlDatabase &db, int customerCode, QString *error = nullptr);
std::optional<CopiesHeld> FilmesEmPoder(const QSqlDatabase &db, int customerCode, QString *error = nullptr);

// The figures for a code as a screen holds it ("000012" is customer 12). A
// code that is no whole number names no customer: 0,00 and 0.
std::optional<AccountBalance> SaldoContaCorrente(const QSqlDatabase &db, const QString &customerCode, QString *error = nullptr);
std::optional<CopiesHeld> FilmesEmPoder(const QSqlDatabase &db, const QString &customerCode, QString *error = nullptr);

// The same balance the other way round, debits minus credits (positive when
// the customer owes), as the sale closing shows it under "Saldo devedo";
// text "#0.00" right-aligned in 10.
std::optional<AccountBalance> SaldoDevedor(const QSqlDatabase &db, const QString &customerCode, QString *error = nullptr);

// A customer's credit limit (CLIENTES.CAPITAL; 0 is none) against a debt
// put on the account, for every screen that books on account.
namespace CreditLimit {

// "limite de credito ultrapassado...  ", what a booking past the limit is
// refused with at every counter.
QString message();

// The rule: the debt after the booking, debt less the credit-positive
// balance (all in cents), may reach the limit but not pass it.
bool allows(qint64 limit, qint64 balance, qint64 debt);

// The rule on the figures the database holds now. Inside the transaction
// that books the debt (a TransactionScope open on db) the customer's row is
// locked before the balance is read: a booking on the same account at
// another counter waits for this one and then starts over, reading this
// one's rows, so two debts confirmed at one moment cannot both pass the
// limit. Outside a transaction it only reads (a check before the booking,
// which the booking's own check may still refuse). Nothing when the figures
// cannot be read, and error says why. A code no customer has has no limit.
std::optional<bool> allows(const QSqlDatabase &db, int customerCode, qint64 debt, QString *error = nullptr);

}

// The texts of a figure taken from numbers the caller already has.
AccountBalance balanceFigure(double credits, double debits);
CopiesHeld copiesFigure(int count);
