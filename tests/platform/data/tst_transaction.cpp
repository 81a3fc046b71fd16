/*
 * Tests TransactionScope and Counter through two connections, A and B, opened on the same fresh
 * copy of a pristine database for every test, so that work on one can race the other on the same
 * row. init seeds one CLIENTES row (ID 1, CODIGO 1, PROMOCAO1 0). Each test drives work through
 * one connection and reads the outcome through the other. The scenarios are rollback of a unit
 * that fails half way, nested scopes that join an outer one, rerunning a unit after a concurrent
 * change, counter steps, and counters refusing bad names.
 */
#include "data/TableDataset.h"
#include "TestDb.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Writes kept together: all or nothing, started over when another counter
// changed the same row meanwhile, and counters that never hand out one
// number twice.
class TestTransaction : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    static QSqlDatabase A() { return QSqlDatabase::database(QStringLiteral("A")); }
    static QSqlDatabase B() { return QSqlDatabase::database(QStringLiteral("B")); }

    // Each statement goes through TransactionScope::exec, and its bool result lets a unit's lambda
    // stop by returning false.
    static bool run(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q(db);
        return TransactionScope::exec(q, sql);
    }

    // Gives an invalid QVariant when the query fails or returns no row, and toInt on that reads as
    // 0.
    static QVariant scalar(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

private slots:
    void init()
    {
        // A new directory per test means every test starts from its own pristine copy, and both
        // connections below open that same file.
        dir = std::make_unique<QTemporaryDir>();
        const QString path = TestDb::copyPristine(*dir);
        QVERIFY(TestDb::open(path, QStringLiteral("A")).isOpen());
        QVERIFY(TestDb::open(path, QStringLiteral("B")).isOpen());
        QVERIFY(run(A(), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, PROMOCAO1) VALUES (1, 1, 'JOAO', 0)")));
    }

    void cleanup()
    {
        // Both connections are closed before dir.reset() removes the directory holding the
        // database file.
        TestDb::close(QStringLiteral("A"));
        TestDb::close(QStringLiteral("B"));
        dir.reset();
    }

    void failingHalfWayLeavesNothing()
    {
        TableDataset ds(QStringLiteral("TabLocarCC"), QStringLiteral("LOCARCC"), QStringLiteral("A"));
        QVERIFY(ds.open());
        QString error;
        // The unit posts a LOCARCC row and updates CLIENTES before the final insert fails, so both
        // earlier writes must be undone.
        const bool ok = TransactionScope::run(A(), [&] {
            if (!ds.insert())
                return false;
            ds.setValue(QStringLiteral("ID"), 1);
            ds.setValue(QStringLiteral("HISTORICO"), QStringLiteral("DEBITO"));
            if (!ds.post())
                return false;
            if (!run(A(), QStringLiteral("UPDATE CLIENTES SET PROMOCAO1 = 5 WHERE ID = 1")))
                return false;
            // More than the 20 characters of HISTORICO: the database refuses it.
            return run(A(), QStringLiteral("INSERT INTO LOCARCC (ID, HISTORICO) VALUES (2, '123456789012345678901')"));
        }, &error);
        QVERIFY(!ok);
        // Reading through B shows that neither the posted row nor the PROMOCAO1 change outlived
        // the failed unit.
        QCOMPARE(scalar(B(), QStringLiteral("SELECT COUNT(*) FROM LOCARCC")).toInt(), 0);
        QCOMPARE(scalar(B(), QStringLiteral("SELECT PROMOCAO1 FROM CLIENTES WHERE ID = 1")).toInt(), 0);
        // The dataset no longer shows the row that was never kept.
        QVERIFY(ds.isEmpty());
    }

    void scopeEnds_data()
    {
        QTest::addColumn<bool>("commitInner");
        QTest::addColumn<bool>("commitOuter");
        QTest::addColumn<int>("kept");
        // Only when both scopes commit does PROMOCAO1 keep 5; leaving either one without commit
        // keeps 0.
        QTest::newRow("both commit") << true << true << 5;
        QTest::newRow("outer left without commit") << true << false << 0;
        QTest::newRow("inner left without commit") << false << true << 0;
    }
    void scopeEnds()
    {
        QFETCH(bool, commitInner);
        QFETCH(bool, commitOuter);
        QFETCH(int, kept);
        {
            TransactionScope outer(A());
            QVERIFY(outer.isActive());
            QVERIFY(run(A(), QStringLiteral("UPDATE CLIENTES SET PROMOCAO1 = 5 WHERE ID = 1")));
            {
                TransactionScope inner(A());
                // The inner scope joins the transaction the outer one started instead of opening
                // its own.
                QVERIFY(inner.joined());
                if (commitInner)
                    QVERIFY(inner.commit());
            }
            // Ending the inner scope, committed or not, leaves the shared transaction open.
            QVERIFY(TransactionScope::isOpen(A()));
            if (commitOuter)
                QCOMPARE(outer.commit(), commitInner);
        }
        // Once the outer scope is gone, no transaction is left open, whether it committed or not.
        QVERIFY(!TransactionScope::isOpen(A()));
        QCOMPARE(scalar(B(), QStringLiteral("SELECT PROMOCAO1 FROM CLIENTES WHERE ID = 1")).toInt(), kept);
    }

    void updateConflictRunsTheUnitAgain()
    {
        int attempts = 0;
        const quint64 conflictsBefore = TransactionScope::conflictsMet();
        QString error;
        // Trace: on attempt 1, A adds 10 (0 to 10) after B's transaction began, so B's update
        // conflicts and the unit runs again. On attempt 2, B adds 1 (10 to 11).
        const bool ok = TransactionScope::run(B(), [&] {
            ++attempts;
            if (attempts == 1) {
                // Another counter changes the row after this transaction began.
                if (!run(A(), QStringLiteral("UPDATE CLIENTES SET PROMOCAO1 = PROMOCAO1 + 10 WHERE ID = 1")))
                    return false;
            }
            return run(B(), QStringLiteral("UPDATE CLIENTES SET PROMOCAO1 = PROMOCAO1 + 1 WHERE ID = 1"));
        }, &error);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(attempts, 2);
        QCOMPARE(TransactionScope::conflictsMet(), conflictsBefore + 1); // the figure the soak of several counters reports
        QCOMPARE(scalar(A(), QStringLiteral("SELECT PROMOCAO1 FROM CLIENTES WHERE ID = 1")).toInt(), 11);
    }

    void datasetPostJoinsTheRetry()
    {
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("B"));
        QVERIFY(ds.open());
        int attempts = 0;
        const bool ok = TransactionScope::run(B(), [&] {
            // Only the first attempt has A rename the client under B's open transaction, so the
            // dataset's post conflicts once.
            if (++attempts == 1 && !run(A(), QStringLiteral("UPDATE CLIENTES SET NOME = 'JOAO PEDRO' WHERE ID = 1")))
                return false;
            if (!ds.edit())
                return false;
            ds.setValue(QStringLiteral("PROMOCAO1"), ds.asInt(QStringLiteral("PROMOCAO1")) + 1);
            return ds.post();
        });
        QVERIFY2(ok, qPrintable(ds.lastError()));
        QCOMPARE(attempts, 2);
        QCOMPARE(scalar(A(), QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 1")).toString(), QStringLiteral("JOAO PEDRO"));
        // A value of 1 shows the increment was applied once, from 0, and not again over a kept
        // first attempt.
        QCOMPARE(scalar(A(), QStringLiteral("SELECT PROMOCAO1 FROM CLIENTES WHERE ID = 1")).toInt(), 1);
    }

    void counterStepsNeverRepeat()
    {
        qint64 a = 0, b = 0, c = 0;
        QString error;
        // Counter::step takes table, column, filter and increment, and writes the value it handed
        // out to the out argument.
        QVERIFY2(Counter::step(A(), QStringLiteral("EMPRESA"), QStringLiteral("NUMERADOR"), Predicate(), 1, &a, &error), qPrintable(error));
        QVERIFY(Counter::step(B(), QStringLiteral("EMPRESA"), QStringLiteral("NUMERADOR"), Predicate(), 1, &b, &error));
        QCOMPARE(b, a + 1);
        // Inside a unit that another counter's step overtakes, the unit runs again.
        int attempts = 0;
        QVERIFY(TransactionScope::run(B(), [&] {
            if (++attempts == 1)
                Counter::step(A(), QStringLiteral("EMPRESA"), QStringLiteral("NUMERADOR"), Predicate(), 1, &c, nullptr);
            return Counter::step(B(), QStringLiteral("EMPRESA"), QStringLiteral("NUMERADOR"), Predicate(), 1, &b, nullptr);
        }));
        QCOMPARE(attempts, 2);
        QCOMPARE(c, a + 2);
        QCOMPARE(b, a + 3);
        QCOMPARE(scalar(A(), QStringLiteral("SELECT NUMERADOR FROM EMPRESA")).toLongLong(), a + 3);
        // One row picked by a filter.
        QVERIFY(Counter::step(A(), QStringLiteral("CLIENTES"), QStringLiteral("PROMOCAO1"), Predicate::equal(QStringLiteral("CODIGO"), QStringLiteral("1")), 3, &c, &error));
        QCOMPARE(c, qint64(3));
    }

    void counterRefusesWhatIsNotAName_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // Each row passes a table or column that is not a plain name of an existing column.
        QTest::newRow("statement in the table") << QStringLiteral("EMPRESA; DELETE FROM CLIENTES") << QStringLiteral("NUMERADOR");
        QTest::newRow("expression as column") << QStringLiteral("EMPRESA") << QStringLiteral("NUMERADOR = 0 --");
        QTest::newRow("no such column") << QStringLiteral("EMPRESA") << QStringLiteral("NADA");
    }
    void counterRefusesWhatIsNotAName()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        qint64 v = 0;
        QString error;
        QVERIFY(!Counter::step(A(), table, column, Predicate(), 1, &v, &error));
        QVERIFY(!error.isEmpty());
        // CLIENTES still has its one seeded row, so no DELETE carried in a name was run.
        QCOMPARE(scalar(B(), QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
