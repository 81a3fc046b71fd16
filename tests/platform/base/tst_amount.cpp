/*
 * Checks Amount, which reads typed money text into whole cents, says which problem stops a
 * rejected entry, words the message for a named box, and does the rounding, printing and
 * multiplication of cents. The parse checks are data tables of text, expected problem and cents.
 * The same parse reads quantities when it is given three decimals and its own limit. Each Reading
 * pairs a problem with a value, and ok() decides whether the value is compared at all.
 */
#include "base/Amount.h"

#include <QtTest>

using Amount::Problem;

class TstAmount : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void quantities_data();
    void quantities();
    void messagesNameTheBox();
    void doublesRoundToTheCent_data();
    void doublesRoundToTheCent();
    void text();
    void multiply();
    void checkWorkedOutAmounts();
};

void TstAmount::parse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("problem");
    QTest::addColumn<qint64>("cents");
    // The problem goes into the table as an int and is compared as an int in parse().
    auto row = [](const char *name, const char *typed, Problem p, qint64 cents) {
        QTest::newRow(name) << QString::fromUtf8(typed) << int(p) << cents;
    };
    row("comma", "3,50", Problem::None, 350);
    // A point followed by two digits reads as the decimal mark, while points between groups of
    // three, as in 1.234.567, separate thousands: that row is 1234567 whole units, so 123456700
    // cents.
    row("point typed for the comma", "12.50", Problem::None, 1250);
    row("whole", "100", Problem::None, 10000);
    row("one decimal", "2,5", Problem::None, 250);
    row("trailing comma", "7,", Problem::None, 700);
    row("leading comma", ",75", Problem::None, 75);
    row("spaces around", "  4,00 ", Problem::None, 400);
    row("thousands with comma", "1.234,56", Problem::None, 123456);
    row("thousands alone", "1.234.567", Problem::None, 123456700);
    // 2,500 is accepted as 250, while 3,333 is TooManyDecimals.
    row("zeros past the cents", "2,500", Problem::None, 250);
    row("leading zeros", "0003,10", Problem::None, 310);
    row("zero", "0", Problem::None, 0);
    row("minus zero", "-0", Problem::None, 0);
    // MaxCents is the value of 99999999,99; one whole unit more, 100000000, is TooLarge.
    row("the limit", "99999999,99", Problem::None, Amount::MaxCents);
    row("negative", "-5", Problem::Negative, 0);
    row("negative with decimals", "-0,01", Problem::Negative, 0);
    row("letters", "abc", Problem::NotANumber, 0);
    row("digits and letters", "12a", Problem::NotANumber, 0);
    // An exponent is NotANumber even when its value would be far past the limit, while forty plain
    // digits are TooLarge.
    row("exponent", "1e308", Problem::NotANumber, 0);
    row("exponent capital", "1E5", Problem::NotANumber, 0);
    row("plus sign", "+5", Problem::NotANumber, 0);
    row("two commas", "1,2,3", Problem::NotANumber, 0);
    row("bad grouping", "1.23,4", Problem::NotANumber, 0);
    row("inner space", "1 000", Problem::NotANumber, 0);
    row("only a comma", ",", Problem::NotANumber, 0);
    row("only a sign", "-", Problem::NotANumber, 0);
    row("infinity", "inf", Problem::NotANumber, 0);
    row("three decimals", "3,333", Problem::TooManyDecimals, 0);
    row("over the limit", "100000000", Problem::TooLarge, 0);
    row("a fee no store charges", "999999999,99", Problem::TooLarge, 0);
    row("forty digits", "1234567890123456789012345678901234567890", Problem::TooLarge, 0);
}

void TstAmount::parse()
{
    QFETCH(QString, typed);
    QFETCH(int, problem);
    QFETCH(qint64, cents);
    const Amount::Reading r = Amount::parse(typed);
    QCOMPARE(int(r.problem), problem);
    if (r.ok())
        QCOMPARE(r.value, cents);
}

// With three decimals and a limit of 999999999 the value is in thousandths: 1,250 gives 1250 and 3
// gives 3000, while 1000000 would be 1000000000 thousandths, past the limit.
void TstAmount::quantities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("thousandths");
    QTest::newRow("scale weight") << QStringLiteral("1,250") << true << qint64(1250);
    QTest::newRow("whole") << QStringLiteral("3") << true << qint64(3000);
    QTest::newRow("four places") << QStringLiteral("0,0001") << false << qint64(0);
    QTest::newRow("past its own limit") << QStringLiteral("1000000") << false << qint64(0);
}

void TstAmount::quantities()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(qint64, thousandths);
    const Amount::Reading r = Amount::parse(typed, 3, Q_INT64_C(999999999));
    QCOMPARE(r.ok(), ok);
    if (ok)
        QCOMPARE(r.value, thousandths);
}

void TstAmount::messagesNameTheBox()
{
    // An ok reading gives an empty message; each problem gets its own sentence with the box name
    // in double quotes, and the limit is printed the way Amount::text shows it.
    QVERIFY(Amount::message(Amount::parse(QStringLiteral("1")), QStringLiteral("Desconto")).isEmpty());
    QCOMPARE(Amount::message(Amount::parse(QStringLiteral("x")), QStringLiteral("Desconto")),
             QStringLiteral("O valor de \"Desconto\" não é um número válido."));
    QCOMPARE(Amount::message(Amount::parse(QStringLiteral("-1")), QStringLiteral("Valor")),
             QStringLiteral("O valor de \"Valor\" não pode ser negativo."));
    QCOMPARE(Amount::message(Amount::parse(QStringLiteral("1,234")), QStringLiteral("Valor")),
             QStringLiteral("O valor de \"Valor\" tem mais de 2 casas decimais."));
    QCOMPARE(Amount::message(Amount::parse(QStringLiteral("1e308")), QStringLiteral("Valor")),
             QStringLiteral("O valor de \"Valor\" não é um número válido."));
    QCOMPARE(Amount::message(Amount::parse(QStringLiteral("100000000")), QStringLiteral("Valor")),
             QStringLiteral("O valor de \"Valor\" passa do limite de 99999999,99."));
}

void TstAmount::doublesRoundToTheCent_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("binary noise") << 19.990000000000002 << qint64(1999);
    // 2.675 sits just below the half in binary yet gives 268, not 267; infinity and NaN both give
    // 0.
    QTest::newRow("a hair below the half") << 2.675 << qint64(268);
    QTest::newRow("three places") << 3.333 << qint64(333);
    QTest::newRow("negative") << -96.5 << qint64(-9650);
    QTest::newRow("sum of tenths") << (0.1 + 0.2) << qint64(30);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(0);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TstAmount::doublesRoundToTheCent()
{
    QFETCH(double, value);
    QFETCH(qint64, cents);
    QCOMPARE(Amount::fromDouble(value), cents);
}

void TstAmount::text()
{
    // Cents print with a comma and always two decimals, with a leading 0 below one unit; even the
    // smallest qint64 prints in full.
    QCOMPARE(Amount::text(350), QStringLiteral("3,50"));
    QCOMPARE(Amount::text(5), QStringLiteral("0,05"));
    QCOMPARE(Amount::text(-1200), QStringLiteral("-12,00"));
    QCOMPARE(Amount::text(Amount::MaxCents), QStringLiteral("99999999,99"));
    QCOMPARE(Amount::text(std::numeric_limits<qint64>::min()), QStringLiteral("-92233720368547758,08"));
}

void TstAmount::multiply()
{
    // The third argument is the quantity's decimals: 200 cents times 1250 thousandths is 250000,
    // and dividing by 1000 gives 250; with 0 decimals, 350 times 3 is 1050. A product past
    // MaxCents makes the call return false.
    qint64 r = 0;
    // 1,250 kg at 2,00 a kilo: 2,50; 0,247 kg at 50,00: 12,35 (half away).
    QVERIFY(Amount::multiply(200, 1250, 3, &r));
    QCOMPARE(r, qint64(250));
    QVERIFY(Amount::multiply(5000, 247, 3, &r));
    QCOMPARE(r, qint64(1235));
    QVERIFY(Amount::multiply(350, 3, 0, &r));
    QCOMPARE(r, qint64(1050));
    QVERIFY(!Amount::multiply(Amount::MaxCents, 2, 0, &r));
}

// A sum or a product is held to the limits a typed amount is, and told the same way.
void TstAmount::checkWorkedOutAmounts()
{
    // A second argument sets a lower limit: 351 against 350 is TooLarge, and message, given the
    // decimals and that limit, prints it as 3,50 in place of the usual limit.
    QCOMPARE(Amount::check(0).value, qint64(0));
    QVERIFY(Amount::check(Amount::MaxCents).ok());
    QCOMPARE(Amount::check(Amount::MaxCents + 1).problem, Problem::TooLarge);
    QCOMPARE(Amount::check(-1).problem, Problem::Negative);
    QCOMPARE(Amount::check(351, 350).problem, Problem::TooLarge);
    QCOMPARE(Amount::message(Amount::check(351, 350), QStringLiteral("Desconto"), 2, 350),
             QStringLiteral("O valor de \"Desconto\" passa do limite de 3,50."));
}

QTEST_APPLESS_MAIN(TstAmount)
#include "tst_amount.moc"
