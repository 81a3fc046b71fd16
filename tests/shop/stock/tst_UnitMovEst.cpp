/*
 * Exercises MovementDesk, which looks up a product code, books typed stock movements into ESTFIC
 * and PRODUTOS, and reads or writes the markup, together with the TFormMovEst screen that drives
 * it by keys. Every test starts from 000015 (stock 4, average 3, cost 3, price 5, one initial
 * movement of 4) and 000016 (stock 1, nothing else), with the clock fixed at 14/03/2024 09:00 and
 * every question answered Yes. The refusals show that book accepts only the product that lookUp
 * found, typed padded or not, so lookUp has to come first. db.rows gives one string per row with
 * columns joined by '|', and the expected rows show an empty column as '-'.
 */
#include "../app/AccountsFixture.h"
#include "base/Clock.h"
#include "stock/MovementDesk.h"
#include "stock/UnitMovEst.h"
#include "widgets/Input.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds a movement dated 14/03/24 on invoice 12 with a blank validity mask; the tests vary only
// the code, kind, quantity and cost. Kind "1" is an entry and "0" an exit, as the screen's Entrada
// label and the exit test show.
MovementDesk::Typed typed(const QString &code, const QString &kind, const QString &quantity, const QString &cost = QString())
{
    MovementDesk::Typed t;
    t.code = code;
    t.date = QStringLiteral("14/03/24");
    t.history = QStringLiteral("NOTA 12");
    t.invoice = QStringLiteral("12");
    t.kind = kind;
    t.quantity = quantity;
    t.cost = cost;
    t.validity = QStringLiteral("  /  /  ");
    return t;
}

}

class TestUnitMovEst : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // Each MovementDesk is given the fixture's logged-on connection.
    QSqlDatabase conn() { return db.logon->Logon(); }
    // init leaves exactly one ESTFIC row, so a refused booking must leave the count at 1.
    int rowsWritten() { return db.single(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")).toInt(); }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // The answer to every question the fixture is asked during the test.
        db.answer = QMessageBox::Yes;
        Clock::setFixed(QDateTime(QDate(2024, 3, 14), QTime(9, 0)));
        // The initial movement inserted two lines below is what lookUp adds up into onHandMilli;
        // ESTGERAL holds the same 4.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL, MEDIO, CUSTO, VALOR) "
                                       "VALUES (GEN_ID(PRODUTOS, 1), '000015', 'CAFE', 4, 3, 3, 5)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL) VALUES (GEN_ID(PRODUTOS, 1), '000016', 'CHA', 1)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, ENTRADA) VALUES (GEN_ID(ESTFIC, 1), '000015', 'Estoque Inicial', 4)")));
    }
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        db.tearDown();
    }

    // 15 finds 000015, with its stock on hand from its movements; an entry
    // with a cost brings the weighted average cost.
    void entryForTheProductFound()
    {
        MovementDesk desk(conn());
        QString error;
        // 15 is padded to 000015. onHandMilli is the movements' total in thousandths (4 → 4000),
        // and stockText shows three decimals.
        QVERIFY(desk.lookUp(QStringLiteral("15"), &error));
        QVERIFY(desk.product());
        QCOMPARE(desk.product()->code, QStringLiteral("000015"));
        QCOMPARE(MovementDesk::stockText(desk.product()->onHandMilli).trimmed(), QStringLiteral("4,000"));
        QString message;
        // An entry of 6 at 8 gives stock 4 + 6 = 10 and average (4 × 3 + 6 × 8) / 10 = 6. The cost
        // becomes 8, the price of 5 is untouched, and the movement row has SAIDA empty and VALOR
        // 8.
        QVERIFY2(desk.book(typed(QStringLiteral("000015"), QStringLiteral("1"), QStringLiteral("6"), QStringLiteral("8")), &message, nullptr),
                 qPrintable(message));
        QCOMPARE(db.rows(QStringLiteral("SELECT ESTGERAL, MEDIO, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = '000015'")),
                 QStringList{QStringLiteral("10|6|8|5")});
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, NFISCAL, ENTRADA, SAIDA, VALOR FROM ESTFIC WHERE ID > 1")),
                 QStringList{QStringLiteral("000015|14/03/24|NOTA 12|12|6|-|8")});
        // Booking also raises the desk's own product to 10000 thousandths, without a new lookUp.
        QCOMPARE(desk.product()->onHandMilli, qint64(10000));
    }

    // Nothing is written for a movement the screen cannot stand behind;
    // the message names what is wrong.
    void refusedMovementsWriteNothing_data()
    {
        QTest::addColumn<QString>("lookedUp"); // the code looked up before
        QTest::addColumn<QString>("code");     // the code in the box at "&Confirme"
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("message");
        // lookUp returns true even for an unknown or empty code; only book refuses.
        const QString notFound = MovementDesk::NotFound;
        QTest::newRow("unknown code") << "999" << "999" << "14/03/24" << "1" << "" << notFound;
        // An empty lookUp finds nothing, so even an existing code typed at booking time is
        // refused.
        QTest::newRow("nothing looked up") << "" << "000015" << "14/03/24" << "1" << "" << notFound;
        // 000016 exists but is not the product looked up, so it is refused as not found.
        QTest::newRow("code changed after the look-up") << "15" << "000016" << "14/03/24" << "1" << "" << notFound;
        QTest::newRow("no date") << "15" << "15" << "  /  /  " << "1" << "" << "A \"Data\" informada não é uma data válida.";
        // 31/02 fits the mask but is no calendar date.
        QTest::newRow("half a date") << "15" << "15" << "31/02/24" << "1" << "" << "A \"Data\" informada não é uma data válida.";
        QTest::newRow("letters in the quantity") << "15" << "15" << "14/03/24" << "1a" << ""
                                                 << "O valor de \"Quantidade\" não é um número válido.";
        QTest::newRow("letters in the cost") << "15" << "15" << "14/03/24" << "1" << "x" << "O valor de \"Custo\" não é um número válido.";
    }
    void refusedMovementsWriteNothing()
    {
        QFETCH(QString, lookedUp);
        QFETCH(QString, code);
        QFETCH(QString, date);
        QFETCH(QString, quantity);
        QFETCH(QString, cost);
        QFETCH(QString, message);
        MovementDesk desk(conn());
        QString error;
        QVERIFY(desk.lookUp(lookedUp, &error));
        MovementDesk::Typed t = typed(code, QStringLiteral("1"), quantity, cost);
        t.date = date;
        QString told;
        QVERIFY(!desk.book(t, &told, nullptr));
        QCOMPARE(told, message);
        // Only init's initial movement remains, and both products are exactly as init wrote them.
        QCOMPARE(rowsWritten(), 1);
        QCOMPARE(db.rows(QStringLiteral("SELECT ESTGERAL, MEDIO, CUSTO FROM PRODUTOS ORDER BY CODIGO")),
                 (QStringList{QStringLiteral("4|3|3"), QStringLiteral("1|-|-")}));
    }

    // An exit lowers the stock and keeps cost, price and average cost; an
    // empty quantity moves no stock.
    void exitAndEmptyQuantity()
    {
        MovementDesk desk(conn());
        QString error, message;
        QVERIFY(desk.lookUp(QStringLiteral("000015"), &error));
        // An exit of 1,5 with cost 9 gives 4 − 1,5 = 2,5, while average, cost and price stay 3, 3
        // and 5 although a cost was typed. The row keeps SAIDA 1.5 and VALOR 9. The typed 15
        // matches the 000015 looked up.
        QVERIFY(desk.book(typed(QStringLiteral("15"), QStringLiteral("0"), QStringLiteral("1,5"), QStringLiteral("9")), &message, nullptr));
        // An empty quantity and cost still write a movement row, with ENTRADA, SAIDA and VALOR
        // empty, and leave the stock as it was.
        QVERIFY(desk.book(typed(QStringLiteral("15"), QStringLiteral("1"), QString(), QString()), &message, nullptr));
        QCOMPARE(db.rows(QStringLiteral("SELECT ESTGERAL, MEDIO, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = '000015'")),
                 QStringList{QStringLiteral("2.5|3|3|5")});
        QCOMPARE(db.rows(QStringLiteral("SELECT ENTRADA, SAIDA, VALOR FROM ESTFIC WHERE ID > 1 ORDER BY ID")),
                 (QStringList{QStringLiteral("-|1.5|9"), QStringLiteral("-|-|-")}));
    }

    void markupPrice_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<int>("markup");
        QTest::addColumn<QString>("price"); // "-": the price stays
        // 10 × (1 + 35/100) = 13,5, written with a comma and no trailing zero; 3,33 × 1,5 = 4,995
        // is not rounded to cents.
        QTest::newRow("35 on 10") << "10" << 35 << "13,5";
        QTest::newRow("50 on 3,33") << "3,33" << 50 << "4,995";
        // A zero markup, a cost with a letter O, or an empty cost gives no price (an empty
        // optional), shown here as -.
        QTest::newRow("markup 0") << "10" << 0 << "-";
        QTest::newRow("no number") << "1O" << 35 << "-";
        QTest::newRow("empty cost") << "" << 35 << "-";
    }
    void markupPrice()
    {
        QFETCH(QString, cost);
        QFETCH(int, markup);
        QFETCH(QString, price);
        QCOMPARE(MovementDesk::markupPrice(cost, markup).value_or(QStringLiteral("-")), price);
    }

    // The markup writes the company's VENDA and nothing beside it; an empty
    // column reads as 0 and is made 0.
    void markupWritesOnlyVenda()
    {
        // NUMERADOR is set so that a write touching more than VENDA would show. VENDA null must
        // read as 0 and be stored as 0 by readMarkup.
        QVERIFY(db.exec(QStringLiteral("UPDATE EMPRESA SET VENDA = NULL, NUMERADOR = 41")));
        MovementDesk desk(conn());
        int markup = -1;
        QString error;
        QVERIFY(desk.readMarkup(&markup, &error));
        QCOMPARE(markup, 0);
        QCOMPARE(db.rows(QStringLiteral("SELECT VENDA, NUMERADOR FROM EMPRESA")), QStringList{QStringLiteral("0|41")});
        QVERIFY(desk.writeMarkup(35, &error));
        // NUMERADOR is raised between the writes; the final 42 shows the second write did not put
        // back 41.
        QVERIFY(db.exec(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = NUMERADOR + 1"))); // another counter's sale
        QVERIFY(desk.writeMarkup(40, &error));
        QCOMPARE(db.rows(QStringLiteral("SELECT VENDA, NUMERADOR FROM EMPRESA")), QStringList{QStringLiteral("40|42")});
    }

    // On the screen: the code found by Enter, a cost with letters leaves the
    // price and keeps the focus (never ends the program), a cost with the
    // markup writes the price, and "&Confirme" books and empties the code.
    void screenKeys()
    {
        // Markup 35, from which the price is worked out from the cost.
        QVERIFY(db.exec(QStringLiteral("UPDATE EMPRESA SET VENDA = 35")));
        TFormMovEst form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClicks(form.Edit1, QStringLiteral("15"));
        // Enter looks the code up: the box is rewritten padded, the name and stock fill in, and
        // focus moves to the date.
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        QCOMPARE(form.LabelNome->text(), QStringLiteral("CAFE"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("000015"));
        QCOMPARE(form.LabelEstoque->text().trimmed(), QStringLiteral("4,000"));
        QCOMPARE(QApplication::focusWidget(), form.EditData);
        QTest::keyClicks(form.EditData, QStringLiteral("140324"));
        QTest::keyClick(form.EditData, Qt::Key_Return);
        QTest::keyClick(form.EditHistorico, Qt::Key_Return);
        QTest::keyClick(form.EditNota, Qt::Key_Return);
        QTest::keyClicks(form.EditTipo, QStringLiteral("1"));
        QTest::keyClick(form.EditTipo, Qt::Key_Return);
        QCOMPARE(form.LabelTipo->text(), QStringLiteral("Entrada"));
        QTest::keyClicks(form.EditQuantidade, QStringLiteral("2"));
        QTest::keyClick(form.EditQuantidade, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.EditCusto);
        // 1O contains a letter O: focus stays on the cost and the price box keeps 5,00.
        form.EditCusto->setText(QStringLiteral("1O"));
        QTest::keyClick(form.EditCusto, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.EditCusto);
        QCOMPARE(form.EditVenda->text(), QStringLiteral("5,00"));
        // 10 at markup 35 gives 13,5 in the price box.
        form.EditCusto->setText(QStringLiteral("10"));
        QTest::keyClick(form.EditCusto, Qt::Key_Return);
        QCOMPARE(form.EditVenda->text(), QStringLiteral("13,5"));
        // Booking sets stock 4 + 2 = 6, cost 10 and price 13.5 from the price box; the movement
        // carries entry 2 and value 10, and the code box is emptied.
        form.BtnConfirme->click();
        QVERIFY2(db.messages.isEmpty(), qPrintable(db.messages.join(QLatin1Char('\n'))));
        QCOMPARE(form.Edit1->text(), QString());
        QCOMPARE(db.rows(QStringLiteral("SELECT ESTGERAL, CUSTO, VALOR FROM PRODUTOS WHERE CODIGO = '000015'")),
                 QStringList{QStringLiteral("6|10|13.5")});
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, DATA, ENTRADA, VALOR FROM ESTFIC WHERE ID > 1")),
                 QStringList{QStringLiteral("000015|14/03/24|2|10")});

        // An unknown code is told, the focus goes back to it and its stock on
        // hand is worked out all the same (a line sold under that code); the
        // movement books nothing.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, SAIDA, CAIXA) VALUES (GEN_ID(ESTFIC, 1), '000999', 2.5, 1)")));
        // The sale row just inserted is the only movement of 000999, so its stock on hand is −2,5,
        // shown as -2,500, though no product has that code.
        form.Edit1->setFocus();
        QTest::keyClicks(form.Edit1, QStringLiteral("999"));
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        // Enter reports NotFound once, keeps focus on the code and pads it to 000999.
        QCOMPARE(db.messages, QStringList{MovementDesk::NotFound});
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        QCOMPARE(form.Edit1->text(), QStringLiteral("000999"));
        QCOMPARE(form.LabelNome->text(), MovementDesk::NotFound);
        QCOMPARE(form.LabelEstoque->text().trimmed(), QStringLiteral("-2,500"));
        // Confirming the unknown code repeats the message and writes nothing. The 3 rows are
        // init's movement, the booked entry and the inserted sale.
        form.BtnConfirme->click();
        QCOMPARE(db.messages, (QStringList{MovementDesk::NotFound, MovementDesk::NotFound}));
        QCOMPARE(rowsWritten(), 3);
    }
};

QTEST_MAIN(TestUnitMovEst)
#include "tst_UnitMovEst.moc"
