// Network mode against a real Firebird server on 127.0.0.1.
#include "shell/AppSettings.h"
#include "data/FirebirdDriver.h"
#include "files/LineFile.h"
#include "TestDb.h"
#include "database/UnitLogon.h"
#include "database/UnitVerRede.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// All tests talk to the shared server through serverDb, the copy made once in initTestCase. dir is
// the data folder for the whole class.
class TestNetworkServer : public QObject
{
    Q_OBJECT
    QString serverDb;
    QTemporaryDir dir;

    // Opens a named connection to serverDb as SYSDBA. On failure it only warns and returns the
    // unopened handle, so callers must check isOpen themselves.
    QSqlDatabase connect(const QString &name)
    {
        QSqlDatabase db = Firebird::addDatabase(name);
        // The "address:path" form that programConnectsThroughTheServer also expects back from
        // databaseName.
        db.setDatabaseName(TestDb::serverAddress() + QLatin1Char(':') + serverDb);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(TestDb::serverPassword());
        if (!db.open())
            qWarning("%s", qPrintable(db.lastError().text()));
        return db;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestDb::serverAvailable(), "the test server did not start");
        serverDb = TestDb::copyPristineForServer(QStringLiteral("network.fdb"));
        TestDb::useDataFolder(dir);
    }

    void programConnectsThroughTheServer()
    {
        QVERIFY(LineFile::save(dir.filePath(QStringLiteral("SetupRede.Ini")), {TestDb::serverAddress()}));
        QVERIFY(LineFile::save(AppSettings::connectionSettingsFile(), {serverDb}));
        qputenv("DRAVUNE_DB_PASSWORD", TestDb::serverPassword().toUtf8());
        ServerAddress = decideServerAddress(dir.filePath(QStringLiteral("SetupRede.Ini")));
        TLOGON logon;
        QString error;
        bool asked = false;
        // The lambda runs only on a failure, so asked staying false proves the first attempt
        // succeeded; error is printed if it did not.
        QCOMPARE(connectAtStartup(logon, [&] { asked = true; return false; }, &error), ConnectOutcome::Connected);
        QVERIFY2(!asked, qPrintable(error));
        QVERIFY(!logon.isEmbedded());
        QCOMPARE(logon.databaseName(), TestDb::serverAddress() + QLatin1Char(':') + serverDb);
        // Unset so that later tests do not inherit the password.
        qunsetenv("DRAVUNE_DB_PASSWORD");
    }

    void wrongPasswordIsRefused()
    {
        QSqlDatabase db = Firebird::addDatabase(QStringLiteral("wrong"));
        db.setDatabaseName(TestDb::serverAddress() + QLatin1Char(':') + serverDb);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(TestDb::serverPassword() + QStringLiteral("x"));
        QVERIFY(!db.open());
        // The handle is released before removeDatabase, which otherwise warns that the connection
        // is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("wrong"));
    }

    // Two connections hold open transactions at the same time and take turns inserting, 20 rounds
    // of two rows. Generator values are handed out outside transactions, so all 40 IDs must
    // differ. The counts assume LOCARCC starts empty in this copy.
    void twoCountersWriteAtOnce()
    {
        {
            QSqlDatabase a = connect(QStringLiteral("a"));
            QSqlDatabase b = connect(QStringLiteral("b"));
            QVERIFY(a.isOpen() && b.isOpen());
            QVERIFY(a.transaction());
            QVERIFY(b.transaction());
            QSqlQuery qa(a), qb(b);
            for (int i = 0; i < 20; ++i) {
                for (QSqlQuery *q : {&qa, &qb}) {
                    q->prepare(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, HISTORICO, DEBITO, CREDITO) "
                                              "VALUES (GEN_ID(LOCARCC, 1), ?, 'TESTE', 1, 0)"));
                    // CODIGO 1 marks rows from the first connection and 2 rows from the second.
                    q->addBindValue(q == &qa ? 1 : 2);
                    QVERIFY2(q->exec(), qPrintable(q->lastError().text()));
                }
            }
            QVERIFY(a.commit());
            QVERIFY(b.commit());
            QSqlQuery check(a);
            QVERIFY(check.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT ID) FROM LOCARCC")));
            QVERIFY(check.next());
            QCOMPARE(check.value(0).toInt(), 40);
            QCOMPARE(check.value(1).toInt(), 40);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("a"));
        QSqlDatabase::removeDatabase(QStringLiteral("b"));
    }
};

QTEST_GUILESS_MAIN(TestNetworkServer)
#include "tst_network_server.moc"
