#include "widgets/Input.h"
#include "data/MemDataset.h"
#include "RentalReportsFixture.h"
#include "reports/UnitLocPerqui.h"
#include "reports/UnitLocados.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

class TestUnitLocPerqui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { f.reset(); }
    void periodRows_data();
    void periodRows();
    void periodRowsInTheReportsOwnTable();
    void reportLinesAndTotals();
    void dialogRunsTwiceAndRefusesBadDates();
    void refusedDateThenCorrected_data();
    void refusedDateThenCorrected();

private:
    QList<QStringList> rows(const QDate &first, const QDate &last, const QString &type, MemDataset *into = nullptr);
    std::unique_ptr<RentalReportsFixture> f;
};

void TestUnitLocPerqui::initTestCase()
{
    f = std::make_unique<RentalReportsFixture>();
    QVERIFY(f->setUp());
    // March 2024: 000123 (DVD, 3,50) twice inside and once the day after;
    // its other spelling 123 once on the first day; 000200 (BLU-RAY, 6,00)
    // on the last day; a code with letters and one no longer in the catalog.
    QVERIFY(f->exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, LOCACAO) VALUES (50, '123', 1, 'O PODEROSO (2)', 1, 1)")));
    int id = 1;
    // Every rental is for customer 1. 04/01 and 29/02 fall outside March, 12A never reaches a
    // line, and 000999 is not in the catalog.
    for (const auto &[day, copy] : QList<std::pair<QDate, QString>>{{QDate(2024, 3, 10), "000123"},
                                                                     {QDate(2024, 3, 20), "000123"},
                                                                     {QDate(2024, 4, 1), "000123"},
                                                                     {QDate(2024, 3, 1), "123"},
                                                                     {QDate(2024, 3, 31), "000200"},
                                                                     {QDate(2024, 3, 15), "12A"},
                                                                     {QDate(2024, 3, 15), "000999"},
                                                                     {QDate(2024, 2, 29), "000200"}})
        QVERIFY(f->addHistory(id++, 1, day, copy));
    // The datasets are opened once for all tests.
    for (Dataset *ds : {f->tabela->TabLocacao, f->tabela->TabLocarTab, f->tabela->TabLocarHist, f->tabela->TabLocarTip})
        QVERIFY(ds->open());
}

// Fills into, or TabBalancete when into is null, and records each progress value. It warns if
// building fails or if progress falls back or does not end at 100, then reads every row as strings
// with Valor at two decimals.
QList<QStringList> TestUnitLocPerqui::rows(const QDate &first, const QDate &last, const QString &type, MemDataset *into)
{
    TTabela *t = f->tabela.get();
    MemDataset *b = into ? into : t->TabBalancete;
    QString error;
    QList<int> progress;
    if (!BuildPeriodRows({t->TabLocarHist, t->TabLocacao, t->TabLocarTab}, first, last, type, *b, &error,
                         [&](int p) { progress.append(p); }))
        qWarning("%s", qPrintable(error));
    if (progress.isEmpty() || progress.last() != 100 || !std::is_sorted(progress.begin(), progress.end()))
        qWarning("progress did not run to 100");
    QList<QStringList> out;
    for (b->first(); !b->eof(); b->next())
        out.append({b->text(QStringLiteral("Codigo")), b->text(QStringLiteral("Cliente")), b->text(QStringLiteral("Classe")),
                    b->text(QStringLiteral("Entrada")), QString::number(b->asDouble(QStringLiteral("Valor")), 'f', 2)});
    return out;
}

void TestUnitLocPerqui::periodRows_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<QStringList>>("expected");
    // The code prints without leading zeros, and Entrada is the count: 3 rentals at 3,50 make
    // 10.50.
    const QStringList poderoso{"123", "O PODEROSO", "DVD", "3", "10.50"};
    const QStringList comedia{"200", "A COMEDIA", "BLU-RAY", "1", "6.00"};
    // A copy missing from the catalog keeps its count but has no name or type and a value of 0.00.
    const QStringList gone{"999", "", "", "1", "0.00"};
    QTest::newRow("every type, first and last day counted, 123 and 000123 one line")
        << QDate(2024, 3, 1) << QDate(2024, 3, 31) << "TODOS" << QList<QStringList>{poderoso, comedia, gone};
    // The padded type still matches BLU-RAY.
    QTest::newRow("a chosen type") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << " BLU-RAY " << QList<QStringList>{comedia};
    // Moving the ends in by a day drops 01/03 (123) and 31/03 (000200), which leaves 2 rentals and
    // 7.00.
    QTest::newRow("two rentals at 3,50 give 2 and 7,00") << QDate(2024, 3, 2) << QDate(2024, 3, 30) << "DVD"
                                                         << QList<QStringList>{{"123", "O PODEROSO", "DVD", "2", "7.00"}};
    // A start after the end gives no rows and no error.
    QTest::newRow("reversed period") << QDate(2024, 3, 31) << QDate(2024, 3, 1) << "TODOS" << QList<QStringList>{};
}

void TestUnitLocPerqui::periodRows()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QString, type);
    QFETCH(QList<QStringList>, expected);
    QCOMPARE(rows(first, last, type), expected);
    // The history is left unfiltered after building.
    QVERIFY(!f->tabela->TabLocarHist->filtered());
}

// The dialog's own work table of five columns gives the lines the shared
// one gives, and the report prints them alike.
void TestUnitLocPerqui::periodRowsInTheReportsOwnTable()
{
    TTabela *t = f->tabela.get();
    const QDate first(2024, 3, 1), last(2024, 3, 31);
    MemDataset own(QStringLiteral("TabLocPer"));
    DeclarePeriodRows(own);
    // The shared table is filled first, and then the same lines must come out of the dialog's own
    // table.
    const QList<QStringList> shared = rows(first, last, QStringLiteral("TODOS"));
    QCOMPARE(rows(first, last, QStringLiteral("TODOS"), &own), shared);
    QCOMPARE(shared.size(), 3);
    TFormLocPerqui sharedForm(t->TabBalancete, t->TabEmpresa), ownForm(&own, t->TabEmpresa);
    sharedForm.SetPeriodo(QStringLiteral("Periodo de 01/03/24 a 31/03/24"));
    ownForm.SetPeriodo(QStringLiteral("Periodo de 01/03/24 a 31/03/24"));
    QCOMPARE(ownForm.Run().lines(), sharedForm.Run().lines());
}

void TestUnitLocPerqui::reportLinesAndTotals()
{
    TTabela *t = f->tabela.get();
    rows(QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("TODOS"));
    TFormLocPerqui form(t->TabBalancete, t->TabEmpresa);
    form.SetPeriodo(QStringLiteral("Periodo de 01/03/24 a 31/03/24"));
    const ReportDocument doc = form.Run();
    const QStringList lines = doc.lines();
    QCOMPARE(lines.value(1), QStringLiteral("EMPRESA\tLOCADORA ESTRELA\tPeriodo de 01/03/24 a 31/03/24"));
    QVERIFY(lines.contains(QStringLiteral("CNPJ\t11.222.333/0001-81")));
    const int header = int(lines.indexOf(QStringLiteral("Codigo\tFilme\tTipo\tLocação Periodo\tVlr Total")));
    QVERIFY(header > 0);
    QCOMPARE(cells(lines.value(header + 1)), (QStringList{"123", "O PODEROSO", "DVD", "3", "10,50"}));
    // The totals add every line: 3+1+1 = 5 and 10,50+6,00+0,00 = 16,50, printed with a decimal
    // comma.
    QCOMPARE(cells(lines.last()), (QStringList{"Totais", "5", "16,50"}));
    // Both totals as the text columns print them: right-aligned in 12.
    QCOMPARE(doc.pages[0].find(QStringLiteral("16,50")).value(0).text, QStringLiteral("       16,50"));
    // The last "5" on the page is the count total.
    QCOMPARE(doc.pages[0].find(QStringLiteral("5")).last().text, QStringLiteral("           5"));
    // A second run gives the same lines, so the totals do not add up across runs.
    QCOMPARE(form.Run().lines(), lines); // printed from the preview: the same totals
    // This report offers no export formats.
    QVERIFY(form.QuickRep1().exports() == ExportFormats());
}

void TestUnitLocPerqui::dialogRunsTwiceAndRefusesBadDates()
{
    TFormLocados dialog;
    QCOMPARE(dialog.ComboBox1->itemText(0), QStringLiteral("TODOS"));
    QCOMPARE(dialog.ComboBox1->count(), 3);
    dialog.MaskEdit1->setText(QStringLiteral("01/03/24"));
    dialog.MaskEdit2->setText(QStringLiteral("31/03/24"));
    // Ordering by name puts the nameless copy first, so A COMEDIA is the second data line.
    dialog.PorNome->setChecked(true);
    QList<QStringList> runs;
    dialog.showReport = [&](ReportForm &form) { runs.append(form.Run().lines()); };
    dialog.BitBtn1Click();
    // The button is enabled again after a run, and a second run repeats the first.
    QVERIFY(dialog.BitBtn1->isEnabled());
    dialog.BitBtn1Click();
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0], runs[1]);
    // By title name: the copy no longer in the catalog (no name) first, then A COMEDIA.
    const int header = int(runs[0].indexOf(QStringLiteral("Codigo\tFilme\tTipo\tLocação Periodo\tVlr Total")));
    QCOMPARE(cells(runs[0].value(header + 2)).value(1), QStringLiteral("A COMEDIA"));

    QStringList said;
    Messages::setResponder([&](const Messages::Request &r) {
        said.append(r.text);
        return QMessageBox::Ok;
    });
    // Month 13 is refused with one message and no run.
    dialog.MaskEdit2->setText(QStringLiteral("31/13/24"));
    dialog.BitBtn1Click();
    QCOMPARE(runs.size(), 2);
    QCOMPARE(said.size(), 1);
    Messages::setResponder({});
}

void TestUnitLocPerqui::refusedDateThenCorrected_data()
{
    QTest::addColumn<bool>("firstBox");
    QTest::addColumn<QString>("refused");
    QTest::newRow("month 13 in the first box") << true << QStringLiteral("01/13/24");
    QTest::newRow("day 32 in the last box") << false << QStringLiteral("32/03/24");
    QTest::newRow("29 February of a common year") << false << QStringLiteral("29/02/23");
    // The mask's bare separators count as an empty date.
    QTest::newRow("first box left empty") << true << QStringLiteral("  /  /  ");
    QTest::newRow("last box half typed") << false << QStringLiteral("31/03/  ");
}

// A refused date says so and runs nothing; once corrected, "Confirma" runs
// the report without the dialog being opened again.
void TestUnitLocPerqui::refusedDateThenCorrected()
{
    QFETCH(bool, firstBox);
    QFETCH(QString, refused);
    TFormLocados dialog;
    QStringList said;
    Messages::setResponder([&](const Messages::Request &r) {
        said.append(r.text);
        return QMessageBox::Ok;
    });
    // Puts back the default responder even when a check ends the test early.
    const auto restore = qScopeGuard([] { Messages::setResponder({}); });
    QList<QStringList> runs;
    dialog.showReport = [&](ReportForm &form) { runs.append(form.Run().lines()); };
    MaskEdit *bad = firstBox ? dialog.MaskEdit1 : dialog.MaskEdit2;
    dialog.MaskEdit1->setText(QStringLiteral("01/03/24"));
    dialog.MaskEdit2->setText(QStringLiteral("31/03/24"));
    bad->setText(refused);
    dialog.BitBtn1Click();
    QCOMPARE(runs.size(), 0);
    QCOMPARE(said.size(), 1);
    QVERIFY(!said.first().trimmed().isEmpty());
    QVERIFY(dialog.BitBtn1->isEnabled());

    bad->setText(firstBox ? QStringLiteral("01/03/24") : QStringLiteral("31/03/24"));
    // Clicked through the button itself, so the correction is taken with no reopening and no new
    // message.
    dialog.BitBtn1->click();
    QCOMPARE(said.size(), 1);
    QCOMPARE(runs.size(), 1);
    QVERIFY(runs[0].contains(QStringLiteral("Codigo\tFilme\tTipo\tLocação Periodo\tVlr Total")));
    QCOMPARE(cells(runs[0].last()), (QStringList{"Totais", "5", "16,50"}));
}

QTEST_MAIN(TestUnitLocPerqui)
#include "tst_UnitLocPerqui.moc"
