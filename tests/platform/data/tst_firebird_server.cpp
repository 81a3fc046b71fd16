/*
 * Tests how Firebird engine messages are classified into failure kinds and given to the operator
 * in Portuguese, and how a watched connection copes with a server that does not answer. The
 * message tests feed raw engine text to Firebird::classify and Firebird::errorText. The server
 * tests use a shared test server or a private one that can be frozen. They turn on
 * Firebird::watchConnection with a one-second limit and check the error text, the elapsed time,
 * and whether the connection is still usable or a probe times out.
 */
#include "data/Firebird.h"
#include "data/FirebirdDriver.h"
#include "data/ReadRows.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// What the program makes of the engine's failures, and how it gives up on a
// server that stops answering: a server of the test's own is frozen here.
class TestFirebird : public QObject
{
    Q_OBJECT

    static QSqlDatabase connect(const QString &name, const QString &database, const QString &password)
    {
        // The named connection comes from Firebird::addDatabase, and callers must remove it by
        // name once their handles are gone.
        QSqlDatabase db = Firebird::addDatabase(name);
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(password);
        // A failed open is only logged; the handle is still returned, so callers check isOpen
        // themselves.
        if (!db.open())
            qWarning("%s", qPrintable(db.lastError().text()));
        return db;
    }

private slots:
    void classify_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failure");
        using F = Firebird::Failure;
        QTest::newRow("server killed mid-read")
            << "Unable to complete network request to host \"127.0.0.1\". - Error reading data from the connection." << int(F::ConnectionLost);
        QTest::newRow("server restarted") << "connection shutdown" << int(F::ConnectionLost);
        // Text meaning "database is not open" also counts as a lost connection.
        QTest::newRow("closed connection") << "Banco de dados não está aberto." << int(F::ConnectionLost);
        QTest::newRow("no server at the address")
            << "Unable to complete network request to host \"10.0.0.9\". - Failed to establish a connection." << int(F::ServerUnreachable);
        QTest::newRow("wrong password")
            << "Your user name and password are not defined. Ask your database administrator to set up a Firebird login." << int(F::LoginRefused);
        QTest::newRow("no such database")
            << "I/O error during \"open\" operation for file \"/srv/x.fdb\" - Error while trying to open file - No such file or directory" << int(F::DatabaseMissing);
        // A cancelled operation counts as a timeout, the kind a watched statement produces.
        QTest::newRow("cancelled") << "operation was cancelled" << int(F::TimedOut);
        QTest::newRow("code page") << "Cannot transliterate character between character sets" << int(F::Transliteration);
        // Text matching no known failure counts as Other.
        QTest::newRow("constraint") << "violation of PRIMARY or UNIQUE KEY constraint" << int(F::Other);
    }

    void classify()
    {
        QFETCH(QString, text);
        QFETCH(int, failure);
        // Enums are compared as ints so QCOMPARE can print them.
        QCOMPARE(int(Firebird::classify(text)), failure);
    }

    // The engine's English words for a server lost or out of reach reach
    // the operator in Portuguese, and are still told apart.
    void lostServerToldInPortuguese_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failure");
        using F = Firebird::Failure;
        QTest::newRow("server killed")
            << "Unable to complete network request to host \"127.0.0.1\". - Error reading data from the connection." << int(F::ConnectionLost);
        QTest::newRow("written to a dead server") << "Error writing data to the connection." << int(F::ConnectionLost);
        QTest::newRow("server restarted") << "connection shutdown" << int(F::ConnectionLost);
        QTest::newRow("no server")
            << "Unable to complete network request to host \"127.0.0.1\". - Failed to establish a connection." << int(F::ServerUnreachable);
    }

    void lostServerToldInPortuguese()
    {
        QFETCH(QString, text);
        QFETCH(int, failure);
        // The engine text goes in as the error's database text, under a generic driver text.
        const QString told = Firebird::errorText(QSqlError(QStringLiteral("Unable to commit transaction"), text));
        // The translated text must not contain the English word "connection" and must speak of the
        // server ("servidor").
        QVERIFY2(!told.contains(QLatin1String("connection"), Qt::CaseInsensitive) && told.contains(u"servidor"), qPrintable(told));
        // classify must still tell the kind from the Portuguese text.
        QCOMPARE(int(Firebird::classify(told)), failure);
        // Passing already-translated text through errorText again leaves it unchanged.
        QCOMPARE(Firebird::errorText(QSqlError(QString(), told)), told);
    }

    // A statement on a live server that goes too long without an answer is
    // cancelled by the server when asked, and the connection stays usable.
    void slowStatementIsCancelledByTheServer()
    {
        QVERIFY2(TestDb::serverAvailable(), "the test server did not start");
        const QString path = TestDb::copyPristineForServer(QStringLiteral("watch.fdb"));
        {
            QSqlDatabase db = connect(QStringLiteral("slow"), TestDb::serverAddress() + QLatin1Char(':') + path, TestDb::serverPassword());
            QVERIFY(db.isOpen());
            // The watch limit is one second, which is what the error text reports; it is set back
            // to 0 before the handle goes.
            Firebird::watchConnection(db, 1);
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // A three-way cross join of RDB$FIELDS runs well past the one-second limit.
            QVERIFY(q.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c")));
            QString error;
            QElapsedTimer clock;
            clock.start();
            QVERIFY(!ReadRows::run(q, [](const QSqlQuery &) { return true; }, &error));
            QVERIFY2(error.contains(u"não respondeu em 1 segundos"), qPrintable(error));
            // The cancel must end the statement well within 20 seconds.
            QVERIFY(clock.elapsed() < 20000);
            QSqlQuery again(db);
            // After the cancel, the same connection still runs a statement.
            QVERIFY2(again.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")) && again.next(), qPrintable(again.lastError().text()));
            Firebird::watchConnection(db, 0);
        }
        // The connection is removed after the scope has released every QSqlDatabase and QSqlQuery
        // on it.
        QSqlDatabase::removeDatabase(QStringLiteral("slow"));
    }

    // A frozen server: the cancel is not honoured, so the connection is
    // closed on this side and the statement returns with the reason; a new
    // attachment gives up after its timeout instead of waiting for ever.
    void frozenServerIsGivenUpOn()
    {
        TestDb::PrivateServer server(QStringLiteral("frozen"));
        QString output;
        QVERIFY2(server.start(&output), qPrintable(output));
        const QString database = server.databaseName(server.copyPristine(QStringLiteral("frozen.fdb")));
        {
            QSqlDatabase db = connect(QStringLiteral("frozen"), database, server.password());
            QVERIFY(db.isOpen());
            Firebird::watchConnection(db, 1);
            // The server is frozen after the connection is open, so only the statement meets the
            // silent server.
            server.freeze();
            QSqlQuery q(db);
            QString error;
            QVERIFY(!ReadRows::run(q, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"), {},
                                   [](const QSqlQuery &) { return true; }, &error));
            // The error gives both the timeout and that the connection was closed ("encerrada").
            QVERIFY2(error.contains(u"não respondeu em 1 segundos") && error.contains(u"encerrada"), qPrintable(error));
            QVERIFY(Firebird::isConnectionLost(error));

            QString probeError;
            QElapsedTimer clock;
            clock.start();
            // A new attachment, with a two-second timeout, gives up within 15 seconds and is
            // classified as TimedOut.
            QVERIFY(!Firebird::probe(database, QStringLiteral("SYSDBA"), server.password(), 2, &probeError));
            QVERIFY(clock.elapsed() < 15000);
            QCOMPARE(int(Firebird::classify(probeError)), int(Firebird::Failure::TimedOut));
            server.thaw();
            // After thawing, a probe with a five-second timeout succeeds.
            QVERIFY2(Firebird::probe(database, QStringLiteral("SYSDBA"), server.password(), 5, &probeError), qPrintable(probeError));
            Firebird::watchConnection(db, 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("frozen"));
    }
};

// No widgets are used, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestFirebird)
#include "tst_firebird_server.moc"
