// The sale closing apart from its window: the figures, the customer and the
// sale on account, the credit limit's look, the order handed to the booking
// and the 39-column coupon.
#include "ShopFixture.h"
#include "base/Amount.h"
#include "account/AccountFigures.h"
#include "data/MemDataset.h"
#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "sale/CouponSettings.h"
#include "sale/SaleClosing.h"
#include "sale/SaleDesk.h"
#include "tools/UnitEmpresa.h"

#include <QTest>

namespace {

struct Item
{
    QString code;
    QString name;
    double quantity;
    double price;
};

}

// Each test gets a fresh fixture through init and cleanup, and the helpers below write customers,
// account entries and sale lines straight into its database and data module before a SaleClosing
// is built over them.
class TestSaleClosing : public QObject
{
    Q_OBJECT
    ShopFixture db;

    // The open sale as the sale screen hands it over: its lines in the data
    // module's TabPedido, the total the screen showed.
    OpenSale openSale(const QList<Item> &items, int cash = 3)
    {
        // The lines go into the data module's own TabPedido, and the sale keeps a pointer to that
        // dataset, so the closing reads the very rows written here.
        MemDataset &lines = *db.tabela->TabPedido;
        lines.createDataset();
        // The total is summed line by line in cents through SaleDesk::lineCents. For example, 1,25
        // × 39,90 gives 4988 and 0,5 × 0,01 gives 1, which is why the coupon test's total is 50,01
        // and not 50,00.
        qint64 total = 0;
        int n = 0;
        for (const Item &i : items) {
            lines.insert();
            // Linha counts from 1 in the order the items are given, and every line gets seller 1.
            lines.setValue(QStringLiteral("Linha"), ++n);
            lines.setValue(QStringLiteral("Codigo"), i.code);
            lines.setValue(QStringLiteral("Nome"), i.name);
            lines.setValue(QStringLiteral("Quantidade"), i.quantity);
            lines.setValue(QStringLiteral("Valor"), i.price);
            lines.setValue(QStringLiteral("Vendedor"), 1);
            lines.post();
            total += SaleDesk::lineCents(i.quantity, Amount::fromDouble(i.price));
        }
        OpenSale sale;
        sale.lines = &lines;
        // The cash number defaults to 3. The order test passes 7 to see it carried into the order.
        sale.cashNumber = cash;
        sale.totalCents = total;
        // The shown total is the cents turned to text, so 5000 reads "50,00", as figures checks
        // through grossText.
        sale.totalText = Amount::text(total);
        return sale;
    }
    // A single line of one unit at 50,00, a gross of 5000 cents, for tests where the goods don't
    // matter.
    OpenSale fifty() { return openSale({{QStringLiteral("000200"), QStringLiteral("QUEIJO"), 1, 50.0}}); }

    // CAPITAL is what creditLimit treats as the customer's limit, with 0 meaning no limit. Callers
    // QVERIFY the returned bool so a failed insert stops the test.
    bool customer(int code, const QString &name, double capital = 0)
    {
        return db.exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CAPITAL) VALUES (GEN_ID(CLIENTE, 1), ?, ?, ?)"),
                       {code, name, capital});
    }
    // Each entry is dated the fixture's today. The balance the closing shows is debits less
    // credits, so owing(12, 100, 20) leaves 80,00.
    bool owing(int code, double debit, double credit = 0)
    {
        return db.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, DEBITO, CREDITO, HISTORICO) "
                                      "VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?, 'Debito')"),
                       {code, db.today, debit, credit});
    }

private slots:
    // A failed setUp fails the test before its body runs, and cleanup tears the fixture down
    // whatever the outcome.
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    // Amounts are in cents, and the texts are right-aligned to twelve columns. For example, 10 %
    // of 5000 is 500, the net is 4500, and 4000 given leaves "Falta" with -5,00.
    void figures_data()
    {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<qint64>("value");      // typed in the value box after the percent; -1 none
        QTest::addColumn<qint64>("given");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("received");
        QTest::newRow("10 % of 50, given 50") << "10" << qint64(-1) << qint64(5000) << qint64(500) << "       45,00" << "Troco"
                                             << "        5,00" << qint64(5000);
        QTest::newRow("10 % of 50, given 40") << "10" << qint64(-1) << qint64(4000) << qint64(500) << "       45,00" << "Falta"
                                             << "       -5,00" << qint64(4000);
        QTest::newRow("given to the cent") << "0" << qint64(-1) << qint64(5000) << qint64(0) << "       50,00" << "Troco"
                                           << "        0,00" << qint64(5000);
        // With nothing given, received becomes the net (4500) and the change is 0,00, so the sale
        // counts as paid to the cent.
        QTest::newRow("nothing given: paid to the cent") << "10" << qint64(-1) << qint64(0) << qint64(500) << "       45,00"
                                                         << "Troco" << "        0,00" << qint64(4500);
        // percentOf turns anything that is not a whole number, such as "2,5" or "dez", into 0, so
        // the discount stays 0 and the net stays 5000.
        QTest::newRow("percent not whole is 0") << "2,5" << qint64(-1) << qint64(0) << qint64(0) << "       50,00" << "Troco"
                                                << "        0,00" << qint64(5000);
        QTest::newRow("percent letters are 0") << "dez" << qint64(-1) << qint64(1) << qint64(0) << "       50,00" << "Falta"
                                               << "      -49,99" << qint64(1);
        // A value typed after the percent replaces the percent's 500: the net is 5000 − 1234 =
        // 3766 and the change is 100000 − 3766 = 96234.
        QTest::newRow("value after percent wins") << "10" << qint64(1234) << qint64(100000) << qint64(1234) << "       37,66"
                                                  << "Troco" << "      962,34" << qint64(100000);
        // At 100 % the discount takes the whole gross, so the net, the change and received are all
        // 0.
        QTest::newRow("the whole gross") << "100" << qint64(-1) << qint64(0) << qint64(5000) << "        0,00" << "Troco"
                                         << "        0,00" << qint64(0);
    }
    void figures()
    {
        QFETCH(QString, percent);
        QFETCH(qint64, value);
        QFETCH(qint64, given);
        SaleClosing closing(fifty(), db.logon->Logon());
        QCOMPARE(closing.gross(), qint64(5000));
        QCOMPARE(closing.grossText(), QStringLiteral("50,00"));
        QString error;
        // The percent is set first, then the optional value, then the given amount. That order is
        // what the "value after percent wins" row depends on.
        QVERIFY(closing.setPercent(SaleClosing::percentOf(percent), &error));
        if (value >= 0)
            QVERIFY(closing.setDiscount(value, &error));
        closing.setGiven(given);
        QTEST(closing.discount(), "discount");
        QTEST(closing.subTotalText(), "subTotal");
        QTEST(closing.changeCaption(), "caption");
        QTEST(closing.changeText(), "change");
        QTEST(closing.received(), "received");
        // None of the setters may have written an error in an accepted row.
        QVERIFY(error.isEmpty());
    }

    // A discount past the gross is refused naming the box, and the one
    // given before stays.
    void discountRefused()
    {
        // Refusals must leave the earlier discount alone: after 101 %, 5001 and -1 are refused,
        // the 10 % (500 cents) still holds, and a later 15 % becomes 750.
        SaleClosing closing(fifty(), db.logon->Logon());
        QString error;
        QVERIFY(closing.setPercent(10, &error));
        QVERIFY(!closing.setPercent(101, &error));
        QVERIFY2(error.contains(QStringLiteral("\"Desconto\"")), qPrintable(error));
        error.clear();
        QVERIFY(!closing.setDiscount(5001, &error));
        QCOMPARE(error, QStringLiteral("O valor de \"Desconto\" passa do limite de 50,00."));
        QVERIFY(!closing.setDiscount(-1, &error));
        QCOMPARE(closing.discount(), qint64(500));
        QCOMPARE(closing.net(), qint64(4500));
        QCOMPARE(closing.discountText(), QStringLiteral("5,00"));
        QVERIFY(closing.setPercent(15, &error));
        QCOMPARE(closing.discountText(), QStringLiteral("7,50"));
    }

    // The kind combo's texts begin with their kind number (0, 5, 3), and kindOf maps a text back
    // to its kind.
    void kinds()
    {
        const QStringList items = SaleKindText::items();
        QCOMPARE(items, (QStringList{"0-Venda a Vista", "5-Venda Cartão ", "3-C/Corrente Cliente"}));
        QCOMPARE(SaleKindText::kindOf(items.at(1)), SaleKind::DebitCard);
        QCOMPARE(SaleKindText::kindOf(items.at(2)), SaleKind::OnAccount);
        // The coupon words are indexed by kind number. Kind 4 is not checked, and its slot in the
        // list is empty.
        const QStringList words{"DINHEIRO", "CHEQUE", "C.CREDITO", "REC.DIVERSOS", "", "C. DEBITO"};
        for (int kind : {0, 1, 2, 3, 5})
            QCOMPARE(SaleKindText::couponWord(kind), words.at(kind));
    }

    // The balance the closing shows is the debt: debits less credits.
    void saldoDevedor_data()
    {
        // "000012" must find code 12 (80,00 owed), code 13 has only a credit (-20,00), code 14 has
        // no entries, and "ABC" is not a number. Every row still expects a balance to be returned.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("owing, code with zeros") << "000012" << "     80,00";
        QTest::newRow("in credit") << "13" << "    -20,00";
        QTest::newRow("no entries") << "14" << "      0,00";
        QTest::newRow("no number") << "ABC" << "      0,00";
    }
    void saldoDevedor()
    {
        // Customer 12 owes 100 − 20 = 80, and customer 13 has a credit of 20.
        QVERIFY(owing(12, 100, 20));
        QVERIFY(owing(13, 0, 20));
        QFETCH(QString, code);
        const std::optional<AccountBalance> balance = SaldoDevedor(db.logon->Logon(), code);
        QVERIFY(balance);
        QTEST(balance->text, "text");
    }

    void lookUp_data()
    {
        // The status is kept as an int so it can be a data column. "1,5" is not a whole code and
        // is looked up as not found, while "0" is the consumer with a balance of 0,00.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("message");
        const int found = int(SaleClosing::Lookup::Status::Found);
        const int notFound = int(SaleClosing::Lookup::Status::NotFound);
        QTest::newRow("found") << "000012" << found << "12" << "Cliente: MARIA" << "     80,00" << "";
        QTest::newRow("not found") << "99" << notFound << "" << "" << "" << "|      Cliente não Localizado...        |";
        QTest::newRow("no number") << "1,5" << notFound << "" << "" << "" << "|      Cliente não Localizado...        |";
        QTest::newRow("zero: the consumer") << "0" << int(SaleClosing::Lookup::Status::Consumer) << "0" << "Consumidor"
                                            << "      0,00" << "";
    }
    void lookUp()
    {
        QVERIFY(customer(12, QStringLiteral("MARIA")));
        QVERIFY(owing(12, 80));
        QFETCH(QString, typed);
        SaleClosing closing(fifty(), db.logon->Logon());
        // The typed code is first reported as edited, as the code box would, and only then looked
        // up.
        closing.codeEdited(typed);
        const SaleClosing::Lookup lookup = closing.lookUp(typed);
        QTEST(int(lookup.status), "status");
        QTEST(lookup.code, "code");
        QTEST(lookup.label, "label");
        QTEST(lookup.balance, "balance");
        QTEST(lookup.message, "message");
    }

    // On account only a customer looked up in this window: the starting code
    // never looked up, code 0 or a code typed after the look-up is refused.
    void onAccountNeedsLookup()
    {
        // firstCustomerCode gives "0" while TabCliente is closed. Once it is opened ordered by
        // CODIGO, it gives the lowest code, 5.
        QVERIFY(customer(5, QStringLiteral("ANA")));
        QVERIFY(customer(12, QStringLiteral("MARIA")));
        SaleClosing closing(fifty(), db.logon->Logon());
        QCOMPARE(SaleClosing::firstCustomerCode(*db.tabela->TabCliente), QStringLiteral("0")); // closed
        db.tabela->TabCliente->setIndexFieldNames(QStringLiteral("CODIGO"));
        QVERIFY(db.tabela->TabCliente->open());
        QCOMPARE(SaleClosing::firstCustomerCode(*db.tabela->TabCliente), QStringLiteral("5"));
        // Starting with code 5 sets the code but not the customer: the label stays "Consumidor",
        // and a cash order goes to customer 0.
        QVERIFY(closing.start(QStringLiteral("5"), nullptr));
        QCOMPARE(closing.customerCode(), 5);
        QCOMPARE(closing.customerLabel(), QStringLiteral("Consumidor"));
        QVERIFY(closing.refusal().isEmpty()); // cash is not refused: it goes to the consumer
        QCOMPARE(closing.order(db.today, 1).customerCode, 0);
        QCOMPARE(closing.order(db.today, 1).customerLabel, QStringLiteral("Consumidor"));
        // On account, the closing accepts only a customer looked up in this window. "005" is the
        // same number and is kept, typing 12 or going back to 5 needs a new look-up, and looking
        // up 0 never qualifies.
        closing.setKind(SaleKind::OnAccount);
        QCOMPARE(closing.refusal(), SaleBookingText::noCustomer());
        QCOMPARE(closing.lookUp(QStringLiteral("5")).status, SaleClosing::Lookup::Status::Found);
        QVERIFY(closing.refusal().isEmpty());
        closing.codeEdited(QStringLiteral("005"));
        QVERIFY(closing.refusal().isEmpty()); // the same customer
        closing.codeEdited(QStringLiteral("12"));
        QCOMPARE(closing.refusal(), SaleBookingText::noCustomer());
        closing.codeEdited(QStringLiteral("5"));
        QCOMPARE(closing.refusal(), SaleBookingText::noCustomer()); // to be looked up again
        closing.lookUp(QStringLiteral("0"));
        QCOMPARE(closing.refusal(), SaleBookingText::noCustomer());
        // A customer picked by chosen also counts as looked up, and the order then carries its
        // code 12.
        QCOMPARE(closing.chosen(12, QStringLiteral("MARIA")).label, QStringLiteral("Cliente: MARIA"));
        QVERIFY(closing.refusal().isEmpty());
        QCOMPARE(closing.order(db.today, 1).customerCode, 12);
    }

    // The look before the booking, against the net the account is debited.
    void creditLimit_data()
    {
        // The sale is 3 × 10,00 = 30,00. Owing 80 of 100 gives 110 and is refused, and owing 70
        // reaches exactly 100 and is allowed.
        QTest::addColumn<double>("capital");
        QTest::addColumn<double>("owed");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("owing 80 of 100, sale 30") << 100.0 << 80.0 << 0 << false;
        QTest::newRow("no limit") << 0.0 << 5000.0 << 0 << true;
        QTest::newRow("up to the limit") << 100.0 << 70.0 << 0 << true;
        // A 34 % discount on 3000 is 1020, so the net is 1980. 80 + 19,80 = 99,80 is within the
        // limit, though 80 + 30 would pass it, which shows the check uses the net.
        QTest::newRow("the net within, the gross past") << 100.0 << 80.0 << 34 << true;
    }
    void creditLimit()
    {
        QFETCH(double, capital);
        QFETCH(double, owed);
        QFETCH(int, percent);
        QVERIFY(customer(12, QStringLiteral("MARIA"), capital));
        QVERIFY(owing(12, owed));
        SaleClosing closing(openSale({{QStringLiteral("1"), QStringLiteral("A"), 3, 10.0}}), db.logon->Logon());
        QVERIFY(closing.setPercent(percent, nullptr));
        // For a cash sale the answer is true with no customer at all. value() would throw if no
        // answer came back.
        QVERIFY(closing.creditAllowed(nullptr).value()); // cash: no limit
        closing.setKind(SaleKind::OnAccount);
        closing.lookUp(QStringLiteral("12"));
        QString error;
        // An empty optional means the check could not be made, and the error text is then shown by
        // QVERIFY2.
        const std::optional<bool> allowed = closing.creditAllowed(&error);
        QVERIFY2(allowed, qPrintable(error));
        QTEST(*allowed, "allowed");
    }

    // What the booking is handed: the lines in thousandths and cents, the
    // gross the screen showed and the discount apart.
    void order()
    {
        QVERIFY(customer(12, QStringLiteral("MARIA")));
        // The second line stands for an item with no catalogue code. Its name is carried into the
        // order as typed.
        SaleClosing closing(openSale({{QStringLiteral("000200"), QStringLiteral("QUEIJO"), 1.25, 39.9},
                                      {QStringLiteral("AVULSO"), QStringLiteral("PRODUTO AVULSO"), 2, 0.5}}, 7),
                            db.logon->Logon());
        closing.setKind(SaleKind::OnAccount);
        closing.lookUp(QStringLiteral("12"));
        QVERIFY(closing.setDiscount(88, nullptr));
        // The token passed in is handed back unchanged in the order.
        const SaleOrder o = closing.order(db.today, 4242);
        QCOMPARE(o.cashNumber, 7);
        QCOMPARE(o.kind, SaleKind::OnAccount);
        QCOMPARE(o.customerCode, 12);
        QCOMPARE(o.customerLabel, QStringLiteral("Cliente: MARIA"));
        QCOMPARE(o.date, db.today);
        // The gross is the sum of the line cents, 4988 + 100 = 5088, with the 88 of discount kept
        // apart rather than subtracted.
        QCOMPARE(o.grossCents, qint64(4988 + 100));
        QCOMPARE(o.discountCents, qint64(88));
        QCOMPARE(o.token, qint64(4242));
        QCOMPARE(o.lines.size(), 2);
        QCOMPARE(o.lines.at(0).code, QStringLiteral("000200"));
        // Quantities go to thousandths (1,25 → 1250) and prices to cents (39,9 → 3990).
        QCOMPARE(o.lines.at(0).quantityMilli, qint64(1250));
        QCOMPARE(o.lines.at(0).priceCents, qint64(3990));
        QCOMPARE(o.lines.at(1).name, QStringLiteral("PRODUTO AVULSO"));
        QCOMPARE(o.lines.at(1).quantityMilli, qint64(2000));
    }

    // The coupon line by line, from the numbers the booking drew.
    void couponText()
    {
        // The terminal, operator, company tax number and company name are globals that the coupon
        // reads, so they are set before it is built.
        TerminalNumber = 1;
        OperatorName = QStringLiteral("JOAO");
        CompanyCnpj = QStringLiteral("11.222.333/0001-81");
        CompanyName = QStringLiteral("  MERCADINHO ESTRELA DO NORTE E DO SUL DO BRASIL  ");
        SaleClosing closing(openSale({{QStringLiteral("000200"), QStringLiteral("QUEIJO MINAS FRESCAL PECA INTEIRA DE 1KG"), 1.25, 40.0},
                                      {QStringLiteral("000123"), QStringLiteral("CHOCOLATE"), 0.5, 0.01}}),
                            db.logon->Logon());
        QVERIFY(closing.lookUp(QStringLiteral("0")).status == SaleClosing::Lookup::Status::Consumer);
        QVERIFY(closing.setPercent(10, nullptr));
        closing.setGiven(10000);
        // The coupon prints Cx from cashNumber, zero-padded to two digits, and "Cupom Num" from
        // coupon, zero-padded to five.
        SaleNumbers numbers;
        numbers.cashNumber = 3;
        numbers.coupon = 17;
        numbers.saleCounterBefore = 16;
        numbers.saleNumber = 300017;
        const QStringList message{QStringLiteral("OBRIGADO PELA PREFERENCIA"), QStringLiteral("VOLTE SEMPRE")};
        const QStringList lines
            = saleCouponLines(closing.coupon(numbers, QDateTime(db.today, QTime(18, 30, 5)), QStringLiteral("(19) 3232-1000"), message));
        // The company name is trimmed and cut to 38 characters, and the long product name is cut
        // to 34. The discount is 10 % of 5001 = 500, so the net is 45,01. The kind is cash, so it
        // prints DINHEIRO, and eight empty lines close the coupon.
        const QStringList expected{
            "CUPOM NAO FISCAL",
            "MERCADINHO ESTRELA DO NORTE E DO SUL D",
            "RUA DAS FLORES, 10",
            "CAMPINAS  -  SP",
            "CNPJ 11.222.333/0001-81 Fone:(19) 3232-1000",
            "Consumidor",
            "Term:  1   Cx:03 - Cupom Num:00017",
            "02/04/24 - 18:30:05",
            "=======================================",
            "Descricao      Valor    Qtdes     Total",
            "=======================================",
            "QUEIJO MINAS FRESCAL PECA INTEIRA ",
            "                40,00    1,250    50,00",
            "CHOCOLATE",
            "                 0,01    0,500     0,01",
            "---------------------------------------",
            "Total                             50,01",
            "DESCONTO                           5,00",
            "                           ------------",
            "Total c/desconto                  45,01",
            "Recebido                         100,00",
            "DINHEIRO                   ",
            "Op.: JOAO",
            "---------------------------------------",
            "OBRIGADO PELA PREFERENCIA",
            "VOLTE SEMPRE",
            "---------------------------------------",
            "", "", "", "", "", "", "", "",
        };
        QCOMPARE(lines, expected);
        // Only the body, from the first rule to the last, is held to 39 columns. The header lines
        // above it, such as the tax number and phone line, may be longer.
        for (int i = 8; i < 27; ++i)
            QVERIFY2(lines.at(i).size() <= 39, qPrintable(lines.at(i)));
    }

    // The store's message, typed in a box of any width, keeps to the
    // coupon's 39 columns: broken at spaces, a word longer than a line cut.
    void couponMessageWidth_data()
    {
        QTest::addColumn<QStringList>("message");
        QTest::addColumn<QStringList>("printed");
        // A 52-character message breaks at the last space that fits, giving a first line of
        // exactly 39. A single 52-character word is cut into 39 + 13.
        const QString word52(52, QLatin1Char('X'));
        QTest::newRow("52 characters of words")
            << QStringList{"OBRIGADO PELA PREFERENCIA, VOLTE SEMPRE A NOSSA LOJA"}
            << QStringList{"OBRIGADO PELA PREFERENCIA, VOLTE SEMPRE", "A NOSSA LOJA"};
        QTest::newRow("one word of 52") << QStringList{word52} << QStringList{word52.left(39), word52.mid(39)};
        QTest::newRow("39 characters stay whole")
            << QStringList{"OBRIGADO PELA PREFERENCIA, VOLTE SEMPRE", "TEL 3232-1000"}
            << QStringList{"OBRIGADO PELA PREFERENCIA, VOLTE SEMPRE", "TEL 3232-1000"};
    }
    void couponMessageWidth()
    {
        QFETCH(QStringList, message);
        QFETCH(QStringList, printed);
        SaleClosing closing(fifty(), db.logon->Logon());
        SaleNumbers numbers;
        numbers.cashNumber = 3;
        numbers.coupon = 1;
        const QStringList lines = saleCouponLines(closing.coupon(numbers, QDateTime(db.today, QTime(9, 0)), QString(), message));
        const QString rule(39, QLatin1Char('-'));
        // The message is what lies between the last two 39-dash rules: from just after the
        // second-to-last rule up to the last one.
        const qsizetype from = lines.lastIndexOf(rule, lines.lastIndexOf(rule) - 1) + 1;
        QCOMPARE(lines.mid(from, lines.lastIndexOf(rule) - from), printed);
    }

    // No discount and nothing given: no discount lines, "Recebido" the net;
    // an empty message file gives the two rules together; the customer label
    // cut to 36.
    void couponWithoutDiscount()
    {
        // "Cliente: " plus the name is cut to 36 characters, so the label ends "DOS SANTOS ". A
        // cash number of 123 prints in full despite the two-digit padding.
        QVERIFY(customer(12, QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA")));
        TerminalNumber = 2;
        SaleClosing closing(fifty(), db.logon->Logon());
        closing.setKind(SaleKind::OnAccount);
        closing.lookUp(QStringLiteral("12"));
        SaleNumbers numbers;
        numbers.cashNumber = 123;
        numbers.coupon = 5;
        // An empty message file makes printedLines return no lines, so the two rules sit next to
        // each other.
        QVERIFY(LineFile::save(DataFolder::file(CouponMessage::fileName()), {}, nullptr));
        const QStringList lines = saleCouponLines(closing.coupon(numbers, QDateTime(db.today, QTime(9, 0)), QString(), CouponMessage::printedLines()));
        QCOMPARE(lines.at(5), QStringLiteral("Cliente: MARIA APARECIDA DOS SANTOS "));
        QCOMPARE(lines.at(6), QStringLiteral("Term:  2   Cx:123 - Cupom Num:00005"));
        // With no discount, no DESCONTO lines follow Total, and with nothing given, Recebido is
        // the net, 50,00. On account prints REC.DIVERSOS, the word for kind 3.
        const qsizetype total = lines.indexOf(QStringLiteral("Total                             50,00"));
        QVERIFY(total > 0);
        QCOMPARE(lines.mid(total + 1, 5),
                 (QStringList{"Recebido                          50,00", "REC.DIVERSOS               ", "Op.: " + OperatorName,
                              "---------------------------------------", "---------------------------------------"}));
        // The size counts the Total line itself, the five lines after it and the eight empty
        // closing lines.
        QCOMPARE(lines.size(), total + 6 + 8);
    }

    // "Fone:" from telefone.tel as the coupon has always read it, else the
    // store phone the company screen keeps.
    void phone_data()
    {
        QTest::addColumn<QStringList>("tel");   // telefone.tel; empty list: no file
        QTest::addColumn<QString>("ini");       // telefone.INI; empty: no file
        QTest::addColumn<QString>("phone");
        // Only the first line of telefone.tel is used, trimmed, and it wins over telefone.INI. An
        // empty first line gives no phone even when the INI holds one.
        QTest::newRow("telefone.tel") << QStringList{"  3232-1000  ", "outra"} << "9999-0000" << "3232-1000";
        QTest::newRow("telefone.tel empty") << QStringList{""} << "9999-0000" << "";
        QTest::newRow("only telefone.INI") << QStringList{} << "9999-0000" << "9999-0000";
        QTest::newRow("neither") << QStringList{} << "" << "";
    }
    void phone()
    {
        QFETCH(QStringList, tel);
        QFETCH(QString, ini);
        if (!tel.isEmpty())
            QVERIFY(LineFile::save(DataFolder::file(QStringLiteral("telefone.tel")), tel, nullptr));
        // The INI phone is written only when a row gives one, so the "neither" row finds no file
        // at all.
        if (!ini.isEmpty())
            QVERIFY(saveStorePhone(ini, nullptr));
        QTEST(couponPhone(), "phone");
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSaleClosing)
#include "tst_SaleClosing.moc"
