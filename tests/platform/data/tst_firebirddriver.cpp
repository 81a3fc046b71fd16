#include "data/FirebirdDriver.h"
#include "data/Transaction.h"
#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The connection's driver: a statement is prepared once for the
// connection's life and runs in whatever transaction is in force, closing
// the connection forgets it, values come back as Qt's driver gave them, and
// a write outside a transaction is told as failed when it was not committed.
// Plain reads outside a transaction share one kept read-only transaction:
// each still sees what other connections committed before it ran, the
// transaction holds back no garbage collection, a table it read can be
// dropped, and a read whose connection was cut is told as failed.
class TestFirebirdDriver : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString path;

    static QSqlDatabase A() { return QSqlDatabase::database(QStringLiteral("A")); }
    static const FirebirdDriver *driver() { return static_cast<const FirebirdDriver *>(A().driver()); }

    static bool step(qint64 *value)
    {
        QSqlQuery q(A());
        q.prepare(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = COALESCE(NUMERADOR, 0) + ? RETURNING NUMERADOR"));
        q.addBindValue(1);
        if (!TransactionScope::exec(q) || !q.next())
            return false;
        *value = q.value(0).toLongLong();
        return true;
    }

    // The read-only transactions A holds, as watch sees them now.
    static QStringList readTransactions(const QSqlDatabase &watch)
    {
        return TestDb::rows(watch, QStringLiteral("SELECT MON$TRANSACTION_ID FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ? "
                                                  "AND MON$READ_ONLY = 1"),
                            {TestDb::attachmentId(A())});
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        path = TestDb::copyPristine(*dir);
        QVERIFY(TestDb::open(path, QStringLiteral("A")).isOpen());
    }

    void cleanup()
    {
        TestDb::close(QStringLiteral("A"));
        TestDb::close(QStringLiteral("B"));
        TestDb::close(QStringLiteral("C"));
        dir.reset();
    }

    void aStatementIsPreparedOnceAcrossTransactions()
    {
        qint64 first = 0, value = 0;
        QVERIFY(step(&first));
        const quint64 prepared = driver()->prepared();
        for (int i = 1; i <= 3; ++i) {
            TransactionScope scope(A());
            QVERIFY(step(&value));
            QVERIFY(scope.commit());
            QCOMPARE(value, first + i);
        }
        QVERIFY(step(&value)); // and outside a transaction again
        QCOMPARE(value, first + 4);
        QCOMPARE(driver()->prepared(), prepared);
        QVERIFY(driver()->reused() >= 4);
    }

    void aKeptQueryRunsInTheTransactionInForce()
    {
        // One query object kept over two transactions, as a dataset keeps its
        // statements: the second run sees what the second transaction wrote.
        QSqlQuery q(A());
        q.setForwardOnly(true);
        QVERIFY(q.prepare(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE NOME = ?")));
        for (int round = 1; round <= 2; ++round) {
            TransactionScope scope(A());
            QVERIFY(TestDb::exec(A(), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, ?, 'ANA')"), {round, round}));
            q.bindValue(0, QStringLiteral("ANA"));
            QVERIFY2(TransactionScope::exec(q), qPrintable(q.lastError().text()));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), round);
            if (round == 1)
                QVERIFY(scope.commit());
        }
        // The second transaction rolled back: outside one, a fresh look sees one.
        q.bindValue(0, QStringLiteral("ANA"));
        QVERIFY(q.exec());
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    void closingForgetsTheStatements()
    {
        qint64 value = 0;
        QSqlQuery kept(A());
        QVERIFY(kept.prepare(QStringLiteral("SELECT NUMERADOR FROM EMPRESA")));
        QVERIFY(step(&value));
        A().close();
        QVERIFY(A().open());
        QCOMPARE(driver()->prepared(), quint64(0));
        QVERIFY(step(&value));
        QCOMPARE(driver()->prepared(), quint64(1));
        // A query prepared on the connection before it closed is prepared again on the new one.
        QVERIFY2(kept.exec(), qPrintable(kept.lastError().text()));
        QVERIFY(kept.next());
        QCOMPARE(kept.value(0).toLongLong(), value);
    }

    // Reads outside a transaction on one connection see, each time, what
    // another connection committed before it, and nothing it has not
    // committed yet; they share one transaction, started once.
    void aReadSeesWhatAnotherCommitted()
    {
        const QSqlDatabase other = TestDb::open(path, QStringLiteral("B"));
        QVERIFY(other.isOpen());
        const QString count = QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE NOME = 'ANA'");
        QCOMPARE(TestDb::rows(A(), count), QStringList{"0"});
        const QStringList before = readTransactions(other);
        QCOMPARE(before.size(), 1);
        {
            TransactionScope scope(other);
            QVERIFY(TestDb::exec(other, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 1, 'ANA')")));
            QCOMPARE(TestDb::rows(A(), count), QStringList{"0"});
            QVERIFY(scope.commit());
        }
        QCOMPARE(TestDb::rows(A(), count), QStringList{"1"});
        QVERIFY(TestDb::exec(other, QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 2, 'ANA')")));
        QCOMPARE(TestDb::rows(A(), count), QStringList{"2"});
        QCOMPARE(readTransactions(other), before);
    }

    // The kept read transaction, live all along, holds back neither the
    // oldest interesting, the oldest active nor the oldest snapshot
    // transaction: garbage collection goes on while a counter sits idle.
    void theKeptReadHoldsBackNoGarbageCollection()
    {
        const QSqlDatabase other = TestDb::open(path, QStringLiteral("B"));
        QVERIFY(other.isOpen());
        QCOMPARE(TestDb::rows(A(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).size(), 1);
        const QStringList reader = readTransactions(other);
        QCOMPARE(reader.size(), 1);
        qint64 value = 0;
        for (int i = 0; i < 5; ++i)
            QVERIFY(TestDb::exec(other, QStringLiteral("UPDATE EMPRESA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1")));
        QVERIFY(step(&value)); // A writes too, beside its kept read
        const QStringList oldest = TestDb::rows(other, QStringLiteral(
            "SELECT MON$OLDEST_TRANSACTION || '|' || MON$OLDEST_ACTIVE || '|' || MON$OLDEST_SNAPSHOT FROM MON$DATABASE"));
        QCOMPARE(oldest.size(), 1);
        for (const QString &mark : oldest.first().split(QLatin1Char('|')))
            QVERIFY2(mark.toLongLong() > reader.first().toLongLong(),
                     qPrintable(QStringLiteral("oldest %1, kept read %2").arg(oldest.first(), reader.first())));
        QCOMPARE(readTransactions(other), reader);
    }

    // A read of the monitoring tables, or one that locks its rows, keeps a
    // transaction of its own: it sees the attachments as they are now.
    void aLookAtTheMonitoringTablesIsFresh()
    {
        const QString attachments = QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
        const int before = TestDb::rows(A(), attachments).value(0).toInt();
        QVERIFY(TestDb::open(path, QStringLiteral("B")).isOpen());
        QCOMPARE(TestDb::rows(A(), attachments).value(0).toInt(), before + 1);
        TestDb::close(QStringLiteral("B"));
        QCOMPARE(TestDb::rows(A(), attachments).value(0).toInt(), before);
        QCOMPARE(TestDb::rows(A(), QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                                  "AND MON$READ_ONLY = 1")),
                 QStringList{"1"});
        QSqlQuery locked(A());
        QVERIFY2(locked.exec(QStringLiteral("SELECT NUMERADOR FROM EMPRESA WITH LOCK")), qPrintable(locked.lastError().text()));
        QVERIFY(locked.next());
    }

    // A table the kept transaction read can be dropped on the same
    // connection: the transaction ends first.
    void aTableReadCanBeDropped()
    {
        QVERIFY(TestDb::exec(A(), QStringLiteral("CREATE TABLE SCRATCH (ID INTEGER)")));
        QVERIFY(TestDb::exec(A(), QStringLiteral("INSERT INTO SCRATCH VALUES (1)")));
        QCOMPARE(TestDb::rows(A(), QStringLiteral("SELECT ID FROM SCRATCH")), QStringList{"1"});
        QString error;
        QVERIFY2(TestDb::exec(A(), QStringLiteral("DROP TABLE SCRATCH"), {}, &error), qPrintable(error));
        QCOMPARE(TestDb::rows(A(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).size(), 1);
    }

    // The connection cut under the kept transaction: the next read is told
    // as failed, not as a read of no rows; once connected again reads work.
    void aReadOnACutConnectionFails()
    {
        QCOMPARE(TestDb::rows(A(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), QStringList{"1"});
        const QSqlDatabase other = TestDb::open(path, QStringLiteral("B"));
        QSqlQuery cut(other);
        QVERIFY(cut.prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?")));
        cut.addBindValue(TestDb::attachmentId(A()));
        QVERIFY2(cut.exec(), qPrintable(cut.lastError().text()));
        QSqlQuery q(A());
        QVERIFY(!q.exec(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")) || !q.next());
        QVERIFY(q.lastError().isValid());
        A().close();
        QVERIFY(A().open());
        QCOMPARE(TestDb::rows(A(), QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), QStringList{"1"});
    }

    void valuesAndNullsKeepTheirTypes_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<int>("type");
        QTest::newRow("integer") << QStringLiteral("CAST(42 AS INTEGER)") << QVariant(42) << int(QMetaType::Int);
        QTest::newRow("bigint") << QStringLiteral("CAST(42 AS BIGINT)") << QVariant(qlonglong(42)) << int(QMetaType::LongLong);
        QTest::newRow("double") << QStringLiteral("CAST(1.25 AS DOUBLE PRECISION)") << QVariant(1.25) << int(QMetaType::Double);
        QTest::newRow("numeric") << QStringLiteral("CAST(12.34 AS NUMERIC(9,2))") << QVariant(12.34) << int(QMetaType::Double);
        QTest::newRow("date") << QStringLiteral("CAST('2024-05-20' AS DATE)") << QVariant(QDate(2024, 5, 20)) << int(QMetaType::QDate);
        QTest::newRow("text") << QStringLiteral("CAST('ação' AS VARCHAR(10))") << QVariant(QStringLiteral("ação")) << int(QMetaType::QString);
        QTest::newRow("null integer") << QStringLiteral("CAST(NULL AS INTEGER)") << QVariant(QMetaType::fromType<int>()) << int(QMetaType::Int);
        QTest::newRow("null date") << QStringLiteral("CAST(NULL AS DATE)") << QVariant(QMetaType::fromType<QDate>()) << int(QMetaType::QDate);
        QTest::newRow("null text") << QStringLiteral("CAST(NULL AS VARCHAR(5))") << QVariant(QMetaType::fromType<QString>()) << int(QMetaType::QString);
    }
    void valuesAndNullsKeepTheirTypes()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        QFETCH(int, type);
        QSqlQuery q(A());
        QVERIFY2(q.exec(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(expression)), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).metaType().id(), type);
        QCOMPARE(q.value(0).isNull(), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(q.value(0), expected);
    }

    void boundValuesRoundTrip()
    {
        QSqlQuery q(A());
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, NASC, CAPITAL) VALUES (?, ?, ?, ?, ?)")));
        q.addBindValue(7);
        q.addBindValue(7);
        q.addBindValue(QStringLiteral("JOSÉ"));
        q.addBindValue(QDate(1990, 2, 3));
        q.addBindValue(QVariant(QMetaType::fromType<double>()));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QCOMPARE(q.numRowsAffected(), 1);
        QCOMPARE(TestDb::rows(A(), QStringLiteral("SELECT NOME, NASC, CAPITAL FROM CLIENTES WHERE ID = 7")),
                 QStringList{QStringLiteral("JOSÉ|03/02/90|-")});
        // A text longer than its column is refused, not cut.
        q.bindValue(0, 8);
        q.bindValue(1, 8);
        q.bindValue(2, QString(200, QLatin1Char('X')));
        QVERIFY(!q.exec());
        QVERIFY(q.lastError().databaseText().contains(QLatin1String("truncation")));
        QCOMPARE(TestDb::rows(A(), QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE ID = 8")), QStringList{QStringLiteral("0")});
    }
};

QTEST_GUILESS_MAIN(TestFirebirdDriver)
#include "tst_firebirddriver.moc"
