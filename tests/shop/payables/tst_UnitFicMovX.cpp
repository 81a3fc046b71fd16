/*
 * Tests the supplier ledger card and the dialog that asks for it, each on a freshly set-up
 * database. Before every test, init names the company, adds the suppliers and then registers and
 * settles title 123 of supplier 5 through PayablesDesk, the way the screen does. It also adds a
 * title of supplier 9, who is not in the registry, and an undated ledger row of supplier 5. The
 * card tests feed supplierLedgerRows into TFormFicPQui and check the heading lines and the rows
 * after the column header. The dialog tests fill TFormFicMovX's boxes and click its buttons, with
 * showReport swapped so the card is run rather than shown; CompanyName is shared state, set in
 * init and cleared in cleanup.
 */
#include "PayablesFixture.h"
#include "base/Format.h"
#include "data/QueryDataset.h"
#include "payables/PayablesDesk.h"
#include "payables/UnitFicMovX.h"
#include "payables/UnitFicPQui.h"
#include "shell/SharedState.h"
#include "widgets/Input.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

// The supplier ledger card: a title registered and settled on the
// screen's desk, the card over periods around it, and its dialog.
class TestUnitFicMovX : public QObject
{
    Q_OBJECT
    PayablesFixture db;

    // Returns the lines after the column header, for comparing only the card's rows.
    static QStringList body(const QStringList &lines)
    {
        const auto head = std::find(lines.begin(), lines.end(), QStringLiteral("DATA\tHISTORICO\tDEBITO\tCREDITO"));
        // A missing header gives one marker line rather than an empty list, so the "no rows" case
        // cannot pass on a card that printed no table at all.
        return head == lines.end() ? QStringList{QStringLiteral("<no column header>")} : QStringList(head + 1, lines.end());
    }

    // The screen's way: 123 for supplier 5 on 01/03/24, 100,00, settled on 15/03/24.
    void registerAndSettle()
    {
        PayablesDesk desk(db.logon->Logon());
        // Title 123 must be absent, so the confirm below creates it rather than changing an
        // existing title.
        QVERIFY(desk.load(QStringLiteral("123")).found == PayablesDesk::Found::NotFound);
        desk.startRegistering();
        QVERIFY(desk.confirm(PayablesFixture::typedTitle()).written());
        // Reloads the title so loaded() holds what was just written, and settling starts from that
        // row.
        desk.load(QStringLiteral("123"));
        TitleEntry e = PayablesDesk::entryOf(*desk.loaded());
        desk.startSettling();
        // Only the settlement date changes on the copied entry; every other field stays as
        // registered.
        e.settlement = QStringLiteral("15/03/24");
        QVERIFY(desk.confirm(e).written());
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        CompanyName = QStringLiteral("LOCADORA ESTRELA");
        QVERIFY(db.addSuppliers());
        registerAndSettle();
        // A title of a supplier gone from the registry, and a ledger row of supplier 5 without a date.
        QVERIFY(db.addTitle({QStringLiteral("88"), 9, QStringLiteral("FILMES SUL"), QDate(2024, 3, 1), QDate(2024, 3, 20), {}, 70, {}, {}}));
        // This row has no DATA, and no expected body holds a row '99', so an undated row must fall
        // outside every period.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, VALOR, DC) VALUES (GEN_ID(PAGFIC, 1), '99', 5, 5, 'D')")));
    }
    void cleanup()
    {
        CompanyName.clear();
        db.tearDown();
    }

    void cardOverAPeriod_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("expected");
        // Both movements of 123 fall within March: the debit on 01/03/24 and the credit on
        // 15/03/24.
        QTest::newRow("the month") << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                   << QStringList{"01/03/24\t123\t100,00\t0,00", "15/03/24\t123\t0,00\t100,00"};
        // Starting on 02/03 drops the registration-day debit, so the first date is a lower bound
        // on the row date.
        QTest::newRow("from the day after the registration") << QDate(2024, 3, 2) << QDate(2024, 3, 31)
                                                             << QStringList{"15/03/24\t123\t0,00\t100,00"};
        // Ending on 15/03 still keeps the settlement credit, so the last date is included.
        QTest::newRow("up to the settlement day") << QDate(2024, 2, 1) << QDate(2024, 3, 15)
                                                  << QStringList{"01/03/24\t123\t100,00\t0,00", "15/03/24\t123\t0,00\t100,00"};
        // April has no movements: the header is printed but no row follows it.
        QTest::newRow("no rows") << QDate(2024, 4, 1) << QDate(2024, 4, 30) << QStringList{};
    }
    void cardOverAPeriod()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, expected);
        // The query must be opened before the form reads it.
        auto rows = supplierLedgerRows(db.logon->Logon(), 5, first, last);
        QVERIFY(rows->open());
        TFormFicPQui form(rows.get());
        form.SetFornecedor(5, QStringLiteral("DISTRIBUIDORA SOL"));
        form.SetPeriodo(Format::formatDate(first), Format::formatDate(last));
        const QStringList lines = form.Run().lines();
        QCOMPARE(lines.value(0), QStringLiteral("Contas a Pagar - Ficha de conta Corrente"));
        QVERIFY(lines.value(1).startsWith(QStringLiteral("EMPRESA\tLOCADORA ESTRELA")));
        QVERIFY(lines.value(2).startsWith(QStringLiteral("FORNECEDOR\t5  -  DISTRIBUIDORA SOL")));
        // Only the start of the period line is checked, up to the " A " between the two dates.
        QVERIFY(lines.value(3).startsWith(QStringLiteral("PERIODO\t") + Format::formatDate(first) + QStringLiteral(" A ")));
        QCOMPARE(body(lines), expected);
    }

    // Rows of one day in the order they were written, whatever their numbers.
    void rowsOfADayInTheOrderWritten()
    {
        // Duplicata '10' is written after 123's settlement on the same day; its 1234.5 prints as
        // "1.234,50".
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VALOR, DC) "
                                       "VALUES (GEN_ID(PAGFIC, 1), '10', 5, '2024-03-15', 1234.5, 'D')")));
        auto rows = supplierLedgerRows(db.logon->Logon(), 5, QDate(2024, 3, 15), QDate(2024, 3, 15));
        QVERIFY(rows->open());
        TFormFicPQui form(rows.get());
        // 123 comes before 10 although 10 is smaller both as text and as a number, so the rows of
        // one day follow the order they were written.
        QCOMPARE(body(form.Run().lines()), (QStringList{"15/03/24\t123\t0,00\t100,00", "15/03/24\t10\t1.234,50\t0,00"}));
    }

    void theDialog()
    {
        TFormFicMovX dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Ficha de Movimento / Fornecedor"));
        // The defaults are code "0", RadioVideo checked and the focus in the code box.
        QCOMPARE(dialog.EditCodigo->text(), QStringLiteral("0"));
        QVERIFY(dialog.RadioVideo->isChecked());
        QCOMPARE(QApplication::focusWidget(), dialog.EditCodigo);
        // Enter moves from the code box to the first date, then to the second date, then to the
        // print button.
        QCOMPARE(Input::enterTarget(dialog.EditCodigo), dialog.MaskEdit1);
        QCOMPARE(Input::enterTarget(dialog.MaskEdit1), dialog.MaskEdit2);
        QCOMPARE(Input::enterTarget(dialog.MaskEdit2), dialog.BitBtn1);
        QStringList lines;
        int shown = 0;
        // Running the form here, instead of showing it, lets the test read the card; shown counts
        // the calls.
        dialog.showReport = [&](ReportForm &form) {
            ++shown;
            lines = form.Run().lines();
        };
        dialog.EditCodigo->setText(QStringLiteral("5"));
        dialog.MaskEdit1->setText(QStringLiteral("01/03/24"));
        dialog.MaskEdit2->setText(QStringLiteral("31/03/24"));
        dialog.BitBtn1->click();
        QCOMPARE(shown, 1);
        QVERIFY(lines.contains(QStringLiteral("15/03/24\t123\t0,00\t100,00")));
        // Printing hides the dialog after one card.
        QVERIFY(!dialog.isVisible());

        // Supplier 0 closes the dialog without a card.
        TFormFicMovX zero;
        // Adds to the same counter, so a count still at 1 proves that no card was asked for.
        zero.showReport = [&](ReportForm &) { ++shown; };
        zero.show();
        // The code box is left at its default "0".
        zero.BitBtn1->click();
        QCOMPARE(shown, 1);
        QVERIFY(!zero.isVisible());
    }

    void codeOrDateToCorrect_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus"); // 0 the code, 1 the first date
        // The last column says where the focus goes: 0 is the code box, 1 is the first date.
        QTest::newRow("a code with a letter") << "5X" << "01/03/24" << "31/03/24" << "O código do fornecedor não é um número." << 0;
        QTest::newRow("the first date") << "5" << "32/03/24" << "31/03/24"
                                        << "Erro em uma das datas '32/03/24' não é uma data válida" << 1;
        // February 2024 has 29 days, so 31/02/24 is refused; a bad date in either box sends the
        // focus to the first date.
        QTest::newRow("the last date") << "5" << "01/03/24" << "31/02/24"
                                       << "Erro em uma das datas '31/02/24' não é uma data válida" << 1;
    }

    // A code or a date to correct is told, nothing is printed and
    // "&Imprimir" stays disabled: the operator leaves by "&Retornar".
    void codeOrDateToCorrect()
    {
        QFETCH(QString, code);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(int, focus);
        TFormFicMovX dialog;
        bool shown = false;
        dialog.showReport = [&](ReportForm &) { shown = true; };
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.EditCodigo->setText(code);
        dialog.MaskEdit1->setText(from);
        dialog.MaskEdit2->setText(to);
        // The focus is put on the last box so the check below shows that the dialog moved it.
        dialog.MaskEdit2->setFocus();
        dialog.BitBtn1->click();
        QCOMPARE(db.messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget(), focus == 0 ? static_cast<QWidget *>(dialog.EditCodigo) : dialog.MaskEdit1);
        QVERIFY(!shown);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.BitBtn1->isEnabled());
        dialog.BitBtn2->click();
        QVERIFY(!dialog.isVisible());
    }

    // A code no supplier has: the card says so in its heading.
    void aSupplierNotRegistered()
    {
        TFormFicMovX dialog;
        QStringList lines;
        dialog.showReport = [&](ReportForm &form) { lines = form.Run().lines(); };
        dialog.show();
        dialog.EditCodigo->setText(QStringLiteral("9"));
        dialog.MaskEdit1->setText(QStringLiteral("01/03/24"));
        dialog.MaskEdit2->setText(QStringLiteral("31/03/24"));
        dialog.BitBtn1->click();
        // Supplier 9 is not in the registry, so the heading prints the not-registered text in
        // place of a name.
        QVERIFY(lines.value(2).startsWith(QStringLiteral("FORNECEDOR\t9  -  Fornecedor não cadastrado")));
        // Title 88 of supplier 9, added in init, still appears as a debit of 70,00 on its issue
        // date.
        QCOMPARE(body(lines), QStringList{"01/03/24\t88\t70,00\t0,00"});
    }
};

QTEST_MAIN(TestUnitFicMovX)
#include "tst_UnitFicMovX.moc"
