/*
 * Checks the closing of one cash number from end to end: LoadCashClosing reads the figures from
 * the fixture's sales, openings, expenses and receivables, and CashClosingText turns them into a
 * text report. The 40- and 80-column banded forms are checked after export to text or PDF, and so
 * is the TFormFechavenda dialog that chooses the cash and the report kind. Each test starts from a
 * fresh ShopFixture in init and drops it in cleanup, so rows booked in one test never reach
 * another. The dialog's showReport and showText hooks are replaced by lambdas that keep what would
 * have been shown.
 */
#include "PdfTools.h"
#include "ShopFixture.h"
#include "cash/CashClosing.h"
#include "cash/UnitFecQui40.h"
#include "cash/UnitFecQui80.h"
#include "cash/UnitFechaVenda.h"
#include "cash/UnitVerCaixa.h"
#include "report/ReportOutput.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// The closing of a day at cash 7: cash 100 (with a discount of 5), debit
// card 50, on account 30, cheque 20, credit card 10; a float of 40.
bool dayAtCash7(ShopFixture &db)
{
    // Chained with && so the first fixture call that fails stops the rest and the caller's QVERIFY
    // reports it. The exit of two at 50 under note 700001 is the stock movement behind the
    // header's date, and the first item line of 100,00 on the 80-column form.
    return db.sale(7, 700001, QStringLiteral("0"), 100, 95) && db.sale(7, 700002, QStringLiteral("5"), 50, 50)
        && db.sale(7, 700003, QStringLiteral("3"), 30, 30) && db.sale(7, 700004, QStringLiteral("1"), 20, 20)
        && db.sale(7, 700005, QStringLiteral("2"), 10, 10) && db.opening(7, 40)
        && db.product(QStringLiteral("000001"), QStringLiteral("REFRIGERANTE LATA")) && db.exit(7, QStringLiteral("000001"), 2, 50, 700001);
}

// Each caption followed on its line by its amount, as a printout reads.
void expectFigures(const QString &printed, const QList<std::pair<QString, QString>> &figures)
{
    // A failed QVERIFY2 returns from this helper only: QTest records the failure, but the calling
    // test goes on to its next line.
    for (const auto &[caption, amount] : figures) {
        // Caption and amount are escaped so '.', '/' and '(' match literally, and the trailing
        // (\s|$) keeps '5,00' from matching the start of a longer amount. The caption is not
        // anchored, so "Total" with "175,00" needs the amount right after the word and does not
        // match "Total Geral".
        const QRegularExpression line(QRegularExpression::escape(caption) + QStringLiteral("[ \\t]+") + QRegularExpression::escape(amount)
                                      + QStringLiteral("(\\s|$)"));
        // On failure the message carries the whole printout, so the layout can be read from the
        // test log.
        QVERIFY2(printed.contains(line), qPrintable(caption + QStringLiteral(" ") + amount + QStringLiteral("\n") + printed));
    }
}

QString exported(Report &report, ExportFormat format, const QString &path)
{
    QString error;
    // A failed export only warns and returns an empty string, so the checks that follow fail on
    // missing text instead of stopping here. A PDF is read back through PdfTools::text, and any
    // other format is read as UTF-8 from the file written.
    if (!ReportOutput::exportTo(report, format, path, &error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    if (format == ExportFormat::Pdf)
        return PdfTools::text(path);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The exact lines CashClosingText gives for dayAtCash7. Sales are 100+50+30+20+10 = 210 and the
// only expense is the discount of 5. "Total C/Reser.de Caixa" is 210 − 5 + 40 = 245, and the
// deposit line is 210 − 5 − 30 on account = 175.
const QStringList DayText{
    "FECHAMENTO DO CAIXA - NAO FISCAL",
    "MERCADINHO ESTRELA",
    "RUA DAS FLORES, 10",
    "CAMPINAS - SP",
    "Cx.:0000007 Data..:02/04/24 Ter.:",
    "----------------------------------------",
    "Total a Vista                 100,00",
    "Total a C. Debito              50,00",
    "Total em Carnet                30,00",
    "Total em Cheques-pre           20,00",
    "Total em Cartao Credito        10,00",
    "                        ------------",
    "Total da Venda                210,00",
    "",
    "RUA DAS FLORES, 10",
    "Despesas Gerais",
    "--------------------------------------",
    "Historico                 Valor",
    "--------------------------------------",
    "Desconto Compra / Cupom 700001     5,00",
    "--------------------------------------",
    "Total das Despesas                5,00",
    "",
    "Duplicata   Vencimento   Valor",
    "--------------------------------------",
    "--------------------------------------",
    "                                0,00",
    " ",
    "Reserva do Caixa               40,00",
    "Total C/Reser.de Caixa        245,00",
    "",
    "P/Dep(Av.+Cobr.-Desp.-Carnet)",
    "Total                         175,00",
};

}

class TestUnitFechaVenda : public QObject
{
    Q_OBJECT
    ShopFixture db;

    // A failed load is only warned, and the default CashClosing comes back, so the test fails on
    // its figures rather than here.
    CashClosing closingOf(int cash, bool withItems = false)
    {
        CashClosing c;
        QString error;
        if (!LoadCashClosing(db.logon->Logon(), cash, withItems, &c, &error))
            qWarning("%s", qPrintable(error));
        return c;
    }

private slots:
    // Each test gets a database of its own, set up here and torn down after it.
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void figures_data();
    void figures();
    void textReportOfTheDay();
    void textReportExpensesAndReceivables();
    void bandedFortyColumns();
    void bandedEightyColumnsWithItsItems();
    void everyShowingGivesTheFiguresReadOnce();
    void dialogStartsOnTheHighestCashWithSales();
    void dialogShowsTheChosenForm();
    void dialogRefusesAnEmptyCashNumber();
    void reportKindByTheArrows();
    void highestCashThatCannotBeReadIsTold();
    void aTableThatCannotBeReadStopsTheReport();
};

void TestUnitFechaVenda::figures_data()
{
    QTest::addColumn<QString>("setup");
    // avista, debito, carnet, cheques, credito, despesas, recebidos, reserva | venda, geral, deposito, com reserva
    QTest::addColumn<QList<qint64>>("expected");
    // Amounts are in hundredths, so 10000 is 100,00. The last four figures follow from the first
    // eight: venda is the five kinds summed, geral is venda + recebidos − despesas, deposito is
    // geral − carnet and com reserva is geral + reserva. For this day that gives 21000, 21000 −
    // 500 = 20500, 20500 − 3000 = 17500 and 20500 + 4000 = 24500. The account row expects 0 where
    // deposito would come out at −500.
    QTest::newRow("the day at cash 7") << "day" << QList<qint64>{10000, 5000, 3000, 2000, 1000, 500, 0, 4000, 21000, 20500, 17500, 24500};
    // 50 less 5 on account: the drawer got nothing, so nothing is to be deposited.
    QTest::newRow("discounted sale on account") << "account" << QList<qint64>{0, 0, 5000, 0, 0, 500, 0, 1000, 5000, 4500, 0, 5500};
    // The kind "4" sale of 80 enters none of the totals. The " 0" sale of 10 counts as cash with
    // its JUROS of 2,50 on top: 10 + 2,5 gives the 1250.
    QTest::newRow("a kind 4 counts nowhere, interest adds") << "kinds" << QList<qint64>{1250, 0, 0, 0, 0, 0, 0, 0, 1250, 1250, 1250, 1250};
    // Both receivables are settled at cash 7. The first gives 12 (its VALOR3) + 1 of interest; the
    // second gives its VALOR of 20, since its VALOR3 is 0; together 33. CAIXA 2 on both rows shows
    // that CAIXABAIXA picks the cash.
    QTest::newRow("receivables received") << "received" << QList<qint64>{0, 0, 0, 0, 0, 0, 3300, 0, 0, 3300, 3300, 3300};
    // The only opening is at cash 3, so cash 7's reserva is 0 and com reserva equals geral.
    QTest::newRow("no opening of its own: no float") << "nofloat" << QList<qint64>{2000, 0, 0, 0, 0, 0, 0, 0, 2000, 2000, 2000, 2000};
}

void TestUnitFechaVenda::figures()
{
    QFETCH(QString, setup);
    QFETCH(QList<qint64>, expected);
    const int cash = 7;
    if (setup == QLatin1String("day")) {
        QVERIFY(dayAtCash7(db));
        // Another cash's rows stay out.
        QVERIFY(db.sale(8, 800001, QStringLiteral("0"), 999, 990) && db.opening(8, 77));
    } else if (setup == QLatin1String("account")) {
        QVERIFY(db.sale(cash, 700010, QStringLiteral("3"), 50, 45) && db.opening(cash, 10));
    } else if (setup == QLatin1String("kinds")) {
        QVERIFY(db.sale(cash, 700020, QStringLiteral("4"), 80, 80));
        QVERIFY(db.sale(cash, 700021, QStringLiteral(" 0"), 10, 10)); // the number is read trimmed
        QVERIFY(db.exec(QStringLiteral("UPDATE RECARQ SET JUROS = 2.5 WHERE NFISCAL = 700021")));
    } else if (setup == QLatin1String("received")) {
        // VALOR3 when it is not 0, else VALOR; JUROS on top of either.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, VALOR, VALOR3, JUROS, CAIXA, CAIXABAIXA) VALUES "
                                       "(GEN_ID(RECARQ, 1), '9-1', 10, 12, 1, 2, 7)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, VALOR, VALOR3, CAIXA, CAIXABAIXA) VALUES "
                                       "(GEN_ID(RECARQ, 1), '9-2', 20, 0, 2, 7)")));
    } else {
        QVERIFY(db.opening(3, 60));
        QVERIFY(db.sale(cash, 700030, QStringLiteral("0"), 20, 20));
    }
    const CashClosing c = closingOf(cash);
    // Same order as the "expected" column: the eight stored fields first, then the four totals
    // computed from them.
    const QList<qint64> got{c.avista,     c.debito,       c.carnet,   c.cheques, c.credito,           c.despesas,
                            c.recebidos,  c.reserva,      c.totalVenda(), c.totalGeral(), c.deposito(), c.totalComReserva()};
    QCOMPARE(got, expected);
}

void TestUnitFechaVenda::textReportOfTheDay()
{
    QVERIFY(dayAtCash7(db));
    // Compared line by line with DayText, so padding, blank lines and the order of the sections
    // are checked too.
    const QStringList text = CashClosingText(closingOf(7));
    QCOMPARE(text, DayText);
    // The text report has no line of the grand total.
    QVERIFY(!text.join(QLatin1Char('\n')).contains(QStringLiteral("Total Geral")));
}

void TestUnitFechaVenda::textReportExpensesAndReceivables()
{
    QVERIFY(db.expense(4, QStringLiteral("CAFE"), 3.5));
    QVERIFY(db.expense(4, QStringLiteral("CONSERTO DA PORTA DE VIDRO DA LOJA"), 120));
    // A receivable settled at cash 4 where nothing was sold: it shows in the list of duplicates
    // with its due date as dd/MM/yy.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, VENCIMENTO, VALOR, CAIXABAIXA) VALUES "
                                   "(GEN_ID(RECARQ, 1), '3-0100002', '2024-03-30', 1234.5, 4)")));
    const QStringList text = CashClosingText(closingOf(4));
    // Short texts are padded so the amount ends in a fixed column: this line is as wide as "Total
    // das Despesas" with 123,50 (3,50 + 120,00).
    QVERIFY(text.contains(QStringLiteral("CAFE                              3,50")));
    // A text longer than 29 characters pushes its amount along.
    QVERIFY(text.contains(QStringLiteral("CONSERTO DA PORTA DE VIDRO DA LOJA   120,00")));
    QVERIFY(text.contains(QStringLiteral("Total das Despesas              123,50")));
    QVERIFY(text.contains(QStringLiteral("3-0100002 30/03/24   1.234,50")));
    // The duplicates' total, with the dot between thousands.
    QVERIFY(text.contains(QStringLiteral("                            1.234,50")));
    // No stock movement: no date.
    QCOMPARE(text.value(4), QStringLiteral("Cx.:0000004 Data..: Ter.:"));
}

void TestUnitFechaVenda::bandedFortyColumns()
{
    QVERIFY(dayAtCash7(db));
    // A receivable of 12 settled at cash 7 enters this form's figures. Total Geral is 210 + 12 − 5
    // = 217, the deposit is 217 − 30 = 187 and the total with the reserve is 217 + 40 = 257.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, VENCIMENTO, VALOR, CAIXABAIXA) VALUES "
                                   "(GEN_ID(RECARQ, 1), '3-0100002', '2024-03-30', 12, 7)")));
    TFormFecQui40 form(closingOf(7), db.tabela->TabEmpresa);
    QCOMPARE(form.QuickRep1().page().paper, QSizeF(84.9, 279.4));
    const QString text = exported(form.QuickRep1(), ExportFormat::Text, db.dir->filePath(QStringLiteral("fechamento.txt")));
    QVERIFY(text.contains(QStringLiteral("Caixa...:0000007 Data..:02/04/24")));
    QVERIFY(text.contains(QStringLiteral("MERCADINHO ESTRELA")));
    // The captions differ from the text report's ("Total C Débito", "Total em C. Crédito"), so
    // each form is checked with its own wording.
    expectFigures(text, {{"Desconto Compra / Cupom 700001", "5,00"},
                         {"3-0100002", "30/03/24"},
                         {"Total a Vista", "100,00"},
                         {"Total C Débito", "50,00"},
                         {"Total em Carnet", "30,00"},
                         {"Total em Cheque-pre", "20,00"},
                         {"Total em C. Crédito", "10,00"},
                         {"Total da Venda", "210,00"},
                         {"Total Rec C/Receber", "12,00"},
                         {"Total Despesas Gerais", "5,00"},
                         {"Total Geral", "217,00"},
                         {"Total", "187,00"},
                         {"Reserva de Caixa", "40,00"},
                         {"Total com Reserva", "257,00"}});
    QVERIFY(text.contains(QStringLiteral("P/ Dep. (Avista+Cobrança-Despesas - Carnet)")));
}

void TestUnitFechaVenda::bandedEightyColumnsWithItsItems()
{
    QVERIFY(dayAtCash7(db));
    // A second item under note 700002: 1,5 at 4,00 gives 6,00.
    QVERIFY(db.exit(7, QStringLiteral("000001"), 1.5, 4, 700002));
    // A line sold under a typed name, and one whose product was deleted since: their own texts.
    QVERIFY(db.exit(7, QString(), 1, 7.25, 700003, QStringLiteral("PICOLE DE UVA")));
    QVERIFY(db.exit(7, QStringLiteral("000999"), 1, 3, 700004, QStringLiteral("Cli: 0   Valor: 3")));
    // Movements of the cash that are no sale stay out of the items.
    QVERIFY(db.exit(7, QStringLiteral("000001"), 9, 1, QVariant(), QStringLiteral("AJUSTE SEM NOTA")));
    QVERIFY(db.exit(7, QStringLiteral("000001"), 9, 1, 0, QStringLiteral("AJUSTE NOTA ZERO")));
    TFormfecQui80 form(closingOf(7, true), db.tabela->TabEmpresa);
    QVERIFY(form.QuickRep1().exports().testFlag(ExportFormat::Pdf));
    // Exported as PDF and read back as text, so the patterns allow any whitespace between the
    // columns.
    const QString text = exported(form.QuickRep1(), ExportFormat::Pdf, db.dir->filePath(QStringLiteral("fechamento.pdf")));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("700001\\s+000001\\s+REFRIGERANTE LATA\\s+1\\s+2,0\\s+50,00\\s+100,00"))),
             qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("700002\\s+000001\\s+REFRIGERANTE LATA\\s+1\\s+1,5\\s+4,00\\s+6,00"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("700003\\s+PICOLE DE UVA\\s+1\\s+1,0\\s+7,25\\s+7,25"))));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("700004\\s+000999\\s+Cli: 0\\s+Valor: 3\\s+1\\s+1,0\\s+3,00"))), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("AJUSTE")));
    // The items total 116,25 = 100 + 6 + 7,25 + 3; the two AJUSTE exits, one with no note and one
    // with note 0, are left out. Without the receivable of the 40-column test, Total Geral is 210
    // − 5 = 205 and the deposit is 175.
    expectFigures(text, {{"Total", "116,25"}, // the items
                         {"Total a Vista", "100,00"},
                         {"Total C. Débito", "50,00"},
                         {"Total em Cartao", "10,00"},
                         {"Total da Venda", "210,00"},
                         {"Total Geral", "205,00"},
                         {"Total", "175,00"},
                         {"Valor da Reserva", "40,00"},
                         {"Total com Reserva", "245,00"}});
    // On this form the expense line starts with its date.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("02/04/24\\s+Desconto Compra / Cupom 700001\\s+5,00"))));
}

// The figures are read once, when "Imprimir" is pressed: a sale booked at
// another counter while the preview is open changes neither the preview's
// reruns nor the print, and the three forms agree.
void TestUnitFechaVenda::everyShowingGivesTheFiguresReadOnce()
{
    QVERIFY(dayAtCash7(db));
    TFormFechavenda dialog;
    dialog.EditCaixa->setText(QStringLiteral("7"));
    QString preview, printed, again;
    // Stands in for the preview window. It runs the form, books a sale of 1000 at cash 7 from
    // another note, exports, then runs the form again, all inside the handling of the click.
    dialog.showReport = [&](ReportForm &form) {
        preview = form.Run().lines().join(QLatin1Char('\n'));
        QVERIFY(db.sale(7, 700099, QStringLiteral("0"), 1000, 1000));
        printed = exported(form.QuickRep1(), ExportFormat::Text, db.dir->filePath(QStringLiteral("impresso.txt")));
        again = form.Run().lines().join(QLatin1Char('\n'));
    };
    dialog.BitBtn1->click();
    QCOMPARE(again, preview);
    expectFigures(preview, {{"Total da Venda", "210,00"}, {"Total Geral", "205,00"}});
    expectFigures(printed, {{"Total da Venda", "210,00"}, {"Total Geral", "205,00"}});
    // The next "Imprimir" reads again.
    QStringList text;
    // The second click reads the database again: 210 + the 1000 booked inside the hook gives
    // 1.210,00.
    dialog.showText = [&](const QStringList &lines) { text = lines; };
    dialog.RelTexto->setChecked(true);
    dialog.BitBtn1->click();
    QVERIFY(text.contains(QStringLiteral("Total da Venda              1.210,00")));
}

void TestUnitFechaVenda::dialogStartsOnTheHighestCashWithSales()
{
    {
        TFormFechavenda dialog;
        // With no sale booked at all, the box starts at 0.
        QCOMPARE(dialog.EditCaixa->text(), QStringLiteral("0"));
    }
    QVERIFY(db.sale(12, 1200001, QStringLiteral("0"), 5, 5));
    QVERIFY(db.sale(3, 300001, QStringLiteral("0"), 5, 5));
    TFormFechavenda dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Fechamento do Caixa"));
    // Cash 12 is chosen over cash 3, so the numbers are compared as numbers; compared as text, "3"
    // would be the higher.
    QCOMPARE(dialog.EditCaixa->text(), QStringLiteral("12"));
    QVERIFY(dialog.Rel40->isChecked());
    QCOMPARE(dialog.BitBtn1->toolTip().split(QLatin1Char('\n')).size(), 4);
    // The picker puts the whole number in, however many digits it has.
    QVERIFY(db.sale(123456, 1, QStringLiteral("0"), 5, 5));
    // Set up before the click that opens the picker. The test takes the last row to be cash 123456
    // and checks that all six digits reach the box.
    whenModal<TFormVerCaixa>([](TFormVerCaixa *picker) {
        picker->ListBox1->setCurrentRow(picker->ListBox1->count() - 1);
        QTest::keyClick(picker->ListBox1, Qt::Key_Return);
    });
    dialog.BtnCaixas->click();
    QCOMPARE(dialog.EditCaixa->text(), QStringLiteral("123456"));
}

void TestUnitFechaVenda::dialogShowsTheChosenForm()
{
    QVERIFY(dayAtCash7(db));
    TFormFechavenda dialog;
    QStringList shown;
    dialog.showReport = [&](ReportForm &form) {
        // Records which form class the dialog built for each click, and checks that "Imprimir" is
        // disabled while a report is being shown.
        shown << (dynamic_cast<TFormFecQui40 *>(&form) ? QStringLiteral("40") : dynamic_cast<TFormfecQui80 *>(&form) ? QStringLiteral("80") : QStringLiteral("?"));
        QVERIFY(!dialog.BitBtn1->isEnabled());
    };
    // The fifth line of the text is its header, with the cash number and the date.
    dialog.showText = [&](const QStringList &lines) { shown << QStringLiteral("texto ") + lines.value(4); };
    dialog.BitBtn1->click();
    dialog.Rel80->setChecked(true);
    dialog.BitBtn1->click();
    dialog.RelTexto->setChecked(true);
    dialog.BitBtn1->click();
    QCOMPARE(shown, (QStringList{"40", "80", "texto Cx.:0000007 Data..:02/04/24 Ter.:"}));
    QVERIFY(dialog.BitBtn1->isEnabled());
    QVERIFY(db.messages.isEmpty());
}

void TestUnitFechaVenda::dialogRefusesAnEmptyCashNumber()
{
    TFormFechavenda dialog;
    dialog.show();
    bool shown = false;
    dialog.showReport = [&](ReportForm &) { shown = true; };
    dialog.EditCaixa->clear();
    // Both characters are refused by the box, so it stays empty.
    QTest::keyClicks(dialog.EditCaixa, QStringLiteral("x-"));
    QCOMPARE(dialog.EditCaixa->text(), QString()); // only digits go in
    dialog.BitBtn1->click();
    QVERIFY(!shown);
    // The empty text reaches the integer check and is refused with this message, and no report is
    // built.
    QCOMPARE(db.messages, QStringList{QStringLiteral("'' não é um número inteiro válido")});
    QVERIFY(dialog.BitBtn1->isEnabled());
    // Waits until the focus is back on the cash box instead of checking it once.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == dialog.EditCaixa; }));
}

// The report kind is chosen from the keyboard: Shift+Tab from "Imprimir"
// reaches the kind chosen, and the arrows choose the kind they move to.
void TestUnitFechaVenda::reportKindByTheArrows()
{
    TFormFechavenda dialog;
    dialog.show();
    // Focus moves and key navigation only take effect in the active window, so the dialog is
    // activated and waited for before any key is sent.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.BitBtn1->setFocus();
    QTest::keyClick(dialog.BitBtn1, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.Rel40);
    // Each arrow moves the focus and checks the button it lands on; Up from "texto" goes back to
    // 80.
    const std::pair<Qt::Key, QRadioButton *> steps[] = {
        {Qt::Key_Down, dialog.Rel80}, {Qt::Key_Down, dialog.RelTexto}, {Qt::Key_Up, dialog.Rel80}};
    for (const auto &[key, chosen] : steps) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(QApplication::focusWidget(), chosen);
        QVERIFY(chosen->isChecked());
    }
    // Tab leaves the box for "Imprimir", and Shift+Tab comes back to the kind chosen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog.BitBtn1);
    QTest::keyClick(dialog.BitBtn1, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), dialog.Rel80);
}

// The highest cash number that cannot be read leaves "0" in the box, and
// says why.
void TestUnitFechaVenda::highestCashThatCannotBeReadIsTold()
{
    // With FATURA gone the dialog cannot read the highest cash with sales; the message names that
    // table.
    QVERIFY(db.exec(QStringLiteral("DROP TABLE FATURA")));
    TFormFechavenda dialog;
    dialog.show();
    QCOMPARE(dialog.EditCaixa->text(), QStringLiteral("0"));
    // Retries until the one message has arrived, while the box already holds 0.
    QTRY_COMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().startsWith(QStringLiteral("O último caixa com vendas não pôde ser lido")),
             qPrintable(db.messages.first()));
    QVERIFY2(db.messages.first().contains(QStringLiteral("FATURA")), qPrintable(db.messages.first()));
}

void TestUnitFechaVenda::aTableThatCannotBeReadStopsTheReport()
{
    QVERIFY(dayAtCash7(db));
    // Dropped after the day is booked. Both the 40-column kind and the text kind then fail, each
    // with its own message, and neither hook runs.
    QVERIFY(db.exec(QStringLiteral("DROP TABLE DESPLOJA")));
    TFormFechavenda dialog;
    dialog.EditCaixa->setText(QStringLiteral("7"));
    bool shown = false;
    dialog.showReport = [&](ReportForm &) { shown = true; };
    dialog.showText = [&](const QStringList &) { shown = true; };
    for (QRadioButton *kind : {dialog.Rel40, dialog.RelTexto}) {
        kind->setChecked(true);
        dialog.BitBtn1->click();
    }
    QVERIFY(!shown);
    QCOMPARE(db.messages.size(), 2);
    QVERIFY2(db.messages[0].contains(QStringLiteral("DESPLOJA")), qPrintable(db.messages[0]));
    QVERIFY(dialog.BitBtn1->isEnabled());
}

QTEST_MAIN(TestUnitFechaVenda)
#include "tst_UnitFechaVenda.moc"
