/*
 * Tests MemDataset through its Dataset interface. Each test declares the same three fields through
 * declare and calls createDataset before adding rows. add puts in a row with insert, two setValue
 * calls and post, and texts reads the rows back in walk order from first to eof. So each expected
 * list shows both the sort on the index field and the order the rows were inserted in.
 */
#include "data/MemDataset.h"

#include <QSignalSpy>
#include <QTest>

// The in-memory work tables: kept in the order of a field, equal keys in the
// order they were added, and walked the way the screens walk datasets.
class TestMemDataset : public QObject
{
    Q_OBJECT

    static void add(MemDataset &ds, int code, const QString &text)
    {
        // A refused insert or post stops the test; QVERIFY2 prints lastError when post fails.
        QVERIFY(ds.insert());
        ds.setValue(QStringLiteral("Codigo"), code);
        ds.setValue(QStringLiteral("Historico"), text);
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
    }

    static QStringList texts(Dataset &ds)
    {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.text(QStringLiteral("Historico"));
        return out;
    }

    static void declare(MemDataset &ds)
    {
        ds.addField(QStringLiteral("Codigo"), QMetaType::Int);
        // Width 5: walkingAndStates posts five characters and is refused six.
        ds.addField(QStringLiteral("Historico"), QMetaType::QString, 5);
        // Display format: a value set as 2,5 shows as 2,50.
        ds.addField(QStringLiteral("Valor"), QMetaType::Double, 0, QStringLiteral("0.00"));
    }

private slots:
    void keptInOrderEqualKeysAsAdded()
    {
        MemDataset ds(QStringLiteral("TabBalancete"));
        declare(ds);
        ds.setIndexFieldNames(QStringLiteral("Codigo"));
        ds.createDataset();
        add(ds, 3, QStringLiteral("c1"));
        add(ds, 1, QStringLiteral("a1"));
        add(ds, 3, QStringLiteral("c2"));
        add(ds, 2, QStringLiteral("b1"));
        add(ds, 1, QStringLiteral("a2"));
        // Keys sort as 1,1,2,3,3, and within each key the rows keep their insertion order: a1
        // before a2, c1 before c2.
        QCOMPARE(texts(ds), (QStringList{"a1", "a2", "b1", "c1", "c2"}));
        // The row just posted is current, in its place.
        add(ds, 2, QStringLiteral("b2"));
        // b2 comes after a1, a2 and b1, so a recNo of 3 means rows are counted from zero.
        QCOMPARE(ds.recNo(), 3);
        // A changed key moves the row; it keeps its rank among equal keys.
        QVERIFY(ds.locate(QStringLiteral("Historico"), QStringLiteral("c1")));
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("Codigo"), 1);
        QVERIFY(ds.post());
        QCOMPARE(ds.text(QStringLiteral("Historico")), QStringLiteral("c1"));
        // c1 was added before a1 and a2, so once its key is 1 it sorts ahead of them.
        QCOMPARE(texts(ds), (QStringList{"c1", "a1", "a2", "b1", "b2", "c2"}));
        ds.setIndexFieldNames(QString());
        // With no index, rows come back in insertion order, with b2 last.
        QCOMPARE(texts(ds), (QStringList{"c1", "a1", "c2", "b1", "a2", "b2"}));
    }

    void walkingAndStates()
    {
        MemDataset ds(QStringLiteral("TabLocPedido"));
        declare(ds);
        // Before createDataset the dataset is closed, so insert is refused.
        QVERIFY(!ds.insert()); // closed
        ds.createDataset();
        QVERIFY(ds.eof());
        QVERIFY(ds.bof());
        QVERIFY(ds.isNull(QStringLiteral("Codigo")));
        add(ds, 1, QStringLiteral("x"));
        add(ds, 2, QStringLiteral("y"));
        ds.last();
        // last makes the final row current and also leaves eof true; first and prior likewise
        // leave bof true.
        QVERIFY(ds.eof());
        QCOMPARE(ds.text(QStringLiteral("Historico")), QStringLiteral("y"));
        ds.first();
        QVERIFY(ds.bof());
        ds.prior();
        QVERIFY(ds.bof());
        QCOMPARE(ds.text(QStringLiteral("Historico")), QStringLiteral("x"));
        // Moving off a row being edited posts it.
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("Valor"), QStringLiteral("2,5"));
        ds.next();
        QCOMPARE(ds.state(), Dataset::State::Browse);
        ds.first();
        QCOMPARE(ds.displayText(QStringLiteral("Valor")), QStringLiteral("2,50"));
        // A refused post keeps the row in edit and the dataset where it was.
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("Historico"), QStringLiteral("longo"));
        QVERIFY(ds.post());
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("Historico"), QStringLiteral("longo!"));
        // Moving off the row tries to post, the width check refuses six characters, and the row
        // stays in Edit with an error set; cancel then restores the posted text.
        ds.next();
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QVERIFY(!ds.lastError().isEmpty());
        ds.cancel();
        QCOMPARE(ds.text(QStringLiteral("Historico")), QStringLiteral("longo"));
        // Delete makes the next row current, or the one before at the end.
        QVERIFY(ds.remove());
        // The current row is the first of two, so removing it moves to y; removing y leaves the
        // dataset empty at eof.
        QCOMPARE(ds.text(QStringLiteral("Historico")), QStringLiteral("y"));
        QVERIFY(ds.remove());
        QVERIFY(ds.isEmpty());
        QVERIFY(ds.eof());
        add(ds, 5, QStringLiteral("z"));
        ds.close();
        QVERIFY(ds.open());
        // close drops all rows, so after open the row z is gone.
        QVERIFY(ds.isEmpty()); // closing dropped the rows
    }

    void filterLocateAndBookmark()
    {
        MemDataset ds(QStringLiteral("TabPedido"));
        declare(ds);
        ds.setIndexFieldNames(QStringLiteral("Codigo"));
        ds.createDataset();
        for (int i = 1; i <= 6; ++i)
            add(ds, i, QStringLiteral("h%1").arg(i));
        QVERIFY(ds.locate(QStringLiteral("Historico"), QStringLiteral("h4")));
        const QVariant mark = ds.bookmark();
        ds.setFilter(Predicate::greater(QStringLiteral("Codigo"), QStringLiteral("2")) && Predicate::less(QStringLiteral("Codigo"), 6));
        // setFilter alone changes nothing; the count stays 6 until setFiltered.
        QCOMPARE(ds.recordCount(), 6); // not yet switched on
        ds.setFiltered(true);
        // Codigo above 2 and below 6 keeps keys 3, 4 and 5; the lower bound is given as text
        // against an integer field.
        QCOMPARE(texts(ds), (QStringList{"h3", "h4", "h5"}));
        // locate searches only the filtered rows, so h1 is not found.
        QVERIFY(!ds.locate(QStringLiteral("Historico"), QStringLiteral("h1")));
        QVERIFY(ds.locate(QStringLiteral("HISTORICO"), QStringLiteral("H5"), Dataset::CaseInsensitive));
        // The bookmark taken before filtering still reaches h4, which passes the filter.
        QVERIFY(ds.gotoBookmark(mark));
        QCOMPARE(ds.text(QStringLiteral("Historico")), QStringLiteral("h4"));
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 6);
        QCOMPARE(ds.lookupValue(QStringLiteral("Codigo"), QStringLiteral("6"), QStringLiteral("Historico")).toString(), QStringLiteral("h6"));
    }

    void signalsForGridsAndBoundFields()
    {
        MemDataset ds(QStringLiteral("TabPedido"));
        declare(ds);
        ds.createDataset();
        QSignalSpy data(&ds, &Dataset::dataChanged);
        QSignalSpy state(&ds, &Dataset::stateChanged);
        QSignalSpy field(&ds, &Dataset::fieldChanged);
        add(ds, 1, QStringLiteral("a"));
        // One fieldChanged per setValue in add, and one stateChanged each for going into insert
        // and back to browse.
        QCOMPARE(field.count(), 2);
        QCOMPARE(state.count(), 2); // insert, post
        QVERIFY(data.count() >= 1);
        // After post the dataset is browsing, so setValue leaves the value at 1.
        ds.setValue(QStringLiteral("Codigo"), 9); // not in edit: refused
        QCOMPARE(ds.asInt(QStringLiteral("Codigo")), 1);
    }
};

QTEST_GUILESS_MAIN(TestMemDataset)
#include "tst_memdataset.moc"
