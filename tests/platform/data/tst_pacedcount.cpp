/*
 * Tests PacedCount against a copy of the test database, opened once under the connection name P.
 * fill empties PRODUTOS and adds rows with and without an ID. Each test starts a count and waits
 * on its counted or failed signal. The expected totals are the rows fill and the test inserted, so
 * a count that skips or repeats rows across slices shows up as a wrong number.
 */
#include "TestDb.h"
#include "data/PacedCount.h"
#include "data/Transaction.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// A count read a slice at a time between the events of the loop: the same
// number one COUNT(*) gives, whatever the slices and the null keys.
class TestPacedCount : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    const QString conn = QStringLiteral("P");
    QSqlDatabase db() { return QSqlDatabase::database(conn); }

    void fill(int keyed, int nulls)
    {
        QVERIFY(TestDb::exec(db(), QStringLiteral("DELETE FROM PRODUTOS")));
        // Keys with gaps, so that slices do not fall on round numbers.
        for (int i = 1; i <= keyed; ++i)
            QVERIFY(TestDb::exec(db(), QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO) VALUES (?, ?)"), {i * 3 + (i % 2), QString::number(i)}));
        // These rows leave ID out; they are the rows without a key.
        for (int i = 0; i < nulls; ++i)
            QVERIFY(TestDb::exec(db(), QStringLiteral("INSERT INTO PRODUTOS (CODIGO) VALUES (?)"), {QStringLiteral("N%1").arg(i)}));
    }

private slots:
    void initTestCase() { QVERIFY(TestDb::open(TestDb::copyPristine(dir), conn).isOpen()); }
    void cleanupTestCase() { TestDb::close(conn); }

    void countsEveryRow_data()
    {
        QTest::addColumn<int>("keyed");
        QTest::addColumn<int>("nulls");
        QTest::addColumn<int>("slice");
        QTest::newRow("an empty table") << 0 << 0 << 3;
        QTest::newRow("fewer rows than a slice") << 2 << 0 << 3;
        QTest::newRow("exactly a slice") << 3 << 0 << 3;
        QTest::newRow("several slices and a part") << 10 << 0 << 3;
        QTest::newRow("rows without a key") << 7 << 2 << 3;
        QTest::newRow("only rows without a key") << 0 << 2 << 3;
    }

    void countsEveryRow()
    {
        QFETCH(int, keyed);
        QFETCH(int, nulls);
        QFETCH(int, slice);
        fill(keyed, nulls);
        PacedCount count(conn, QStringLiteral("PRODUTOS"), QStringLiteral("ID"));
        count.setSliceRows(slice);
        QSignalSpy counted(&count, &PacedCount::counted);
        QSignalSpy failed(&count, &PacedCount::failed);
        count.start();
        // start only schedules the work, so there can be no result before the loop runs.
        QVERIFY(counted.isEmpty()); // nothing read before the loop runs
        QVERIFY(counted.wait());
        QCOMPARE(counted.size(), 1);
        // One signal whose first argument is keyed + nulls; for 10 rows with slices of 3 that is
        // three full slices and one of a single row.
        QCOMPARE(counted.first().first().toInt(), keyed + nulls);
        QVERIFY(failed.isEmpty());
        QVERIFY(!count.running());
    }

    // The loop serves its events between the slices, and a count started
    // again while one is under way gives one answer, of the table as it is.
    void theLoopRunsBetweenSlices()
    {
        fill(10, 1);
        PacedCount count(conn, QStringLiteral("PRODUTOS"), QStringLiteral("ID"));
        count.setSliceRows(3);
        QSignalSpy counted(&count, &PacedCount::counted);
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
        // An interval of 0 fires whenever the loop is free, so ticks counts the turns the loop got
        // while the count ran.
        tick.start(0);
        count.start();
        // On the first loop turn, while the first count is under way, a row is added and start is
        // called again.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(TestDb::exec(db(), QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO) VALUES (?, ?)"), {1000, QStringLiteral("X")}));
            count.start();
        });
        QVERIFY(counted.wait());
        tick.stop();
        QCOMPARE(counted.size(), 1);
        // 10 keyed rows, 1 null row and the row with ID 1000: one answer of 12 shows the restart
        // replaced the first count.
        QCOMPARE(counted.first().first().toInt(), 12);
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    }

    // No slice reads inside a transaction another unit holds open.
    void waitsForAnOpenTransaction()
    {
        fill(4, 0);
        PacedCount count(conn, QStringLiteral("PRODUTOS"), QStringLiteral("ID"));
        count.setSliceRows(3);
        QSignalSpy counted(&count, &PacedCount::counted);
        {
            TransactionScope scope(db());
            QVERIFY(scope.isActive());
            QVERIFY(TestDb::exec(db(), QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO) VALUES (?, ?)"), {500, QStringLiteral("T")}));
            count.start();
            // qWait spins the loop for 100 ms; while the scope is open, the count must stay
            // running and emit nothing.
            QTest::qWait(100);
            QVERIFY(counted.isEmpty());
            QVERIFY(count.running());
            scope.rollback();
        }
        QVERIFY(counted.wait());
        // The rollback removed row 500, so the count sees only the 4 rows fill made.
        QCOMPARE(counted.first().first().toInt(), 4);
    }

    void aFailedReadIsTold()
    {
        // A table the database does not have makes the read fail: failed carries a non-empty text,
        // and counted never fires.
        PacedCount count(conn, QStringLiteral("NAO_EXISTE"), QStringLiteral("ID"));
        QSignalSpy counted(&count, &PacedCount::counted);
        QSignalSpy failed(&count, &PacedCount::failed);
        count.start();
        QVERIFY(failed.wait());
        QVERIFY(!failed.first().first().toString().isEmpty());
        QVERIFY(counted.isEmpty());
        QVERIFY(!count.running());
    }
};

QTEST_MAIN(TestPacedCount)
#include "tst_pacedcount.moc"
