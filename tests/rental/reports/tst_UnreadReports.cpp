// Every rental report and listing over data that could not be read (its
// table gone, as a damaged database or a lost server would leave it): the
// operator is told why, and no report that looks real, empty or with blank
// columns, is shown.
#include "RentalReportsFixture.h"
#include "documents/UnitRelAniCas.h"
#include "reports/UnitHistQui.h"
#include "reports/UnitLocados.h"
#include "reports/UnitMasiLoc.h"
#include "reports/UnitRelCli.h"
#include "reports/UnitRelFor.h"
#include "reports/UnitRelLOc.h"
#include "reports/UnitRelPro.h"
#include "widgets/Input.h"

#include <functional>

using Run = std::function<void(const std::function<void(ReportForm &)> &show)>;
Q_DECLARE_METATYPE(Run)

namespace {

// A dialog opened and confirmed as the operator does, its report shown through show.
template <typename Dialog>
Run confirmed(const std::function<void(Dialog &)> &prepare = {})
{
    return [prepare](const std::function<void(ReportForm &)> &show) {
        Dialog dialog;
        if (prepare)
            prepare(dialog);
        dialog.showReport = show;
        dialog.BitBtn1Click();
    };
}

}

class TestUnreadReports : public QObject
{
    Q_OBJECT
private slots:
    void toldAndNothingShown_data();
    void toldAndNothingShown();
};

void TestUnreadReports::toldAndNothingShown_data()
{
    QTest::addColumn<QString>("table");   // dropped before the dialog opens
    QTest::addColumn<QString>("dataset"); // named in what the operator is told
    QTest::addColumn<Run>("run");
    QTest::newRow("copies out") << "LOCARFIC" << "TabLocarFic" << confirmed<TFormRelLoc>();
    QTest::newRow("copies out, their customers' names") << "CLIENTES" << "TabCliente" << confirmed<TFormRelLoc>();
    QTest::newRow("most rented") << "LOCACAO" << "TabLocacao" << confirmed<TFormMaisLoc>();
    QTest::newRow("a customer's history") << "LOCARHIST" << "TabLocarHist" << Run([](const std::function<void(ReportForm &)> &show) {
        PreviewCustomerHistory(1, QStringLiteral("000001 - ANA LIMA"), nullptr, show);
    });
    QTest::newRow("a customer's history, the titles") << "LOCACAO" << "TabLocacao" << Run([](const std::function<void(ReportForm &)> &show) {
        PreviewCustomerHistory(1, QStringLiteral("000001 - ANA LIMA"), nullptr, show);
    });
    QTest::newRow("rented in a period") << "LOCARHIST" << "TabLocarHist" << confirmed<TFormLocados>([](TFormLocados &d) {
        d.MaskEdit1->setText(QStringLiteral("01/03/24"));
        d.MaskEdit2->setText(QStringLiteral("31/03/24"));
    });
    QTest::newRow("copies listing") << "LOCACAO" << "TabLocacao" << confirmed<TFormRelPro>();
    QTest::newRow("customers listing") << "CLIENTES" << "TabCliente" << confirmed<TFormRelCli>();
    QTest::newRow("suppliers listing") << "FORNECEDOR" << "TabForne" << confirmed<TFormRelFor>();
    QTest::newRow("birthdays") << "CLIENTES" << "TabCliente" << confirmed<TFormRelAniCas>([](TFormRelAniCas &d) {
        d.Edit1->setText(QStringLiteral("5"));
    });
}

void TestUnreadReports::toldAndNothingShown()
{
    QFETCH(QString, table);
    QFETCH(QString, dataset);
    QFETCH(Run, run);
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    QVERIFY(f.addHistory(1, 1, QDate(2024, 3, 5), QStringLiteral("000123")));
    QVERIFY(f.exec(QStringLiteral("UPDATE CLIENTES SET NASC = '1990-05-10'")));
    QVERIFY(f.exec(QStringLiteral("DROP TABLE ") + table));
    f.recordMessages();
    const QStringList &told = f.told;
    int pages = 0;
    run([&](ReportForm &form) {
        // As the preview does: a run that fails is told and not shown.
        QString error;
        pages += form.Run(&error).pageCount();
        if (!error.isEmpty())
            Messages::error(error);
    });
    QCOMPARE(pages, 0);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("Os dados de %1 não estão abertos").arg(dataset)) && told.first().contains(table),
             qPrintable(told.first()));
}

QTEST_MAIN(TestUnreadReports)
#include "tst_UnreadReports.moc"
