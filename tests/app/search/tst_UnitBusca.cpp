// The customer search on the customer table: what each keystroke makes
// current, the dependant filter, the chooser and what closing hands back.
#include "SearchTestDb.h"
#include "SqlLog.h"
#include "shell/SharedState.h"
#include "data/TableDataset.h"
#include "widgets/Messages.h"
#include "search/UnitBusca.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {
// Walks the dataset from first to eof collecting each row's CODIGO, so it lists exactly what the
// current filter lets through, in the current order. It leaves the cursor past the last row, so
// read the current row before calling it. An empty view gives an empty list.
QStringList codesInView(Dataset &ds)
{
    QStringList codes;
    for (ds.first(); !ds.eof(); ds.next())
        codes << ds.text(QStringLiteral("CODIGO"));
    return codes;
}
}

// The seven customers are inserted once for all slots, while init gives each slot a freshly opened
// dataset over them, so a filter, sort order or cursor move left by one test never reaches the
// next.
class TestUnitBusca : public QObject
{
    Q_OBJECT
    SearchTestDb db{QStringLiteral("busca")};
    std::unique_ptr<TableDataset> customers;

    // CNPJ is the code zero-padded to 11 digits, so code 12 gives "00000000012". Dependants are
    // placed by position: entry k goes to DEPEN(k+1), and an empty entry writes no column, so
    // {QString(), "MARIANA"} fills only DEPEN2.
    bool addCustomer(int id, int code, const QString &name, const QStringList &dependents = {})
    {
        QVariantMap row{{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), code}, {QStringLiteral("NOME"), name},
                        {QStringLiteral("CNPJ"), QStringLiteral("%1").arg(code, 11, 10, QLatin1Char('0'))}};
        for (int k = 0; k < dependents.size(); ++k)
            if (!dependents.at(k).isEmpty())
                row.insert(QStringLiteral("DEPEN%1").arg(k + 1), dependents.at(k));
        return db.insert(QStringLiteral("CLIENTES"), row);
    }

    // The form's widgets, as a caller's operator reaches them.
    static void chooseMode(TFormBusca &form, int index)
    {
        // The index is the button's position in findChildren's result; these tests use 0 for the
        // holder mode and 1 for the dependant mode.
        form.findChild<QGroupBox *>(QStringLiteral("RadioGroup1"))->findChildren<QRadioButton *>().at(index)->click();
    }
    static void searchDependents(TFormBusca &form, const QString &typed)
    {
        // The mode is chosen before Procurar is clicked, so the click searches dependants with the
        // text just put in Edit2.
        chooseMode(form, 1);
        form.findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(typed);
        form.findChild<QPushButton *>(QStringLiteral("Procurar"))->click();
    }
    static QList<QRadioButton *> options(TFormBusca &form)
    {
        return form.findChild<QGroupBox *>(QStringLiteral("RadioGroup2"))->findChildren<QRadioButton *>();
    }
    static QTableView *grid(TFormBusca &form) { return form.findChild<QTableView *>(QStringLiteral("DBGrid1")); }
    // Dependants beginning with ANA, MARCOS current, Enter in the grid.
    bool chooseOnMarcos(TFormBusca &form, int enters)
    {
        searchDependents(form, QStringLiteral("ANA"));
        if (!customers->locate(QStringLiteral("CODIGO"), 30))
            return false;
        for (int i = 0; i < enters; ++i)
            QTest::keyClick(grid(form), Qt::Key_Return);
        return form.isVisible();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(db.open());
        // Inserted out of ID order, so that "first of equal names" means the
        // name order and not the order rows reached the table.
        QVERIFY(addCustomer(1, 12, QStringLiteral("JOAO")));
        // MARIA's only dependant sits in DEPEN2 and contains ANA without beginning with it, so the
        // ANA search must skip her while MARI finds her.
        QVERIFY(addCustomer(2, 20, QStringLiteral("MARIA"), {QString(), QStringLiteral("MARIANA")}));
        // MARCOS has dependants only in slots 1 and 4, which is why the chooser shows slots 02, 03
        // and 05 empty.
        QVERIFY(addCustomer(3, 30, QStringLiteral("MARCOS"),
                            {QStringLiteral("JOSE"), QString(), QString(), QStringLiteral("ANA PAULA")}));
        QVERIFY(addCustomer(9, 90, QStringLiteral("PEDRO")));
        QVERIFY(addCustomer(5, 50, QStringLiteral("PEDRO")));
        QVERIFY(addCustomer(6, 60, QStringLiteral("ZELIA"), {QStringLiteral("ANA")}));
        // D'ANA puts a quote in stored data and begins with D, so ANA does not list RUI while
        // "D'A" does.
        QVERIFY(addCustomer(7, 70, QStringLiteral("RUI"), {QString(), QString(), QStringLiteral("D'ANA")}));
    }

    void init()
    {
        customers = std::make_unique<TableDataset>(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), db.connection());
        QVERIFY2(customers->open(), qPrintable(customers->lastError()));
        // "unset" is a sentinel distinct from the empty string: a test that still sees it knows
        // the form never wrote the value, while "" is a value the form can write, for an empty
        // dependant slot or when no customer is listed.
        SelectedCustomerCode = QStringLiteral("unset");
        SelectedDependent = QStringLiteral("unset");
    }
    void cleanup() { customers.reset(); }

    void holderTyping_data()
    {
        QTest::addColumn<QStringList>("typed"); // the edit's text after each keystroke
        QTest::addColumn<QString>("code");
        // In name order the customers are JOAO, MARCOS, MARIA, PEDRO, PEDRO, RUI, ZELIA; "MA"
        // lands on the first name starting with it, MARCOS (30), and only "MARI" rules him out and
        // reaches MARIA (20).
        QTest::newRow("MA: MARCOS before MARIA") << QStringList{"M", "MA"} << "30";
        QTest::newRow("MAR keeps MARCOS") << QStringList{"M", "MA", "MAR"} << "30";
        QTest::newRow("MARI moves to MARIA") << QStringList{"M", "MA", "MAR", "MARI"} << "20";
        QTest::newRow("typed small") << QStringList{"m", "ma", "mari"} << "20";
        // A text no name begins with leaves the row the previous keystroke chose, and "X" from the
        // start leaves the first row, JOAO (12).
        QTest::newRow("a miss stays") << QStringList{"MARI", "MARIX"} << "20";
        QTest::newRow("clearing stays") << QStringList{"MARI", ""} << "20";
        QTest::newRow("no match from the start") << QStringList{"X"} << "12";
        QTest::newRow("equal names: first in name order") << QStringList{"PEDRO"} << "50";
        QTest::newRow("name with a quote") << QStringList{"R", "RU"} << "70";
    }
    void holderTyping()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, code);
        // The search runs without a form: begin comes before the typed texts, and the outcome is
        // read from the shared dataset's current row.
        CustomerSearch search(*customers);
        search.begin();
        for (const QString &text : typed)
            search.holderTyped(text);
        QCOMPARE(customers->text(QStringLiteral("CODIGO")), code);
    }

    // The same through the form's edit, closed with Enter there.
    void typingInTheHolderEdit()
    {
        TFormBusca form(*customers);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        // Cleared first so the keystrokes make up the whole text; the edit shows "MARI" for the
        // typed "mari", and Enter there both closes the form and publishes MARIA's code.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("mari"));
        QCOMPARE(edit->text(), QStringLiteral("MARI"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(SelectedCustomerCode, QStringLiteral("20"));
    }

    void closingHandsBackTheCurrentRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("moves"); // rows moved down in the grid first
        QTest::addColumn<QString>("code");
        // No move leaves the first row by name, JOAO (12); one move gives MARCOS (30) and two give
        // MARIA (20), whichever way the form closes.
        QTest::newRow("close box, nothing typed") << "close" << 0 << "12";
        QTest::newRow("close box after a move") << "close" << 1 << "30";
        QTest::newRow("Escape") << "escape" << 2 << "20";
        QTest::newRow("Enter in the grid") << "grid" << 1 << "30";
    }
    void closingHandsBackTheCurrentRow()
    {
        QFETCH(QString, how);
        QFETCH(int, moves);
        QFETCH(QString, code);
        TFormBusca form(*customers);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The rows are moved on the dataset itself after show, so the expected codes show the form
        // reads the current row when it closes.
        for (int i = 0; i < moves; ++i)
            customers->next();
        if (how == QLatin1String("close"))
            form.close();
        else if (how == QLatin1String("escape"))
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            QTest::keyClick(grid(form), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(SelectedCustomerCode, code);
        QCOMPARE(SelectedDependent, QStringLiteral("unset"));
    }

    void dependentSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed"); // in DEPEN1 order
        // Only values beginning with the text match, listed in DEPEN1 order: ZELIA's DEPEN1 "ANA"
        // sorts before MARCOS's DEPEN1 "JOSE", so 60 comes before 30 although MARCOS matched in
        // DEPEN4.
        QTest::newRow("ANA: 1st and 4th dependant, not MARIANA") << "ANA" << QStringList{"60", "30"};
        QTest::newRow("trimmed") << "  ANA PAULA " << QStringList{"30"};
        QTest::newRow("inside a name is no match") << "NA" << QStringList{};
        QTest::newRow("MARI") << "MARI" << QStringList{"20"};
        QTest::newRow("quote in the text") << "D'A" << QStringList{"70"};
        // The text is matched as a literal, so one shaped to close a quoted string matches no
        // dependant and lists nobody.
        QTest::newRow("quote that could end a literal") << "' OR ''='" << QStringList{};
        QTest::newRow("nothing matches") << "ZZ" << QStringList{};
    }
    void dependentSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        CustomerSearch search(*customers);
        search.begin();
        search.setMode(CustomerSearch::Mode::Dependent);
        search.searchDependents(typed);
        QCOMPARE(codesInView(*customers), listed);
    }

    // Opened over customers left in code order on one in the middle, the
    // search reads once: the rows around that customer in name order,
    // those the grid shows above it among them; "Procurar" reads once too,
    // in dependant order, wherever the rows stood.
    void openingAndProcurarReadOnce()
    {
        // The caller's dataset is left in code order on code 50, the ID 5 PEDRO; the form must
        // keep him current while showing name order, with MARIA above him and the code 90 PEDRO
        // below in column 1.
        customers->setIndexFieldNames(QStringLiteral("CODIGO"));
        QVERIFY(customers->locate(QStringLiteral("CODIGO"), 50));
        // SqlLog is created after the locate so only reads caused by the form are counted;
        // processEvents lets deferred reads happen before counting.
        SqlLog log;
        TFormBusca form(*customers);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        QCOMPARE(log.selects(), 1);
        QCOMPARE(customers->text(QStringLiteral("CODIGO")), QStringLiteral("50"));
        QTableView *view = grid(form);
        const int current = view->currentIndex().row();
        QCOMPARE(view->model()->index(current - 1, 1).data().toString(), QStringLiteral("MARIA"));
        QCOMPARE(view->model()->index(current + 1, 1).data().toString(), QStringLiteral("PEDRO"));
        log.clear();
        searchDependents(form, QStringLiteral("ANA"));
        QCoreApplication::processEvents();
        QCOMPARE(log.selects(), 1);
        QCOMPARE(codesInView(*customers), (QStringList{"60", "30"}));
    }

    // A dependant's name the database cannot hold: the search says so
    // instead of an empty list that looks like nobody.
    void dependentSearchForTextTheDatabaseCannotHold()
    {
        QStringList shown;
        // The responder records each message and answers Ok instead of showing a box; it is
        // removed straight after the search, so later tests get normal messages even if a
        // comparison below fails.
        Messages::setResponder([&](const Messages::Request &r) {
            shown << r.text;
            return QMessageBox::Ok;
        });
        TFormBusca form(*customers);
        searchDependents(form, QStringLiteral("ANA \u0141"));
        Messages::setResponder({});
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(u"busca de dependentes não pôde ser feita") && shown.first().contains(u"\u0141"),
                 qPrintable(shown.first()));
        // A plain search afterwards still lists 60 and 30, so the failed query left the form
        // usable.
        searchDependents(form, QStringLiteral("ANA"));
        QCOMPARE(codesInView(*customers), (QStringList{"60", "30"}));
    }

    void enterInTheGridTwiceGivesFiveOptions()
    {
        TFormBusca form(*customers);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(chooseOnMarcos(form, 2));
        QStringList texts;
        for (QRadioButton *option : options(form)) {
            texts << option->text();
            QVERIFY(!option->isChecked());
        }
        // Each option is the two-digit slot number, " - " and that DEPENn value, with empty slots
        // kept so the numbers line up with the columns.
        QCOMPARE(texts, (QStringList{"01 - JOSE", "02 - ", "03 - ", "04 - ANA PAULA", "05 - "}));
    }

    void confirmar_data()
    {
        QTest::addColumn<int>("option"); // 0: none chosen
        QTest::addColumn<QString>("dependent");
        // Option 0 clicks nothing and expects the sentinel, so Confirmar without a choice leaves
        // SelectedDependent alone; option 2 is MARCOS's empty DEPEN2 and writes "".
        QTest::newRow("no option leaves it") << 0 << "unset";
        QTest::newRow("4th dependant") << 4 << "ANA PAULA";
        QTest::newRow("an empty one") << 2 << "";
    }
    void confirmar()
    {
        QFETCH(int, option);
        QFETCH(QString, dependent);
        TFormBusca form(*customers);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(chooseOnMarcos(form, 1));
        if (option > 0)
            options(form).at(option - 1)->click();
        form.findChild<QPushButton *>(QStringLiteral("Confirmar"))->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(SelectedDependent, dependent);
        QCOMPARE(SelectedCustomerCode, QStringLiteral("30"));
    }

    // After a dependant search the callers find any customer again, and those
    // that read the current row at once still see the one chosen.
    void closingLeavesTheDatasetUnfiltered_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::newRow("on a match") << "ANA" << "60";
        // ZZ lists nobody, so closing hands back "" as the code; with ANA the first listed row,
        // ZELIA (60), stays current after the filter is dropped.
        QTest::newRow("nothing listed") << "ZZ" << "";
    }
    void closingLeavesTheDatasetUnfiltered()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        TFormBusca form(*customers);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        searchDependents(form, typed);
        form.close();
        QCOMPARE(SelectedCustomerCode, code);
        QVERIFY(!customers->filtered());
        // All seven customers count again, and locating MARIA (20), whom the ANA filter hid, shows
        // every row is reachable once more.
        QCOMPARE(customers->recordCount(), 7);
        if (!code.isEmpty())
            QCOMPARE(customers->text(QStringLiteral("CODIGO")), code);
        QVERIFY(customers->locate(QStringLiteral("CODIGO"), 20));
    }

    // A double click takes the customer in either mode, never a dependant.
    void doubleClickInDependentMode()
    {
        TFormBusca form(*customers);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        searchDependents(form, QStringLiteral("ANA PAULA"));
        QTableView *view = grid(form);
        const QModelIndex cell = view->model()->index(0, 1);
        // The single click first makes the cell current; ANA PAULA lists only MARCOS, so row 0 is
        // his.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QVERIFY(!form.isVisible());
        QCOMPARE(SelectedCustomerCode, QStringLiteral("30"));
        QCOMPARE(SelectedDependent, QStringLiteral("unset"));
    }

    // Back to "Titular" after a dependant search: all customers, and a typed
    // name lands on the first in name order, not in dependant order (where
    // MARIA, without dependants, comes before MARCOS).
    void backToHolderMode_data()
    {
        QTest::addColumn<bool>("throughForm");
        QTest::newRow("search alone") << false;
        QTest::newRow("form") << true;
    }
    void backToHolderMode()
    {
        QFETCH(bool, throughForm);
        // Both paths take the same steps: ANA in dependant mode, back to holder mode, then MAR,
        // which in name order lands on MARCOS (30).
        if (throughForm) {
            TFormBusca form(*customers);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            searchDependents(form, QStringLiteral("ANA"));
            chooseMode(form, 0);
            form.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("MAR"));
        } else {
            CustomerSearch search(*customers);
            search.begin();
            search.setMode(CustomerSearch::Mode::Dependent);
            search.searchDependents(QStringLiteral("ANA"));
            search.setMode(CustomerSearch::Mode::Holder);
            search.holderTyped(QStringLiteral("MAR"));
        }
        QVERIFY(!customers->filtered());
        QCOMPARE(customers->text(QStringLiteral("CODIGO")), QStringLiteral("30"));
    }
};

QTEST_MAIN(TestUnitBusca)
#include "tst_UnitBusca.moc"
