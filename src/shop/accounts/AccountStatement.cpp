/*
 * Reads one customer's LOCARCC entries, rebuilds the running balance in cents and writes the lines
 * into the MemDataset work table; loadAccountStatement chains the three steps. Amounts travel as
 * optional cents, so an empty DEBITO or CREDITO stays an empty Valor or Custo cell while counting
 * 0 in the balance. A failed read leaves the table emptied. When the table refuses a row, the fill
 * stops there, the row is cancelled and the table's error is reported.
 */
#include "accounts/AccountStatement.h"

#include "base/Amount.h"
#include "data/MemDataset.h"
#include "data/ReadRows.h"
#include "data/Transaction.h"

#include <QSignalBlocker>
#include <QSqlQuery>
#include <algorithm>

namespace {

// A null column stays empty instead of becoming 0; any other value goes from a double to cents
// through Amount::fromDouble.
std::optional<qint64> cents(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Amount::fromDouble(v.toDouble());
}

// The way back: an empty amount becomes a null QVariant of type double, so the field is set null
// rather than 0.00.
QVariant column(const std::optional<qint64> &amount)
{
    return amount ? QVariant(Amount::toDouble(*amount)) : QVariant(QMetaType::fromType<double>());
}

// Takes the table's error before the pending row is cancelled, and returns false so a caller can
// set its result and stop in one line.
bool refused(MemDataset &t, QString *error)
{
    if (error)
        *error = t.lastError();
    t.cancel();
    return false;
}

}

bool readAccountEntries(const QSqlDatabase &db, int customer, QList<AccountEntry> *entries, QString *error)
{
    // Emptied first, so rows of an earlier read never mix with these; ordering by DATA then ID
    // keeps the entries of one date in the order of their numbers.
    entries->clear();
    const ReadScope moment(db);
    QSqlQuery q(db);
    const bool read = ReadRows::run(q,
                                    QStringLiteral("SELECT ID, DATA, HISTORICO, DEBITO, CREDITO FROM LOCARCC "
                                                   "WHERE CODIGO = ? ORDER BY DATA, ID"),
                                    {customer}, [&](const QSqlQuery &q) {
                                        entries->append({q.value(0).toInt(), q.value(1).toDate(), q.value(2).toString(),
                                                         cents(q.value(3)), cents(q.value(4))});
                                        return true;
                                    },
                                    error);
    if (!read)
        entries->clear();
    return read;
}

QList<StatementLine> RebuildAccountStatement(const QList<AccountEntry> &entries, BalanceSign sign)
{
    QList<StatementLine> lines;
    lines.reserve(entries.size());
    for (const AccountEntry &e : entries)
        lines.append({e, 0});
    // Entries without a date come first, as an index on the date puts them.
    std::stable_sort(lines.begin(), lines.end(), [](const StatementLine &a, const StatementLine &b) {
        // A dated entry goes before b only when b has a later date; an undated one goes before
        // every dated entry and never before another undated one, so undated entries keep their
        // given order.
        return a.entry.date.isValid() ? b.entry.date.isValid() && a.entry.date < b.entry.date : b.entry.date.isValid();
    });
    qint64 balance = 0;
    for (StatementLine &l : lines) {
        const qint64 change = l.entry.credit.value_or(0) - l.entry.debit.value_or(0);
        // Example: a credit of 5000 cents, then a debit of 2000, gives balances of 5000 and 3000
        // credit-positive, and -5000 and -3000 debit-positive.
        balance += sign == BalanceSign::CreditPositive ? change : -change;
        l.balance = balance;
    }
    return lines;
}

bool fillStatementTable(MemDataset &t, const QList<StatementLine> &lines, QString *error, const StatementProgress &progress)
{
    bool filled = true;
    {
        // A grid over the table would lay itself out again at every row:
        // it hears of the statement once, whole.
        const QSignalBlocker quiet(t);
        t.setIndexFieldNames(QStringLiteral("DATA"));
        t.createDataset();
        const int total = int(lines.size());
        int done = 0;
        for (const StatementLine &l : lines) {
            if (!t.insert()) {
                filled = refused(t, error);
                break;
            }
            t.setValue(QStringLiteral("DATA"), l.entry.date);
            t.setValue(QStringLiteral("Historico"), l.entry.history);
            t.setValue(QStringLiteral("Valor"), column(l.entry.debit));
            t.setValue(QStringLiteral("Custo"), column(l.entry.credit));
            t.setValue(QStringLiteral("Entrada"), double(l.entry.id));
            t.setValue(QStringLiteral("Juros"), Amount::toDouble(l.balance));
            if (!t.post()) {
                filled = refused(t, error);
                break;
            }
            if (progress)
                progress(++done, total);
        }
    }
    // The blocker is gone here, so these emits are the one notice the grid gets; they are sent
    // after a refused row too, so the grid shows the rows written before it.
    emit t.stateChanged();
    emit t.dataChanged();
    t.first();
    return filled;
}

bool loadAccountStatement(const QSqlDatabase &db, int customer, BalanceSign sign, MemDataset &tabBalancete, QString *error,
                          const StatementProgress &progress)
{
    QList<AccountEntry> entries;
    if (!readAccountEntries(db, customer, &entries, error)) {
        tabBalancete.createDataset();
        return false;
    }
    return fillStatementTable(tabBalancete, RebuildAccountStatement(entries, sign), error, progress);
}
