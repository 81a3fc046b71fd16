#include "account/AccountFigures.h"
#include "AccountsFixture.h"

// The balance and the copies out of a customer, as the counter screens show
// them: read on the server for the one customer, as number and as text.
class TestAccountFigures : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    bool entry(int customer, double debit, double credit)
    {
        return db.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) "
                                      "VALUES (GEN_ID(LOCARCC, 1), ?, CURRENT_DATE, 'LOCACAO', ?, ?)"),
                       {customer, debit, credit});
    }
    bool copyOut(const QString &customer, const QString &copy)
    {
        return db.exec(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE) VALUES (GEN_ID(LOCARFIC, 1), ?, ?)"),
                       {copy, customer});
    }

private slots:
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void figures_data();
    void figures();
    void failedReadGivesNothing();
};

void TestAccountFigures::figures_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("balanceText");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("copiesText");
    // Customer 12: credits 50 and debits 80 in three entries, three copies out.
    QTest::newRow("owes") << "12" << -30.0 << "    -30,00" << 3 << "         3";
    QTest::newRow("code as the box shows it") << "000012" << -30.0 << "    -30,00" << 3 << "         3";
    QTest::newRow("in credit, cents kept") << "7" << 0.3 << "      0,30" << 0 << "         0";
    QTest::newRow("no entries") << "13" << 0.0 << "      0,00" << 0 << "         0";
    QTest::newRow("no number") << "abc" << 0.0 << "      0,00" << 0 << "         0";
    QTest::newRow("empty") << "" << 0.0 << "      0,00" << 0 << "         0";
}

void TestAccountFigures::figures()
{
    QFETCH(QString, code);
    QFETCH(double, balance);
    QFETCH(QString, balanceText);
    QFETCH(int, copies);
    QFETCH(QString, copiesText);
    QVERIFY(entry(12, 80, 0));
    QVERIFY(entry(12, 0, 20));
    QVERIFY(entry(12, 0, 30));
    // Sums of doubles that are no exact binary fractions still come out in cents.
    QVERIFY(entry(7, 0.1, 0.2));
    QVERIFY(entry(7, 0, 0.2));
    // Other customers' rows, code 120 included, are not counted.
    QVERIFY(entry(120, 5, 0));
    for (const char *copy : {"000001", "000002", "000003"})
        QVERIFY(copyOut(QStringLiteral("12"), QString::fromLatin1(copy)));
    QVERIFY(copyOut(QStringLiteral("120"), QStringLiteral("000004")));

    QString error;
    const std::optional<AccountBalance> b = SaldoContaCorrente(db.logon->Logon(), code, &error);
    QVERIFY2(b, qPrintable(error));
    QCOMPARE(b->value, balance);
    QCOMPARE(b->text, balanceText);
    const std::optional<CopiesHeld> c = FilmesEmPoder(db.logon->Logon(), code, &error);
    QVERIFY2(c, qPrintable(error));
    QCOMPARE(c->count, copies);
    QCOMPARE(c->text, copiesText);
}

void TestAccountFigures::failedReadGivesNothing()
{
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE LOCARCC ALTER COLUMN DEBITO TO DEBITO_OLD")));
    QString error;
    QVERIFY(!SaldoContaCorrente(db.logon->Logon(), 12, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestAccountFigures)
#include "tst_AccountFigures.moc"
