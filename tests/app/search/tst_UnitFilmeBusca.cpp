// The title search on the title table: the copy each keystroke makes
// current, the caller's filter kept, and the code closing hands back.
#include "SearchTestDb.h"
#include "shell/SharedState.h"
#include "data/TableDataset.h"
#include "search/UnitFilmeBusca.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

// Each test gets a fresh, open dataset over the five copies, and SelectedProductCode starts as
// "unset" so a test can tell whether the search wrote it.
class TestUnitFilmeBusca : public QObject
{
    Q_OBJECT
    SearchTestDb db{QStringLiteral("filmebusca")};
    std::unique_ptr<TableDataset> titles;

    bool addCopy(int id, const QString &code, const QString &name, int genre)
    {
        return db.insert(QStringLiteral("LOCACAO"), {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), code},
                                                     {QStringLiteral("NOME"), name}, {QStringLiteral("GENERO"), genre},
                                                     {QStringLiteral("DIRETOR"), QStringLiteral("D")},
                                                     {QStringLiteral("ARTISTA"), QStringLiteral("A")}});
    }
    QString code() const { return titles->text(QStringLiteral("CODIGO")); }

private slots:
    void initTestCase()
    {
        QVERIFY(db.open());
        // Three copies of one title, reaching the table out of ID order.
        QVERIFY(addCopy(1, QStringLiteral("000001"), QStringLiteral("MATRIX"), 1));
        // The ALIEN copies go in as IDs 4, 3 and 6, yet the copy a search lands on is 000003, the
        // lowest code, not the first inserted. Copies 4 and 6 are genre 2, which the filtered rows
        // rely on.
        QVERIFY(addCopy(4, QStringLiteral("000004"), QStringLiteral("ALIEN"), 2));
        QVERIFY(addCopy(3, QStringLiteral("000003"), QStringLiteral("ALIEN"), 1));
        QVERIFY(addCopy(6, QStringLiteral("000006"), QStringLiteral("ALIEN"), 2));
        QVERIFY(addCopy(2, QStringLiteral("000002"), QStringLiteral("BATMAN"), 1));
    }
    void init()
    {
        titles = std::make_unique<TableDataset>(QStringLiteral("TabLocacao"), QStringLiteral("LOCACAO"), db.connection());
        QVERIFY2(titles->open(), qPrintable(titles->lastError()));
        SelectedProductCode = QStringLiteral("unset");
    }
    void cleanup() { titles.reset(); }

    void typing_data()
    {
        QTest::addColumn<bool>("genre2Only"); // a filter the caller left on
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("code");
        // In name order: ALIEN 000003, 000004, 000006, BATMAN 000002, MATRIX 000001. With only
        // genre 2 shown, ALIEN gives 000004, and BATMAN, hidden, leaves that first shown copy
        // current. With nothing typed the freshly opened dataset stays on 000001.
        QTest::newRow("copies of one title: the first") << false << QStringList{"A", "AL"} << "000003";
        QTest::newRow("whole name") << false << QStringList{"ALIEN"} << "000003";
        QTest::newRow("typed small") << false << QStringList{"b"} << "000002";
        QTest::newRow("a miss stays") << false << QStringList{"B", "BX"} << "000002";
        QTest::newRow("clearing stays") << false << QStringList{"M", ""} << "000001";
        QTest::newRow("nothing typed: the copy that was current") << false << QStringList{} << "000001";
        QTest::newRow("caller's filter: first shown copy") << true << QStringList{"ALIEN"} << "000004";
        QTest::newRow("caller's filter hides the title") << true << QStringList{"BATMAN"} << "000004";
    }
    void typing()
    {
        QFETCH(bool, genre2Only);
        QFETCH(QStringList, typed);
        QFETCH(QString, code);
        if (genre2Only) {
            // The filter is set and switched on before the search begins, as a caller would leave
            // it; the last check expects it still on, and not switched on when the caller set
            // none.
            titles->setFilter(Predicate::equal(QStringLiteral("GENERO"), 2));
            titles->setFiltered(true);
        }
        TitleSearch search(*titles);
        search.begin();
        for (const QString &text : typed)
            search.typed(text);
        // finish publishes the current row's code, so the global and the dataset's current row
        // must agree.
        search.finish();
        QCOMPARE(this->code(), code);
        QCOMPARE(SelectedProductCode, code);
        QCOMPARE(titles->filtered(), genre2Only);
    }

    // Enter in the edit goes to the grid, where the operator takes another
    // copy of the title; closing in any way hands back the copy current then.
    void closing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Enter in the grid") << false;
        QTest::newRow("close box") << true;
    }
    void closing()
    {
        QFETCH(bool, closeBox);
        TFormFilmeBusca form(*titles);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Typing moves the dataset as it goes; Enter in the edit keeps the form open, and next
        // then takes the second ALIEN copy, 000004, which either way of closing hands back.
        QTest::keyClicks(form.searchEdit(), QStringLiteral("alien"));
        QCOMPARE(code(), QStringLiteral("000003"));
        QTest::keyClick(form.searchEdit(), Qt::Key_Return);
        QVERIFY(form.isVisible());
        titles->next();
        if (closeBox)
            form.close();
        else
            QTest::keyClick(form.grid(), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(SelectedProductCode, QStringLiteral("000004"));
        // The test expects the dataset left ordered by "Nome" after closing.
        QCOMPARE(titles->indexFieldNames(), QStringLiteral("Nome"));
    }
};

QTEST_MAIN(TestUnitFilmeBusca)
#include "tst_UnitFilmeBusca.moc"
