/*
 * Tests the rental history of one customer. TFormHist looks up the code typed in Edit1 when the
 * field is left, showing the name in Label3. BitBtn1Click filters TabLocarHist to that customer
 * while the TFormHistQui preview is shown, and removes the filter afterwards.
 * PreviewCustomerHistory gives the same report from the rental screen with a customer line of its
 * own. One fixture with three history rows is shared by all tests.
 */
#include "RentalReportsFixture.h"
#include "reports/UnitHist.h"
#include "reports/UnitHistQui.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TestUnitHistQui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { f.reset(); }
    void historyOfACustomer_data();
    void historyOfACustomer();
    void rentalScreenPreviewsWithItsOwnLine();
    void dialogLooksUpTheCustomer();

private:
    std::unique_ptr<RentalReportsFixture> f;
};

void TestUnitHistQui::initTestCase()
{
    // Built once for every test and released in cleanupTestCase.
    f = std::make_unique<RentalReportsFixture>();
    QVERIFY(f->setUp());
    // Customer 1 has 000200 on 20/03 and 000123 on 05/03, and customer 2 has 000123 on 06/03.
    QVERIFY(f->addHistory(1, 1, QDate(2024, 3, 20), QStringLiteral("000200")));
    QVERIFY(f->addHistory(2, 1, QDate(2024, 3, 5), QStringLiteral("000123")));
    QVERIFY(f->addHistory(3, 2, QDate(2024, 3, 6), QStringLiteral("000123")));
}

void TestUnitHistQui::historyOfACustomer_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    // The lines come in date order, although the later rental was added first.
    QTest::newRow("two rentals, by date") << "1" << QStringList{"05/03/24\tO PODEROSO", "20/03/24\tA COMEDIA"};
    // Leading zeros are ignored, so "000002" is customer 2.
    QTest::newRow("leading zeros") << "000002" << QStringList{"06/03/24\tO PODEROSO"};
    QTest::newRow("no rentals: headers only") << "3" << QStringList{};
}

void TestUnitHistQui::historyOfACustomer()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    TTabela *t = f->tabela.get();
    TFormHist dialog;
    dialog.Edit1->setText(typed);
    QVERIFY(dialog.Edit1Exit());
    QStringList shown;
    bool filteredWhileShown = false;
    dialog.showReport = [&](ReportForm &form) {
        // Read inside the hook because the filter exists only while the report is shown.
        filteredWhileShown = t->TabLocarHist->filtered();
        // The customer line begins with the code as typed and " - ", for example "1 - ".
        QCOMPARE(static_cast<TFormHistQui &>(form).Cliente().left(typed.size() + 3), typed + QStringLiteral(" - "));
        shown = form.Run().lines();
    };
    dialog.BitBtn1Click();
    QVERIFY(filteredWhileShown);
    QVERIFY(!t->TabLocarHist->filtered()); // other screens walk the whole history
    QCOMPARE(shown.value(0), QStringLiteral("Relatório dos filmes locados por cliente."));
    QCOMPARE(shown.value(1), QStringLiteral("EMPRESA\tLOCADORA ESTRELA\tDATA\t02/04/24 18:30:05"));
    // This report prints no CNPJ line.
    QVERIFY(!shown.join(QLatin1Char('\n')).contains(QStringLiteral("CNPJ")));
    const int header = int(shown.indexOf(QStringLiteral("Data\tFilme")));
    QVERIFY(header > 0);
    QCOMPARE(shown.mid(header + 1), lines);
}

void TestUnitHistQui::rentalScreenPreviewsWithItsOwnLine()
{
    TTabela *t = f->tabela.get();
    QStringList shown;
    // The given customer line is printed unchanged.
    PreviewCustomerHistory(1, QStringLiteral("000001 - ANA LIMA (balcão)"), nullptr, [&](ReportForm &form) { shown = form.Run().lines(); });
    QVERIFY(shown.contains(QStringLiteral("CLIENTE\t000001 - ANA LIMA (balcão)")));
    QCOMPARE(shown.mid(shown.indexOf(QStringLiteral("Data\tFilme")) + 1), (QStringList{"05/03/24\tO PODEROSO", "20/03/24\tA COMEDIA"}));
    // It leaves the datasets as it found them.
    QVERIFY(!t->TabLocarHist->active());
    QVERIFY(!t->TabLocarHist->filtered());
    QVERIFY(!t->TabEmpresa->active());
}

void TestUnitHistQui::dialogLooksUpTheCustomer()
{
    TFormHist dialog;
    // No customer yet shows "[]".
    QCOMPARE(dialog.Label3->text(), QStringLiteral("[]"));
    dialog.Edit1->setText(QStringLiteral("2"));
    QVERIFY(dialog.Edit1Exit());
    QCOMPARE(dialog.Label3->text(), QStringLiteral("BRUNO COSTA"));

    QStringList said;
    Messages::setResponder([&](const Messages::Request &r) {
        said.append(r.text);
        return QMessageBox::Ok;
    });
    // An unknown code and one with letters give the same message, and leaving the field returns
    // false.
    for (const QString &unknown : {QStringLiteral("99"), QStringLiteral("ABC")}) {
        dialog.Edit1->setText(unknown);
        QVERIFY(!dialog.Edit1Exit());
    }
    QCOMPARE(said, QStringList(2, QStringLiteral("      Cliente não Localizado      ")));
    // "Visualizar" with a code that is not a number shows no report and builds no filter.
    bool shown = false;
    dialog.showReport = [&](ReportForm &) { shown = true; };
    // "ABC" is still in Edit1 at this point.
    dialog.BitBtn1Click();
    QVERIFY(!shown);
    QVERIFY(!f->tabela->TabLocarHist->filtered());
    QVERIFY(dialog.BitBtn1->isEnabled());
    Messages::setResponder({});
}

QTEST_MAIN(TestUnitHistQui)
#include "tst_UnitHistQui.moc"
