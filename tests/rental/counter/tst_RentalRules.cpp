// The rental counter's rules without a database: customer codes, the price
// of a copy, its due date, the birthday notice and the promotions by number
// of rentals.
#include "counter/RentalRules.h"
#include "account/CustomerCode.h"

#include <QSet>
#include <QTest>

using namespace RentalRules;

// Registering Counters as a metatype lets lastDialogDecides_data use it as a QTest column type.
Q_DECLARE_METATYPE(RentalRules::Counters)

class TestRentalRules : public QObject
{
    Q_OBJECT
private slots:
    void customerCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("isCode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("openRental");
        // CustomerCode::parse takes digits with spaces and leading zeros around them, text pads
        // the code to six digits, and openRentalCustomer gives it with no zeros; letters, a
        // decimal comma or nothing typed give no code.
        QTest::newRow("123") << "123" << true << "000123" << "123";
        QTest::newRow("leading zeros and spaces") << " 000123 " << true << "000123" << "123";
        QTest::newRow("six digits") << "654321" << true << "654321" << "654321";
        QTest::newRow("letters") << "12A" << false << "" << "";
        QTest::newRow("decimal") << "1,5" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
    }
    void customerCodes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, isCode);
        QFETCH(QString, shown);
        QFETCH(QString, openRental);
        const std::optional<int> code = CustomerCode::parse(typed);
        QCOMPARE(code.has_value(), isCode);
        // Only a parsed code has texts to compare, so the empty strings of the rejected rows are
        // never read.
        if (code) {
            QCOMPARE(CustomerCode::text(*code), shown);
            QCOMPARE(openRentalCustomer(*code), openRental);
        }
    }

    void dueDate_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QList<QDate>>("notCharged");
        QTest::addColumn<QDate>("due");
        // 11 March 2024 is a Monday, so friday is the 15th, saturday the 16th and sunday the 17th.
        const QDate monday(2024, 3, 11), friday(2024, 3, 15);
        const QDate saturday = friday.addDays(1), sunday = friday.addDays(2);
        QTest::newRow("2 days from Monday: Wednesday") << monday << 2 << QList<QDate>{} << QDate(2024, 3, 13);
        // The due date is today plus days (15 + 1 = 16). A not-charged Saturday pushes it one day
        // to Sunday. The next row expects Sunday even when Sunday is not charged too, so the day
        // it is pushed to is not checked again.
        QTest::newRow("1 day from Friday, Saturday not charged: Sunday") << friday << 1 << QList<QDate>{saturday} << sunday;
        QTest::newRow("Saturday and Sunday not charged: still Sunday") << friday << 1 << QList<QDate>{saturday, sunday} << sunday;
        QTest::newRow("a day not charged before the due date moves nothing") << monday << 2 << QList<QDate>{monday.addDays(1)} << QDate(2024, 3, 13);
        QTest::newRow("0 days: today") << monday << 0 << QList<QDate>{} << monday;
        // 30 December plus 2 lands on 1 January 2025, which is not charged, so the expected due
        // date is the 2nd.
        QTest::newRow("across the year") << QDate(2024, 12, 30) << 2 << QList<QDate>{QDate(2025, 1, 1)} << QDate(2025, 1, 2);
    }
    void dueDate()
    {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(QList<QDate>, notCharged);
        QFETCH(QDate, due);
        const QSet<QDate> listed(notCharged.begin(), notCharged.end());
        // The not-charged days reach dueDate only through this predicate, so the rules never see a
        // calendar table.
        QCOMPARE(RentalRules::dueDate(today, days, [&](const QDate &d) { return listed.contains(d); }), due);
    }

    void price_data()
    {
        QTest::addColumn<QString>("ativar");
        QTest::addColumn<QString>("todos");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<qint64>("price");
        // The table price is 3,50 and the promotion price 1,99.
        QTest::newRow("no promotion") << "N" << "N" << true << qint64(350);
        QTest::newRow("ATIVAR S, TODOS N: every copy") << "S" << "N" << false << qint64(199);
        QTest::newRow("ATIVAR N, TODOS S, listed") << "N" << "S" << true << qint64(199);
        QTest::newRow("ATIVAR N, TODOS S, not listed") << "N" << "S" << false << qint64(350);
        QTest::newRow("ATIVAR S, TODOS S, not listed") << "S" << "S" << false << qint64(350);
        QTest::newRow("TODOS empty: none") << "S" << "" << true << qint64(350);
        QTest::newRow("values with spaces") << " S " << " N" << false << qint64(199);
    }
    void price()
    {
        QFETCH(QString, ativar);
        QFETCH(QString, todos);
        QFETCH(bool, listed);
        QFETCH(qint64, price);
        QCOMPARE(rentalPrice(350, {ativar, todos, 199}, listed), price);
    }

    void priceTexts()
    {
        QCOMPARE(priceText(350), QStringLiteral("3,50"));
        QCOMPARE(priceText(0), QStringLiteral("0,00"));
        // The total is right-aligned in twelve characters: five spaces, then the seven of
        // "1234,50".
        QCOMPARE(totalText(123450), QStringLiteral("     1234,50"));
        // Only a code that is all digits yields a key, leading zeros dropped. "1E5" is refused,
        // although it would read as a number in exponent form.
        QCOMPARE(promotionListKey(QStringLiteral("000123")), std::optional<double>(123));
        QCOMPARE(promotionListKey(QStringLiteral("DVD-7")), std::nullopt);
        QCOMPARE(promotionListKey(QStringLiteral("1E5")), std::nullopt);
    }

    void birthday_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("rentalDate");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("notice");
        const QDate day(2024, 3, 11);
        // The notice covers birthdays up to two days either side of the rental date, and three
        // days off is outside.
        QTest::newRow("two days after") << QDate(1980, 3, 13) << day << day << true;
        QTest::newRow("two days before") << QDate(1980, 3, 9) << day << day << true;
        QTest::newRow("on the day") << QDate(1980, 3, 11) << day << day << true;
        QTest::newRow("three days after") << QDate(1980, 3, 14) << day << day << false;
        QTest::newRow("three days before") << QDate(1980, 3, 8) << day << day << false;
        QTest::newRow("no birth date") << QDate() << day << day << false;
        // 1 January seen from 31 December is one day apart across the year, yet expects no notice.
        QTest::newRow("1 January seen from 31 December") << QDate(1990, 1, 1) << QDate(2024, 12, 31) << QDate(2024, 12, 31) << false;
        // A 29 February birthday gets a notice on 28 February only in a leap year, when the two
        // days are one day apart.
        QTest::newRow("29 February in a common year") << QDate(2000, 2, 29) << QDate(2023, 2, 28) << QDate(2023, 2, 28) << false;
        QTest::newRow("29 February in a leap year") << QDate(2000, 2, 29) << QDate(2024, 2, 28) << QDate(2024, 2, 28) << true;
        // Birth on the 20th against a rental on the 19th gives a notice, although today, the 11th,
        // is nine days away.
        QTest::newRow("the rental date decides, not today") << QDate(1980, 3, 20) << QDate(2024, 3, 19) << day << true;
    }
    void birthday()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, rentalDate);
        QFETCH(QDate, today);
        QFETCH(bool, notice);
        QCOMPARE(birthdayNotice(birth, rentalDate, today), notice);
    }

    // The worked example: promotion 1 on at 10 rentals, the customer at 9.
    void workedPromotionExample()
    {
        // Only the first promotion is on, at 10 rentals; the second and third, at 20 and 30, are
        // off.
        CountPromotions promotions{{{true, QStringLiteral("LOCAÇÃO GRÁTIS"), 10}, {false, {}, 20}, {false, {}, 30}}};
        QList<PromotionPrompt> asked;
        const PromotionAsk grant = [&](const PromotionPrompt &p) {
            asked << p;
            return true;
        };
        // From {9, 4, 7}, one copy raises each counter by one to {10, 5, 8}. Reaching exactly 10
        // brings a Notice with programmed and acquired both 10.
        const PromotionOutcome notice = addCopy({9, 4, 7}, promotions, grant);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].step, PromotionStep::Notice);
        QCOMPARE(asked[0].programmed, 10);
        QCOMPARE(asked[0].acquired, 10);
        QCOMPARE(notice.after, (Counters{10, 5, 8}));
        QVERIFY(!notice.freeCopy);
        QVERIFY(!notice.granted); // a notice grants nothing, whatever is pressed

        // From {10, 5, 8}, the next copy makes 11 and brings the Offer. Granted, the first counter
        // drops by 10 to 0, and the other two stay at 5 and 8 instead of rising, since delta is
        // {-10, 0, 0}.
        const PromotionOutcome offer = addCopy(notice.after, promotions, grant);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].step, PromotionStep::Offer);
        QCOMPARE(asked[1].acquired, 11);
        QVERIFY(offer.freeCopy);
        QVERIFY(offer.granted);
        QCOMPARE(offer.after, (Counters{0, 5, 8}));
        QCOMPARE(offer.delta, (Counters{-10, 0, 0}));

        // From the same {10, 5, 8}, a refused offer leaves a charged copy, and every counter rises
        // by one.
        const PromotionOutcome refused = addCopy(notice.after, promotions, [](const PromotionPrompt &) { return false; });
        QCOMPARE(refused.after, (Counters{11, 6, 9}));
        QVERIFY(!refused.freeCopy);
    }

    // Promotions 1 and 2 reached on one copy: both dialogs, in order; a
    // grant in dialog 1 makes the copy free, but only dialog 2's answer
    // decides whether the counters fall back by one.
    void lastDialogDecides_data()
    {
        QTest::addColumn<bool>("grant1");
        QTest::addColumn<bool>("grant2");
        QTest::addColumn<Counters>("after");
        QTest::addColumn<bool>("freeCopy");
        // The start is {4, 5, 1}. If the second dialog refuses, every counter goes up by one, the
        // first from its reset 0 to 1, giving {1, 6, 2}. If only the second is granted, the first
        // stays at 4 and the third at 1, and the copy is charged.
        QTest::newRow("both granted") << true << true << Counters{0, 0, 1} << true;
        QTest::newRow("first granted, second not") << true << false << Counters{1, 6, 2} << true;
        QTest::newRow("second granted only") << false << true << Counters{4, 0, 1} << false;
    }
    void lastDialogDecides()
    {
        QFETCH(bool, grant1);
        QFETCH(bool, grant2);
        QFETCH(Counters, after);
        QFETCH(bool, freeCopy);
        CountPromotions promotions{{{true, {}, 4}, {true, {}, 5}, {false, {}, 1}}};
        QList<int> order;
        // The callback records which promotion each dialog is for and answers by that index, so
        // both order and answers can be checked.
        const PromotionOutcome out = addCopy({4, 5, 1}, promotions, [&](const PromotionPrompt &p) {
            order << p.index;
            return p.index == 0 ? grant1 : grant2;
        });
        QCOMPARE(order, (QList<int>{0, 1}));
        QCOMPARE(out.after, after);
        QCOMPARE(out.freeCopy, freeCopy);
    }
};

// These rules need no window or printer, so the test runs under a core application.
QTEST_GUILESS_MAIN(TestRentalRules)
#include "tst_RentalRules.moc"
