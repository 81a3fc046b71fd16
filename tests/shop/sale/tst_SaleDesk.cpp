// The point of sale apart from its window: the code rule and the price
// tiers, the checks of a new line in their order with the stock the open
// sale already holds, line numbers and the cancelled line, scale labels,
// what a tick does, and the guards of the closing.
#include "../app/AccountsFixture.h"
#include "base/Format.h"
#include "data/MemDataset.h"
#include "sale/CouponSettings.h"
#include "sale/SaleDesk.h"
#include "shell/SharedState.h"

#include <QTest>
#include <memory>

// A column of the current data row, read where it is used.
#define FETCHED(type, name) (*static_cast<type *>(QTest::qData(#name, ::qMetaTypeId<type>())))

using AddStatus = SaleDesk::AddStatus;
using Found = SaleDesk::Found;

// Each slot gets a fresh fixture database and a new SaleDesk from init, and cleanup undoes both.
// No order line, stock move or coupon setting carries over from one test to the next.
class TestSaleDesk : public QObject
{
    Q_OBJECT
    AccountsFixture db;
    // Held by pointer so that cleanup can close and destroy the desk before the fixture tears the
    // database down under it.
    std::unique_ptr<SaleDesk> desk;

    MemDataset &lines() { return *db.tabela->TabPedido; }
    // Reads the Linha column of every row in dataset order. Tests use it to see which line numbers
    // survive a cancel.
    QList<int> numbers()
    {
        QList<int> out;
        for (int i = 0; i < lines().recordCount(); ++i)
            out << lines().valueAt(i, QStringLiteral("Linha")).toInt();
        return out;
    }
    // Passes the four texts as the operator would type them. The name defaults to "X", and
    // addedLineAndTotal shows that the name given is the one stored on the line.
    SaleDesk::Added add(const QString &code, const QString &quantity, const QString &price, const QString &name = QStringLiteral("X"))
    {
        return desk->add({code, name, quantity, price});
    }
    void openCash(int number)
    {
        // qMax keeps NUMEDADOR at 1 when the cash number is 0. For example, openCash(0) writes
        // CAIXA 0 and NUMEDADOR 1.
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ?, NUMEDADOR = ?"), {number, qMax(number, 1)}));
        QString error;
        // Without this reread the desk keeps the cash number it read before the update. The
        // "closed desk" rows depend on the reread to see cash 0.
        QVERIFY2(desk->readCashNumber(&error), qPrintable(error));
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // Coupon settings are global, so they are reset here and again in cleanup. This keeps a
        // stock check or slip setting from leaking between tests.
        CouponValues = CouponSettings();
        // Each product has the three price tiers VALOR, VALOR1 and VALOR2. The first name has 40
        // characters: the lookup cuts it to 30 and the cancel note cuts it to 35.
        const QList<QVariantList> products{
            {QStringLiteral("000123"), QStringLiteral("CHOCOLATE AO LEITE COM AMENDOAS E PASSAS"), 2.0, 2.2, 2.4},
            {QStringLiteral("000200"), QStringLiteral("QUEIJO MINAS"), 50.0, 55.0, 60.0},
            {QStringLiteral("000300"), QStringLiteral("BRINDE"), 0.0, 0.0, 0.0},
            {QStringLiteral("9876543"), QStringLiteral("CAFE"), 9.9, 9.9, 9.9},
            {QStringLiteral("ABC"), QStringLiteral("BALA"), 0.1, 0.1, 0.1},
        };
        for (const QVariantList &p : products)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, VALOR1, VALOR2) VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, ?, ?)"),
                            p));
        // The desk must be open and reading cash 3 before any slot runs. addOrder and
        // closingGuards then replace that cash number per row.
        desk = std::make_unique<SaleDesk>(*db.tabela, db.logon->Logon());
        QString error;
        QVERIFY2(desk->open(&error), qPrintable(error));
        openCash(3);
    }
    void cleanup()
    {
        // The desk is closed and released before CouponValues is reset and the database is torn
        // down.
        desk->close();
        desk.reset();
        CouponValues = CouponSettings();
        db.tearDown();
    }

    // The rows trace the code rule. Input is trimmed, and all-digit codes shorter than six are
    // zero-padded: " 123 " gives "000123" and "55" gives "000055". Seven digits and letters are
    // kept as typed. Fifteen characters, or a character outside the code page, is refused. Tiers
    // 0, 1 and 2 pick VALOR, VALOR1 and VALOR2 (2,00, 2,20, 60,00), shown with a comma and two
    // decimals.
    void codeRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tier");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::newRow("digits padded") << " 123 " << 0 << int(Found::Product) << "000123" << "CHOCOLATE AO LEITE COM AMENDOA" << "2,00";
        QTest::newRow("tier B") << "123" << 1 << int(Found::Product) << "000123" << "CHOCOLATE AO LEITE COM AMENDOA" << "2,20";
        QTest::newRow("tier C") << "000200" << 2 << int(Found::Product) << "000200" << "QUEIJO MINAS" << "60,00";
        QTest::newRow("letters as typed") << "ABC" << 0 << int(Found::Product) << "ABC" << "BALA" << "0,10";
        QTest::newRow("seven digits kept") << "9876543" << 0 << int(Found::Product) << "9876543" << "CAFE" << "9,90";
        // An unknown code still comes back padded, with no name and no price.
        QTest::newRow("unknown") << "55" << 0 << int(Found::Unknown) << "000055" << "" << "";
        QTest::newRow("empty") << "  " << 0 << int(Found::Empty) << "" << "" << "";
        QTest::newRow("15 characters") << "ABCDEFGHIJKLMNO" << 0 << int(Found::Refused) << "ABCDEFGHIJKLMNO" << "" << "";
        QTest::newRow("outside the code page") << QStringLiteral("AB\u0141") << 0 << int(Found::Refused) << QStringLiteral("AB\u0141") << "" << "";
    }
    void codeRule()
    {
        QFETCH(QString, typed);
        QFETCH(int, tier);
        const SaleDesk::Lookup l = desk->lookUp(typed, SaleDesk::Tier(tier));
        QCOMPARE(int(l.status), FETCHED(int, status));
        QTEST(l.code, "code");
        QTEST(l.name, "name");
        QTEST(l.priceText, "price");
        // Only a refused code carries a message; Unknown and Empty come back without one.
        QCOMPARE(l.message.isEmpty(), l.status != Found::Refused);
    }

    // Each row: the ESTFIC rows of 000123, the lines already open of it,
    // then one line tried.
    void addOrder_data()
    {
        // Each row fails at most one check, so the status it expects names which check caught the
        // line. The message column is empty for statuses that open no box.
        QTest::addColumn<bool>("stockCheck");
        QTest::addColumn<int>("cash");
        QTest::addColumn<QStringList>("moves"); // ENTRADA|SAIDA, "-" for empty
        QTest::addColumn<QStringList>("open");  // quantities of 000123 already sold
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        const QString noStock = SaleDesk::noStockMessage();
        QTest::newRow("closed desk") << false << 0 << QStringList() << QStringList() << "000123" << "1" << "2,00" << int(AddStatus::Closed) << "" << 0;
        QTest::newRow("letters in quantity") << false << 3 << QStringList() << QStringList() << "000123" << "UM" << "2,00"
                                             << int(AddStatus::BadQuantity) << "" << 0;
        QTest::newRow("negative quantity") << false << 3 << QStringList() << QStringList() << "000123" << "-2" << "2,00"
                                           << int(AddStatus::Refused) << SaleDesk::negativeQuantityMessage() << 0;
        QTest::newRow("stock short") << true << 3 << QStringList{"4|-", "-|1"} << QStringList() << "000123" << "3,5" << "2,00"
                                     << int(AddStatus::NoStock) << noStock << 0;
        QTest::newRow("stock enough, empty columns as 0") << true << 3 << QStringList{"4|-", "-|1"} << QStringList() << "000123" << "3"
                                                          << "2,00" << int(AddStatus::Added) << "" << 1;
        // The lines already in the open sale count against stock. With 10 in stock, two open lines
        // of 5 plus another 5 make 15 and are refused. One open line of 5 plus 5 reaches exactly
        // 10, which is still allowed.
        QTest::newRow("open lines count") << true << 3 << QStringList{"10|0"} << QStringList{"5", "5"} << "000123" << "5" << "2,00"
                                          << int(AddStatus::NoStock) << noStock << 2;
        QTest::newRow("open lines up to the stock") << true << 3 << QStringList{"10|0"} << QStringList{"5"} << "000123" << "5" << "2,00"
                                                    << int(AddStatus::Added) << "" << 2;
        // With the check off, a stock of 1 does not stop a quantity of 5.
        QTest::newRow("stock not checked") << false << 3 << QStringList{"1|0"} << QStringList{"5"} << "000123" << "5" << "2,00"
                                           << int(AddStatus::Added) << "" << 2;
        // A zero or unreadable price gives NoPrice with no message, which sends the operator to
        // the value box. A negative price is refused with a message naming the field.
        QTest::newRow("price 0 to the value box") << false << 3 << QStringList() << QStringList() << "000123" << "1" << "0,00"
                                                  << int(AddStatus::NoPrice) << "" << 0;
        QTest::newRow("price no number to the value box") << false << 3 << QStringList() << QStringList() << "000123" << "1" << "dois"
                                                          << int(AddStatus::NoPrice) << "" << 0;
        QTest::newRow("negative price") << false << 3 << QStringList() << QStringList() << "000123" << "1" << "-2,00"
                                        << int(AddStatus::Refused) << "O valor de \"Valor\" não pode ser negativo." << 0;
        QTest::newRow("quantity 0") << false << 3 << QStringList() << QStringList() << "000123" << "0" << "2,00"
                                    << int(AddStatus::NoQuantity) << SaleDesk::noQuantityMessage() << 0;
        QTest::newRow("15-character code") << false << 3 << QStringList() << QStringList() << "ABCDEFGHIJKLMNO" << "1" << "2,00"
                                           << int(AddStatus::Refused) << SaleDesk::badCodeMessage() << 0;
        // A price with a point ("2.50") is accepted too. The line is numbered 3 because two lines
        // are already open.
        QTest::newRow("good line numbered") << false << 3 << QStringList() << QStringList{"1", "2"} << "000123" << "1,5" << "2.50"
                                            << int(AddStatus::Added) << "" << 3;
    }
    void addOrder()
    {
        QFETCH(bool, stockCheck);
        QFETCH(QStringList, moves);
        QFETCH(QStringList, open);
        QFETCH(QString, message);
        // The setting is stored as the text "S" or "N", not as a bool, and must be in place before
        // the open lines are added.
        CouponValues.stockCheck = stockCheck ? QStringLiteral("S") : QStringLiteral("N");
        for (const QString &m : moves) {
            const QStringList v = m.split(QLatin1Char('|'));
            // A "-" becomes a null QVariant of type Double, so the INSERT writes NULL. That NULL
            // is the empty column the stock rows treat as 0.
            auto value = [](const QString &t) { return t == QLatin1String("-") ? QVariant(QMetaType(QMetaType::Double)) : QVariant(t.toDouble()); };
            QVERIFY(db.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, ENTRADA, SAIDA) VALUES (GEN_ID(ESTFIC, 1), '000123', ?, ?)"),
                            {value(v.at(0)), value(v.at(1))}));
        }
        // The open lines are added while cash 3 from init is still in force. Only afterwards does
        // openCash switch to the row's own cash number.
        for (const QString &q : open)
            QCOMPARE(int(add(QStringLiteral("000123"), q, QStringLiteral("2,00")).status), int(AddStatus::Added));
        openCash(FETCHED(int, cash));
        // The total is saved here so that a refused line can be shown to leave the total
        // unchanged.
        const qint64 before = desk->totalCents();
        const SaleDesk::Added a = add(FETCHED(QString, code), FETCHED(QString, quantity), FETCHED(QString, price));
        QCOMPARE(int(a.status), FETCHED(int, status));
        QCOMPARE(a.message, message);
        // The dataset grows by exactly one row only when the line is Added.
        QCOMPARE(lines().recordCount(), open.size() + (a.status == AddStatus::Added ? 1 : 0));
        if (a.status == AddStatus::Added)
            QTEST(a.line, "line");
        else
            QCOMPARE(desk->totalCents(), before);
    }

    // The second line is 0,333 × 50,00 = 16,65, already exact to the cent. The first line is 3 ×
    // 2,50 = 7,50. totalText pads 24,15 to twelve characters. openSale repeats the total unpadded,
    // carries cash 3, and points at the desk's own line dataset.
    void addedLineAndTotal()
    {
        QCOMPARE(int(add(QStringLiteral("000123"), QStringLiteral("3"), QStringLiteral("2,50"), QStringLiteral("CHOCOLATE")).status),
                 int(AddStatus::Added));
        QCOMPARE(int(add(QStringLiteral("000200"), QStringLiteral("0,333"), QStringLiteral("50,00")).status), int(AddStatus::Added));
        QCOMPARE(lines().valueAt(0, QStringLiteral("Codigo")).toString(), QStringLiteral("000123"));
        QCOMPARE(lines().valueAt(0, QStringLiteral("Nome")).toString(), QStringLiteral("CHOCOLATE"));
        QCOMPARE(lines().valueAt(0, QStringLiteral("Vendedor")).toInt(), 1);
        QCOMPARE(lines().valueAt(1, QStringLiteral("Tot")).toDouble(), 16.65);
        // 7,50 + 16,65: each line to the cent, as shown beside it.
        QCOMPARE(desk->totalText(), QStringLiteral("       24,15"));
        const OpenSale sale = desk->openSale();
        QCOMPARE(sale.totalCents, 2415);
        QCOMPARE(sale.totalText, QStringLiteral("24,15"));
        QCOMPARE(sale.cashNumber, 3);
        QCOMPARE(sale.lines, &lines());
    }

    void cancelLine()
    {
        for (const QString &q : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
            QCOMPARE(int(add(QStringLiteral("000123"), q, QStringLiteral("1,00")).status), int(AddStatus::Added));
        QStringList note;
        QVERIFY(!desk->cancel(QStringLiteral("9"), &note));
        QVERIFY(!desk->cancel(QStringLiteral("dois"), &note));
        QCOMPARE(desk->totalCents(), 600);
        QVERIFY(desk->cancel(QStringLiteral("2"), &note));
        QVERIFY(note.isEmpty()); // the settings print no note
        QCOMPARE(numbers(), (QList<int>{1, 3}));
        QCOMPARE(desk->totalCents(), 400);
        QCOMPARE(add(QStringLiteral("000123"), QStringLiteral("1"), QStringLiteral("1,00")).line, 4);
        QCOMPARE(numbers(), (QList<int>{1, 3, 4}));
        desk->discard();
        QCOMPARE(lines().recordCount(), 0);
        QCOMPARE(add(QStringLiteral("000123"), QStringLiteral("1"), QStringLiteral("1,00")).line, 1);
    }

    // A registered code shows its stored product name, cut to 35 characters, whatever the line's
    // own name is. An unregistered code shows the text the line was given.
    void cancelNote_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("product's own name, 35") << "000123" << "CHOCOLATE" << "CHOCOLATE AO LEITE COM AMENDOAS E P";
        QTest::newRow("unregistered: the line's text") << "000055" << "PRODUTO AVULSO" << "PRODUTO AVULSO";
    }
    void cancelNote()
    {
        // These four settings together make cancel produce a slip. The default settings produce
        // none, as cancelLine shows.
        CouponValues.printerType = QStringLiteral("M");
        CouponValues.previewFlag = QStringLiteral("N");
        CouponValues.printFlag = QStringLiteral("S");
        CouponValues.cancelSlip = QStringLiteral("S");
        // The line is 1,5 × 3,33 = 4,995, which the note shows rounded to 5,00. Price, quantity
        // and total are right-aligned in fixed columns.
        QCOMPARE(int(add(FETCHED(QString, code), QStringLiteral("1,5"), QStringLiteral("3,33"), FETCHED(QString, name)).status),
                 int(AddStatus::Added));
        QStringList note;
        QVERIFY(desk->cancel(QStringLiteral("1"), &note));
        QCOMPARE(note, (QStringList{QStringLiteral("  Conta Corrente Cliente"), QStringLiteral("  ----  Item Cancelado  ----"),
                                    FETCHED(QString, shown),
                                    QStringLiteral("                    3,33    1,5     5,00"), QStringLiteral("  ----    ----")}));
    }

    // Each row breaks one guard. Master "B" is not authorized, and text left in the code box (even
    // " 12 ") asks to finish it first. A sale with no lines has nothing to close. Cash 0 gives the
    // closed message even for master "S". An empty refusal means the closing may go ahead.
    void closingGuards_data()
    {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("codeText");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<int>("cash");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("operator B") << "B" << "" << true << 3 << SaleDesk::notAuthorizedMessage();
        QTest::newRow("text in the code box") << "N" << " 12 " << true << 3 << SaleDesk::finishFirstMessage();
        QTest::newRow("empty sale") << "N" << "" << false << 3 << SaleDesk::noSaleMessage();
        QTest::newRow("desk closed meanwhile") << "S" << "" << true << 0 << SaleDesk::closedMessage();
        QTest::newRow("goes to the closing") << "N" << "" << true << 3 << "";
    }
    void closingGuards()
    {
        if (FETCHED(bool, withLine))
            QCOMPARE(int(add(QStringLiteral("000123"), QStringLiteral("1"), QStringLiteral("2,00")).status), int(AddStatus::Added));
        openCash(FETCHED(int, cash));
        QTEST(desk->closingRefusal(FETCHED(QString, master), FETCHED(QString, codeText)), "refusal");
        // closingRefusal only answers; a refused closing leaves the lines in place.
        QCOMPARE(lines().recordCount(), FETCHED(bool, withLine) ? 1 : 0);
    }

    // The quantity is the amount divided by the price: 10 / 2,50 = 4. An unreadable amount, a
    // missing price or a zero price gives 1. 1 / 3,00 keeps fifteen decimals, and 0,01 / 9999,99
    // is written out in plain decimals.
    void quantityFromAmount_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("10 at 2,50") << "10" << "2,50" << "4";
        QTest::newRow("not a number: the price") << "dez" << "2,50" << "1";
        QTest::newRow("no price") << "10" << "" << "1";
        QTest::newRow("price 0") << "10" << "0,00" << "1";
        QTest::newRow("a third") << "1" << "3,00" << "0,333333333333333";
        QTest::newRow("below a hundred-thousandth, no exponent") << "0,01" << "9999,99" << "0,000001000001";
    }
    void quantityFromAmount()
    {
        QTEST(SaleDesk::quantityFromAmount(FETCHED(QString, answer), FETCHED(QString, price)), "quantity");
    }

    // In "2000123002509" the code 000123 follows the leading 2 and "00250" is 2,50. At 2,00 that
    // gives a quantity of 1,250, shown with three decimals and padded to eight characters. A
    // product priced at 0 gives no quantity. An unknown code is still cut out but not found.
    void scaleLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<qint64>("lineCents"); // -1: no line
        QTest::newRow("1,250 at 2,00") << "2000123002509" << true << "000123" << "   1,250" << qint64(250);
        // 12,34 / 50,00 = 0,2468 is shown as 0,247, and 0,247 × 50,00 would be 12,35. The first
        // line still books the label's 12,34. A second line added from the same text gets the
        // rounded product, which is what the last compare in scaleLabel checks.
        QTest::newRow("exact: 12,34 at 50,00") << "2000200012341" << true << "000200" << "   0,247" << qint64(1234);
        QTest::newRow("price 0: no quantity") << "2000300002509" << true << "000300" << "" << qint64(-1);
        QTest::newRow("unknown code") << "2000999002509" << false << "000999" << "" << qint64(-1);
        // The last character is not read, so an "X" there gives the same result as a digit.
        QTest::newRow("check digit not read") << "200012300250X" << true << "000123" << "   1,250" << qint64(250);
    }
    void scaleLabel()
    {
        QFETCH(QString, label);
        QFETCH(qint64, lineCents);
        QVERIFY(SaleDesk::isScaleLabel(label));
        const SaleDesk::Label l = desk->readLabel(label);
        QTEST(l.found, "found");
        QTEST(l.code, "code");
        QTEST(l.quantityText, "quantity");
        // Rows with no line to add stop after the lookup fields.
        if (lineCents < 0)
            return;
        const SaleDesk::Added a = add(l.code, l.quantityText, SaleDesk::priceText(l.priceCents));
        QCOMPARE(int(a.status), int(AddStatus::Added));
        QCOMPARE(desk->totalCents(), lineCents);
        // The exact quantity goes with that one line only.
        QCOMPARE(int(add(l.code, l.quantityText, SaleDesk::priceText(l.priceCents)).status), int(AddStatus::Added));
        QCOMPARE(desk->totalCents() - lineCents, SaleDesk::lineCents(Format::parseNumber(l.quantityText.trimmed()), l.priceCents));
    }
    // These are refused as labels: twelve characters, fourteen characters, and thirteen characters
    // starting with "3".
    void notScaleLabels()
    {
        for (const QString &t : {QStringLiteral("200012300250"), QStringLiteral("30001230025099"), QStringLiteral("3000123002509")})
            QVERIFY2(!SaleDesk::isScaleLabel(t), qPrintable(t));
    }

    // With automatic sale on, only a code already stored exactly as typed sells. "123" is not
    // padded on a tick and does nothing. A label is handled even with automatic sale off, while a
    // label of an unknown product or a blank box does nothing. No row reports an error.
    void tick_data()
    {
        QTest::addColumn<QString>("codeText");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("action");
        QTest::newRow("exact code, automatic") << "000123" << true << int(SaleDesk::TickAction::AutoSale);
        QTest::newRow("unpadded code is no match") << "123" << true << int(SaleDesk::TickAction::Nothing);
        QTest::newRow("automatic off") << "000123" << false << int(SaleDesk::TickAction::Nothing);
        QTest::newRow("label without automatic") << "2000123002509" << false << int(SaleDesk::TickAction::Label);
        QTest::newRow("label of no product") << "2000999002509" << true << int(SaleDesk::TickAction::Nothing);
        QTest::newRow("empty") << "   " << true << int(SaleDesk::TickAction::Nothing);
    }
    void tick()
    {
        const SaleDesk::Tick t = desk->tick(FETCHED(QString, codeText), FETCHED(bool, automatic));
        QTEST(int(t.action), "action");
        QVERIFY(t.error.isEmpty());
    }

    // The status joins the company name, LIVRE or OCUPADO depending on whether lines are open, and
    // the terminal number padded to three digits. The cash label pads cash 3 to six digits.
    void statusLine()
    {
        CompanyName = QStringLiteral("LOJA");
        TerminalNumber = 2;
        QCOMPARE(desk->statusLine(), QStringLiteral("LOJA  -  CAIXA LIVRE!  [T:002]"));
        add(QStringLiteral("000123"), QStringLiteral("1"), QStringLiteral("2,00"));
        QCOMPARE(desk->statusLine(), QStringLiteral("LOJA  -  CAIXA OCUPADO!  [T:002]"));
        desk->discard();
        QCOMPARE(desk->statusLine(), QStringLiteral("LOJA  -  CAIXA LIVRE!  [T:002]"));
        QCOMPARE(desk->cashLabel(), QStringLiteral("[Cx N. 000003]"));
    }
};

QTEST_MAIN(TestSaleDesk)
#include "tst_SaleDesk.moc"
