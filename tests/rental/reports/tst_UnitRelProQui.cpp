/*
 * Checks the copies listing, TFormRelPro, and the report it builds, TFormRelProQui. One
 * RentalReportsFixture is shared by every test in the class, so a test that adds rows removes them
 * again. The data-driven tests pick a combo entry (every copy or one type) and a name order, then
 * compare the rows after the column header and the closing total line. Other tests check that a
 * PDF export prints the same totals as the preview, that a four-digit type is not mistaken for a
 * three-digit one, and how ChosenType maps combo text to a type or refuses it.
 */
#include "RentalReportsFixture.h"
#include "reports/UnitRelPro.h"
#include "reports/UnitRelProQui.h"
#include "report/ReportOutput.h"
#include "base/AppError.h"

#include <QComboBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

class TestUnitRelProQui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs once after the last test, releasing the fixture built in initTestCase.
    void cleanupTestCase() { f.reset(); }
    void copiesByType_data();
    void copiesByType();
    void printedTotalsEqualThePreview();
    void typeOfFourDigits();
    void chosenType_data();
    void chosenType();

private:
    // Built once in initTestCase and shared by every test, so rows a test inserts stay visible to
    // later tests unless deleted.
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
    // Costs of every copy: 20,00 + none + 5,50 = 25,50. Values: 3,50 + 6,00 + 3,50 = 13,00.
    QTest::newRow("every copy, by code") << 0 << false
        << QStringList{"000123\tDRAMA\tDVD\tO PODEROSO\t20,00\t3,50", "000200\tCOMEDIA\tBLU-RAY\tA COMEDIA\t\t6,00",
                       "000300\tDRAMA\tDVD\tNUNCA ALUGADO\t5,50\t3,50"}
        << "Total\t25,50\t13,00";
    // With the name order, NUNCA ALUGADO comes before O PODEROSO. Both are type 1, so costs total
    // 25,50 and values total 3,50 + 3,50 = 7,00.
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
    // Entry 0 lists every copy. The entries after it read "code - name", which is how the data
    // rows pick a type by index.
    QCOMPARE(dialog.ComboBox1->itemText(0), QStringLiteral("Todos os produtos"));
    QCOMPARE(dialog.ComboBox1->itemText(2), QStringLiteral("002 - BLU-RAY"));
    dialog.ComboBox1->setCurrentIndex(entry);
    dialog.PorNome->setChecked(byName);
    QStringList shown;
    dialog.showReport = [&](ReportForm &form) { shown = form.Run().lines(); };
    dialog.BitBtn1Click();
    // The dialog must leave the copies dataset unfiltered after running the report.
    QVERIFY(!f->tabela->TabLocacao->filtered());
    const int header = int(shown.indexOf(QStringLiteral("Controle\tGênero\tTipo\tProduto\tCusto\tValor")));
    QVERIFY(header > 0);
    // Only as many lines as expected are compared, because the total is checked separately as the
    // very last line.
    QCOMPARE(shown.mid(header + 1, lines.size()), lines);
    QCOMPARE(shown.last(), total);
}

void TestUnitRelProQui::printedTotalsEqualThePreview()
{
    TTabela *t = f->tabela.get();
    // TFormRelProQui is built directly here, without the dialog, so the datasets it reads are
    // opened by hand first.
    for (Dataset *ds : {t->TabLocacao, t->TabLocarTip, t->TabGenero, t->TabLocarTab})
        ds->open();
    TFormRelProQui form(t->TabLocacao, t->TabEmpresa);
    QVERIFY(form.Run().lines().contains(QStringLiteral("Total\t25,50\t13,00")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("produtos.pdf"));
    QString error;
    // The export error text is shown if writing the PDF fails.
    QVERIFY2(ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Pdf, pdf, &error), qPrintable(error));
    QProcess p;
    // The layout option keeps columns apart with spaces, and "-" sends the text to standard
    // output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // Any run of whitespace is accepted between the columns, since the PDF text does not keep the
    // tab separators.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Total\\s+25,50\\s+13,00"))), qPrintable(text));
    // A second run after the export must give the same totals, so printing has not added to what a
    // later run sums.
    QVERIFY(form.Run().lines().contains(QStringLiteral("Total\t25,50\t13,00")));
}

// The entry of type 1000 reads "1000 - GAMES": its first three characters
// would list type 100.
void TestUnitRelProQui::typeOfFourDigits()
{
    // Type 100 sits beside type 1000, so taking only the first three characters of "1000 - GAMES"
    // would list UM CD instead of UM JOGO.
    QVERIFY(f->insert(QStringLiteral("INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (?, ?, ?)"), {{3, 100, "CD"}, {4, 1000, "GAMES"}}));
    QVERIFY(f->insert(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, GENERO, STATUS) VALUES (?, ?, ?, ?, 1, 1, 'Disponivel')"),
                      {{10, "000900", 100, "UM CD"}, {11, "000901", 1000, "UM JOGO"}}));
    QStringList shown;
    {
        TFormRelPro dialog;
        const int entry = dialog.ComboBox1->findText(QStringLiteral("1000 - GAMES"));
        QVERIFY(entry > 0);
        dialog.ComboBox1->setCurrentIndex(entry);
        dialog.showReport = [&](ReportForm &form) { shown = form.Run().lines(); };
        dialog.BitBtn1Click();
    }
    // These rows go again because the fixture is shared with the other tests of the class.
    QVERIFY(f->exec(QStringLiteral("DELETE FROM LOCACAO WHERE ID >= 10")));
    QVERIFY(f->exec(QStringLiteral("DELETE FROM LOCARTIP WHERE ID >= 3")));
    const int header = int(shown.indexOf(QStringLiteral("Controle\tGênero\tTipo\tProduto\tCusto\tValor")));
    QVERIFY(header > 0);
    // Only UM JOGO is listed. It has no cost, so the cost total below is 0,00.
    QCOMPARE(shown.mid(header + 1, 1), QStringList{"000901\tDRAMA\tGAMES\tUM JOGO\t\t3,50"});
    QCOMPARE(shown.last(), QStringLiteral("Total\t0,00\t3,50"));
}

void TestUnitRelProQui::chosenType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("entryCode");
    QTest::addColumn<int>("type"); // -1: every copy, -2: refused
    // When the entry carries a code, that code is the type.
    QTest::newRow("an entry") << "1000 - GAMES" << QVariant(1000) << 1000;
    QTest::newRow("every copy") << "Todos os produtos" << QVariant() << -1;
    // With no entry code, the number leading the typed text is taken.
    QTest::newRow("typed code and name") << "1000 - GAMES" << QVariant() << 1000;
    // Spaces around a bare number are ignored.
    QTest::newRow("typed code") << " 7 " << QVariant() << 7;
    // Text with no number makes ChosenType throw ConversionError, which the test maps to -2.
    QTest::newRow("typed text") << "jogos" << QVariant() << -2;
}

void TestUnitRelProQui::chosenType()
{
    QFETCH(QString, text);
    QFETCH(QVariant, entryCode);
    QFETCH(int, type);
    // An empty optional (every copy) becomes -1. A ConversionError leaves -2.
    int got = -2;
    try {
        const std::optional<int> chosen = ChosenType(text, entryCode);
        got = chosen ? *chosen : -1;
    } catch (const ConversionError &) {
        got = -2;
    }
    QCOMPARE(got, type);
}

QTEST_MAIN(TestUnitRelProQui)
#include "tst_UnitRelProQui.moc"
