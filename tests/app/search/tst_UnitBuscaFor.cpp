// The supplier search on the supplier table: the row each keystroke makes
// current and the row left current when it closes.
#include "SearchTestDb.h"
#include "data/TableDataset.h"
#include "search/UnitBuscaFor.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

// The dataset is created for each test but not opened here; the form opens it itself in name
// order, while movingInTheGrid opens it first.
class TestUnitBuscaFor : public QObject
{
    Q_OBJECT
    SearchTestDb db{QStringLiteral("buscafor")};
    std::unique_ptr<TableDataset> suppliers;

    bool addSupplier(int id, const QString &name)
    {
        // CODIGO is set equal to ID, so code() names the row by its insert id.
        return db.insert(QStringLiteral("FORNECEDOR"),
                         {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGO"), id}, {QStringLiteral("NOME"), name}});
    }
    int code() const { return suppliers->asInt(QStringLiteral("CODIGO")); }

private slots:
    void initTestCase()
    {
        QVERIFY(db.open());
        QVERIFY(addSupplier(1, QStringLiteral("DISTRIBUIDORA ALFA")));
        QVERIFY(addSupplier(2, QStringLiteral("BETA FILMES")));
        QVERIFY(addSupplier(3, QStringLiteral("CASA DO DVD")));
        QVERIFY(addSupplier(4, QStringLiteral("CASA BRANCA")));
    }
    void init()
    {
        suppliers = std::make_unique<TableDataset>(QStringLiteral("TabForne"), QStringLiteral("FORNECEDOR"), db.connection());
    }
    void cleanup() { suppliers.reset(); }

    // Typed over the edit's first space, then Enter there.
    void typingThenEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        // In name order: BETA FILMES (2), CASA BRANCA (4), CASA DO DVD (3), DISTRIBUIDORA ALFA
        // (1). ZZZ matches nothing and leaves CASA DO DVD (3), located before typing; CASA lands
        // on CASA BRANCA (4); BETX stays on BETA FILMES (2) after BET matched.
        QTest::newRow("no supplier begins so: the row before") << "ZZZ" << 3;
        QTest::newRow("CASA: first in name order") << "CASA" << 4;
        QTest::newRow("typed small") << "distr" << 1;
        QTest::newRow("a miss after a match stays") << "BETX" << 2;
    }
    void typingThenEnter()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        TFormBuscaFor form(*suppliers); // opens the dataset, in name order
        QVERIFY(suppliers->active());
        // Located after the form has opened the dataset, so the starting row is known for the ZZZ
        // row.
        QVERIFY(suppliers->locate(QStringLiteral("CODIGO"), 3));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLineEdit *edit = form.searchEdit();
        // Selecting all lets the typed text replace whatever the edit held.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(this->code(), code);
    }

    // The grid follows the locate; the arrow keys take the next supplier.
    void movingInTheGrid()
    {
        QVERIFY(suppliers->open());
        TFormBuscaFor form(*suppliers);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.searchEdit()->setText(QStringLiteral("BETA"));
        QCOMPARE(form.grid()->currentIndex().row(), 0);
        form.grid()->setFocus();
        // BETA FILMES is row 0 in name order; Down moves to CASA BRANCA, which Enter hands back as
        // 4.
        QTest::keyClick(form.grid(), Qt::Key_Down);
        QTest::keyClick(form.grid(), Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(code(), 4);
    }
};

QTEST_MAIN(TestUnitBuscaFor)
#include "tst_UnitBuscaFor.moc"
