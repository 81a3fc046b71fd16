#include "files/LineFile.h"
#include "data/ReadRows.h"
#include "report/Report.h"
#include "report/ReportOutput.h"
#include "data/TableDataset.h"
#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A read that fails half way must never pass for a complete one. The engine
// ends a fetch that fails just as it ends the last row; here a computed
// column that divides by zero on one row makes the failure, at a place of
// the test's choosing: within the first window a dataset reads, or past it.
class TestReadRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    const QString conn = QStringLiteral("R");

    // Table FALHA with ids 1..rows; reading the row whose ID is badId fails.
    void makeTable(int rows, int badId)
    {
        QSqlDatabase db = QSqlDatabase::database(conn);
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE FALHA (ID INTEGER, NOME VARCHAR(20), "
                                      "X COMPUTED BY (1 / (ID - %1)))").arg(badId)));
        QVERIFY(db.transaction());
        q.prepare(QStringLiteral("INSERT INTO FALHA (ID, NOME) VALUES (?, ?)"));
        for (int id = 1; id <= rows; ++id) {
            q.addBindValue(id);
            q.addBindValue(QStringLiteral("N%1").arg(id));
            QVERIFY(q.exec());
        }
        QVERIFY(db.commit());
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(TestDb::open(TestDb::copyPristine(*dir), conn).isOpen());
    }

    void cleanup()
    {
        TestDb::close(conn);
        dir.reset();
    }

    // rows: how many rows a complete read gives; failAt: 0 when none fails.
    void datasetReadFailingOnTheWay_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("failAt");
        QTest::newRow("third of four: the first window") << 4 << 3;
        QTest::newRow("past the first window") << 100 << 70;
        QTest::newRow("none fails") << 100 << 0;
    }

    void datasetReadFailingOnTheWay()
    {
        QFETCH(int, rows);
        QFETCH(int, failAt);
        makeTable(rows, failAt);
        TableDataset ds(QStringLiteral("TabFalha"), QStringLiteral("FALHA"), conn);
        // The dataset may open before it reads a row; whatever it then reads
        // says whether it is all there is.
        if (!ds.open()) {
            QVERIFY2(ds.lastError().contains(QLatin1String("divide by zero"), Qt::CaseInsensitive), qPrintable(ds.lastError()));
            QVERIFY(failAt > 0);
            return;
        }
        int seen = 0;
        QString error;
        const bool complete = ReadRows::walk(ds, [&] { ++seen; return true; }, &error);
        QCOMPARE(complete, failAt == 0);
        if (failAt == 0) {
            QCOMPARE(seen, rows);
            QVERIFY(error.isEmpty());
        } else {
            QVERIFY(seen < failAt);
            QVERIFY2(error.contains(QLatin1String("divide by zero"), Qt::CaseInsensitive), qPrintable(error));
        }
        // A walk that starts again starts clean, and fails again the same way.
        QCOMPARE(ReadRows::walk(ds, [] { return true; }, &error), failAt == 0);
    }

    void queryReadFailingOnTheWay()
    {
        makeTable(50, 30);
        QSqlQuery q(QSqlDatabase::database(conn));
        q.setForwardOnly(true);
        QVERIFY(q.prepare(QStringLiteral("SELECT ID, X FROM FALHA ORDER BY ID")));
        QList<int> ids;
        QString error;
        QVERIFY(!ReadRows::run(q, [&](const QSqlQuery &row) { ids << row.value(0).toInt(); return true; }, &error));
        QCOMPARE(ids.size(), 29);
        QVERIFY2(error.contains(QLatin1String("divide by zero"), Qt::CaseInsensitive), qPrintable(error));

        // Stopping early is not a failure.
        ids.clear();
        QVERIFY(q.prepare(QStringLiteral("SELECT ID FROM FALHA ORDER BY ID")));
        QVERIFY(ReadRows::run(q, [&](const QSqlQuery &row) { ids << row.value(0).toInt(); return ids.size() < 5; }, &error));
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4, 5}));
    }

    // A locate or a lookup whose read fails is not a miss: it says so, and
    // the lookup is read again the next time rather than kept empty.
    void locateAndLookupFailuresAreNotMisses()
    {
        makeTable(40, 38);
        TableDataset ds(QStringLiteral("TabFalha"), QStringLiteral("FALHA"), conn);
        QVERIFY2(ds.open(), qPrintable(ds.lastError())); // row 38 is past the first window
        QVERIFY(!ds.locate(QStringLiteral("ID"), 38));
        QVERIFY2(ds.readError().contains(QLatin1String("zero")), qPrintable(ds.readError()));
        QVERIFY(ds.lookupValue(QStringLiteral("NOME"), QStringLiteral("N38"), QStringLiteral("ID")).isNull());

        QSqlQuery q(QSqlDatabase::database(conn));
        QVERIFY(q.exec(QStringLiteral("UPDATE FALHA SET ID = 380 WHERE ID = 38")));
        QCOMPARE(ds.lookupValue(QStringLiteral("NOME"), QStringLiteral("N38"), QStringLiteral("ID")).toInt(), 380);
        QVERIFY(ds.locate(QStringLiteral("ID"), 380));
    }

    // A report over a walk that fails half way is no report: its export
    // fails with the reason and the file of the last good run stays.
    void reportOverAFailingWalkIsNoReport()
    {
        makeTable(100, 70);
        TableDataset ds(QStringLiteral("TabFalha"), QStringLiteral("FALHA"), conn);
        QVERIFY(ds.open());
        Report report;
        report.setDataset(&ds);
        report.detail()->addField({0, 0, 20, 4}, &ds, QStringLiteral("NOME"));
        const QString path = dir->filePath(QStringLiteral("relatorio.txt"));
        QVERIFY(LineFile::save(path, {QStringLiteral("o relatório anterior")}));
        QString error;
        QVERIFY(!ReportOutput::exportTo(report, ExportFormat::Text, path, &error));
        QVERIFY2(error.contains(u"não foram todas lidas") && error.contains(QLatin1String("divide by zero")), qPrintable(error));
        QCOMPARE(LineFile::load(path), QStringList{QStringLiteral("o relatório anterior")});
    }
};

QTEST_GUILESS_MAIN(TestReadRows)
#include "tst_readrows.moc"
