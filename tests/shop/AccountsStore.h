#pragma once
// The store of the current-account tests: a database of its own per test
// (customers, their entries, the receipt printer setting), the day fixed,
// the questions answered as told and the text viewers watched.
#include "../rental/ReturnFixture.h"

#include "account/AccountFigures.h"

class AccountsStore : public ReturnFixture
{
public:
    // One entry of LOCARCC as the counters write it: one amount or the other
    // (an invalid QVariant leaves the column empty).
    bool addEntry(int customer, const QDate &date, const QVariant &debit, const QVariant &credit,
                  const QString &history = QStringLiteral("LANCAMENTO"))
    {
        auto amount = [](const QVariant &v) { return v.isValid() ? v : QVariant(QMetaType::fromType<double>()); };
        return exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, DEBITO, CREDITO, HISTORICO) "
                                   "VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?, ?)"),
                    {customer, date, amount(debit), amount(credit), history});
    }
    int lastEntry() { return single(QStringLiteral("SELECT MAX(ID) FROM LOCARCC")).toInt(); }
    double balance(int customer) { return SaldoContaCorrente(logon->Logon(), customer)->value; }
};
