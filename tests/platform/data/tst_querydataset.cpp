#include "SqlLog.h"
#include "TestDb.h"
#include "data/MemDataset.h"
#include "data/QueryDataset.h"
#include "report/Report.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The forward-only dataset a long report reads: one statement per run, the
// rows in its order, one step back for a group's footer, and a report over
// it that prints what the same rows print from memory.
class TestQueryDataset : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QSqlDatabase db;
    const QString Sql = QStringLiteral("SELECT CODIGO, NOME, CIDADE, LIMITE FROM CLIENTES ORDER BY CIDADE, CODIGO");

    void add(int code, const QString &name, const QString &city, double limit)
    {
        QString error;
        QVERIFY2(TestDb::exec(db, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE, LIMITE) VALUES (?, ?, ?, ?, ?)"),
                              {code, code, name, city, limit}, &error),
                 qPrintable(error));
    }

    static QList<int> walk(Dataset &ds)
    {
        QList<int> codes;
        for (ds.first(); !ds.eof(); ds.next())
            codes << ds.asInt(QStringLiteral("CODIGO"));
        return codes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = TestDb::open(TestDb::copyPristine(dir), QStringLiteral("q"));
        QVERIFY(db.isOpen());
        add(3, QStringLiteral("CARLA"), QStringLiteral("ILHEUS"), 10);
        add(1, QStringLiteral("ANA"), QStringLiteral("SALVADOR"), 20.5);
        add(2, QStringLiteral("BRUNO"), QStringLiteral("ILHEUS"), 5);
        add(4, QStringLiteral("DORA"), QStringLiteral("SALVADOR"), 1);
    }
    void cleanupTestCase()
    {
        db = QSqlDatabase();
        TestDb::close(QStringLiteral("q"));
    }

    void walksTheStatementAndStepsBackOnce()
    {
        QueryDataset ds(QStringLiteral("Clientes"), db, Sql, {});
        QVERIFY2(ds.open(), qPrintable(ds.lastError()));
        QCOMPARE(ds.fields().size(), 4);
        QCOMPARE(walk(ds), (QList<int>{2, 3, 1, 4}));
        QVERIFY(ds.readError().isEmpty());
        // Past the end, one step back is the last row, and forward again the end.
        ds.prior();
        QVERIFY(!ds.eof());
        QCOMPARE(ds.asInt(QStringLiteral("CODIGO")), 4);
        ds.prior(); // no further
        QCOMPARE(ds.asInt(QStringLiteral("CODIGO")), 4);
        ds.next();
        QVERIFY(ds.eof());
        // Back a row in the middle and on again, as a group footer does.
        ds.first();
        ds.next();
        ds.prior();
        QCOMPARE(ds.asInt(QStringLiteral("CODIGO")), 2);
        ds.next();
        QCOMPARE(ds.asInt(QStringLiteral("CODIGO")), 3);
        ds.next();
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("ANA"));
        QCOMPARE(ds.asDouble(QStringLiteral("LIMITE")), 20.5);
        ds.last();
        QCOMPARE(ds.asInt(QStringLiteral("CODIGO")), 4);
        QCOMPARE(ds.recordCount(), 4);
        QVERIFY(!ds.insert());
        QVERIFY(!ds.edit());
    }

    // Each first() is a new run of the one statement, which sees rows written since.
    void everyRunIsOneStatementReadAfresh()
    {
        QueryDataset ds(QStringLiteral("Clientes"), db, QStringLiteral("SELECT CODIGO FROM CLIENTES WHERE CODIGO >= ? ORDER BY CODIGO"), {2});
        SqlLog log;
        QVERIFY(ds.open());
        QCOMPARE(walk(ds), (QList<int>{2, 3, 4}));
        QCOMPARE(log.selects(), 1);
        add(9, QStringLiteral("ZECA"), QStringLiteral("ITABUNA"), 0);
        QCOMPARE(walk(ds), (QList<int>{2, 3, 4, 9}));
        QCOMPARE(log.selects(), 2);
        QString error;
        QVERIFY(TestDb::exec(db, QStringLiteral("DELETE FROM CLIENTES WHERE CODIGO = 9"), {}, &error));
    }

    void aStatementThatFailsSaysWhy()
    {
        QueryDataset ds(QStringLiteral("Clientes"), db, QStringLiteral("SELECT NO_SUCH_COLUMN FROM CLIENTES"), {});
        QVERIFY(!ds.open());
        QVERIFY(!ds.lastError().isEmpty());
        QVERIFY(!ds.active());
    }

    // Groups, their footers on the group's last row and the sums come out
    // as they do from the same rows held in memory.
    void aReportOverItPrintsWhatMemoryPrints()
    {
        MemDataset mem(QStringLiteral("Clientes"));
        mem.addField(QStringLiteral("CODIGO"), QMetaType::Int);
        mem.addField(QStringLiteral("NOME"), QMetaType::QString, 40);
        mem.addField(QStringLiteral("CIDADE"), QMetaType::QString, 20);
        mem.addField(QStringLiteral("LIMITE"), QMetaType::Double);
        mem.setIndexFieldNames(QStringLiteral("CIDADE;CODIGO"));
        mem.createDataset();
        QSqlQuery q(db);
        QVERIFY(q.exec(Sql));
        while (q.next()) {
            QVERIFY(mem.insert());
            for (int i = 0; i < 4; ++i)
                mem.setValue(q.record().fieldName(i), q.value(i));
            QVERIFY(mem.post());
        }
        QueryDataset rows(QStringLiteral("Clientes"), db, Sql, {});
        QVERIFY(rows.open());

        const auto print = [](Dataset *ds) {
            Report report;
            report.setDataset(ds);
            report.detail()->setHeight(4);
            report.detail()->addField({0, 0, 20, 4}, ds, QStringLiteral("NOME"));
            ReportGroup *city = report.addGroup(QStringLiteral("CIDADE"));
            city->header()->setHeight(4);
            city->header()->addField({0, 0, 40, 4}, ds, QStringLiteral("CIDADE"));
            city->footer()->setHeight(4);
            ReportSum *sum = report.mainSection()->addSum(QStringLiteral("LIMITE"), city->footer());
            city->footer()->addField({0, 0, 20, 4}, ds, QStringLiteral("NOME"));
            city->footer()->addValue({30, 0, 20, 4}, [sum] { return sum->value(); }, QStringLiteral("0.00"));
            return report.run().lines();
        };
        const QStringList fromMemory = print(&mem);
        QCOMPARE(fromMemory, (QStringList{"ILHEUS", "BRUNO", "CARLA", "CARLA\t15,00", "SALVADOR", "ANA", "DORA", "DORA\t21,50"}));
        QCOMPARE(print(&rows), fromMemory);
        QCOMPARE(print(&rows), fromMemory); // a second run, as printing from the preview
    }
};

QTEST_MAIN(TestQueryDataset)
#include "tst_querydataset.moc"
