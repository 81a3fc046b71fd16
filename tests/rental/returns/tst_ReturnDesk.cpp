// The return counter without its window: late days and fees, the look-up by
// copy code with its refusals, and the customer path.
#include "account/AccountFigures.h"
#include "data/MemDataset.h"
#include "base/Amount.h"
#include "returns/ReturnDesk.h"
#include "ReturnFixture.h"

#include <QTest>
#include <memory>

using Days = QList<QDate>;
// Registers QList<QDate> with the meta-type system so that QTest::addColumn<Days> and QFETCH can
// carry a whole list of days through the data table.
Q_DECLARE_METATYPE(Days)

namespace {
// Every date in these tests falls in the same fixed month and year, so the rows below can be read
// by day number alone.
QDate day(int d) { return QDate(2026, 7, d); }
}

// Exercises ReturnDesk against the fixture's database, which init builds fresh for each test and
// cleanup tears down.
class TestReturnDesk : public QObject
{
    Q_OBJECT
    ReturnFixture db;
    // Rebuilt in init on the fixture's connection and reset in cleanup before tearDown, so the
    // desk never outlives the database it reads.
    std::unique_ptr<ReturnDesk> desk;

    // The list as "CODIGO|CLIENTE|DIAS|TOTAL", in its order.
    QStringList listed() const
    {
        QStringList out;
        MemDataset &l = desk->list();
        // Reads the rows by index in the list's own order, so a test that compares the whole list
        // also checks the order in which rows were added.
        for (int row = 0; row < l.recordCount(); ++row) {
            QStringList cols;
            for (const char *f : {"CODIGO", "CLIENTE", "DIAS", "TOTAL"})
                cols << l.valueAt(row, QLatin1String(f)).toString();
            // Values go through QVariant::toString, so TOTAL appears as "4" or "9.99" with a dot,
            // unlike the comma display text checked elsewhere.
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    // Looks the code up, then adds it at the given fee per late day in cents (200 is 2,00 a day).
    // A refused look-up or add fails the test, and the desk's error text is shown. A QCOMPARE
    // failure here returns only from this helper, but the test is still marked failed.
    void add(const QString &code, qint64 fee = 200)
    {
        const ReturnDesk::Lookup found = desk->lookUp(code);
        QCOMPARE(found.status, ReturnDesk::Status::Found);
        QString error;
        QVERIFY2(desk->add(found.rental, fee, false, &error), qPrintable(error));
    }

private slots:
    // Two customers and four copies, none of them rented: each test rents only what it needs.
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL")));
        QVERIFY(db.addCustomer(43, QStringLiteral("BELTRANO")));
        for (const char *code : {"A1", "A2", "A3", "B1"})
            QVERIFY(db.addCopy(QLatin1String(code), QStringLiteral("FILME ") + QLatin1String(code)));
        // The desk is built only after setUp, so it opens on the connection that the fixture has
        // just prepared.
        desk = std::make_unique<ReturnDesk>(db.logon->Logon());
    }
    void cleanup()
    {
        // The desk goes first, so nothing still holds the connection when the database is torn
        // down.
        desk.reset();
        db.tearDown();
    }

    void lateDays_data()
    {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<Days>("notCharged");
        QTest::addColumn<bool>("dueDayRule");
        QTest::addColumn<int>("days");
        // Late days are the days after the due date up to and including today. A return on or
        // before the due date therefore costs nothing.
        QTest::newRow("back on the due date") << day(13) << day(13) << Days{} << false << 0;
        QTest::newRow("back early") << day(14) << day(13) << Days{} << false << 0;
        // Due on day 10 and back on day 13 gives days 11, 12 and 13 late. Day 12 is not charged,
        // so 2 days remain.
        QTest::newRow("Friday to Monday, Sunday not charged") << day(10) << day(13) << Days{day(12)} << false << 2;
        QTest::newRow("today not charged") << day(10) << day(13) << Days{day(13)} << false << 2;
        QTest::newRow("Sunday and today not charged") << day(10) << day(13) << Days{day(12), day(13)} << false << 1;
        // A listed day before the due date falls outside the late span and changes nothing, so 3
        // days remain.
        QTest::newRow("a day before the due date") << day(10) << day(13) << Days{day(9)} << false << 3;
        QTest::newRow("every late day not charged") << day(11) << day(13) << Days{day(12), day(13)} << false << 0;
        // By code, a listed due date is not itself a late day, so days 13 and 14 both count. On
        // the customer path, the same list costs one of those days.
        QTest::newRow("due date listed, by code") << day(12) << day(14) << Days{day(12)} << false << 2;
        QTest::newRow("due date listed, customer path") << day(12) << day(14) << Days{day(12)} << true << 1;
        QTest::newRow("customer path, back the day after") << day(12) << day(13) << Days{day(12)} << true << 0;
        // With nothing listed, the customer path counts the same 3 days as the look-up by code.
        QTest::newRow("customer path, nothing listed") << day(10) << day(13) << Days{} << true << 3;
        // An invalid due date gives no late days instead of failing.
        QTest::newRow("no due date") << QDate() << day(13) << Days{} << false << 0;
    }

    void lateDays()
    {
        QFETCH(QDate, due);
        QFETCH(QDate, today);
        QFETCH(Days, notCharged);
        QFETCH(bool, dueDayRule);
        QFETCH(int, days);
        const QSet<QDate> set(notCharged.begin(), notCharged.end());
        // The rule is called directly, with no database involved; the list is turned into a set,
        // so a day listed twice counts once.
        QCOMPARE(ReturnRules::lateDays(due, today, set, dueDayRule), days);
    }

    // The days not charged come from the table, a day listed twice once.
    void feesFromTheTable()
    {
        // The same day is inserted twice, once with the "FERIADO" label. A1 still comes out at 2
        // days, not 1.
        QVERIFY(db.notCharged(day(12)));
        QVERIFY(db.notCharged(day(12), QStringLiteral("FERIADO")));
        // A1 is rented on day 10 and A2 on day 13, the day the list records as DEVOLUCAO, so A2 is
        // not late at all.
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, day(10)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, day(13)));
        add(QStringLiteral("A1"));
        add(QStringLiteral("A2"));
        // A1 has 2 late days at 200 cents, giving 400 cents (shown as "4"); A2 has 0. The fees add
        // up to the 400 checked next.
        QCOMPARE(listed(), (QStringList{"A1|42|2|4", "A2|42|0|0"}));
        QCOMPARE(desk->fees(), qint64(400));
        MemDataset &l = desk->list();
        l.first();
        QCOMPARE(l.asDate(QStringLiteral("LOCACAO")), day(10));
        QCOMPARE(l.asDate(QStringLiteral("DEVOLUCAO")), day(13));
        // VALOR is read through its display text, which formats with a comma, unlike the toString
        // values in listed().
        QCOMPARE(l.displayText(QStringLiteral("VALOR")), QStringLiteral("3,50"));
    }

    void lookUpRefusals()
    {
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, day(10)));
        QVERIFY(db.rentOut(501, QStringLiteral("B1"), 43, day(10)));
        // An unknown code is refused as not rented and does not fix a customer.
        QCOMPARE(desk->lookUp(QStringLiteral("ZZ")).status, ReturnDesk::Status::NotRented);
        QVERIFY(!desk->customerFixed());
        add(QStringLiteral("A1"));

        // Once A1 fixes customer 42, a copy rented to 43 is refused. The message names both codes,
        // and the fixed customer stays 42.
        const ReturnDesk::Lookup other = desk->lookUp(QStringLiteral("B1"));
        QCOMPARE(other.status, ReturnDesk::Status::OtherCustomer);
        QCOMPARE(other.message, QStringLiteral("** Cliente diferente ...   \n** Cliente devolucao anterior: Cod: 42\n"
                                               "** Cliente devolucao atual...: Cod: 43"));
        QCOMPARE(desk->customer(), QStringLiteral("42"));

        // The code is trimmed before the list is checked, so " A1 " matches the A1 already listed.
        const ReturnDesk::Lookup twice = desk->lookUp(QStringLiteral(" A1 "));
        QCOMPARE(twice.status, ReturnDesk::Status::AlreadyListed);
        QCOMPARE(twice.message, QStringLiteral("**    Filme ja consta na lista de devolução... "));
        // Only A1 is listed: rented on day 10, back on day 13, with no day listed as not charged.
        // That is 3 days at 200 cents, giving 600 cents, shown as "6".
        QCOMPARE(listed(), QStringList{"A1|42|3|6"});
    }

    // A copy looked up and not added (the question answered No) still fixes
    // the customer; removing every row does not release it.
    void customerStaysFixed()
    {
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, day(10)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, day(10)));
        QVERIFY(db.rentOut(501, QStringLiteral("B1"), 43, day(10)));
        // A look-up alone, with no add, fixes customer 42, so B1 of customer 43 is refused next.
        QCOMPARE(desk->lookUp(QStringLiteral("A1")).status, ReturnDesk::Status::Found);
        QCOMPARE(desk->lookUp(QStringLiteral("B1")).status, ReturnDesk::Status::OtherCustomer);
        add(QStringLiteral("A2"));
        // The only row is removed; a second call on the empty list returns false instead of
        // removing anything.
        QVERIFY(desk->removeCurrent());
        QVERIFY(desk->list().isEmpty());
        QVERIFY(!desk->removeCurrent());
        QCOMPARE(desk->lookUp(QStringLiteral("B1")).status, ReturnDesk::Status::OtherCustomer);
    }

    // A copy with two open rows (one left behind for another customer): the
    // list keeps the row of the customer being served, by its ID.
    void copyOutTwiceTakesTheFixedCustomersRow()
    {
        // An older open row for A1 under customer 43. A1 then has two open rows, and the look-up
        // must choose between them.
        QVERIFY(db.rentOut(400, QStringLiteral("A1"), 43, day(1)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, day(10)));
        // rentOut returns the new row's ID, which the look-up is expected to return for the fixed
        // customer 42.
        const int mine = db.rentOut(500, QStringLiteral("A1"), 42, day(10));
        add(QStringLiteral("A2"));
        const ReturnDesk::Lookup found = desk->lookUp(QStringLiteral("A1"));
        QCOMPARE(found.status, ReturnDesk::Status::Found);
        QCOMPARE(found.rental.id, mine);
        QCOMPARE(found.rental.customer, QStringLiteral("42"));
    }

    // Every copy of the customer without a question, the copies already in
    // the list skipped, with the customer path's rule on the due date.
    void customerPath()
    {
        QVERIFY(db.notCharged(day(12)));
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, day(10)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, day(12)));
        QVERIFY(db.rentOut(502, QStringLiteral("A3"), 42, day(13)));
        QVERIFY(db.rentOut(501, QStringLiteral("B1"), 43, day(10)));
        // A1 is listed first, so the gathering below skips it instead of listing it twice.
        add(QStringLiteral("A1"));
        // Gathers by customer, not by rental number: A3 belongs to rental 502 and is still taken.
        // B1, of customer 43, is left out.
        const ReturnDesk::Gathered g = desk->addAllOf(QStringLiteral("42"), 200);
        QVERIFY(!g.refused);
        QCOMPARE(g.added, 2);
        QCOMPARE(g.skipped, 1);
        QVERIFY(g.last);
        // last points at the most recently added copy, here A3.
        QCOMPARE(g.last->code, QStringLiteral("A3"));
        // A2 is due on a day not charged: one day by code, none here.
        QCOMPARE(listed(), (QStringList{"A1|42|2|4", "A2|42|0|0", "A3|42|0|0"}));
    }

    // The fee is cents times days, and stays an amount with the list's
    // other fees: past that the copy is refused, naming the fee's box.
    void feesStayAnAmount()
    {
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, day(10)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, day(11)));
        QVERIFY(db.rentOut(500, QStringLiteral("A3"), 42, day(11)));
        // 3 late days at 333 cents give 999 cents, listed through toString as "9.99".
        add(QStringLiteral("A1"), 333); // 3 days of 3,33
        QCOMPARE(listed(), QStringList{"A1|42|3|9.99"});
        QCOMPARE(desk->fees(), qint64(999));
        // Two days of half the most an amount holds fit; the list's total with them does not.
        const ReturnDesk::Lookup second = desk->lookUp(QStringLiteral("A2"));
        QString error;
        // A2 has 2 late days at half the maximum, so its own fee fits. Adding the 999 cents
        // already listed takes the total past the maximum, and the error names "Taxa de Atraso".
        QVERIFY(!desk->add(second.rental, Amount::MaxCents / 2, false, &error));
        QVERIFY2(error.startsWith(QStringLiteral("O valor de \"Taxa de Atraso\" passa do limite de 99999999,99.")), qPrintable(error));
        const ReturnDesk::Lookup third = desk->lookUp(QStringLiteral("A3"));
        // At the full maximum per day, the fee of A3 alone is already past the limit, so it is
        // refused too.
        QVERIFY(!desk->add(third.rental, Amount::MaxCents, false, &error));
        // Neither refusal leaves a row or changes the fee total.
        QCOMPARE(desk->list().recordCount(), 1);
        QCOMPARE(desk->fees(), qint64(999));
    }

    void customerPathRefusesASecondCustomer()
    {
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, day(10)));
        QVERIFY(db.rentOut(501, QStringLiteral("B1"), 43, day(10)));
        add(QStringLiteral("A1"));
        // The customer path makes the same customer check as a look-up. It refuses customer 43 as
        // a whole, adds nothing, and keeps 42 fixed.
        const ReturnDesk::Gathered g = desk->addAllOf(QStringLiteral("43"), 200);
        QVERIFY(g.refused);
        QVERIFY(g.message.contains(QStringLiteral("Cod: 43")));
        QCOMPARE(g.added, 0);
        QCOMPARE(listed(), QStringList{"A1|42|3|6"});
        QCOMPARE(desk->customer(), QStringLiteral("42"));
    }

    void accountFigures()
    {
        // Customer 42 has a debit of 10,00 and a credit of 2,50, giving a balance of -7,50. The
        // 99,00 of customer 43 must not leak into that figure.
        QVERIFY(db.addAccount(42, 10.0, 0.0));
        QVERIFY(db.addAccount(42, 0.0, 2.5));
        QVERIFY(db.addAccount(43, 0.0, 99.0));
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, day(10)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, day(10)));
        const QSqlDatabase c = db.logon->Logon();
        // The code as the return screen holds it, with or without leading zeros.
        QCOMPARE(SaldoContaCorrente(c, QStringLiteral("000042"))->text, QStringLiteral("     -7,50"));
        // Two copies are in the customer's hands, right-aligned the same way.
        QCOMPARE(FilmesEmPoder(c, QStringLiteral("42"))->text, QStringLiteral("         2"));
        // A code with no rows gives a result whose value is 0 and whose count is 0, not a missing
        // result.
        QCOMPARE(SaldoContaCorrente(c, QStringLiteral("00"))->value, 0.0);
        QCOMPARE(FilmesEmPoder(c, QStringLiteral("X"))->count, 0);
    }
};

QTEST_MAIN(TestReturnDesk)
#include "tst_ReturnDesk.moc"
