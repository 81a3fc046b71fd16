// A customer's statement: the entries in date order with the balance after
// each, credit-positive for the account screen and debit-positive for the
// printed statement, and the work table the grid and the report show.
#include "AccountsStore.h"
#include "accounts/AccountStatement.h"
#include "data/MemDataset.h"

#include <QTest>

namespace {

// Amounts are in cents, and an empty optional means the entry has no amount on that side; the
// history text is "E" plus the id.
AccountEntry entry(int id, const QDate &date, std::optional<qint64> debit, std::optional<qint64> credit)
{
    return {id, date, QStringLiteral("E%1").arg(id), debit, credit};
}

}

// These declarations let QTest columns and QFETCH hold the entry list and the sign enum.
Q_DECLARE_METATYPE(QList<AccountEntry>)
Q_DECLARE_METATYPE(BalanceSign)

class TestAccountStatement : public QObject
{
    Q_OBJECT
    AccountsStore store;

private slots:
    // Each test starts on a fresh store database of its own, and a failed setUp fails that test.
    void init() { QVERIFY(store.setUp()); }
    void cleanup() { store.tearDown(); }

    void runningBalance_data()
    {
        QTest::addColumn<QList<AccountEntry>>("entries");
        QTest::addColumn<BalanceSign>("sign");
        QTest::addColumn<QList<int>>("order");       // entry numbers as listed
        QTest::addColumn<QList<qint64>>("balances"); // cents
        const QDate d1(2026, 7, 1), d2(2026, 7, 2), d3(2026, 7, 3);
        // With credit positive, the credit of 1000 gives 1000 and the debit of 400 then brings it
        // to 600.
        QTest::newRow("credit 10 then debit 4, as the customer stands")
            << QList<AccountEntry>{entry(1, d1, {}, 1000), entry(2, d1, 400, {})} << BalanceSign::CreditPositive
            << QList<int>{1, 2} << QList<qint64>{1000, 600};
        // This mirrors the row above: under DebitPositive the debit raises the balance to 1000 and
        // the credit lowers it to 600.
        QTest::newRow("debit 10 then credit 4, as the customer owes")
            << QList<AccountEntry>{entry(1, d1, 1000, {}), entry(2, d1, {}, 400)} << BalanceSign::DebitPositive
            << QList<int>{1, 2} << QList<qint64>{1000, 600};
        // Dates sort first: 3 (+200) gives 200, 2 (−10) gives 190, then the three d3 entries keep
        // their list order: 5 (−100) gives 90, 9 (+50) gives 140, 4 (−5) gives 135.
        QTest::newRow("by date; one date in the order given")
            << QList<AccountEntry>{entry(5, d3, 100, {}), entry(3, d1, {}, 200), entry(9, d3, {}, 50), entry(2, d2, 10, {}),
                                   entry(4, d3, 5, {})}
            << BalanceSign::CreditPositive << QList<int>{3, 2, 5, 9, 4} << QList<qint64>{200, 190, 90, 140, 135};
        // The undated entry 2 comes first (+100 gives 100), then 1 (−300 gives −200); entry 3 has
        // neither amount, so the balance stays at −200 and may stay negative.
        QTest::newRow("an entry without date first, empty amounts count 0")
            << QList<AccountEntry>{entry(1, d1, 300, {}), entry(2, QDate(), {}, 100), entry(3, d2, {}, {})}
            << BalanceSign::CreditPositive << QList<int>{2, 1, 3} << QList<qint64>{100, -200, -200};
        QTest::newRow("no entries") << QList<AccountEntry>{} << BalanceSign::DebitPositive << QList<int>{} << QList<qint64>{};
    }

    void runningBalance()
    {
        QFETCH(QList<AccountEntry>, entries);
        QFETCH(BalanceSign, sign);
        QFETCH(QList<int>, order);
        QFETCH(QList<qint64>, balances);
        QList<int> ids;
        QList<qint64> shown;
        // The lines come back in display order, each with its entry and the balance after it.
        for (const StatementLine &l : RebuildAccountStatement(entries, sign)) {
            ids << l.entry.id;
            shown << l.balance;
        }
        QCOMPARE(ids, order);
        QCOMPARE(shown, balances);
    }

    // The entries of one customer as written, whatever order the rows were
    // inserted in, an empty amount kept empty; another customer's stay out.
    void readsTheCustomersEntriesByDate()
    {
        QVERIFY(store.addCustomer(7, QStringLiteral("MARIA")));
        // Amounts go in as currency and come back in cents: 2.5 becomes 250, 19.99 becomes 1999
        // and 0.1 becomes 10.
        QVERIFY(store.addEntry(7, QDate(2026, 7, 3), 2.5, {}, QStringLiteral("SEGUNDA")));
        // Customer 8's entry must not appear in customer 7's read.
        QVERIFY(store.addEntry(8, QDate(2026, 7, 2), 99.0, {}, QStringLiteral("OUTRO")));
        QVERIFY(store.addEntry(7, QDate(2026, 7, 2), {}, 19.99, QStringLiteral("PRIMEIRA")));
        QVERIFY(store.addEntry(7, QDate(2026, 7, 3), {}, 0.1, QStringLiteral("TERCEIRA")));
        QList<AccountEntry> entries;
        QString error;
        QVERIFY2(readAccountEntries(store.logon->Logon(), 7, &entries, &error), qPrintable(error));
        QStringList read;
        for (const AccountEntry &e : std::as_const(entries))
            read << QStringLiteral("%1 %2 %3 %4").arg(e.history, e.date.toString(QStringLiteral("dd")),
                                                      e.debit ? QString::number(*e.debit) : QStringLiteral("-"),
                                                      e.credit ? QString::number(*e.credit) : QStringLiteral("-"));
        // PRIMEIRA was inserted after SEGUNDA yet comes first by date, and on day 03 SEGUNDA
        // precedes TERCEIRA in the order they were inserted.
        QCOMPARE(read, (QStringList{"PRIMEIRA 02 - 1999", "SEGUNDA 03 250 -", "TERCEIRA 03 - 10"}));
    }

    // What the grid and the report read: one row per entry in date order,
    // the amount of the other side empty; one entry is the whole progress.
    void workTableOfOneEntry()
    {
        QVERIFY(store.addCustomer(7, QStringLiteral("MARIA")));
        QVERIFY(store.addEntry(7, QDate(2026, 7, 2), 12.5, {}, QStringLiteral("LOCACAO")));
        // The statement is loaded into the store's TabBalancete work table, which is filled by
        // reference.
        MemDataset &t = *store.tabela->TabBalancete;
        QList<std::pair<int, int>> progress;
        QString error;
        // The callback receives (done, total) pairs, so one entry yields exactly {1, 1}.
        QVERIFY2(loadAccountStatement(store.logon->Logon(), 7, BalanceSign::DebitPositive, t, &error,
                                      [&](int done, int total) { progress.append({done, total}); }),
                 qPrintable(error));
        QCOMPARE(progress, (QList<std::pair<int, int>>{{1, 1}}));
        QCOMPARE(t.recordCount(), 1);
        t.first();
        QCOMPARE(t.asDate(QStringLiteral("DATA")), QDate(2026, 7, 2));
        QCOMPARE(t.text(QStringLiteral("Historico")), QStringLiteral("LOCACAO"));
        // Display text uses a decimal comma; with a debit entry Valor is filled, while Custo below
        // stays null.
        QCOMPARE(t.displayText(QStringLiteral("Valor")), QStringLiteral("12,50"));
        QVERIFY(t.isNull(QStringLiteral("Custo")));
        QVERIFY(t.isNull(QStringLiteral("Vencimento")));
        // Entrada carries the LOCARCC id of the entry, here the highest id written.
        QCOMPARE(t.asInt(QStringLiteral("Entrada")), store.lastEntry());
        // Juros reads 12,50, equal to the debit-positive balance after this single debit.
        QCOMPARE(t.displayText(QStringLiteral("Juros")), QStringLiteral("12,50"));
    }
};

// The moc include is needed because Q_OBJECT is declared inside this .cpp file.
QTEST_MAIN(TestAccountStatement)
#include "tst_AccountStatement.moc"
