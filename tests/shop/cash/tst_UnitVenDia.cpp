/*
 * Checks the report of the sales of one cash number and the picker of cash numbers it opens.
 * LoadCashEntries lists each cash that has sales as a padded number with a date. CashEntryText and
 * CashNumberOfEntry turn a cash and a date into an entry and back, and TFormVerCaixa puts the
 * chosen entry's number into the dialog's box. When BitBtn1 is pressed, TFormVenDia builds
 * TFormVenDiaQui from that box; showReport is replaced so each run's lines can be read.
 */
#include "ShopFixture.h"
#include "cash/UnitVenDia.h"
#include "cash/UnitVenDiaQui.h"
#include "cash/UnitVerCaixa.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

// The sales of one cash number and the picker of the cash numbers that have sales.
class TestUnitVenDia : public QObject
{
    Q_OBJECT
    ShopFixture db;

    // Sales under cash numbers 1, 1, 2 and 5, and sales under no cash (0).
    bool sales()
    {
        // Sales booked without a date list as 02/04/24. Cash 0 is booked so the picker can be seen
        // to leave it out.
        return db.sale(1, 100001, QStringLiteral("0"), 10, 10, QDate(2024, 3, 30)) && db.sale(1, 100002, QStringLiteral("0"), 5.5, 5.5)
            && db.sale(2, 200001, QStringLiteral("3"), 40, 36.25, QDate(2024, 3, 31)) && db.sale(5, 500001, QStringLiteral("5"), 7, 7)
            && db.sale(0, 1, QStringLiteral("0"), 99, 99);
    }

    // The lines of the report the dialog previews for the cash number typed.
    QStringList reportOf(TFormVenDia &dialog)
    {
        QStringList lines;
        // Replaces showReport on each call, so the lines come from this click only, and stay empty
        // if no report was shown.
        dialog.showReport = [&](ReportForm &form) { lines = form.Run().lines(); };
        dialog.BitBtn1->click();
        return lines;
    }

private slots:
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void pickerListsEachCashOnce();
    void entriesAndTheirNumbers_data();
    void entriesAndTheirNumbers();
    void pickingPutsTheNumberIn_data();
    void pickingPutsTheNumberIn();
    void reportOfOneCash();
    void cashWithoutSalesTotalsZero();
    void everyRunGivesTheSameTotal();
    void onlyDigitsGoIn();
};

void TestUnitVenDia::pickerListsEachCashOnce()
{
    QVERIFY(sales());
    QStringList entries;
    QString error;
    QVERIFY2(LoadCashEntries(db.logon->Logon(), &entries, &error), qPrintable(error));
    // Each with the date of its first sale.
    QCOMPARE(entries, (QStringList{"00001 - 30/03/24", "00002 - 31/03/24", "00005 - 02/04/24"}));
    // Without FATURA the load fails, the entries filled by the call above come back empty, and the
    // error names the table.
    QVERIFY(db.exec(QStringLiteral("DROP TABLE FATURA")));
    QVERIFY(!LoadCashEntries(db.logon->Logon(), &entries, &error));
    QVERIFY(entries.isEmpty());
    QVERIFY(error.contains(QStringLiteral("FATURA")));
}

void TestUnitVenDia::entriesAndTheirNumbers_data()
{
    QTest::addColumn<int>("cash");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("number");
    // Numbers are padded to five digits, and a longer one is kept whole; CashNumberOfEntry reads
    // the whole number back either way.
    QTest::newRow("five digits") << 3 << "00003 - 14/12/26" << "00003";
    QTest::newRow("six digits kept whole") << 123456 << "123456 - 14/12/26" << "123456";
}

void TestUnitVenDia::entriesAndTheirNumbers()
{
    QFETCH(int, cash);
    QFETCH(QString, entry);
    QFETCH(QString, number);
    QCOMPARE(CashEntryText(cash, QDate(2026, 12, 14)), entry);
    QCOMPARE(CashNumberOfEntry(entry), number);
    // An empty entry gives "0", the box's starting value.
    QCOMPARE(CashNumberOfEntry(QString()), QStringLiteral("0"));
}

void TestUnitVenDia::pickingPutsTheNumberIn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("field");
    QTest::newRow("Enter on the second") << "enter" << "00002";
    QTest::newRow("a letter on the second") << "letter" << "00002";
    QTest::newRow("double click on the third") << "double" << "00005";
    QTest::newRow("arrows only move") << "arrows" << "00002";
    QTest::newRow("closed without a choice") << "close" << "0";
}

void TestUnitVenDia::pickingPutsTheNumberIn()
{
    QFETCH(QString, how);
    QFETCH(QString, field);
    QVERIFY(sales());
    TFormVenDia dialog;
    QCOMPARE(dialog.EditCaixa->text(), QStringLiteral("0"));
    whenModal<TFormVerCaixa>([how](TFormVerCaixa *picker) {
        QCOMPARE(picker->windowTitle(), QStringLiteral("FormVerCaixa"));
        QListWidget *list = picker->ListBox1;
        // Down only moves from the first row to the second and leaves the picker open; Return then
        // takes 00002.
        if (how == QLatin1String("arrows")) {
            QTest::keyClick(list, Qt::Key_Down);
            QVERIFY(picker->isVisible());
            QTest::keyClick(list, Qt::Key_Return);
            return;
        }
        // Closing without a choice leaves the box at its starting 0.
        if (how == QLatin1String("close")) {
            picker->close();
            return;
        }
        // The picker lists 00001, 00002 and 00005, so row 1 is 00002 and row 2 is 00005.
        list->setCurrentRow(how == QLatin1String("double") ? 2 : 1);
        // A letter key such as A picks the current row, just as Return does.
        if (how == QLatin1String("double"))
            emit list->itemDoubleClicked(list->currentItem());
        else
            QTest::keyClick(list, how == QLatin1String("enter") ? Qt::Key_Return : Qt::Key_A);
    });
    dialog.BtnCaixas->click();
    QCOMPARE(dialog.EditCaixa->text(), field);
}

void TestUnitVenDia::reportOfOneCash()
{
    QVERIFY(sales());
    TFormVenDia dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Relatorio de venda por nota"));
    // The typed text is shown as it stands, "00002", while cash 3 below shows as "3".
    dialog.EditCaixa->setText(QStringLiteral("00002"));
    const QStringList lines = reportOf(dialog);
    QCOMPARE(lines.value(0), QStringLiteral("RELATÓRIO DE VENDA"));
    QVERIFY(lines.contains(QStringLiteral("CIDADE\tCAMPINAS - SP")));
    QVERIFY(lines.contains(QStringLiteral("Caixa de Numero.:00002")));
    const int head = int(lines.indexOf(QStringLiteral("NOTA\tDATA\tCLIENTE\tVENDEDOR\tVALOR")));
    QVERIFY(head > 0);
    // The sale's net amount of 36,25 is listed, not its 40.
    QCOMPARE(lines.mid(head + 1), (QStringList{"200001\t31/03/24\tConsumidor\t1\t36,25", "Total\t36,25"}));
    // Cash 1: two sales; the net value is the one listed.
    dialog.EditCaixa->setText(QStringLiteral("1"));
    const QStringList one = reportOf(dialog);
    QCOMPARE(one.mid(one.size() - 3),
             (QStringList{"100001\t30/03/24\tConsumidor\t1\t10,00", "100002\t02/04/24\tConsumidor\t1\t5,50", "Total\t15,50"}));
    QVERIFY(db.messages.isEmpty());
}

void TestUnitVenDia::cashWithoutSalesTotalsZero()
{
    QVERIFY(sales());
    TFormVenDia dialog;
    dialog.EditCaixa->setText(QStringLiteral("3"));
    const QStringList lines = reportOf(dialog);
    QVERIFY(lines.contains(QStringLiteral("Caixa de Numero.:3")));
    // With no sales, the column header is followed straight by a total of 0,00.
    QCOMPARE(lines.last(), QStringLiteral("Total\t0,00"));
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("NOTA\tDATA\tCLIENTE\tVENDEDOR\tVALOR"));
}

void TestUnitVenDia::everyRunGivesTheSameTotal()
{
    QVERIFY(sales());
    TFormVenDia dialog;
    dialog.EditCaixa->setText(QStringLiteral("1"));
    QStringList runs;
    dialog.showReport = [&](ReportForm &form) {
        for (int i = 0; i < 3; ++i)
            runs << form.Run().lines().last();
        // The form's running total is back at zero after each summary, so three runs each give
        // 15,50 instead of 31,00 and 46,50.
        QCOMPARE(static_cast<TFormVenDiaQui &>(form).Total()->value(), 0.0); // back to zero after the summary
    };
    dialog.BitBtn1->click();
    QCOMPARE(runs, QStringList(3, QStringLiteral("Total\t15,50")));
}

void TestUnitVenDia::onlyDigitsGoIn()
{
    TFormVenDia dialog;
    dialog.show();
    dialog.EditCaixa->selectAll();
    QTest::keyClicks(dialog.EditCaixa, QStringLiteral("a4b2"));
    // Letters are dropped as they are typed: "a4b2" leaves 42.
    QCOMPARE(dialog.EditCaixa->text(), QStringLiteral("42"));
    dialog.EditCaixa->clear();
    bool shown = false;
    dialog.showReport = [&](ReportForm &) { shown = true; };
    dialog.BitBtn1->click();
    QVERIFY(!shown);
    // An emptied box is refused with the same message as in the closing dialog, and the button is
    // enabled again.
    QCOMPARE(db.messages, QStringList{QStringLiteral("'' não é um número inteiro válido")});
    QVERIFY(dialog.BitBtn1->isEnabled());
}

QTEST_MAIN(TestUnitVenDia)
#include "tst_UnitVenDia.moc"
