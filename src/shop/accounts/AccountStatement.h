#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class MemDataset;

// A customer's current account as a statement: each entry of LOCARCC with
// the balance after it, in cents. The account screen shows the balance as
// the customer stands (credit-positive, as SaldoContaCorrente); the printed
// statement shows what the customer owes (debit-positive).

// One row of LOCARCC; an empty amount stays empty here and counts as 0.
struct AccountEntry
{
    int id = 0; // the entry number
    QDate date;
    QString history;
    std::optional<qint64> debit;  // cents
    std::optional<qint64> credit; // cents
};

struct StatementLine
{
    AccountEntry entry;
    qint64 balance = 0; // cents, after this entry
};

enum class BalanceSign { CreditPositive, DebitPositive };

// The customer's entries by date, entries of one date in the order they were
// written, read in one transaction. False with the reason when they could
// not all be read: a statement cut short would show a wrong balance.
bool readAccountEntries(const QSqlDatabase &db, int customer, QList<AccountEntry> *entries, QString *error);

// The running balance over entries taken by date (entries of one date in
// the order given), from 0.
QList<StatementLine> RebuildAccountStatement(const QList<AccountEntry> &entries, BalanceSign sign);

// The statement in the work table TabBalancete, emptied first and kept in
// date order: DATA, Historico, Valor (the debit), Custo (the credit),
// Entrada (the entry number), Juros (the balance); Vencimento empty.
// progress, when given, hears the rows written so far out of the whole.
using StatementProgress = std::function<void(int done, int total)>;
bool fillStatementTable(MemDataset &tabBalancete, const QList<StatementLine> &lines, QString *error,
                        const StatementProgress &progress = {});

// All three: the customer's statement read and put in TabBalancete.
bool loadAccountStatement(const QSqlDatabase &db, int customer, BalanceSign sign, MemDataset &tabBalancete, QString *error,
                          const StatementProgress &progress = {});
