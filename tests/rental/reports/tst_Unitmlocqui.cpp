/*
 * Checks the most-rented report. Through the dialog, TFormMaisLoc, titles are listed by rental
 * count with never-rented ones left out, and the button is disabled once pressed. It also fills
 * the most-rented table directly with FillMostRented over 252 rented titles and builds
 * TFormMLocQui on it. It then checks that each run of the report lists only the 200 most rented,
 * and that a second run lists the same 200.
 */
#include "data/MemDataset.h"
#include "RentalReportsFixture.h"
#include "reports/UnitMasiLoc.h"
#include "reports/Unitmlocqui.h"

#include <QPushButton>

class TestUnitmlocqui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { f.reset(); }
    void mostRentedFirstNeverRentedAbsent();
    void twoHundredLinesInEveryRun();

private:
    std::unique_ptr<RentalReportsFixture> f;
};

void TestUnitmlocqui::initTestCase()
{
    f = std::make_unique<RentalReportsFixture>();
    QVERIFY(f->setUp());
}

void TestUnitmlocqui::mostRentedFirstNeverRentedAbsent()
{
    TFormMaisLoc dialog;
    QStringList shown;
    dialog.showReport = [&](ReportForm &form) { shown = form.Run().lines(); };
    dialog.BitBtn1Click();
    // After one confirmation the button is disabled.
    QVERIFY(!dialog.BitBtn1->isEnabled());
    QCOMPARE(shown.value(0), QStringLiteral("Relatorio dos mais locados"));
    const int header = int(shown.indexOf(QStringLiteral("Codigo\tProduto\tLocações")));
    QVERIFY(header > 0);
    // 7 rentals come before 3, and NUNCA ALUGADO, never rented, has no row.
    QCOMPARE(shown.mid(header + 1), (QStringList{"000123\tO PODEROSO\t7", "000200\tA COMEDIA\t3"}));
}

void TestUnitmlocqui::twoHundredLinesInEveryRun()
{
    // The 250 inserts go in one transaction and are committed together.
    QVERIFY(f->db().transaction());
    for (int i = 1; i <= 250; ++i)
        QVERIFY(f->exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, LOCACAO) VALUES (?, ?, 1, ?, 1, ?)"),
                        {1000 + i, QStringLiteral("9%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("TITULO %1").arg(i), i}));
    QVERIFY(f->db().commit());
    TTabela *t = f->tabela.get();
    t->TabLocacao->open();
    auto rela = NewMostRentedTable();
    QString error;
    QVERIFY2(FillMostRented(*t->TabLocacao, *rela, &error), qPrintable(error));
    // The 250 new titles plus the fixture's two rented ones. The never-rented title is not
    // counted.
    QCOMPARE(rela->recordCount(), 252);
    TFormMLocQui form(rela.get(), t->TabEmpresa);
    // Collects the text of detail-band items that start within 20 units of the left edge, which
    // here is the code column.
    auto details = [](const ReportDocument &doc) {
        QStringList codes;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.band == BandKind::Detail && i.rect.left() < 20)
                    codes.append(i.text);
        return codes;
    };
    const QStringList preview = details(form.Run());
    // Only 200 of the 252 rows are printed: counts 250 down to 51, since 250 - 200 + 1 = 51. The
    // fixture titles with 7 and 3 rentals fall outside.
    QCOMPARE(preview.size(), 200);
    QCOMPARE(preview.first(), QStringLiteral("900250")); // 250 rentals
    QCOMPARE(preview.last(), QStringLiteral("900051"));
    QCOMPARE(details(form.Run()), preview); // printing from the preview prints the same 200
    t->TabLocacao->close();
}

QTEST_MAIN(TestUnitmlocqui)
#include "tst_Unitmlocqui.moc"
