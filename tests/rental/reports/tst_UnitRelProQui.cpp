#include "RentalReportsFixture.h"
#include "reports/UnitRelPro.h"
#include "reports/UnitRelProQui.h"
#include "report/ReportOutput.h"

#include <QComboBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

class TestUnitRelProQui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { f.reset(); }
    void copiesByType_data();
    void copiesByType();
    void printedTotalsEqualThePreview();

private:
    std::unique_ptr<RentalReportsFixture> f;
};

void TestUnitRelProQui::initTestCase()
{
    f = std::make_unique<RentalReportsFixture>();
    QVERIFY(f->setUp());
}

void TestUnitRelProQui::copiesByType_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("byName");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("total");
    QTest::newRow("every copy, by code") << 0 << false
        << QStringList{"000123\tDRAMA\tDVD\tO PODEROSO\t20,00\t3,50", "000200\tCOMEDIA\tBLU-RAY\tA COMEDIA\t\t6,00",
                       "000300\tDRAMA\tDVD\tNUNCA ALUGADO\t5,50\t3,50"}
        << "Total\t25,50\t13,00";
    QTest::newRow("type 1, by name") << 1 << true
        << QStringList{"000300\tDRAMA\tDVD\tNUNCA ALUGADO\t5,50\t3,50", "000123\tDRAMA\tDVD\tO PODEROSO\t20,00\t3,50"}
        << "Total\t25,50\t7,00";
    // A copy without cost shows none and adds 0,00.
    QTest::newRow("type 2") << 2 << false << QStringList{"000200\tCOMEDIA\tBLU-RAY\tA COMEDIA\t\t6,00"} << "Total\t0,00\t6,00";
}

void TestUnitRelProQui::copiesByType()
{
    QFETCH(int, entry);
    QFETCH(bool, byName);
    QFETCH(QStringList, lines);
    QFETCH(QString, total);
    TFormRelPro dialog;
    QCOMPARE(dialog.ComboBox1->itemText(0), QStringLiteral("Todos os produtos"));
    QCOMPARE(dialog.ComboBox1->itemText(2), QStringLiteral("002 - BLU-RAY"));
    dialog.ComboBox1->setCurrentIndex(entry);
    dialog.PorNome->setChecked(byName);
    QStringList shown;
    dialog.showReport = [&](ReportForm &form) { shown = form.Run().lines(); };
    dialog.BitBtn1Click();
    QVERIFY(!f->tabela->TabLocacao->filtered());
    const int header = int(shown.indexOf(QStringLiteral("Controle\tGênero\tTipo\tProduto\tCusto\tValor")));
    QVERIFY(header > 0);
    QCOMPARE(shown.mid(header + 1, lines.size()), lines);
    QCOMPARE(shown.last(), total);
}

void TestUnitRelProQui::printedTotalsEqualThePreview()
{
    TTabela *t = f->tabela.get();
    for (Dataset *ds : {t->TabLocacao, t->TabLocarTip, t->TabGenero, t->TabLocarTab})
        ds->open();
    TFormRelProQui form(t->TabLocacao, t->TabEmpresa);
    QVERIFY(form.Run().lines().contains(QStringLiteral("Total\t25,50\t13,00")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("produtos.pdf"));
    QString error;
    QVERIFY2(ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Pdf, pdf, &error), qPrintable(error));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Total\\s+25,50\\s+13,00"))), qPrintable(text));
    QVERIFY(form.Run().lines().contains(QStringLiteral("Total\t25,50\t13,00")));
}

QTEST_MAIN(TestUnitRelProQui)
#include "tst_UnitRelProQui.moc"
