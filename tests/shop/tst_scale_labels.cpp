// A scale label sold from the sale screen to the cash-desk closing: what
// the line charges is the label's amount in every place that shows money
// (the coupon, the receivable and the sale rows, the stock exit, the three
// closing forms), while the stock goes down by the label's quantity to the
// thousandth it is kept to.
#include "ShopFixture.h"
#include "base/Amount.h"
#include "cash/CashClosing.h"
#include "cash/UnitFecQui40.h"
#include "cash/UnitFecQui80.h"
#include "data/LostCommit.h"
#include "sale/CouponSettings.h"
#include "sale/SaleClosing.h"
#include "sale/SaleDesk.h"
#include "shell/UnitBiblioteca.h"

#include <QRegularExpression>
#include <memory>

class TestScaleLabels : public QObject
{
    Q_OBJECT
    ShopFixture db;

    QSqlDatabase conn() { return db.logon->Logon(); }
    // The amount, as every report here writes money: "12,34", "999,99".
    static QString money(qint64 cents) { return Amount::text(cents); }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        CouponValues = CouponSettings();
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3, NUMEDADOR = 3")));
        QVERIFY(db.opening(3, 0));
    }
    void cleanup()
    {
        CouponValues = CouponSettings();
        db.tearDown();
    }

    void labelSoldAndClosed_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("price");       // the product's VALOR
        QTest::addColumn<qint64>("amountCents"); // what the label reads
        QTest::addColumn<QString>("quantity");   // the quantity box, and the coupon's
        QTest::addColumn<qint64>("exitMilli");   // what leaves the stock
        QTest::newRow("12,34 at 50,00") << "2000200012344" << 50.0 << qint64(1234) << "0,247" << qint64(247);
        // Below the thousandth the stock holds: the stock stays, the line
        // still charges the cent.
        QTest::newRow("0,01 at 999,99") << "2000200000018" << 999.99 << qint64(1) << "0,000" << qint64(0);
        QTest::newRow("999,99 at 0,03") << "2000200999993" << 0.03 << qint64(99999) << "33333,000" << qint64(33333000);
        QTest::newRow("12,34 at 999,99") << "2000200012344" << 999.99 << qint64(1234) << "0,012" << qint64(12);
    }
    void labelSoldAndClosed()
    {
        QFETCH(QString, label);
        QFETCH(double, price);
        QFETCH(qint64, amountCents);
        QFETCH(QString, quantity);
        QFETCH(qint64, exitMilli);
        QVERIFY(db.product(QStringLiteral("000200"), QStringLiteral("QUEIJO MINAS"), 1, 50000, 10.0, price));

        SaleDesk desk(*db.tabela, conn());
        QString error;
        QVERIFY2(desk.open(&error), qPrintable(error));
        const SaleDesk::Label read = desk.readLabel(label);
        QVERIFY(read.found);
        QCOMPARE(read.amountCents, amountCents);
        QCOMPARE(read.quantityText.trimmed(), quantity);
        const SaleDesk::Added added = desk.add({read.code, read.name, read.quantityText, SaleDesk::priceText(read.priceCents)});
        QCOMPARE(int(added.status), int(SaleDesk::AddStatus::Added));
        QCOMPARE(desk.totalCents(), amountCents);

        SaleClosing closing(desk.openSale(), conn());
        SaleNumbers numbers;
        QVERIFY2(bookSale(conn(), closing.order(db.today, LostCommit::newToken()), &numbers, &error), qPrintable(error));
        desk.close();

        // The coupon: the line's amount, and the total it makes.
        const QStringList coupon = saleCouponLines(closing.coupon(numbers, QDateTime(db.today, QTime(10, 0)), QString(), {}));
        const int item = int(coupon.indexOf(QStringLiteral("QUEIJO MINAS")));
        QVERIFY(item > 0);
        const QStringList figures = coupon.at(item + 1).simplified().split(QLatin1Char(' '));
        QCOMPARE(figures, (QStringList{money(read.priceCents), quantity, money(amountCents)}));
        QVERIFY(coupon.contains(QStringLiteral("Total") + QString(27 - 5, u' ') + FormatFloatPadLeft(QStringLiteral("###0.00"), 12, amountCents / 100.0)));

        // The rows: the receivable and the sale at the amount, the exit with
        // the quantity to the thousandth and the amount it charged.
        QCOMPARE(db.rows(QStringLiteral("SELECT VALOR FROM RECARQ")), QStringList{QString::number(amountCents / 100.0)});
        QCOMPARE(db.rows(QStringLiteral("SELECT VALOR FROM FATURA")), QStringList{QString::number(amountCents / 100.0)});
        QCOMPARE(db.rows(QStringLiteral("SELECT SAIDA, TOTAL FROM ESTFIC")),
                 QStringList{QString::number(exitMilli / 1000.0) + QLatin1Char('|') + QString::number(amountCents / 100.0)});
        QCOMPARE(QString::number(db.single(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS")).toDouble(), 'g', 17),
                 QString::number((50000000 - exitMilli) / 1000.0, 'g', 17));

        // The closing: the sales, the items and each form at the amount.
        CashClosing c;
        QVERIFY2(LoadCashClosing(conn(), 3, true, &c, &error), qPrintable(error));
        QCOMPARE(c.avista, amountCents);
        QCOMPARE(c.items.size(), 1);
        QCOMPARE(c.items.first().total, amountCents);
        QCOMPARE(c.itemsTotal, amountCents);
        const QString amount = QRegularExpression::escape(ClosingAmount(QStringLiteral("#,##0.00"), 12, amountCents).trimmed());
        const QRegularExpression cashLine(QStringLiteral("Total a Vista\\s+") + amount + QStringLiteral("(\\s|$)"));
        QVERIFY(CashClosingText(c).join(QLatin1Char('\n')).contains(cashLine));
        TFormFecQui40 forty(c, db.tabela->TabEmpresa);
        const QString fortyText = forty.Run().lines().join(QLatin1Char('\n'));
        QVERIFY2(fortyText.contains(cashLine), qPrintable(fortyText));
        TFormfecQui80 eighty(c, db.tabela->TabEmpresa);
        const QStringList eightyLines = eighty.Run().lines();
        const QString eightyText = eightyLines.join(QLatin1Char('\n'));
        QVERIFY2(eightyText.contains(cashLine), qPrintable(eightyText));
        // The item line ends in its amount, and so does the items' total
        // below it.
        const int itemLine = int(eightyLines.indexOf(QRegularExpression(QStringLiteral("^.*QUEIJO MINAS.*$"))));
        QVERIFY2(itemLine >= 0, qPrintable(eightyText));
        QVERIFY2(eightyLines.at(itemLine).contains(QRegularExpression(QStringLiteral("\\s") + amount + QStringLiteral("$"))),
                 qPrintable(eightyLines.at(itemLine)));
        const int itemsTotal = int(eightyLines.indexOf(QRegularExpression(QStringLiteral("^Total\\s.*$")), itemLine));
        QVERIFY2(itemsTotal > itemLine, qPrintable(eightyText));
        QVERIFY2(eightyLines.at(itemsTotal).contains(QRegularExpression(QStringLiteral("^Total\\s+") + amount + QStringLiteral("$"))),
                 qPrintable(eightyLines.at(itemsTotal)));
    }
};

QTEST_MAIN(TestScaleLabels)
#include "tst_scale_labels.moc"
