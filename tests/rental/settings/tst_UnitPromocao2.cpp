// The promotions by number of rentals: the keys each box takes, what
// "&Confirmar" stores, and the reset of one counter for every customer.
#include "AccountsFixture.h"
#include "settings/UnitPromocao2.h"

#include <QLineEdit>
#include <QPushButton>

// Drives TFormPromocao2, which edits three promotions, each with an Ativar box, a description box,
// a count box and a button that zeroes that promotion's counter in CLIENTES. init adds three
// customers with PROMOCAO1..3 counters, the third with nulls in the first and third, so a reset
// can be seen per column and per customer. counters() and stored() read CLIENTES and SETPROM with
// their own queries, so the checks do not depend on the screen's datasets. Some cases also check
// that the shared Tabela() datasets are closed once the screen is gone.
class TestUnitPromocao2 : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // The counters of every customer, "p1 p2 p3" in code order (empty for null).
    QStringList counters()
    {
        QSqlQuery q(db.logon->Logon());
        q.exec(QStringLiteral("SELECT PROMOCAO1, PROMOCAO2, PROMOCAO3 FROM CLIENTES ORDER BY CODIGO"));
        QStringList rows;
        // A null counter becomes an empty field, so customer 3 reads " 13 " before any reset.
        auto text = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
        while (q.next())
            rows << QStringList{text(0), text(1), text(2)}.join(QLatin1Char(' '));
        return rows;
    }
    QString stored()
    {
        // In SQL, concatenating a null yields null, so a null in any of the nine columns makes the
        // whole string empty.
        return db.single(QStringLiteral("SELECT PSN1 || '|' || PDS1 || '|' || PN1 || '|' || PSN2 || '|' || PDS2 || '|' || PN2"
                                        " || '|' || PSN3 || '|' || PDS3 || '|' || PN3 FROM SETPROM"))
            .toString();
    }
    static void showActive(QWidget &w)
    {
        // Needed for the typing and Enter cases, whose key handling depends on an active window
        // with focus.
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // Each list is ID, CODIGO, then PROMOCAO1, PROMOCAO2 and PROMOCAO3.
        const QVariantList customers[] = {{1, 1, 4, 11, 21}, {2, 2, 9, 12, 22}, {3, 3, QVariant(), 13, QVariant()}};
        for (const QVariantList &c : customers)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, PROMOCAO1, PROMOCAO2, PROMOCAO3) "
                                           "VALUES (?, ?, 'CLIENTE', ?, ?, ?)"),
                            {c[0], c[1], c[2], c[3], c[4]}));
    }
    void cleanup() { db.tearDown(); }

    void resetOneCounter_data();
    void resetOneCounter();
    void failedResetChangesNoCustomer();
    void keysEachBoxTakes_data();
    void keysEachBoxTakes();
    void enterWalksToConfirm();
    void confirmStoresTheNineSettings();
    void notConfirmingStoresNothing();
};

void TestUnitPromocao2::resetOneCounter_data()
{
    QTest::addColumn<int>("promotion");
    QTest::addColumn<QStringList>("after");
    // Only the chosen column becomes 0, for every customer, and a null counter becomes 0 too:
    // customer 3 goes from " 13 " to "0 13 ".
    QTest::newRow("1") << 1 << QStringList{"0 11 21", "0 12 22", "0 13 "};
    QTest::newRow("2") << 2 << QStringList{"4 0 21", "9 0 22", " 0 "};
    QTest::newRow("3") << 3 << QStringList{"4 11 0", "9 12 0", " 13 0"};
}

void TestUnitPromocao2::resetOneCounter()
{
    QFETCH(int, promotion);
    QFETCH(QStringList, after);
    const QString before = stored();
    TFormPromocao2 screen;
    QCOMPARE(screen.windowTitle(), QStringLiteral(".: Promoção por Filmes Locados :."));
    // For promotion 2 the expected text is "&2-Zerar Contador Prom 02".
    QCOMPARE(screen.BtnZerar[size_t(promotion - 1)]->text(), QStringLiteral("&%1-Zerar Contador Prom 0%1").arg(promotion));
    screen.BtnZerar[size_t(promotion - 1)]->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("   Promoção zerada / reiniciada..  ")});
    QCOMPARE(counters(), after);
    // Zeroing counters leaves the nine promotion settings untouched.
    QCOMPARE(stored(), before);
    // The shared customer rows show the reset too.
    Dataset *customers = Tabela()->TabCliente;
    // The shared customer dataset is searched for code 2 and must already read 0, without being
    // reopened.
    QVERIFY(customers->locate(QStringLiteral("CODIGO"), 2));
    QCOMPARE(customers->asInt(QStringLiteral("PROMOCAO%1").arg(promotion)), 0);
}

void TestUnitPromocao2::failedResetChangesNoCustomer()
{
    // The last customer refuses the change: the reset is one statement, so
    // the customers before it keep their counters too.
    QVERIFY(db.exec(QStringLiteral("CREATE EXCEPTION CLIENTE_FECHADO 'cliente bloqueado'")));
    // Only customer 3's update is refused, so a reset that got that far would already have changed
    // customers 1 and 2.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER CLIENTES_BU FOR CLIENTES BEFORE UPDATE AS BEGIN "
                                   "IF (OLD.CODIGO = 3) THEN EXCEPTION CLIENTE_FECHADO; END")));
    const QStringList before = counters();
    TFormPromocao2 screen;
    // Index 1 is promotion 2's button.
    screen.BtnZerar[1]->click();
    QCOMPARE(db.messages.size(), 1);
    // The message must carry the text the trigger's exception raises, shown on failure if it does
    // not.
    QVERIFY2(db.messages.first().contains(QStringLiteral("cliente bloqueado")), qPrintable(db.messages.first()));
    QCOMPARE(counters(), before);

    QString error;
    // Called directly with promotion 4, the reset must return false and fill the error text.
    QVERIFY(!RentalCountPromotion::resetCounter(db.logon->Logon(), 4, &error));
    QVERIFY(!error.isEmpty());
}

void TestUnitPromocao2::keysEachBoxTakes_data()
{
    QTest::addColumn<int>("box"); // 0 "Ativar", 1 "Descricao da Promoção", 2 "Num. Locacao"
    QTest::addColumn<int>("promotion");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed"); // "<" stands for Backspace
    QTest::addColumn<QString>("shown");
    QTest::newRow("ativar small s") << 0 << 1 << "" << "s" << "S";
    // Of "xy1n" only the n is taken, and it shows as N.
    QTest::newRow("ativar refuses other letters") << 0 << 2 << "" << "xy1n" << "N";
    // Backspace cannot empty the yes/no box.
    QTest::newRow("ativar refuses backspace") << 0 << 3 << "S" << "<" << "S";
    QTest::newRow("number digits only") << 2 << 1 << "" << "1a2-" << "12";
    QTest::newRow("number refuses backspace") << 2 << 2 << "15" << "<<" << "15";
    // The first description takes no typing at all, Backspace included, while the second takes any
    // text: "AB" with Backspace then "c d" gives "Ac d".
    QTest::newRow("description 1 refuses typing") << 1 << 1 << "PADRAO" << "abc<" << "PADRAO";
    QTest::newRow("description 2 free text") << 1 << 2 << "AB" << "<c d" << "Ac d";
}

void TestUnitPromocao2::keysEachBoxTakes()
{
    QFETCH(int, box);
    QFETCH(int, promotion);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TFormPromocao2 screen;
    showActive(screen);
    const size_t i = size_t(promotion - 1);
    // Picks the box of the chosen column for the chosen promotion.
    QLineEdit *edit = box == 0 ? screen.EditAtivar[i] : box == 1 ? screen.EditDescricao[i] : screen.EditNumero[i];
    edit->setText(start);
    edit->setFocus();
    // The cursor goes to the end, so Backspace removes the last character.
    edit->end(false);
    for (const QChar c : typed) {
        if (c == QLatin1Char('<'))
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(c));
    }
    QCOMPARE(edit->text(), shown);
}

void TestUnitPromocao2::enterWalksToConfirm()
{
    TFormPromocao2 screen;
    showActive(screen);
    QList<QWidget *> expected;
    for (size_t i = 0; i < 3; ++i)
        expected << screen.EditAtivar[i] << screen.EditDescricao[i] << screen.EditNumero[i];
    expected << screen.BtnConfirmar;
    screen.EditAtivar[0]->setFocus();
    for (qsizetype k = 1; k < expected.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), expected[k]);
    }
    // Enter on the button confirms and closes, storing the values the boxes opened with.
    QTest::keyClick(screen.BtnConfirmar, Qt::Key_Return);
    QVERIFY(!screen.isVisible());
    QCOMPARE(stored(), QStringLiteral("N|LOCAÇÃO GRÁTIS|10|N|DESCONTO NA LOCAÇÃO|20|N|BRINDE DA LOCADORA|30"));
}

void TestUnitPromocao2::confirmStoresTheNineSettings()
{
    // With PN3 null, the third count box opens empty and confirming stores 0 for it.
    QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET PN3 = NULL")));
    const QStringList before = counters();
    TFormPromocao2 screen;
    showActive(screen);
    QCOMPARE(screen.EditNumero[2]->text(), QString());
    screen.EditAtivar[1]->setText(QStringLiteral("S"));
    screen.EditDescricao[1]->setText(QStringLiteral("MEIA LOCACAO"));
    screen.EditNumero[0]->clear(); // an empty count is stored as 0
    screen.EditNumero[1]->setText(QStringLiteral("5"));
    screen.BtnConfirmar->click();
    QVERIFY(db.messages.isEmpty());
    QVERIFY(!screen.isVisible());
    // The box itself is rewritten with the 0 that was stored.
    QCOMPARE(screen.EditNumero[0]->text(), QStringLiteral("0"));
    QCOMPARE(stored(), QStringLiteral("N|LOCAÇÃO GRÁTIS|0|S|MEIA LOCACAO|5|N|BRINDE DA LOCADORA|0"));
    // Confirming settings never touches the customers' counters.
    QCOMPARE(counters(), before);
    QVERIFY(!Tabela()->TabSetProm->active());
    QVERIFY(!Tabela()->TabCliente->active());
}

void TestUnitPromocao2::notConfirmingStoresNothing()
{
    const QString before = stored();
    TFormPromocao2 screen;
    showActive(screen);
    screen.EditAtivar[0]->setText(QStringLiteral("S"));
    screen.EditNumero[0]->setText(QStringLiteral("3"));
    // The button closes without storing, even though boxes were changed.
    screen.BtnNaoConfirma->click();
    QVERIFY(!screen.isVisible());
    QCOMPARE(stored(), before);
    QVERIFY(!Tabela()->TabSetProm->active());
}

QTEST_MAIN(TestUnitPromocao2)
#include "tst_UnitPromocao2.moc"
