/*
 * Checks the quick stock report dialog TFormImpRap and the StockUnitCents and StockLineCents
 * helpers against products seeded through ShopFixture. Each report test sets the dialog's
 * controls, replaces its showReport or printReport hook with a lambda that runs the ReportForm and
 * keeps its text lines, then clicks BitBtn1. body() cuts those lines down to what follows the
 * column header, so comparisons see only group rows and totals. Expected values come from rounding
 * each unit value to cents and then multiplying by the stock, so group totals are sums of already
 * rounded lines. The dialog's result and the fixture's collected messages show whether a run
 * closed the dialog or kept it open.
 */
#include "ShopFixture.h"
#include "data/TableDataset.h"
#include "stock/UnitImpRap.h"
#include "stock/UnitRapQui.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

// The stock balance, valued by group.
class TestUnitImpRap : public QObject
{
    Q_OBJECT
    ShopFixture db;

    // Groups 1 and 3 with stock, a product without stock and one below zero.
    bool products()
    {
        // Arguments, as the expected report rows bear out, are code, name, group, stock, unit cost
        // and sale price. SEM ESTOQUE has stock 0 and appears in no expected report. SEM CUSTO's
        // cost is a null double QVariant.
        return db.product(QStringLiteral("000010"), QStringLiteral("BALA"), 1, 10, 2.346, 3.0)
            && db.product(QStringLiteral("000011"), QStringLiteral("CHICLETE"), 1, 4, 1.0, 1.5)
            && db.product(QStringLiteral("000012"), QStringLiteral("SEM ESTOQUE"), 1, 0, 5.0, 9.0)
            && db.product(QStringLiteral("000030"), QStringLiteral("AGUA"), 3, 6, 0.8, 2.0)
            && db.product(QStringLiteral("000031"), QStringLiteral("SUCO"), 3, -2, 1.5, 4.0)
            && db.product(QStringLiteral("000032"), QStringLiteral("SEM CUSTO"), 3, 5, QVariant(QMetaType::fromType<double>()), 1.0);
    }

    // Produces the report as text instead of showing it: the hook is replaced before the click, so
    // lines stays empty if the click never reaches showReport.
    QStringList reportLines(TFormImpRap &dialog)
    {
        QStringList lines;
        dialog.showReport = [&](ReportForm &form) { lines = form.Run().lines(); };
        dialog.BitBtn1->click();
        return lines;
    }

    static QStringList body(const QStringList &lines)
    {
        // Matches only the cost-column header, because the tests that use body() value at cost;
        // oneGroupAtSalePrice searches for its own VENDA header. When the header is missing, the
        // whole report is returned behind a marker, so a failure shows a mismatch with every line
        // instead of an empty list.
        const int head = int(lines.indexOf(QStringLiteral("CODIGO\tPRODUTO\tFORNECEDOR\tATUAL\tCUSTO\tTOTAL")));
        return head < 0 ? QStringList{QStringLiteral("<no columns>")} + lines : lines.mid(head + 1);
    }

private slots:
    // Each test starts from a freshly set-up fixture database, and a failed setUp stops that test
    // at once.
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void lineValues_data();
    void lineValues();
    void dialogAtOpening();
    void allGroupsAtCost();
    void oneGroupAtSalePrice();
    void fractionalStocks();
    void printingAtOnce();
    void aTableThatCannotBeReadKeepsTheDialog();
};

void TestUnitImpRap::lineValues_data()
{
    QTest::addColumn<QVariant>("unit");
    QTest::addColumn<double>("stock");
    QTest::addColumn<qint64>("unitCents");
    QTest::addColumn<qint64>("lineCents");
    // 2.346 rounds to 235 cents, and 235 × 10 = 2350; rounding 2.346 × 10 = 23.46 instead would
    // give 2346.
    QTest::newRow("rounded unit times stock") << QVariant(2.346) << 10.0 << qint64(235) << qint64(2350);
    QTest::newRow("below zero") << QVariant(1.5) << -2.0 << qint64(150) << qint64(-300);
    // 399 × 0.25 = 99.75, which rounds to 100 cents.
    QTest::newRow("fraction of a unit") << QVariant(3.99) << 0.25 << qint64(399) << qint64(100);
    // A null double counts as 0 cents, so the line is 0 whatever the stock.
    QTest::newRow("empty value") << QVariant(QMetaType::fromType<double>()) << 5.0 << qint64(0) << qint64(0);
}

void TestUnitImpRap::lineValues()
{
    QFETCH(QVariant, unit);
    QFETCH(double, stock);
    QFETCH(qint64, unitCents);
    QFETCH(qint64, lineCents);
    QCOMPARE(StockUnitCents(unit), unitCents);
    QCOMPARE(StockLineCents(unitCents, stock), lineCents);
}

void TestUnitImpRap::dialogAtOpening()
{
    TFormImpRap dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral(".: Estoque Atual - Impressão Rapida :."));
    QCOMPARE(dialog.ComboGrupo->count(), 6);
    QCOMPARE(dialog.ComboGrupo->currentText(), QStringLiteral("0000 - Todos"));
    QCOMPARE(dialog.ComboGrupo->itemText(3), QStringLiteral("0003 - BEBIDAS"));
    QCOMPARE(dialog.ComboGrupo->itemData(3).toInt(), 3);
    // Sale price and screen output are the defaults; the 45,00 total in printingAtOnce is a
    // sale-price total.
    QVERIFY(dialog.RadioVenda->isChecked());
    QCOMPARE(dialog.RadioVenda->text(), QStringLiteral("Vialor de venda"));
    QVERIFY(dialog.RadioVideo->isChecked());
    QCOMPARE(dialog.BitBtn2->text(), QStringLiteral("&Retorna"));
}

void TestUnitImpRap::allGroupsAtCost()
{
    QVERIFY(products());
    TFormImpRap dialog;
    // At cost: BALA 2,35 × 10 = 23,50 and CHICLETE 1,00 × 4 = 4,00 give 27,50 for group 1. AGUA
    // 4,80, SUCO 1,50 × −2 = −3,00 and SEM CUSTO 0,00 give 1,80 for group 3. The grand total is
    // 27,50 + 1,80 = 29,30. A stock below zero is listed and lowers the total; a zero stock is not
    // listed.
    dialog.RadioCusto->setChecked(true);
    const QStringList lines = reportLines(dialog);
    QCOMPARE(lines.value(0), QStringLiteral("Controle de Estoque - Estoque"));
    QCOMPARE(body(lines), (QStringList{"GRUPO/FAMILIA: 1",
                                       "000010\tBALA\t7\t10\t2,35\t23,50",
                                       "000011\tCHICLETE\t7\t4\t1,00\t4,00",
                                       "TOTAL\t27,50",
                                       "GRUPO/FAMILIA: 3",
                                       "000030\tAGUA\t7\t6\t0,80\t4,80",
                                       "000031\tSUCO\t7\t-2\t1,50\t-3,00",
                                       "000032\tSEM CUSTO\t7\t5\t0,00\t0,00",
                                       "TOTAL\t1,80",
                                       "TOTAL GERAL\t29,30"}));
    // One report per opening.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // A successful run reports no message.
    QVERIFY(db.messages.isEmpty());
}

void TestUnitImpRap::oneGroupAtSalePrice()
{
    QVERIFY(products());
    TFormImpRap dialog;
    // Index 3 is group 3 only: AGUA 2,00 × 6 = 12, SUCO 4,00 × −2 = −8 and SEM CUSTO 1,00 × 5 = 5,
    // so 9,00 for the group and for the grand total. At sale price, SEM CUSTO is valued though it
    // has no cost.
    dialog.ComboGrupo->setCurrentIndex(3);
    QStringList lines = reportLines(dialog);
    const int head = int(lines.indexOf(QStringLiteral("CODIGO\tPRODUTO\tFORNECEDOR\tATUAL\tVENDA\tTOTAL")));
    // Greater than zero rather than not negative, because the title line checked in
    // allGroupsAtCost comes first.
    QVERIFY(head > 0);
    QCOMPARE(lines.mid(head + 1), (QStringList{"GRUPO/FAMILIA: 3",
                                               "000030\tAGUA\t7\t6\t2,00\t12,00",
                                               "000031\tSUCO\t7\t-2\t4,00\t-8,00",
                                               "000032\tSEM CUSTO\t7\t5\t1,00\t5,00",
                                               "TOTAL\t9,00",
                                               "TOTAL GERAL\t9,00"}));
}

// Stocks in fractions of a unit show to the thousandth and are valued at
// it; what a stock kept in floating point left of zero is zero, not listed,
// and no figure is ever written with an exponent.
void TestUnitImpRap::fractionalStocks()
{
    // QUEIJO 399 × 2,5 = 997,5 → 998 cents → 9,98. PRESUNTO 5000 × 0,247 = 1235 → 12,35. ACUCAR's
    // stock prints as 507,331 and values to 507,33. The two stocks within 1e-16 of zero, one on
    // each side, are left out. The total is 9,98 + 12,35 + 507,33 = 529,66.
    QVERIFY(db.product(QStringLiteral("000020"), QStringLiteral("QUEIJO"), 1, 2.5, 3.99, 1.0)
            && db.product(QStringLiteral("000021"), QStringLiteral("PRESUNTO"), 1, 0.247, 50.0, 1.0)
            && db.product(QStringLiteral("000022"), QStringLiteral("ACUCAR"), 1, 507.3309999999997, 1.0, 1.0)
            && db.product(QStringLiteral("000023"), QStringLiteral("VENDIDO EM DECIMOS"), 1, 1.3877787807814457e-16, 5.0, 1.0)
            && db.product(QStringLiteral("000024"), QStringLiteral("ABAIXO DE ZERO"), 1, -2.7755575615628914e-17, 5.0, 1.0));
    TFormImpRap dialog;
    dialog.RadioCusto->setChecked(true);
    QCOMPARE(body(reportLines(dialog)), (QStringList{"GRUPO/FAMILIA: 1",
                                                     "000020\tQUEIJO\t7\t2,5\t3,99\t9,98",
                                                     "000021\tPRESUNTO\t7\t0,247\t50,00\t12,35",
                                                     "000022\tACUCAR\t7\t507,331\t1,00\t507,33",
                                                     "TOTAL\t529,66",
                                                     "TOTAL GERAL\t529,66"}));
}

void TestUnitImpRap::printingAtOnce()
{
    QVERIFY(products());
    {
        TFormImpRap dialog;
        dialog.RadioImpressora->setChecked(true);
        QString printedTotal;
        // The hook receives the report and an error out-parameter and returns whether printing
        // worked; here it keeps the last line. At sale price, group 1 is 3,00 × 10 + 1,50 × 4 =
        // 36,00 and group 3 is 9,00, so the total is 45,00.
        dialog.printReport = [&](ReportForm &form, QString *) {
            printedTotal = form.Run().lines().last();
            return true;
        };
        dialog.BitBtn1->click();
        QCOMPARE(printedTotal, QStringLiteral("TOTAL GERAL\t45,00"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // A print that failed is told, and the dialog stays for another try.
    TFormImpRap dialog;
    dialog.RadioImpressora->setChecked(true);
    // Returning false with the error text set: the dialog puts its own prefix before that text,
    // stays Rejected and leaves BitBtn1 enabled.
    dialog.printReport = [](ReportForm &, QString *error) {
        *error = QStringLiteral("Nenhuma impressora padrão está configurada");
        return false;
    };
    dialog.BitBtn1->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("O relatório não foi impresso: Nenhuma impressora padrão está configurada")});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.BitBtn1->isEnabled());
}

void TestUnitImpRap::aTableThatCannotBeReadKeepsTheDialog()
{
    QVERIFY(products());
    TFormImpRap dialog;
    // The table is dropped after the dialog is built, so opening has already succeeded and only
    // the report query fails.
    QVERIFY(db.exec(QStringLiteral("DROP TABLE PRODUTOS")));
    bool shown = false;
    // showReport must not be reached when the query fails; the single message must name the table.
    dialog.showReport = [&](ReportForm &) { shown = true; };
    dialog.BitBtn1->click();
    QVERIFY(!shown);
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages[0].contains(QStringLiteral("PRODUTOS")), qPrintable(db.messages[0]));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.BitBtn1->isEnabled());
}

QTEST_MAIN(TestUnitImpRap)
#include "tst_UnitImpRap.moc"
