#pragma once
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The two figures every counter screen shows for a customer, each read by
// one statement on the server and handed back both as the number (for
// comparisons) and as the text the screens show. The code is the customer's
// whole-number code; a failed read gives nothing and the database's reason.

// The current account's balance, credits minus debits (negative when the
// customer owes), in cents; text "#0.00" right-aligned in 10.
struct AccountBalance
{
    double value = 0;
    QString text;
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

// The texts of a figure taken from numbers the caller already has.
AccountBalance balanceFigure(double credits, double debits);
CopiesHeld copiesFigure(int count);
