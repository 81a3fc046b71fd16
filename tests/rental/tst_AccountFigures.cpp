// A customer's balance and copies held, each read by one statement, as the
// counter screens show them and as numbers.
#include "AccountFigures.h"
#include "RentalFixture.h"

#include <QTest>

class TestAccountFigures : public QObject
{
    Q_OBJECT
    RentalFixture store;
    QSqlDatabase db() const { return store.logon->Logon(); }

private slots:
    // The store is built once for the whole class; a failed setup stops every test, since each one
    // reads through the fixture's connection.
    void initTestCase() { QVERIFY(store.setUpStore()); }
    void cleanupTestCase() { store.tearDownStore(); }

    // "as shown" and "as typed" must name the same customer, so leading zeros in the code are
    // ignored. Both texts are right-aligned to ten characters with a comma decimal, e.g. "
    // -30,00" is four spaces and six characters.
    void figures_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("balanceText");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("heldText");
        // Credits 50,00 and debits 80,00; one copy whose CLIENTE is "123" (not "1234", not "0123").
        QTest::newRow("as shown") << "000123" << -30.0 << "    -30,00" << 1 << "         1";
        QTest::newRow("as typed") << "123" << -30.0 << "    -30,00" << 1 << "         1";
        QTest::newRow("no entries") << "7" << 0.0 << "      0,00" << 0 << "         0";
        QTest::newRow("not a number") << "ABC" << 0.0 << "      0,00" << 0 << "         0";
    }
    void figures()
    {
        QFETCH(QString, code);
        QFETCH(double, balance);
        QFETCH(QString, balanceText);
        QFETCH(int, held);
        QFETCH(QString, heldText);
        QString error;
        // Even "ABC" must give figures (zero), not a failure; error is only read when the optional
        // is empty.
        const std::optional<AccountBalance> b = SaldoContaCorrente(db(), code, &error);
        QVERIFY2(b, qPrintable(error));
        QCOMPARE(b->value, balance);
        QCOMPARE(b->text, balanceText);
        const std::optional<CopiesHeld> c = FilmesEmPoder(db(), code, &error);
        QVERIFY2(c, qPrintable(error));
        QCOMPARE(c->count, held);
        QCOMPARE(c->text, heldText);
    }

    // Amounts whose binary sum is not exact still give the balance in cents.
    void balanceInCents()
    {
        // 0.1 + 0.2 - 0.3 in doubles leaves a tiny remainder, so a balance summed as doubles would
        // not come out as exactly "0,00"; summing in cents does.
        QVERIFY(store.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, CREDITO) VALUES (?, ?, ?)"), {10, 500, 0.1}));
        QVERIFY(store.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, CREDITO) VALUES (?, ?, ?)"), {11, 500, 0.2}));
        QVERIFY(store.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DEBITO) VALUES (?, ?, ?)"), {12, 500, 0.3}));
        const std::optional<AccountBalance> b = SaldoContaCorrente(db(), 500);
        QVERIFY(b);
        QCOMPARE(b->value, 0.0);
        QCOMPARE(b->text, QStringLiteral("      0,00"));
    }

    void failureGivesTheReason()
    {
        // Added but never opened, so each call must fail and say why.
        QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("closed"));
        QString error;
        QVERIFY(!SaldoContaCorrente(closed, 123, &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!FilmesEmPoder(closed, 123, &error));
        QVERIFY(!error.isEmpty());
        // The handle is dropped first because Qt warns when a connection is removed while a copy
        // is still held.
        closed = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("closed"));
    }
};

QTEST_MAIN(TestAccountFigures)
#include "tst_AccountFigures.moc"
