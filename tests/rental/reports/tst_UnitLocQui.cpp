/*
 * Checks the open-rentals report dialog, TFormRelLoc, against three open rentals inserted out of
 * date order. A customer filter is left on the open-rentals dataset first. Opening the dialog must
 * take that filter off. Confirming must give a report whose first line is the title and whose
 * rows, after the column header, run by date with customer and title names. Once the dialog is
 * destroyed, the company and customer datasets must be closed.
 */
#include "RentalReportsFixture.h"
#include "reports/UnitLocQui.h"
#include "reports/UnitRelLOc.h"

class TestUnitLocQui : public QObject
{
    Q_OBJECT
private slots:
    void copiesOutOrderedByDate();
};

void TestUnitLocQui::copiesOutOrderedByDate()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    // The customer code as the open rentals keep it: text without leading zeros.
    QVERIFY(f.insert(QStringLiteral("INSERT INTO LOCARFIC (ID, CONTROLE, CODIGO, CLIENTE, DATA) VALUES (?, ?, ?, ?, ?)"),
                     {{1, 501, "000200", "2", QDate(2024, 3, 20)},
                      {2, 502, "000123", "1", QDate(2024, 3, 5)},
                      {3, 503, "000300", "3", QDate(2024, 3, 12)}}));
    TTabela *t = f.tabela.get();
    t->TabLocarFic->open();
    // Kept on, this filter would leave only row 2. The three-row result below shows the dialog
    // dropped it.
    t->TabLocarFic->setFilter(Predicate::equal(QStringLiteral("CLIENTE"), QStringLiteral("1")));
    t->TabLocarFic->setFiltered(true);
    QStringList shown;
    {
        TFormRelLoc dialog;
        QVERIFY(!t->TabLocarFic->filtered()); // opening the dialog takes any filter off
        dialog.showReport = [&](ReportForm &form) { shown = form.Run().lines(); };
        dialog.BitBtn1Click();
    }
    QCOMPARE(shown.value(0), QStringLiteral("Relatorio de Produtos Locados"));
    const int header = int(shown.indexOf(QStringLiteral("Controle\tData\tCliente\tProduto")));
    QVERIFY(header > 0);
    // The rows come by date (05/03, 12/03, 20/03), not by control number (501 first) or insertion
    // order.
    QCOMPARE(shown.mid(header + 1), (QStringList{"502\t05/03/24\tANA LIMA\tO PODEROSO", "503\t12/03/24\tCARLOS SOUZA\tNUNCA ALUGADO",
                                                 "501\t20/03/24\tBRUNO COSTA\tA COMEDIA"}));
    // The dialog went out of scope at the end of the block, so these checks show it closes what it
    // opened.
    QVERIFY(!t->TabEmpresa->active());
    QVERIFY(!t->TabCliente->active());
}

QTEST_MAIN(TestUnitLocQui)
#include "tst_UnitLocQui.moc"
