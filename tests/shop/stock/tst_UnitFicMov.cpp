/*
 * Exercises the stock card of a product over a period, both through the TFormFicMov dialog and
 * through the TFormFicQui report directly. Each test seeds ShopFixture with movements() and then
 * drives the dialog or the report. cardLines swaps the dialog's showReport hook for one that
 * captures the report's text lines instead of showing them. body cuts those lines down to the rows
 * under the column header. Other tests check the code field's lookup on Return, the product
 * picker, and the messages that stop a card.
 */
#include "ShopFixture.h"
#include "data/Dataset.h"
#include "report/ReportOutput.h"
#include "sale/ProductPicker.h"
#include "sale/UnitLcProd.h"
#include "shell/Screens.h"
#include "stock/UnitFicMov.h"
#include "stock/UnitFicQui.h"
#include "widgets/Input.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

// The stock card of a product over a period.
class TestUnitFicMov : public QObject
{
    Q_OBJECT
    ShopFixture db;

    // Product 000045: entries of 10 and 5 and an exit of 3 before April,
    // then movements in April written out of date order, and after it.
    bool movements()
    {
        // Before April this product has 10 − 3 + 5 = 12, the opening stock of an April card; the
        // May entry falls after it.
        const QString code = QStringLiteral("000045");
        // 000046 gives the picker a second name, and its April entry of 99 must not reach the card
        // of 000045.
        return db.product(code, QStringLiteral("CHOCOLATE AO LEITE")) && db.product(QStringLiteral("000046"), QStringLiteral("OUTRO"))
            && db.movement(code, QDate(2024, 3, 1), 10, {}, QStringLiteral("COMPRA"), 901)
            && db.movement(code, QDate(2024, 3, 20), {}, 3, QStringLiteral("VENDA"))
            && db.movement(code, QDate(2024, 3, 31), 5, {}, QStringLiteral("COMPRA"), 902)
            && db.movement(code, QDate(2024, 4, 30), {}, 1, QStringLiteral("ULTIMO DIA"), 700002)
            && db.movement(code, QDate(2024, 4, 1), 2, {}, QStringLiteral("PRIMEIRO DIA"))
            && db.movement(code, QDate(2024, 4, 10), {}, 4.5, QStringLiteral("SAIDA A"))
            && db.movement(code, QDate(2024, 4, 10), 1, {}, QStringLiteral("ENTRADA B"))
            && db.movement(code, QDate(2024, 5, 1), 50, {}, QStringLiteral("DEPOIS"))
            && db.movement(QStringLiteral("000046"), QDate(2024, 4, 5), 99, {}, QStringLiteral("OUTRO PRODUTO"));
    }

    QStringList cardLines(TFormFicMov &dialog)
    {
        // Stays empty when the dialog never reaches showReport, as when it refuses the code or the
        // period.
        QStringList lines;
        // Replacing the hook keeps the report from being shown, so the test reads its lines
        // without a window.
        dialog.showReport = [&](ReportForm &form) { lines = form.Run().lines(); };
        dialog.BitBtn1->click();
        return lines;
    }

    static QStringList body(const QStringList &lines)
    {
        // Everything up to and including the header line is page heading; the card rows follow it.
        const int head = int(lines.indexOf(QStringLiteral("Data\tHistorico\tEntrada\tSaida\tEstoque")));
        // A missing header gives a marker line, so a card that lost its columns cannot pass as an
        // empty period.
        return head < 0 ? QStringList{QStringLiteral("<no columns>")} : lines.mid(head + 1);
    }

private slots:
    // Each test function starts on a fresh fixture and drops it after, so seeded rows never carry
    // over.
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void cardOfThePeriod();
    void printingRepeatsThePreviewsStock();
    void leavingTheCodeShowsTheProduct();
    void anUnknownCodeIsRefused();
    void localizarBringsThePickedProduct();
    void noCardWithout_data();
    void noCardWithout();
};

void TestUnitFicMov::cardOfThePeriod()
{
    QVERIFY(movements());
    TFormFicMov dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Ficha de Movimento"));
    dialog.EditCodigo->setText(QStringLiteral("45"));
    dialog.Periodo.from->setText(QStringLiteral("01/04/24"));
    dialog.Periodo.to->setText(QStringLiteral("30/04/24"));
    // From 12: +2 gives 14, −4.5 gives 9.5, +1 gives 10.5 and −1 gives 9.5, the Estoque column
    // below.
    const QStringList lines = cardLines(dialog);
    QCOMPARE(lines.value(0), QStringLiteral("Controle de Estoque - Ficha de Movimento"));
    QVERIFY(lines.contains(QStringLiteral("PRODUTO  : CHOCOLATE AO LEITE")));
    // Opening at 12; by date, then as written; an empty quantity is 0 and a movement without invoice shows NF:0.
    QCOMPARE(body(lines), (QStringList{"01/04/24\tNF:0 PRIMEIRO DIA\t2,0\t0,0\t14,0",
                                       "10/04/24\tNF:0 SAIDA A\t0,0\t4,5\t9,5",
                                       "10/04/24\tNF:0 ENTRADA B\t1,0\t0,0\t10,5",
                                       "30/04/24\tNF:700002 ULTIMO DIA\t0,0\t1,0\t9,5"}));
    // No message came up along the way.
    QVERIFY(db.messages.isEmpty());
}

void TestUnitFicMov::printingRepeatsThePreviewsStock()
{
    QVERIFY(movements());
    const QSqlDatabase connection = db.logon->Logon();
    const QString code = QStringLiteral("000045");
    Dataset *rows = db.tabela->TabEstFic;
    SelectStockCard(*rows, code, QDate(2024, 4, 1), QDate(2024, 4, 30));
    QVERIFY(rows->open());
    TFormFicQui form(rows, db.tabela->TabEmpresa);
    QDate first(2024, 4, 1);
    // The opening stock is asked for on each run; first is captured by reference, so moving it to
    // June below changes the next run's opening.
    form.SetOpening([&](double *stock, QString *error) { return StockBefore(connection, code, first, stock, error); });
    const QStringList preview = body(form.Run().lines());
    QCOMPARE(preview.size(), 4);
    // 12 is the stock before April 1, and 9.5 is the stock after the last April line.
    QCOMPARE(form.StockCardOpeningBalance(), 12.0);
    QCOMPARE(form.StockCardBalance(), 9.5);
    QString error;
    const QString file = db.dir->filePath(QStringLiteral("ficha.txt"));
    // The text export goes through the same report, so its lines must carry the preview's running
    // stock.
    QVERIFY2(ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Text, file, &error), qPrintable(error));
    QFile printed(file);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(printed.readAll());
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("PRIMEIRO DIA\\s+2,0\\s+0,0\\s+14,0"))), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("ULTIMO DIA\\s+0,0\\s+1,0\\s+9,5"))));
    // A second run starts again from the opening stock rather than from the 9.5 the first one
    // ended on.
    QCOMPARE(body(form.Run().lines()), preview);

    // A period with no movements: headers, no lines. A movement without a
    // date is in the stock on hand, so it is in the stock before too.
    QVERIFY(db.movement(code, QVariant(), 0.5, {}, QStringLiteral("SEM DATA")));
    first = QDate(2024, 6, 1);
    // The same dataset is reselected for June, when no movement is dated.
    SelectStockCard(*rows, code, first, QDate(2024, 6, 30));
    QCOMPARE(body(form.Run().lines()), QStringList());
    // 60 is 12 + 2 − 4.5 + 1 − 1 from April, + 50 from May and + 0.5 from the undated entry.
    QCOMPARE(form.StockCardOpeningBalance(), 60.0);

    // A stock before the period that cannot be read is no card.
    form.SetOpening([](double *, QString *why) {
        *why = QStringLiteral("saldo anterior não lido");
        return false;
    });
    // The callback's failure stops the export, and its reason comes back as the export's error.
    QVERIFY(!ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Text, file, &error));
    QCOMPARE(error, QStringLiteral("saldo anterior não lido"));
}

void TestUnitFicMov::leavingTheCodeShowsTheProduct()
{
    QVERIFY(movements());
    TFormFicMov dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.EditCodigo->setFocus();
    // After 45 and Return, the field is rewritten in its stored form, padded to six digits.
    QTest::keyClicks(dialog.EditCodigo, QStringLiteral("45"));
    QTest::keyClick(dialog.EditCodigo, Qt::Key_Return);
    QCOMPARE(dialog.EditCodigo->text(), QStringLiteral("000045"));
    QCOMPARE(dialog.EditNome->text(), QStringLiteral("CHOCOLATE AO LEITE"));
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.Periodo.from; }));
    // The fourth line of the print button's tooltip points to the printer setup menu.
    QCOMPARE(dialog.BitBtn1->toolTip().split(QLatin1Char('\n')).value(3), QStringLiteral("no menu \"Configuração da impressora\""));
}

void TestUnitFicMov::anUnknownCodeIsRefused()
{
    QVERIFY(movements());
    TFormFicMov dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.EditCodigo->setFocus();
    QTest::keyClicks(dialog.EditCodigo, QStringLiteral("ab-1"));
    QTest::keyClick(dialog.EditCodigo, Qt::Key_Return);
    // The message is compared with its padding spaces, as the fixture recorded it.
    QCOMPARE(db.messages, QStringList{QStringLiteral("        Produto Nao Localizado          ")});
    // The unknown code still shows in capitals, its stored form.
    QCOMPARE(dialog.EditCodigo->text(), QStringLiteral("AB-1"));
    // Focus goes back to the code field for another try.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.EditCodigo; }));
}

void TestUnitFicMov::localizarBringsThePickedProduct()
{
    QVERIFY(movements());
    // LocalizarClick opens the picker through Screens, so it is registered here as a modal screen
    // and removed below.
    Screens::add(QStringLiteral("TFormLcPro"), Screens::modal<TFormLcPro>());
    // PickedProductCode is global; clearing it keeps a value from another test from counting as
    // this pick.
    PickedProductCode.clear();
    TFormFicMov dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.BtnLocalizar->isEnabled());
    dialog.EditCodigo->setText(QStringLiteral("000046"));
    dialog.EditNome->setText(QStringLiteral("OUTRO"));

    // Closed without a pick: the current product, the first by name.
    QTimer::singleShot(0, [] {
        if (QWidget *picker = QApplication::activeModalWidget())
            picker->close();
    });
    dialog.LocalizarClick();
    QCOMPARE(dialog.EditCodigo->text(), QStringLiteral("000045"));
    QCOMPARE(dialog.EditNome->text(), QStringLiteral("CHOCOLATE AO LEITE"));

    // The second name in the list, picked with Enter.
    bool picked = false;
    QTimer::singleShot(0, [&] {
        auto *picker = qobject_cast<TFormLcPro *>(QApplication::activeModalWidget());
        // If no picker opened, picked stays false and the check below fails.
        if (!picker)
            return;
        picker->Grid->setFocus();
        // Down moves from CHOCOLATE AO LEITE, first by name, to OUTRO.
        QTest::keyClick(picker->Grid, Qt::Key_Down);
        QTest::keyClick(picker->Grid, Qt::Key_Return);
        picked = true;
    });
    dialog.LocalizarClick();
    Screens::remove(QStringLiteral("TFormLcPro"));
    QVERIFY(picked);
    QCOMPARE(dialog.EditCodigo->text(), QStringLiteral("000046"));
    QCOMPARE(dialog.EditNome->text(), QStringLiteral("OUTRO"));
    // On failure, the message names the class and object of the widget holding focus.
    QVERIFY2(QTest::qWaitFor([&] { return dialog.focusWidget() == dialog.Periodo.from; }),
             qPrintable(dialog.focusWidget() ? dialog.focusWidget()->metaObject()->className() + QStringLiteral(" ") + dialog.focusWidget()->objectName() : QStringLiteral("none")));
    QCOMPARE(db.messages, QStringList());
}

void TestUnitFicMov::noCardWithout_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // When true, the ESTFIC table is dropped so that reading the movements fails.
    QTest::addColumn<bool>("dropMovements");
    QTest::addColumn<QString>("message");
    // A code no product has heads no card with another product.
    QTest::newRow("a product") << "AB-1" << "01/04/24" << "30/04/24" << false << "        Produto Nao Localizado          ";
    // 31/02/24 has the form of a date but names no day; 31/04/24 fails the same way as the
    // period's end.
    QTest::newRow("a date") << "000045" << "31/02/24" << "30/04/24" << false
                            << "Erro em uma das datas '31/02/24' não é uma data válida";
    QTest::newRow("the last date") << "000045" << "01/04/24" << "31/04/24" << false
                                   << "Erro em uma das datas '31/04/24' não é uma data válida";
    // The database's error text is not fixed, so for this row the message need only contain the
    // table name.
    QTest::newRow("movements that can be read") << "000045" << "01/04/24" << "30/04/24" << true << "ESTFIC";
}

void TestUnitFicMov::noCardWithout()
{
    QFETCH(QString, code);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, dropMovements);
    QFETCH(QString, message);
    QVERIFY(movements());
    if (dropMovements)
        QVERIFY(db.exec(QStringLiteral("DROP TABLE ESTFIC")));
    TFormFicMov dialog;
    dialog.EditCodigo->setText(code);
    dialog.Periodo.from->setText(from);
    dialog.Periodo.to->setText(to);
    bool shown = false;
    // Records whether any card reached the hook; none may.
    dialog.showReport = [&](ReportForm &) { shown = true; };
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.BitBtn1->click();
    QVERIFY(!shown);
    // A refused card gives exactly one message.
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(dropMovements ? db.messages[0].contains(message) : db.messages[0] == message, qPrintable(db.messages[0]));
    // A period to correct is typed again from its first date.
    if (message.startsWith(QLatin1String("Erro em uma das datas")))
        QCOMPARE(dialog.focusWidget(), dialog.Periodo.from);
}

QTEST_MAIN(TestUnitFicMov)
#include "tst_UnitFicMov.moc"
