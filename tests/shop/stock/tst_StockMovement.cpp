#include "../app/AccountsFixture.h"
#include "data/Transaction.h"
#include "stock/StockMovement.h"

#include <QScopeGuard>
#include <QThread>
#include <atomic>

namespace {

using Kind = StockMovement::Kind;

StockMovement entry(int id, qint64 milli, std::optional<qint64> costCents = std::nullopt)
{
    StockMovement m;
    m.productId = id;
    m.kind = Kind::Entry;
    m.quantityMilli = milli;
    m.date = QDate(2024, 3, 14);
    m.history = QStringLiteral("COMPRA");
    if (costCents) {
        m.valueCents = costCents;
        m.updateCost = true;
    }
    return m;
}

}

class TestStockMovement : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    QSqlDatabase conn() { return db.logon->Logon(); }

    // A product with the given stock column values and the movements that
    // give its stock on hand (a single row of that sum, when not 0).
    int addProduct(const QString &code, const QVariant &estgeral, const QVariant &medio, qint64 movementsMilli = 0)
    {
        const int id = db.single(QStringLiteral("SELECT GEN_ID(PRODUTOS, 1) FROM RDB$DATABASE")).toInt();
        db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL, MEDIO, CUSTO, VALOR, VALIDADE) "
                               "VALUES (?, ?, ?, ?, ?, 4, 6, '2024-01-01')"),
                {id, code, QStringLiteral("PRODUTO ") + code, estgeral, medio});
        if (movementsMilli != 0)
            db.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, ENTRADA, SAIDA) VALUES (GEN_ID(ESTFIC, 1), ?, '2024-01-02', ?, ?)"),
                    {code, movementsMilli > 0 ? QVariant(movementsMilli / 1000.0) : QVariant(QMetaType::fromType<double>()),
                     movementsMilli < 0 ? QVariant(-movementsMilli / 1000.0) : QVariant(QMetaType::fromType<double>())});
        return id;
    }
    QString product(int id)
    {
        return db.rows(QStringLiteral("SELECT ESTGERAL, MEDIO, CUSTO, VALOR, VALIDADE FROM PRODUTOS WHERE ID = ?"), {id}).value(0);
    }
    QStringList movements(const QString &code)
    {
        return db.rows(QStringLiteral("SELECT DATA, HISTORICO, ENTRADA, SAIDA, VALOR FROM ESTFIC WHERE CODIGO = ? AND DATA = '2024-03-14' ORDER BY ID"),
                       {code});
    }

private slots:
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    // What one movement does to the product and the row it writes, from the
    // product's stock on hand (its movements), ESTGERAL and MEDIO before.
    void movesStockAndAverage_data()
    {
        QTest::addColumn<QVariant>("estgeral");
        QTest::addColumn<QVariant>("medio");
        QTest::addColumn<qint64>("onHandMilli");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("quantityMilli"); // null: no quantity
        QTest::addColumn<QVariant>("costCents");     // null: no cost
        QTest::addColumn<QVariant>("priceCents");    // null: no sale price
        QTest::addColumn<QString>("product");        // ESTGERAL|MEDIO|CUSTO|VALOR|VALIDADE afterwards
        QTest::addColumn<QString>("row");            // DATA|HISTORICO|ENTRADA|SAIDA|VALOR

        const QVariant none;
        // Stock 10 from the initial stock, MEDIO still empty.
        QTest::newRow("entry over an empty average") << QVariant(10.0) << none << qint64(10000) << int(Kind::Entry)
                                                    << QVariant(qint64(10000)) << QVariant(qint64(500)) << none
                                                    << "20|2.5|5|6|01/06/25" << "14/03/24|COMPRA|10|-|5";
        QTest::newRow("weighted average") << QVariant(4.0) << QVariant(3.0) << qint64(4000) << int(Kind::Entry)
                                          << QVariant(qint64(6000)) << QVariant(qint64(800)) << none
                                          << "10|6|8|6|01/06/25" << "14/03/24|COMPRA|6|-|8";
        // S + Q = 0: no stock left to weigh over; average and validity stay.
        QTest::newRow("entry that brings the stock to zero") << QVariant(-2.0) << QVariant(7.0) << qint64(-2000) << int(Kind::Entry)
                                                            << QVariant(qint64(2000)) << QVariant(qint64(900)) << none
                                                            << "0|7|9|6|01/01/24" << "14/03/24|COMPRA|2|-|9";
        QTest::newRow("exit leaves cost and average") << QVariant(5.0) << QVariant(3.0) << qint64(5000) << int(Kind::Exit)
                                                      << QVariant(qint64(3000)) << QVariant(qint64(900)) << QVariant(qint64(1500))
                                                      << "2|3|4|6|01/01/24" << "14/03/24|COMPRA|-|3|9";
        QTest::newRow("fractional exit, empty stock column") << none << none << qint64(0) << int(Kind::Exit)
                                                             << QVariant(qint64(1250)) << none << none
                                                             << "-1.25|-|4|6|01/01/24" << "14/03/24|COMPRA|-|1.25|-";
        QTest::newRow("entry without quantity changes cost and price only")
            << QVariant(5.0) << QVariant(3.0) << qint64(5000) << int(Kind::Entry) << none << QVariant(qint64(800))
            << QVariant(qint64(1250)) << "5|3|8|12.5|01/01/24" << "14/03/24|COMPRA|-|-|8";
        QTest::newRow("entry without cost keeps the average") << QVariant(5.0) << QVariant(3.0) << qint64(5000) << int(Kind::Entry)
                                                              << QVariant(qint64(5000)) << none << QVariant(qint64(700))
                                                              << "10|3|4|7|01/01/24" << "14/03/24|COMPRA|5|-|-";
        // The stock on hand counts, not a drifted ESTGERAL.
        QTest::newRow("average from the movements, not the stock column")
            << QVariant(100.0) << QVariant(2.0) << qint64(2000) << int(Kind::Entry) << QVariant(qint64(2000)) << QVariant(qint64(400))
            << none << "102|3|4|6|01/06/25" << "14/03/24|COMPRA|2|-|4";
        QTest::newRow("initial stock replaces the stock") << QVariant(7.0) << QVariant(3.0) << qint64(0) << int(Kind::Initial)
                                                          << QVariant(qint64(3000)) << none << none
                                                          << "3|3|4|6|01/01/24" << "14/03/24|COMPRA|3|-|-";
    }
    void movesStockAndAverage()
    {
        QFETCH(QVariant, estgeral);
        QFETCH(QVariant, medio);
        QFETCH(qint64, onHandMilli);
        QFETCH(int, kind);
        QFETCH(QVariant, quantityMilli);
        QFETCH(QVariant, costCents);
        QFETCH(QVariant, priceCents);
        QFETCH(QString, product);
        QFETCH(QString, row);
        const QString expected = product;

        const auto nullable = [](const QVariant &v) { return v.isValid() ? v : QVariant(QMetaType::fromType<double>()); };
        const int id = addProduct(QStringLiteral("000001"), nullable(estgeral), nullable(medio), onHandMilli);
        StockMovement m;
        m.productId = id;
        m.kind = Kind(kind);
        m.date = QDate(2024, 3, 14);
        m.history = QStringLiteral("COMPRA");
        if (quantityMilli.isValid())
            m.quantityMilli = quantityMilli.toLongLong();
        if (costCents.isValid()) {
            m.valueCents = costCents.toLongLong();
            m.updateCost = true;
        }
        if (priceCents.isValid())
            m.salePriceCents = priceCents.toLongLong();
        m.validity = QDate(2025, 6, 1);
        const StockMovement::Result r = m.book(conn());
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.productFound);
        QCOMPARE(this->product(id), expected);
        QCOMPARE(r.stock, expected.section(QLatin1Char('|'), 0, 0).toDouble());
        QCOMPARE(movements(QStringLiteral("000001")), QStringList{row});
    }

    // Over a history of every kind of movement, fractions of a unit among
    // them, the product row keeps what the rule asks for at each step: the
    // stock to the thousandth, the stock its movements add up to, and the
    // average cost (Q x C + M x S) / (S + Q) with S the stock on hand
    // before, which stays when S + Q is 0.
    void figuresFollowTheRuleOverAHistory()
    {
        struct Step
        {
            Kind kind;
            std::optional<qint64> milli;
            std::optional<qint64> costCents;
            bool byCode = false; // as a sale exit finds its product
        };
        const QList<Step> history{
            {Kind::Initial, 10000, {}},
            {Kind::Entry, 10000, 500},
            {Kind::Exit, 100, {}, true},
            {Kind::Exit, 100, {}, true},
            {Kind::Exit, 100, {}, true},
            {Kind::Entry, 250, 399},
            {Kind::Exit, 12345, {}},
            {Kind::Entry, 1234, 1999},
            {Kind::Entry, {}, 700},
            {Kind::Exit, 30000, {}, true},
            {Kind::Entry, 21161, 900}, // brings the stock on hand to 0
            {Kind::Entry, 3, 12345},
            {Kind::Entry, 7000, {}},
            {Kind::Exit, 1, {}},
            {Kind::Entry, 999, 1},
        };
        const int id = addProduct(QStringLiteral("000008"), QVariant(QMetaType::fromType<double>()), QVariant(QMetaType::fromType<double>()));
        qint64 stock = 0, onHand = 0;
        std::optional<double> average;
        int step = 0;
        for (const Step &h : history) {
            ++step;
            StockMovement m = entry(h.byCode ? 0 : id, 0, h.costCents);
            m.code = h.byCode ? QStringLiteral("000008") : QString();
            m.kind = h.kind;
            m.quantityMilli = h.milli;
            m.cashNumber = h.byCode ? std::optional<int>(1) : std::nullopt;
            const StockMovement::Result r = m.book(conn());
            QVERIFY2(r.ok, qPrintable(r.error));

            const qint64 q = h.milli.value_or(0);
            if (h.kind == Kind::Entry && h.costCents && h.milli && onHand + q != 0) {
                const double s = onHand / 1000.0, qd = q / 1000.0, c = *h.costCents / 100.0;
                average = (qd * c + average.value_or(0) * s) / (s + qd);
            }
            stock = h.kind == Kind::Initial ? q : stock + (h.kind == Kind::Exit ? -q : q);
            onHand += h.kind == Kind::Exit ? -q : q;

            const QString at = QStringLiteral("step %1").arg(step);
            const QSqlDatabase c = conn();
            QSqlQuery row(c);
            QVERIFY(row.exec(QStringLiteral("SELECT ESTGERAL, ESTMOV, MEDIO FROM PRODUTOS WHERE ID = %1").arg(id)) && row.next());
            // Exactly the thousandths, not the nearest sum of doubles.
            QCOMPARE(QString::number(row.value(0).toDouble(), 'g', 17) + QLatin1Char(' ') + at,
                     QString::number(double(stock) / 1000.0, 'g', 17) + QLatin1Char(' ') + at);
            QCOMPARE(StockMovement::milliFromDouble(row.value(1).toDouble()), onHand);
            QCOMPARE(r.onHandMilli, std::optional<qint64>(onHand));
            qint64 fromRows = 0;
            QString error;
            QVERIFY(StockMovement::stockFromMovements(c, QStringLiteral("000008"), &fromRows, &error));
            QCOMPARE(fromRows, onHand);
            QCOMPARE(row.value(2).isNull(), !average.has_value());
            if (average) {
                QVERIFY2(qAbs(row.value(2).toDouble() - *average) <= 1e-12 * qMax(1.0, qAbs(*average)),
                         qPrintable(QStringLiteral("%1: MEDIO %2, the rule %3").arg(at).arg(row.value(2).toDouble(), 0, 'g', 17).arg(*average, 0, 'g', 17)));
                QCOMPARE(r.average.has_value(), true);
            }
            QCOMPARE(r.stock, double(stock) / 1000.0);
        }
    }

    // Stock sold in tenths comes back to exactly nothing, and a fraction
    // kept over many movements stays what they add up to.
    void stockStaysExactToTheThousandth_data()
    {
        QTest::addColumn<qint64>("initialMilli");
        QTest::addColumn<QList<qint64>>("movesMilli"); // > 0 entries, < 0 exits
        QTest::addColumn<QString>("stock");            // ESTGERAL afterwards, to 17 digits
        QTest::newRow("one sold in ten tenths") << qint64(1000) << QList<qint64>(10, -100) << "0";
        QTest::newRow("tenths and fifths bought") << qint64(0) << QList<qint64>{100, 200, 100, 200, 100, 200} << "0.90000000000000002";
        QTest::newRow("weighed sales") << qint64(244000) << QList<qint64>{-1, -33333, -59999, -7, -12, -247} << "150.40100000000001";
    }
    void stockStaysExactToTheThousandth()
    {
        QFETCH(qint64, initialMilli);
        QFETCH(QList<qint64>, movesMilli);
        QFETCH(QString, stock);
        const int id = addProduct(QStringLiteral("000009"), 0.0, QVariant(QMetaType::fromType<double>()));
        StockMovement first = entry(id, initialMilli);
        first.kind = Kind::Initial;
        QVERIFY(first.book(conn()).ok);
        for (const qint64 milli : movesMilli) {
            StockMovement m = entry(id, qAbs(milli));
            m.kind = milli < 0 ? Kind::Exit : Kind::Entry;
            QVERIFY(m.book(conn()).ok);
        }
        QCOMPARE(QString::number(db.single(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE ID = ?"), {id}).toDouble(), 'g', 17), stock);
    }

    // The sale exits kept from a product deleted since are no movements of
    // a product registered later under its code: not in its stock on hand,
    // nor in the stock its average cost is weighed over.
    void keptExitsOfADeletedProductDoNotCount()
    {
        db.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, SAIDA, CAIXA, EXCLUIDO) VALUES (GEN_ID(ESTFIC, 1), '000010', '2024-01-02', 6, 1, 'S')"));
        const int id = addProduct(QStringLiteral("000010"), QVariant(QMetaType::fromType<double>()), QVariant(QMetaType::fromType<double>()), 2000);
        qint64 onHand = -1;
        QString error;
        QVERIFY(StockMovement::stockFromMovements(conn(), QStringLiteral("000010"), &onHand, &error));
        QCOMPARE(onHand, qint64(2000));
        const StockMovement::Result r = entry(id, 2000, 800).book(conn());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.average, std::optional<double>(4.0));
    }

    // A sale exit carries the sale's columns; the row gets the product's
    // code as stored, and a history longer than its column is cut.
    void saleExitWritesItsColumns()
    {
        addProduct(QStringLiteral("000002"), 5.0, 3.0);
        const int id = addProduct(QStringLiteral("000003"), 5.0, 3.0);
        StockMovement m;
        m.code = QStringLiteral("000003");
        m.kind = Kind::Exit;
        m.quantityMilli = 2000;
        m.date = QDate(2024, 3, 14);
        m.history = QStringLiteral("Cli: 000123   Valor: 12,5 e mais um pouco");
        m.valueCents = 1250;
        m.invoice = 300017;
        m.seller = 4;
        m.customer = 123;
        m.cashNumber = 3;
        const StockMovement::Result r = m.book(conn());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(product(id), QStringLiteral("3|3|4|6|01/01/24"));
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, VENDEDOR, CLIENTE, CAIXA, PEDIDO, TERMINAL "
                                        "FROM ESTFIC WHERE DATA = '2024-03-14'")),
                 QStringList{QStringLiteral("000003|Cli: 000123   Valor: 12,5 e ma|2|12.5|300017|4|123|3|-|-")});
        QCOMPARE(product(id - 1), QStringLiteral("5|3|4|6|01/01/24"));
    }

    // A product held by its ID that is gone writes nothing; a sale line whose
    // code is no product still gets its row, and no product moves.
    void missingProduct()
    {
        const int id = addProduct(QStringLiteral("000004"), 5.0, 3.0);
        db.exec(QStringLiteral("DELETE FROM PRODUTOS WHERE ID = ?"), {id});
        StockMovement byId = entry(id, 1000, 500);
        const StockMovement::Result r = byId.book(conn());
        QVERIFY(!r.ok);
        QVERIFY(!r.productFound);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE DATA = '2024-03-14'")).toInt(), 0);

        StockMovement byCode;
        byCode.code = QStringLiteral("AVULSO");
        byCode.kind = Kind::Exit;
        byCode.quantityMilli = 1000;
        byCode.date = QDate(2024, 3, 14);
        const StockMovement::Result sold = byCode.book(conn());
        QVERIFY2(sold.ok, qPrintable(sold.error));
        QVERIFY(!sold.productFound);
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, SAIDA FROM ESTFIC WHERE DATA = '2024-03-14'")),
                 QStringList{QStringLiteral("AVULSO|1")});
    }

    // Inside the caller's open transaction the movement joins it: it goes
    // with the caller's commit or rollback, and a movement that failed
    // refuses the caller's commit, so no half of a sale is kept.
    void joinsTheCallersTransaction_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::addColumn<bool>("secondFails");
        QTest::addColumn<QString>("stock"); // ESTGERAL of the two products afterwards
        QTest::addColumn<int>("rows");      // ESTFIC rows of the day
        QTest::newRow("committed") << true << false << "3|8" << 2;
        QTest::newRow("rolled back") << false << false << "5|10" << 0;
        QTest::newRow("a failed line refuses the commit") << true << true << "5|10" << 0;
    }
    void joinsTheCallersTransaction()
    {
        QFETCH(bool, commit);
        QFETCH(bool, secondFails);
        QFETCH(QString, stock);
        QFETCH(int, rows);
        const int a = addProduct(QStringLiteral("000005"), 5.0, 3.0);
        const int b = addProduct(QStringLiteral("000006"), 10.0, 3.0);
        if (secondFails)
            db.exec(QStringLiteral("DELETE FROM PRODUTOS WHERE ID = ?"), {b});
        {
            TransactionScope scope(conn());
            QVERIFY(scope.isActive());
            db.exec(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR) VALUES (GEN_ID(DESPLOJA, 1), '2024-03-14', 'X', 1)"));
            StockMovement m = entry(a, 2000);
            m.kind = Kind::Exit;
            QVERIFY(m.book(conn()).ok);
            QVERIFY(TransactionScope::isOpen(conn()));
            m.productId = b;
            QCOMPARE(m.book(conn()).ok, !secondFails);
            QVERIFY(TransactionScope::isOpen(conn()));
            if (commit)
                QCOMPARE(scope.commit(), !secondFails);
        }
        if (secondFails)
            addProduct(QStringLiteral("000006"), 10.0, 3.0);
        QCOMPARE(db.rows(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS ORDER BY CODIGO")).join(QLatin1Char('|')), stock);
        QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE DATA = '2024-03-14'")).toInt(), rows);
        QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM DESPLOJA")).toInt(), rows / 2);
    }

    // Two counters moving one product at once: every movement counts, in the
    // stock and in the rows, once. A movement refused because the other
    // counter held the row meanwhile wrote nothing, and is booked again as
    // the clerk would confirm it again.
    void twoCountersMoveOneProduct()
    {
        const int id = addProduct(QStringLiteral("000007"), 50.0, 1.0, 50000);
        const QString path = db.logon->databaseName();
        // Books 100 entries of 1 at 2 on c; false when one failed for
        // another reason than the other counter, or never got through.
        const auto hundred = [id](QSqlDatabase c, QString *error) {
            int booked = 0;
            for (int tries = 0; booked < 100 && tries < 5000; ++tries) {
                const StockMovement::Result r = entry(id, 1000, 200).book(c);
                if (r.ok)
                    ++booked;
                else if (!TransactionScope::conflictNoted(c)) {
                    *error = r.error;
                    return false;
                }
            }
            return booked == 100;
        };
        std::atomic<bool> otherOk = false;
        QString otherError;
        std::unique_ptr<QThread> other(QThread::create([&] {
            {
                QSqlDatabase c = TestDb::open(path, QStringLiteral("otherCounter"));
                otherOk = hundred(c, &otherError);
            }
            TestDb::close(QStringLiteral("otherCounter"));
        }));
        other->start();
        const auto joined = qScopeGuard([&] { other->wait(); });
        QString error;
        const bool ok = hundred(conn(), &error);
        other->wait();
        QVERIFY2(ok, qPrintable(error));
        QVERIFY2(otherOk, qPrintable(otherError));
        QCOMPARE(db.single(QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE ID = ?"), {id}).toDouble(), 250.0);
        QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM ESTFIC WHERE CODIGO = '000007' AND DATA = '2024-03-14'")).toInt(), 200);
        // Each average was worked out from the stock as it stood: 50 at 1,
        // then 200 more at 2, whatever the order.
        QCOMPARE(db.single(QStringLiteral("SELECT MEDIO FROM PRODUTOS WHERE ID = ?"), {id}).toDouble(), 1.8);
    }
};

QTEST_MAIN(TestStockMovement)
#include "tst_StockMovement.moc"
