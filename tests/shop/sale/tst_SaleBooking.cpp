// The booking of a confirmed shop sale: the numbers it draws, the rows it
// writes with their figures, and what it refuses with nothing written, on
// one counter and on two connections to one database.
#include "sale/SaleBooking.h"
#include "base/Amount.h"
#include "TestDb.h"
#include "data/LostCommit.h"
#include "data/Transaction.h"
#include "cash/CashDesk.h"
#include "sale/SaleDesk.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// These are two connection names to one database file, acting as two counters; cleanup closes
// both.
const QString CounterA = QStringLiteral("saleCounterA");
const QString CounterB = QStringLiteral("saleCounterB");

// Every row a sale writes or moves, to tell that a refused one left nothing.
const QString Footprint = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM DESPLOJA) || '/' || (SELECT COUNT(*) FROM LOCARCC) || '/' || (SELECT COUNT(*) FROM RECARQ) "
    "|| '/' || (SELECT COUNT(*) FROM FATURA) || '/' || (SELECT COUNT(*) FROM ESTFIC) || '/' "
    "|| (SELECT COALESCE(NUMERADOR, 0) FROM EMPRESA) || '/' || (SELECT LIST(COALESCE(NUMERADOR, 0)) FROM CONTDATA) "
    "|| '/' || (SELECT LIST(ESTGERAL) FROM PRODUTOS) FROM RDB$DATABASE");

}

// Each test works on its own copy of the pristine database in a temporary folder, with cash 3 open
// at coupon 16 and products 1 and 2 holding 10 units each.
class TestSaleBooking : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    QSqlDatabase db;

    // On failure the database error goes out as a warning, so a failed QVERIFY shows why.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QString error;
        if (TestDb::exec(db, sql, values, &error))
            return true;
        qWarning("%s", qPrintable(error));
        return false;
    }

    // The rows a query gives, columns joined by "|" (numbers in their
    // shortest form, null as "-").
    QStringList rows(const QString &sql) { return TestDb::rows(db, sql); }
    // The first row of Footprint: counts of the written rows, both counters and every stock, all
    // in one string for before-and-after comparison.
    QString footprint() { return rows(Footprint).value(0); }

    // Cash number cash open, its coupon counter at coupon (null: empty).
    bool openDesk(int cash, const QVariant &coupon)
    {
        // Sets the open cash, and NUMEDADOR, to cash, then adds the opening row dated 02/04/24
        // with 100 as ABERTURA. An invalid coupon becomes a typed null int, so NUMERADOR is
        // written as NULL.
        return exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ?, NUMEDADOR = ?"), {cash, cash})
            && exec(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, NUMERADOR) VALUES (GEN_ID(CONTDATA, 1), ?, ?, 100, ?)"),
                    {cash, QDate(2024, 4, 2), coupon.isValid() ? coupon : QVariant(QMetaType::fromType<int>())});
    }
    bool product(const QString &code, double stock)
    {
        // Adds a product priced at 10 with the given stock.
        return exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL, VALOR) VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, 10)"),
                    {code, QStringLiteral("PRODUTO ") + code, stock});
    }
    bool customer(int code, const QString &name, double capital)
    {
        return exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CAPITAL) VALUES (GEN_ID(CLIENTE, 1), ?, ?, ?)"),
                    {code, name, capital});
    }
    bool owes(int code, double debit)
    {
        // Adds a debit dated 01/04/24, the day before the sales, for the customer's existing debt.
        return exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO) VALUES (GEN_ID(LOCARCC, 1), ?, ?, 'Debito', ?)"),
                    {code, QDate(2024, 4, 1), debit});
    }

    // A cash sale of 50,00 on cash 3: two units of product 1 at 25,00.
    static SaleOrder order(int cash = 3)
    {
        // The order is cash 3 by default, with the cash kind and a sale date of 02/04/24.
        SaleOrder o;
        o.cashNumber = cash;
        o.kind = SaleKind::Cash;
        o.customerLabel = QStringLiteral("Consumidor");
        o.date = QDate(2024, 4, 2);
        o.grossCents = 5000;
        // Quantity is in thousandths: 2000 means 2 units, and 2 × 2500 cents matches the 5000
        // gross.
        o.lines = {SaleOrderLine{QStringLiteral("1"), QStringLiteral("PRODUTO 1"), 2000, 2500}};
        // A fresh token each call keeps every order a separate sale for saleWritten.
        o.token = LostCommit::newToken();
        return o;
    }

private slots:
    void init()
    {
        // Each test gets a new folder and a new copy of the database.
        dir = std::make_unique<QTemporaryDir>();
        path = TestDb::copyPristine(*dir);
        db = TestDb::open(path, CounterA);
        QVERIFY(db.isOpen());
        QVERIFY(openDesk(3, 16));
        QVERIFY(product(QStringLiteral("1"), 10));
        QVERIFY(product(QStringLiteral("2"), 10));
    }
    void cleanup()
    {
        // The held handle is dropped before the connections are closed, so no copy of a connection
        // is still in use when it goes.
        db = QSqlDatabase();
        TestDb::close(CounterA);
        TestDb::close(CounterB);
        dir.reset();
    }

    void numbersDrawn_data()
    {
        QTest::addColumn<int>("cash");
        QTest::addColumn<QVariant>("couponBefore");
        QTest::addColumn<QVariant>("counterBefore");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("coupon");
        QTest::addColumn<qint64>("saleNumber");
        QTest::addColumn<QString>("duplicata");
        QTest::addColumn<QString>("header");
        // Coupon 16 + 1 = 17, and the sale number is "3" followed by "00017", which is 300017. In
        // the duplicata and the header the cash is padded to two digits, giving "03".
        QTest::newRow("cash 3, counter at 16") << 3 << QVariant(16) << QVariant(41) << int(SaleKind::Cash) << 17 << qint64(300017)
                                               << "0-0300017" << "Cx:03 - Cupom Num:00017";
        // A null coupon counter gives coupon 1, and a null company counter reads as 0 before the
        // sale.
        QTest::newRow("first coupon of an empty counter") << 3 << QVariant() << QVariant() << int(SaleKind::DebitCard) << 1
                                                          << qint64(300001) << "5-0300001" << "Cx:03 - Cupom Num:00001";
        // Cash 123 is longer than two digits and is kept whole: "123" + "00005" = 12300005.
        QTest::newRow("cash 123, coupon 5") << 123 << QVariant(4) << QVariant(0) << int(SaleKind::CreditCard) << 5
                                            << qint64(12300005) << "2-12300005" << "Cx:123 - Cupom Num:00005";
        // Coupon 123457 passes five digits and is not cut: "7" + "123457" = 7123457, with "07" in
        // the duplicata.
        QTest::newRow("a coupon past five digits") << 7 << QVariant(123456) << QVariant(9) << int(SaleKind::Cheque) << 123457
                                                   << qint64(7123457) << "1-07123457" << "Cx:07 - Cupom Num:123457";
    }
    // The coupon is the desk's counter raised by one, the sale number the
    // cash text followed by the coupon text; the discount's expense names
    // the sale counter as it was before the sale.
    void numbersDrawn()
    {
        QFETCH(int, cash);
        QFETCH(QVariant, couponBefore);
        QFETCH(QVariant, counterBefore);
        QFETCH(int, kind);
        QFETCH(int, coupon);
        QFETCH(qint64, saleNumber);
        QFETCH(QString, duplicata);
        QFETCH(QString, header);
        // Removes init's opening so openDesk leaves the only CONTDATA row, on this row's cash.
        QVERIFY(exec(QStringLiteral("DELETE FROM CONTDATA")));
        QVERIFY(openDesk(cash, couponBefore));
        QVERIFY(exec(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = ?"),
                     {counterBefore.isValid() ? counterBefore : QVariant(QMetaType::fromType<int>())}));
        SaleOrder o = order(cash);
        o.kind = kind;
        // A discount of 1,00 makes the sale write a DESPLOJA expense, whose text carries the
        // counter.
        o.discountCents = 100;
        SaleNumbers n;
        QString error;
        QVERIFY2(bookSale(db, o, &n, &error), qPrintable(error));
        QCOMPARE(n.cashNumber, cash);
        QCOMPARE(n.coupon, coupon);
        QCOMPARE(n.saleNumber, saleNumber);
        QCOMPARE(n.saleCounterBefore, counterBefore.toInt());
        // The digit before the dash depends on the kind: 0 for Cash, 5 for DebitCard, 2 for
        // CreditCard and 1 for Cheque in these rows.
        QCOMPARE(n.duplicata(kind), duplicata);
        QCOMPARE(n.header(), header);
        const QString number = QString::number(saleNumber);
        QCOMPARE(rows(QStringLiteral("SELECT NUMERADOR FROM CONTDATA")), QStringList{QString::number(coupon)});
        // The company counter goes up by one per sale, with NULL counted as 0.
        QCOMPARE(rows(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), QStringList{QString::number(counterBefore.toInt() + 1)});
        QCOMPARE(rows(QStringLiteral("SELECT DUPLICATA, NFISCAL FROM RECARQ")), QStringList{duplicata + "|" + number});
        QCOMPARE(rows(QStringLiteral("SELECT NOTA FROM FATURA")), QStringList{number});
        QCOMPARE(rows(QStringLiteral("SELECT NFISCAL FROM ESTFIC")), QStringList{number});
        QCOMPARE(rows(QStringLiteral("SELECT HISTORICO FROM DESPLOJA")),
                 QStringList{QStringLiteral("Desconto Compra / Cupom %1").arg(counterBefore.toInt())});
    }

    // Every column of every row of a sale of 50,00 less 10 % on account.
    void rowsOfASaleOnAccount()
    {
        // A capital of 0 sets no credit limit.
        QVERIFY(customer(12, QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA"), 0));
        SaleOrder o = order();
        o.kind = SaleKind::OnAccount;
        o.customerCode = 12;
        o.customerLabel = QStringLiteral("Cliente: MARIA APARECIDA DOS SANTOS OLIVEIRA");
        o.seller = 2;
        // A discount of 500 cents is 10 % of the 5000 gross, because the two lines come to 20,50 +
        // 29,50 = 50,00.
        o.discountCents = 500;
        o.lines = {SaleOrderLine{QStringLiteral("1"), QStringLiteral("PRODUTO 1"), 1000, 2050},
                   SaleOrderLine{QStringLiteral("2"), QStringLiteral("PRODUTO 2"), 1000, 2950}};
        SaleNumbers n;
        QString error;
        QVERIFY2(bookSale(db, o, &n, &error), qPrintable(error));
        // The expense is the 5,00 discount on cash 3; it names coupon 0 because the company
        // counter stood at 0 before the sale.
        QCOMPARE(rows(QStringLiteral("SELECT DATA, HISTORICO, VALOR, CAIXA FROM DESPLOJA")),
                 QStringList{"02/04/24|Desconto Compra / Cupom 0|5|3"});
        // The account is debited the net: 50 − 5 = 45, with no credit.
        QCOMPARE(rows(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, DEBITO, CREDITO FROM LOCARCC")),
                 QStringList{"12|02/04/24|Debito|45|-"});
        // The receivable keeps the gross 50, with issue, due and settlement all on the sale day,
        // and the kind digit 3 for a sale on account. The label is cut to its first 30 characters.
        QCOMPARE(rows(QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VENDEDOR, NFISCAL, VALOR, CAIXA, "
                                     "JUROS, TIPO, IMPRESSO, TOTAL, BANCO, CAIXABAIXA, VALOR1, TERMINAL FROM RECARQ")),
                 QStringList{"3-0300017|12|Cliente: MARIA APARECIDA DOS S|02/04/24|02/04/24|02/04/24|2|300017|50|3|-|-|-|-|-|-|-|-"});
        // The sale row holds the net 45, and the label is cut to 25 characters.
        QCOMPARE(rows(QStringLiteral("SELECT NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA, CODCLIENTE, TERMINAL FROM FATURA")),
                 QStringList{"300017|02/04/24|Cliente: MARIA APARECIDA |45|2|3|-|-"});
        // There is one exit per line, of 1 unit each, with the price in its shortest form: 20,5 in
        // the history text and 20.5 in VALOR.
        QCOMPARE(rows(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL, CAIXA, VENDEDOR, VALOR, CLIENTE "
                                     "FROM ESTFIC ORDER BY ID")),
                 (QStringList{"1|02/04/24|Cli: 12   Valor: 20,5|-|1|300017|3|2|20.5|12",
                              "2|02/04/24|Cli: 12   Valor: 29,5|-|1|300017|3|2|29.5|12"}));
        // Each product's stock drops from 10 to 9.
        QCOMPARE(rows(QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS ORDER BY ID")), (QStringList{"1|9", "2|9"}));
    }

    // A scale label's quantity moves the stock by exactly its thousandths;
    // a line under a code that is no product writes its exit and moves no
    // stock; the price is written in its shortest form in the history.
    void stockOfTheLines()
    {
        SaleOrder o = order();
        // Here 1250 × 399 / 1000 is 498 in integer cents, plus 150 for the bag, making 648.
        o.grossCents = 1250 * 399 / 1000 + 150;
        o.lines = {SaleOrderLine{QStringLiteral("1"), QStringLiteral("QUEIJO"), 1250, 399},
                   SaleOrderLine{QStringLiteral("777"), QStringLiteral("SACOLA"), 1000, 150}};
        QString error;
        // Passing null for the numbers is accepted when the caller does not need them.
        QVERIFY2(bookSale(db, o, nullptr, &error), qPrintable(error));
        // Here 10 − 1.25 = 8.75 for the 1250 thousandths; product 2 is untouched because code 777
        // matches no product.
        QCOMPARE(rows(QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS ORDER BY ID")), (QStringList{"1|8.75", "2|10"}));
        QCOMPARE(rows(QStringLiteral("SELECT CODIGO, SAIDA, VALOR, HISTORICO FROM ESTFIC ORDER BY ID")),
                 (QStringList{"1|1.25|3.99|Cli: 0   Valor: 3,99", "777|1|1.5|Cli: 0   Valor: 1,5"}));
    }

    void refusedWithNothingWritten_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("customer");
        QTest::addColumn<int>("cash");
        QTest::addColumn<qint64>("gross");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<QString>("message");
        const int account = SaleKind::OnAccount;
        const int cash = SaleKind::Cash;
        // The customer already owes 80 against a capital of 100, so a sale of 30,00 would reach
        // 110.
        QTest::newRow("owing 80 of 100, a sale of 30") << "UPDATE CLIENTES SET CAPITAL = 100" << account << 12 << 3 << qint64(3000)
                                                       << qint64(0) << SaleBookingText::creditLimit();
        // A net of 3000 − 999 = 2001 cents brings the debt to 100,01, one cent past the limit, so
        // the discount is counted and still fails.
        QTest::newRow("the net passes the limit") << "UPDATE CLIENTES SET CAPITAL = 100" << account << 12 << 3 << qint64(3000)
                                                  << qint64(999) << SaleBookingText::creditLimit();
        QTest::newRow("on account with no customer") << "" << account << 0 << 3 << qint64(3000) << qint64(0)
                                                     << SaleBookingText::noCustomer();
        // The order names cash 3 while the open cash is now 0.
        QTest::newRow("the desk closed") << "UPDATE CONTCAIXA SET CAIXA = 0" << cash << 0 << 3 << qint64(3000) << qint64(0)
                                         << SaleBookingText::deskChanged();
        QTest::newRow("another desk opened") << "UPDATE CONTCAIXA SET CAIXA = 4" << cash << 0 << 3 << qint64(3000) << qint64(0)
                                             << SaleBookingText::deskChanged();
        // Without a CONTDATA row there is no coupon counter for cash 3.
        QTest::newRow("no opening of the cash number") << "DELETE FROM CONTDATA" << cash << 0 << 3 << qint64(3000) << qint64(0)
                                                       << SaleBookingText::noDeskRow(3);
        QTest::newRow("no company row to number the sale") << "DELETE FROM EMPRESA" << cash << 0 << 3 << qint64(3000) << qint64(0)
                                                           << Counter::noRowText(QStringLiteral("EMPRESA"));
        // This would give sale number "30000" + "00017" = 3000000017.
        QTest::newRow("a cash number the sale number cannot hold") << "UPDATE CONTCAIXA SET CAIXA = 30000" << cash << 0 << 30000
                                                                   << qint64(3000) << qint64(0) << SaleBookingText::numberTooLarge();
        // The setUp holds two statements, split on ';' below. Cash 21474 with coupon 17 would give
        // 2147400017, but the counter at 99999 makes coupon 100000 and so 21474100000.
        QTest::newRow("a coupon the sale number cannot hold") << "UPDATE CONTDATA SET CAIXA = 21474, NUMERADOR = 99999; "
                                                                 "UPDATE CONTCAIXA SET CAIXA = 21474"
                                                              << cash << 0 << 21474 << qint64(3000) << qint64(0)
                                                              << SaleBookingText::numberTooLarge();
        // A discount is refused once it is larger than the gross of 30,00.
        QTest::newRow("a discount above the gross") << "" << cash << 0 << 3 << qint64(3000) << qint64(3001)
                                                    << "O valor de \"Desconto\" passa do limite de 30,00.";
        QTest::newRow("a discount below 0") << "" << cash << 0 << 3 << qint64(3000) << qint64(-1)
                                            << "O valor de \"Desconto\" não pode ser negativo.";
        QTest::newRow("a gross past an amount") << "" << cash << 0 << 3 << qint64(Amount::MaxCents + 1) << qint64(0)
                                                << "O valor de \"Valor da Venda\" passa do limite de 99999999,99.";
    }
    // The reason is told and nothing is written: no row, no counter moved,
    // no stock lowered.
    void refusedWithNothingWritten()
    {
        QFETCH(QString, setUp);
        QFETCH(int, kind);
        QFETCH(int, customer);
        QFETCH(int, cash);
        QFETCH(qint64, gross);
        QFETCH(qint64, discount);
        QFETCH(QString, message);
        // this-> is needed because the fetched int customer hides the helper function.
        QVERIFY(this->customer(12, QStringLiteral("JOSE"), 0));
        // Every row starts with customer 12 owing 80, so the limit rows have a debt to add to.
        QVERIFY(owes(12, 80));
        for (const QString &statement : setUp.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY(exec(statement.trimmed()));
        const QString before = footprint();
        SaleOrder o = order(cash);
        o.kind = kind;
        o.customerCode = customer;
        o.grossCents = gross;
        o.discountCents = discount;
        SaleNumbers n;
        // A preset of -1 shows that a refused booking leaves the numbers untouched.
        n.coupon = -1;
        QString error;
        QVERIFY(!bookSale(db, o, &n, &error));
        QCOMPARE(error, message);
        QCOMPARE(n.coupon, -1);
        QCOMPARE(footprint(), before);
    }

    // A limit of 0 is none; a debit that reaches the limit exactly passes.
    void limitsThatPass_data()
    {
        QTest::addColumn<double>("capital");
        QTest::addColumn<qint64>("gross");
        QTest::addColumn<qint64>("discount");
        // A capital of 0 lets a 9000,00 sale through on top of the 80 owed.
        QTest::newRow("no limit") << 0.0 << qint64(900000) << qint64(0);
        // The 80 owed plus 20 is exactly the capital of 100, and that passes.
        QTest::newRow("reaching the limit") << 100.0 << qint64(2000) << qint64(0);
        // The 30,00 gross would pass the limit, but the net of 20,00 is what is checked.
        QTest::newRow("the net within the limit, the gross past it") << 100.0 << qint64(3000) << qint64(1000);
    }
    void limitsThatPass()
    {
        QFETCH(double, capital);
        QFETCH(qint64, gross);
        QFETCH(qint64, discount);
        QVERIFY(customer(12, QStringLiteral("JOSE"), capital));
        QVERIFY(owes(12, 80));
        SaleOrder o = order();
        o.kind = SaleKind::OnAccount;
        o.customerCode = 12;
        o.grossCents = gross;
        o.discountCents = discount;
        QString error;
        QVERIFY2(bookSale(db, o, nullptr, &error), qPrintable(error));
        // Expects the earlier 80 and then the net in reais, for example (2000 − 0) / 100 = 20.
        QCOMPARE(rows(QStringLiteral("SELECT DEBITO FROM LOCARCC WHERE LANCAMENTO IS NULL ORDER BY ID")),
                 (QStringList{"80", QString::number(double(gross - discount) / 100)}));
    }

    void failureAtEachWrite_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("condition");
        QTest::newRow("the discount's expense") << "DESPLOJA" << "INSERT" << "1 = 1";
        QTest::newRow("the sale counter") << "EMPRESA" << "UPDATE" << "1 = 1";
        QTest::newRow("the coupon counter") << "CONTDATA" << "UPDATE" << "1 = 1";
        QTest::newRow("the account debit") << "LOCARCC" << "INSERT" << "1 = 1";
        QTest::newRow("the receivable") << "RECARQ" << "INSERT" << "1 = 1";
        QTest::newRow("the sale row") << "FATURA" << "INSERT" << "1 = 1";
        QTest::newRow("the last line's exit") << "ESTFIC" << "INSERT" << "NEW.CODIGO = '2'";
        // Fails on product 2's stock update, after product 1's stock has already been lowered.
        QTest::newRow("the last line's stock") << "PRODUTOS" << "UPDATE" << "NEW.CODIGO = '2'";
    }
    // A write refused by the database at any point takes every write
    // before it back with it: no row, no counter, no stock.
    void failureAtEachWrite()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        QFETCH(QString, condition);
        QVERIFY(customer(12, QStringLiteral("JOSE"), 0));
        // The trigger raises this exception when its condition holds; its text is checked in the
        // error.
        QVERIFY(exec(QStringLiteral("CREATE EXCEPTION TEST_FAILURE 'forced failure'")));
        QVERIFY(exec(QStringLiteral("CREATE TRIGGER TEST_FAIL FOR %1 BEFORE %2 AS BEGIN IF (%3) THEN EXCEPTION TEST_FAILURE; END")
                         .arg(table, event, condition)));
        const QString before = footprint();
        SaleOrder o = order();
        o.kind = SaleKind::OnAccount;
        o.customerCode = 12;
        o.discountCents = 500;
        // A second line on product 2 gives the last line's writes a row to fail on.
        o.lines << SaleOrderLine{QStringLiteral("2"), QStringLiteral("PRODUTO 2"), 1000, 100};
        QString error;
        QVERIFY(!bookSale(db, o, nullptr, &error));
        QVERIFY2(error.contains(QLatin1String("forced failure")), qPrintable(error));
        QCOMPARE(footprint(), before);
        // The token finds no sale either, so nothing was committed under it.
        QVERIFY(!saleWritten(db, o.token, &error));
    }

    void twoCountersUnderOneDesk_data()
    {
        QTest::addColumn<bool>("together");
        QTest::newRow("the second after the first committed") << false;
        QTest::newRow("the second's transaction began before the first committed") << true;
    }
    // Two counters confirming under one desk draw one coupon each, in turn,
    // however their transactions meet.
    void twoCountersUnderOneDesk()
    {
        // A second connection to the same file acts as the other counter.
        const QSqlDatabase b = TestDb::open(path, CounterB);
        QVERIFY(b.isOpen());
        QFETCH(bool, together);
        SaleNumbers first, second;
        QString error;
        if (!together)
            QVERIFY2(bookSale(db, order(), &first, &error), qPrintable(error));
        int attempts = 0;
        // run calls the lambda inside a transaction on b, and attempts counts its calls.
        const bool booked = TransactionScope::run(b, [&] {
            ++attempts;
            // When together, the first sale is booked on db only on the first call, after b's
            // transaction has begun; the test expects run to call again, and the retry books only
            // on b.
            if (together && attempts == 1 && !bookSale(db, order(), &first, &error))
                return false;
            return bookSale(b, order(), &second, &error);
        });
        QVERIFY2(booked, qPrintable(error));
        QCOMPARE(attempts, together ? 2 : 1);
        // Whichever way the transactions meet, the coupons come out 16 + 1 and then 18.
        QCOMPARE(first.coupon, 17);
        QCOMPARE(second.coupon, 18);
        QCOMPARE(rows(QStringLiteral("SELECT NOTA FROM FATURA ORDER BY NOTA")), (QStringList{"300017", "300018"}));
        // Two sales raise the company counter from 0 to 2.
        QCOMPARE(rows(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")), QStringList{"2"});
        // Each sale takes 2 units of product 1, so 10 − 2 − 2 = 6.
        QCOMPARE(rows(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '1'")), QStringList{"6"});
    }

    // Two sales on account to one customer whose limit leaves room for
    // one: the second is refused, even when its transaction began before
    // the first's debit was committed.
    void twoCountersOnOneLimit_data() { twoCountersUnderOneDesk_data(); }
    void twoCountersOnOneLimit()
    {
        const QSqlDatabase b = TestDb::open(path, CounterB);
        QVERIFY(b.isOpen());
        QFETCH(bool, together);
        QVERIFY(customer(12, QStringLiteral("JOSE"), 100));
        QVERIFY(owes(12, 80));
        SaleOrder o = order();
        o.kind = SaleKind::OnAccount;
        o.customerCode = 12;
        // With 80 owed on a capital of 100, the first 15,00 brings the debt to 95; a second would
        // reach 110.
        o.grossCents = 1500;
        QString error;
        if (!together)
            QVERIFY2(bookSale(db, o, nullptr, &error), qPrintable(error));
        int attempts = 0;
        // firstBooked keeps the first sale from being booked again when run retries.
        bool firstBooked = !together;
        const bool booked = TransactionScope::run(b, [&] {
            ++attempts;
            if (together && !firstBooked) {
                firstBooked = bookSale(db, o, nullptr, &error);
                if (!firstBooked)
                    return false;
            }
            return bookSale(b, o, nullptr, &error);
        });
        QVERIFY(firstBooked);
        QVERIFY(!booked);
        QCOMPARE(error, SaleBookingText::creditLimit());
        QCOMPARE(attempts, together ? 2 : 1);
        // Only the first sale's debit of 15 was added.
        QCOMPARE(rows(QStringLiteral("SELECT DEBITO FROM LOCARCC ORDER BY ID")), (QStringList{"80", "15"}));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM FATURA")), QStringList{"1"});
    }

    // The desk closed on another counter after the sale screen read it:
    // refused with the closed-desk text and nothing written, also when the
    // sale's transaction began before the closing was committed.
    void deskClosedOnAnotherCounter_data() { twoCountersUnderOneDesk_data(); }
    void deskClosedOnAnotherCounter()
    {
        const QSqlDatabase b = TestDb::open(path, CounterB);
        QVERIFY(b.isOpen());
        QFETCH(bool, together);
        const auto closeDesk = [&] {
            // The closing runs on connection b, as another counter would do it.
            CashDesk desk(b);
            return desk.refresh() && desk.close().outcome == CashDesk::Outcome::Done;
        };
        if (!together)
            QVERIFY(closeDesk());
        const QString before = footprint();
        int attempts = 0;
        bool closed = !together;
        QString error;
        const bool booked = TransactionScope::run(db, [&] {
            ++attempts;
            if (!closed) {
                // The query makes the transaction on db begin before b commits the closing.
                QSqlQuery touch(db); // the transaction has begun
                touch.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                closed = closeDesk();
            }
            return bookSale(db, order(), nullptr, &error);
        });
        QVERIFY(closed);
        QVERIFY(!booked);
        // The refusal uses the closed-desk text of the sale screen, not the changed-desk text.
        QCOMPARE(error, SaleDesk::closedMessage());
        QCOMPARE(attempts, together ? 2 : 1);
        QCOMPARE(footprint(), before);
    }

    // The sale whose commit lost its answer is found by its token, with
    // the numbers its coupon needs; another token finds nothing.
    void foundByItsToken()
    {
        SaleOrder o = order();
        SaleNumbers n;
        QString error;
        QVERIFY2(bookSale(db, o, &n, &error), qPrintable(error));
        const std::optional<SaleNumbers> found = saleWritten(db, o.token, &error);
        QVERIFY2(found, qPrintable(error));
        QCOMPARE(found->cashNumber, 3);
        QCOMPARE(found->coupon, 17);
        // The token gives back the same cash, coupon and sale number the booking returned.
        QCOMPARE(found->saleNumber, qint64(300017));
        QCOMPARE(found->header(), n.header());
        // A lookup that finds nothing must clear an earlier error, so error is preset to show that
        // it does.
        error = QStringLiteral("stale");
        QVERIFY(!saleWritten(db, LostCommit::newToken(), &error));
        QVERIFY(error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSaleBooking)
#include "tst_SaleBooking.moc"
