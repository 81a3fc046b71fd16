/*
 * Tests the customers listing TFormRelCli and the suppliers listing TFormRelFor. Each test first
 * sets the table's index to NOME, runs the report through the showReport hook and checks that the
 * rows come out in code order. Every record prints as two lines, and the tables are closed once
 * the dialog is gone.
 */
#include "RentalReportsFixture.h"
#include "reports/UnitForQui.h"
#include "reports/UnitRelCli.h"
#include "reports/UnitRelFor.h"

namespace {
// The lines with their empty cells left out.
QStringList filled(const QStringList &lines)
{
    // Splits each line into tab cells, drops the empty ones and joins the rest, so the checks
    // ignore columns left blank.
    QStringList out;
    for (const QString &line : lines) {
        QStringList cells = line.split(QLatin1Char('\t'));
        cells.removeAll(QString());
        out.append(cells.join(QLatin1Char('\t')));
    }
    return out;
}
}

// The customers and suppliers listings: two lines a row, in code order
// whatever order an earlier screen left.
class TestUnitCliQui : public QObject
{
    Q_OBJECT
private slots:
    void customersInCodeOrder();
    void suppliersInCodeOrder();
};

void TestUnitCliQui::customersInCodeOrder()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    // An order by name is left set to show that the listing does not use it.
    f.tabela->TabCliente->setIndexFieldNames(QStringLiteral("NOME"));
    QStringList shown;
    {
        TFormRelCli dialog;
        dialog.showReport = [&](ReportForm &form) { shown = form.Run().lines(); };
        dialog.BitBtn1Click();
    }
    QCOMPARE(shown.value(0), QStringLiteral("Ziraroda - Listagem de Clientes"));
    // The header spans two lines, so the data starts two lines after its first line.
    const int header = int(shown.indexOf(QStringLiteral("CODIGO\tNOME DO CLIENTE\tENDEREÇO")));
    QVERIFY(header > 0);
    QCOMPARE(shown.value(header + 1), QStringLiteral("CIDADE\tESTADO\tCEP\tCPF\tTELEFONE\tFAX"));
    // The first line of each record is code and name and the second is city and state; the rest
    // are empty in the fixture.
    QCOMPARE(filled(shown.mid(header + 2)), (QStringList{"1\tANA LIMA", "ILHEUS\tBA", "2\tBRUNO COSTA", "ILHEUS\tBA", "3\tCARLOS SOUZA", "ILHEUS\tBA"}));
    QVERIFY(!f.tabela->TabCliente->active());
    QVERIFY(!f.tabela->TabEmpresa->active());
}

void TestUnitCliQui::suppliersInCodeOrder()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    // Code 20 is inserted first, under the lower ID, so insertion order is not code order.
    QVERIFY(f.insert(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME, CIDADE, ESTADO, CNPJ, ESTADUAL, FONE) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {{1, 20, "DISTRIBUIDORA B", "SALVADOR", "BA", "12.345.678/0001-90", "123456", "(71) 3333-0000"},
                      {2, 10, "DISTRIBUIDORA A", "ILHEUS", "BA", "", "", ""}}));
    f.tabela->TabForne->setIndexFieldNames(QStringLiteral("NOME"));
    QStringList shown;
    {
        TFormRelFor dialog;
        dialog.showReport = [&](ReportForm &form) { shown = form.Run().lines(); };
        dialog.BitBtn1Click();
    }
    QCOMPARE(shown.value(0), QStringLiteral("Controle de Estoque - Listegem de Fornecedores"));
    const int header = int(shown.indexOf(QStringLiteral("CODIGO\tNOME DO FORNECEDOR\tENDEREÇO")));
    QVERIFY(header > 0);
    QCOMPARE(shown.value(header + 1), QStringLiteral("CIDADE\tESTADO\tCEP\tCNPJ\tI.ESTADUAL\tTELEFONE\tFAX"));
    QCOMPARE(filled(shown.mid(header + 2)), (QStringList{"10\tDISTRIBUIDORA A", "ILHEUS\tBA", "20\tDISTRIBUIDORA B",
                                                 "SALVADOR\tBA\t12.345.678/0001-90\t123456\t(71) 3333-0000"}));
    // The listing leaves the suppliers' index on "Codigo" rather than the NOME set before it.
    QCOMPARE(f.tabela->TabForne->indexFieldNames(), QStringLiteral("Codigo"));
    QVERIFY(!f.tabela->TabForne->active());
}

QTEST_MAIN(TestUnitCliQui)
#include "tst_UnitCliQui.moc"
