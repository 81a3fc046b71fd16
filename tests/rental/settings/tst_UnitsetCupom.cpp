// The ticket settings screen: what it shows of SETPROM and FOTOS, what its
// confirmation stores, and what it refuses to store.
#include "ReturnFixture.h"
#include "database/UnitTabela.h"
#include "settings/UnitsetCupom.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Tests TFormSetCupom against ReturnFixture. init sets the one SETPROM row to known ticket
// settings. fotos() and setFotos() read and restart the FOTOS generator, which numbers rentals,
// and settings() reads the eight columns the screen writes as one '|'-joined row, in the same
// order as setSettings. The cases check what each box shows on opening and what BitBtn1 stores.
// They also check what it refuses: a counter below a number already in use, and an update the
// database rejects. Each refusal leaves the form open and the data as it was. Closing the form
// stores nothing and closes the shared dataset.
class TestUnitsetCupom : public QObject
{
    Q_OBJECT
    ReturnFixture db;

    // GEN_ID with a step of 0 reads the current value without drawing a new one.
    qint64 fotos() { return db.single(QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")).toLongLong(); }
    bool setFotos(qint64 value) { return db.exec(QStringLiteral("ALTER SEQUENCE FOTOS RESTART WITH %1").arg(value)); }
    QStringList settings()
    {
        return db.rows(QStringLiteral("SELECT PRINT, PORTA, IMPRESSORA, COMPACTA, TIPOCUPOM, VISUALIZA, LFINAL, DISTANCIA FROM SETPROM"));
    }
    bool setSettings(const QVariantList &values)
    {
        return db.exec(QStringLiteral("UPDATE SETPROM SET PRINT = ?, PORTA = ?, IMPRESSORA = ?, COMPACTA = ?, TIPOCUPOM = ?, "
                                      "VISUALIZA = ?, LFINAL = ?, DISTANCIA = ?"),
                       values);
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // The values are in the column order of setSettings and settings(): PRINT, PORTA,
        // IMPRESSORA, COMPACTA, TIPOCUPOM, VISUALIZA, LFINAL, DISTANCIA.
        QVERIFY(setSettings({"Visualizar", "COM2", "2", "S", "N", "N", 3, 12}));
    }
    void cleanup() { db.tearDown(); }

    void opensWithTheSettings()
    {
        QVERIFY(setFotos(740));
        {
            TFormSetCupom form;
            QCOMPARE(form.ComboImpressora->currentText(), QStringLiteral("Visualizar"));
            const int n = form.ComboImpressora->count();
            QVERIFY(n >= 3);
            // "Informa porta" is checked by its place from the end of the list, so items added
            // before it do not break the check.
            QCOMPARE(form.ComboImpressora->itemText(n - 3), QStringLiteral("Informa porta"));
            QCOMPARE(form.ComboRecibo->currentText(), QStringLiteral("2- Serial COM1"));
            // With PORTA "COM2" the font box reads "6"; with PORTA "9" it reads "9", as the second
            // half of this slot checks.
            QCOMPARE(form.ComboFonte->currentText(), QStringLiteral("6"));
            QCOMPARE(form.ComboPorta->currentText(), QStringLiteral("COM2"));
            QCOMPARE(form.EditCompacta->text(), QStringLiteral("S"));
            QCOMPARE(form.EditLFinal->text(), QStringLiteral("3"));
            QCOMPARE(form.EditDistancia->text(), QStringLiteral("12"));
            QCOMPARE(form.EditNumerador->text(), QStringLiteral("740"));
            QVERIFY(Tabela()->TabSetProm->active());
        }
        // Shown, not drawn; and the settings row is closed with the screen.
        QCOMPARE(fotos(), 740);
        QVERIFY(!Tabela()->TabSetProm->active());
        QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET PORTA = '9'")));
        TFormSetCupom form;
        QCOMPARE(form.ComboFonte->currentText(), QStringLiteral("9"));
    }

    void confirmStores_data()
    {
        QTest::addColumn<QString>("porta");      // PORTA before
        QTest::addColumn<QString>("compacta");   // typed
        QTest::addColumn<QString>("lFinal");     // typed
        QTest::addColumn<QString>("distancia");  // typed
        QTest::addColumn<int>("receipt");        // item chosen
        QTest::addColumn<QString>("stored");
        QTest::newRow("as shown") << "COM2" << "S" << "3" << "12" << 2 << "Visualizar|COM2|2|S|N|N|3|12";
        // Text that cannot be read falls back: compact "x" becomes N, line count "x" becomes 1,
        // empty distance becomes 10. Receipt item 5 is stored as IMPRESSORA 5.
        QTest::newRow("unreadable numbers") << "COM2" << "x" << "x" << "" << 5 << "Visualizar|COM2|5|N|N|N|1|10";
        QTest::newRow("small s") << "COM2" << "s" << "0" << "7" << 0 << "Visualizar|COM2|0|S|N|N|0|7";
        // When PORTA held a font size, confirming stores LPT1 as the port.
        QTest::newRow("a font size in PORTA") << "9" << "S" << "3" << "12" << 1 << "Visualizar|LPT1|1|S|N|N|3|12";
    }

    void confirmStores()
    {
        QFETCH(QString, porta);
        QFETCH(QString, compacta);
        QFETCH(QString, lFinal);
        QFETCH(QString, distancia);
        QFETCH(int, receipt);
        QFETCH(QString, stored);
        QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET PORTA = ?"), {porta}));
        TFormSetCupom form;
        ReturnFixture::showActive(form);
        form.EditCompacta->setFocus();
        form.EditCompacta->selectAll();
        QTest::keyClicks(form.EditCompacta, compacta);
        // The compact box is only normalised when focus leaves it, so the check below reads it
        // after the move; section 3 is COMPACTA.
        form.EditLFinal->setFocus(); // leaving the yes/no box decides it
        QCOMPARE(form.EditCompacta->text(), stored.section(QLatin1Char('|'), 3, 3));
        form.EditLFinal->setText(lFinal);
        form.EditDistancia->setText(distancia);
        form.ComboRecibo->setCurrentIndex(receipt);
        form.BitBtn1->click();
        QCOMPARE(db.messages, QStringList());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(settings(), QStringList{stored});
    }

    // The next rental takes the number after the one set.
    void counterSet()
    {
        QVERIFY(setFotos(520));
        TFormSetCupom form;
        form.EditNumerador->setText(QStringLiteral("600"));
        form.BitBtn1->click();
        QCOMPARE(db.messages, QStringList());
        // After a counter of 600, the next number drawn is 601.
        QCOMPARE(NextGeneratorValue(QStringLiteral("FOTOS")), 601);
    }

    void counterBelowANumberInUse_data()
    {
        QTest::addColumn<QString>("insert");
        // Each table holds CONTROLE 700, so 650 is below a number in use whichever table carries
        // it.
        QTest::newRow("an open rental") << "INSERT INTO LOCARFIC (ID, CONTROLE, CODIGO, CLIENTE) VALUES (1, 700, 'A1', '5')";
        QTest::newRow("a history row") << "INSERT INTO LOCARHIST (ID, CONTROLE, CODIGO, CODFILME) VALUES (1, 700, 5, 'A1')";
        QTest::newRow("a cash row") << "INSERT INTO LOCARCAIXA (ID, CONTROLE, CLIENTE, AVISTA) VALUES (1, 700, 5, 3.5)";
    }

    // Lower than a number a rental carries would hand that number out again.
    void counterBelowANumberInUse()
    {
        QFETCH(QString, insert);
        QVERIFY(db.exec(insert));
        QVERIFY(setFotos(800));
        TFormSetCupom form;
        ReturnFixture::showActive(form);
        form.EditNumerador->setText(QStringLiteral("650"));
        form.BitBtn1->click();
        QCOMPARE(db.messages.size(), 1);
        // The message names the number in use, 700.
        QVERIFY2(db.messages.first().contains(QStringLiteral("700")), qPrintable(db.messages.first()));
        QVERIFY(form.isVisible());
        // After the refusal the generator is still at 800.
        QCOMPARE(fotos(), 800);
        // As low as the last number used: the next one is free.
        db.messages.clear();
        form.EditNumerador->setText(QStringLiteral("700"));
        form.BitBtn1->click();
        QCOMPARE(db.messages, QStringList());
        // 700 is accepted, because it equals the last number used rather than going below it, and
        // the next number is 701.
        QCOMPARE(NextGeneratorValue(QStringLiteral("FOTOS")), 701);
    }

    void refusedPostIsShown()
    {
        // failOn makes every UPDATE of SETPROM fail, so the post of the settings is refused.
        QVERIFY(db.failOn(QStringLiteral("SETPROM"), QStringLiteral("UPDATE")));
        TFormSetCupom form;
        ReturnFixture::showActive(form);
        form.EditLFinal->setText(QStringLiteral("5"));
        form.EditNumerador->setText(QStringLiteral("900"));
        form.BitBtn1->click();
        QCOMPARE(db.messages.size(), 1);
        QVERIFY2(db.messages.first().startsWith(QStringLiteral("** A configuração do ticket não foi gravada")), qPrintable(db.messages.first()));
        QVERIFY(form.isVisible());
        QCOMPARE(settings(), QStringList{"Visualizar|COM2|2|S|N|N|3|12"});
        // The counter is not set to 900 either, so a failed settings post also stops the counter
        // change.
        QVERIFY(fotos() != 900);
    }

    void closeBoxSavesNothing()
    {
        TFormSetCupom form;
        ReturnFixture::showActive(form);
        form.EditLFinal->setText(QStringLiteral("5"));
        // The port and line count are changed before closing, so any save on close would show in
        // the row.
        form.ComboPorta->setCurrentIndex(0);
        form.close();
        QCOMPARE(settings(), QStringList{"Visualizar|COM2|2|S|N|N|3|12"});
        QVERIFY(!Tabela()->TabSetProm->active());
    }
};

QTEST_MAIN(TestUnitsetCupom)
#include "tst_UnitsetCupom.moc"
