// Two counters on one database put the same copy into their carts: only
// one rental of it is ever written, whichever way their transactions meet.
#include "counter/RentalBooking.h"
#include "counter/RentalCheckout.h"
#include "TestDb.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Accepts every summary without asking, and each writeRows call adds one LOCARCAIXA row through
// the connection bookRental passes in. The final count of 1 shows that a refused booking keeps
// none of these rows.
class Checkout : public RentalCheckout
{
public:
    int writes = 0;
    bool take(const RentalSummary &, QWidget *) override { return true; }
    bool writeRows(const QSqlDatabase &db, QString *error) override
    {
        ++writes;
        QSqlQuery q(db);
        // The ID comes from the LOCARCAIXA generator, so A's row and any row B tries never clash
        // on the key. AVISTA 3.5 matches the order's 350-cent price.
        if (q.exec(QStringLiteral("INSERT INTO LOCARCAIXA (ID, CONTROLE, AVISTA) VALUES (GEN_ID(LOCARCAIXA, 1), 0, 3.5)")))
            return true;
        *error = q.lastError().text();
        // On failure the connection's error text is handed back, so error must point at a string.
        return false;
    }
};

// Returns the first column of the first row, or an invalid QVariant when the statement fails or
// yields no row.
QVariant single(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

// What a counter saw when it looked the copy up.
RentalOrder orderFor(const QSqlDatabase &db, int control, int customer)
{
    // Reads ID, STATUS and LOCACAO through the given connection, so each order carries the copy as
    // that counter saw it. If A's booking has since changed the row, B's order still holds the
    // older values.
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT ID, STATUS, LOCACAO FROM LOCACAO WHERE CODIGO = '000101'"));
    q.next();
    // Rented on 11 March, due 13 March at 350 cents. Control and customer differ per counter, so
    // CLIENTE tells whose rental survived.
    return {control, customer, QDate(2024, 3, 11), 0, {BookedCopy{QStringLiteral("000101"), q.value(0), q.value(1), q.value(2), QDate(2024, 3, 13), 350}}};
}

}

class TestRentalBooking : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QSqlDatabase a, b;

private slots:
    void init()
    {
        // Every test starts from a fresh copy of the pristine database.
        const QString path = TestDb::copyPristine(dir);
        a = TestDb::open(path, QStringLiteral("counterA"));
        b = TestDb::open(path, QStringLiteral("counterB"));
        QVERIFY(a.isOpen() && b.isOpen());
        QSqlQuery q(a);
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS, LOCACAO) "
                                       "VALUES (1, '000101', 'O PODEROSO CHEFAO', 1, 'Disponivel', 5)")),
                 qPrintable(q.lastError().text()));
    }
    void cleanup()
    {
        // The handles are dropped first so no copy of the named connections is still held while
        // they are closed.
        a = b = QSqlDatabase();
        TestDb::close(QStringLiteral("counterA"));
        TestDb::close(QStringLiteral("counterB"));
    }

    void oneRentalOfTheSameCopy_data()
    {
        QTest::addColumn<bool>("bBeganFirst");
        QTest::newRow("B books after A committed") << false;
        QTest::newRow("B's transaction began before A committed") << true;
    }
    void oneRentalOfTheSameCopy()
    {
        QFETCH(bool, bBeganFirst);
        // Both counters looked the copy up while it was available.
        const RentalOrder byA = orderFor(a, 600, 123), byB = orderFor(b, 601, 124);
        Checkout checkoutA, checkoutB;
        QString error;
        std::optional<TransactionScope> early;
        if (bBeganFirst) {
            // B's transaction is open and has read before A books, so B later works against the
            // database as it was before A's commit.
            early.emplace(b);
            QVERIFY(early->isActive());
            QVERIFY(single(b, QStringLiteral("SELECT COUNT(*) FROM LOCARFIC")).isValid()); // B's snapshot is taken
        }
        QVERIFY2(bookRental(a, byA, checkoutA, &error), qPrintable(error));
        error.clear();
        // B is refused in both rows, but its message is pinned to copyChangedMessage only when its
        // transaction started after A's commit.
        QVERIFY(!bookRental(b, byB, checkoutB, &error));
        QVERIFY(!error.isEmpty());
        if (!bBeganFirst)
            QCOMPARE(error, copyChangedMessage(QStringLiteral("000101")));
        if (early)
            early->rollback();

        // One LOCARFIC row for A's customer 123, one history row, and LOCACAO raised from 5 to 6
        // by A alone.
        QCOMPARE(single(a, QStringLiteral("SELECT COUNT(*) FROM LOCARFIC WHERE CODIGO = '000101'")).toInt(), 1);
        QCOMPARE(single(a, QStringLiteral("SELECT CLIENTE FROM LOCARFIC WHERE CODIGO = '000101'")).toString(), QStringLiteral("123"));
        QCOMPARE(single(a, QStringLiteral("SELECT COUNT(*) FROM LOCARHIST WHERE CODFILME = '000101'")).toInt(), 1);
        QCOMPARE(single(a, QStringLiteral("SELECT LOCACAO FROM LOCACAO WHERE CODIGO = '000101'")).toInt(), 6);
        // B's payment rows went with its refused copies.
        QCOMPARE(single(a, QStringLiteral("SELECT COUNT(*) FROM LOCARCAIXA")).toInt(), 1);
    }

    // The same counter pressing "[F5]" again after a rental went through
    // finds its copy taken: the money is not booked twice.
    void secondConfirmationOfTheSameCartIsRefused()
    {
        const RentalOrder order = orderFor(a, 602, 123);
        Checkout checkout;
        QString error;
        QVERIFY2(bookRental(a, order, checkout, &error), qPrintable(error));
        // The order still shows the copy as it was before the first booking, so the repeat is
        // refused and adds no rows.
        QVERIFY(!bookRental(a, order, checkout, &error));
        QCOMPARE(single(a, QStringLiteral("SELECT COUNT(*) FROM LOCARCAIXA")).toInt(), 1);
        QCOMPARE(single(a, QStringLiteral("SELECT COUNT(*) FROM LOCARFIC")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRentalBooking)
#include "tst_RentalBooking.moc"
