/*
 * Exercises SchemaUpgrade::run on fresh copies of a pristine Firebird database, checking that a
 * start-up brings an older schema up to date and that a later run changes nothing. Each test
 * copies the pristine file into a QTemporaryDir and opens it under Conn. It then alters the copy
 * to look like an earlier version, runs the upgrade, and compares system-table readings that
 * rows() flattens into strings. schemaSnapshot() gathers columns, triggers, table formats and the
 * FOTOS value, so comparing two snapshots catches any stray change. cleanup() closes the
 * connection names the tests open, so a check that fails mid-test leaves nothing open for the next
 * one.
 */
#include "database/SchemaUpgrade.h"
#include "data/FirebirdDriver.h"
#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QThread>
#include <atomic>
#include <memory>

namespace {

// Connection name the upgrade runs on in every test; cleanup() closes it after each test function
// and data row.
const QString Conn = QStringLiteral("upgrade");

// Runs sql and flattens each result row into its columns' trimmed strings joined by '|', so a row
// of 'SETPROM' and 37 reads "SETPROM|37". Trimming drops trailing blanks such as those padding
// system-table names. A failed query logs the database's message and yields the single entry
// "<error>", so a comparison against expected rows fails rather than passing on an empty list.
QStringList rows(QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {QStringLiteral("<error>")};
    }
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << q.value(i).toString().trimmed();
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

// Executes a statement whose result is not read, logging the database's message on failure so that
// a failed QVERIFY(run(...)) shows why.
bool run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Everything the upgrade may touch: columns with their types, triggers, the
// generator, and the format versions that each ALTER of a table adds.
QStringList schemaSnapshot(QSqlDatabase &db)
{
    // The four readings are concatenated in a fixed order and each is sorted, so two snapshots of
    // an unchanged database compare equal row for row. GEN_ID with a step of 0 reads FOTOS without
    // advancing it, so taking a snapshot does not change what it records.
    return rows(db, QStringLiteral("SELECT r.RDB$RELATION_NAME, r.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH,"
                                   " f.RDB$CHARACTER_SET_ID FROM RDB$RELATION_FIELDS r"
                                   " JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
                                   " JOIN RDB$RELATIONS t ON t.RDB$RELATION_NAME = r.RDB$RELATION_NAME"
                                   " WHERE t.RDB$SYSTEM_FLAG = 0 ORDER BY 1, 2"))
        + rows(db, QStringLiteral("SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME FROM RDB$TRIGGERS"
                                  " WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"))
        + rows(db, QStringLiteral("SELECT RDB$RELATION_ID, MAX(RDB$FORMAT) FROM RDB$FORMATS GROUP BY 1 ORDER BY 1"))
        + rows(db, QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE"));
}

// Returns "type|length|charset" for the column, or an empty string when it does not exist, since
// then no row comes back to join. The names are spliced into quoted literals, so they must be
// passed as the system tables store them, e.g. "SETPROM".
QString columnType(QSqlDatabase &db, const QString &table, const QString &column)
{
    const QStringList r = rows(db, QStringLiteral("SELECT f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, f.RDB$CHARACTER_SET_ID"
                                                  " FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
                                                  " WHERE r.RDB$RELATION_NAME = '%1' AND r.RDB$FIELD_NAME = '%2'")
                                       .arg(table, column));
    return r.join(QLatin1Char(';'));
}

// A failed read yields "<error>", which toLongLong() turns into 0.
qint64 fotos(QSqlDatabase &db)
{
    return rows(db, QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")).value(0).toLongLong();
}

}

// Every slot makes its own copy of the database, and a _data slot's rows each run the test on a
// fresh copy.
class TestSchemaUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        for (const QString &name : {Conn, QStringLiteral("other"), QStringLiteral("watch")})
            TestDb::close(name);
    }
    void secondRunChangesNothing();
    void columnAddedOnceWhenMissing_data();
    void columnAddedOnceWhenMissing();
    void fotosTriggerAndNumber_data();
    void fotosTriggerAndNumber();
    void codeDomain_data();
    void codeDomain();
    void passwordColumnWidened();
    void failuresWithoutRights();
    void twoStartsTogether_data();
    void twoStartsTogether();
    void missingIndexesBuiltOnce();
    void cashDeskRow_data();
    void cashDeskRow();
    void exitsOfDeletedProductsMarkedOnce();
    void failedMarkingTriedAgain();
};

// The second run must report neither an error nor a warning, and the snapshot, including each
// table's highest format and the FOTOS value, must match the first run's exactly.
void TestSchemaUpgrade::secondRunChangesNothing()
{
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    QVERIFY(SchemaUpgrade::run(db).ok);
    const QStringList first = schemaSnapshot(db);
    const SchemaUpgrade::Result again = SchemaUpgrade::run(db);
    QVERIFY(again.ok);
    QVERIFY(again.warnings.isEmpty());
    QCOMPARE(schemaSnapshot(db), first);
}

// Each row names a column the upgrade adds when it is missing and the triple columnType() must
// read once it is back.
void TestSchemaUpgrade::columnAddedOnceWhenMissing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type"); // RDB$FIELD_TYPE|RDB$CHARACTER_LENGTH|RDB$CHARACTER_SET_ID
    QTest::newRow("ticket printer") << "SETPROM" << "PRINT" << "37|50|53";
    QTest::newRow("token of account rows") << "LOCARCC" << "LANCAMENTO" << "16|0|0";
    QTest::newRow("token of sale rows") << "FATURA" << "LANCAMENTO" << "16|0|0";
    QTest::newRow("stock of a product's movements") << "PRODUTOS" << "ESTMOV" << "16|0|0";
    QTest::newRow("amount of a movement's line") << "ESTFIC" << "TOTAL" << "27|0|0";
    QTest::newRow("mark of a deleted product's exits") << "ESTFIC" << "EXCLUIDO" << "37|1|53";
    QTest::newRow("changes of the cash desk") << "CONTCAIXA" << "MUDANCAS" << "8|0|0";
}

// The column is dropped, along with its IX_<table>_<column> index first when the copy has one,
// because the database refuses to drop a column that an index uses. After the upgrade the column
// must read as the row's type, an index that existed must exist again, and SETPROM must still hold
// one row. A second run must leave the snapshot as it was, so the column is added only once.
void TestSchemaUpgrade::columnAddedOnceWhenMissing()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, type);
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    const QString index = QStringLiteral("IX_%1_%2").arg(table, column);
    const QString indexQuery = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'").arg(index);
    // For example, ESTFIC and TOTAL give IX_ESTFIC_TOTAL, and COUNT(*) reads "1" only when that
    // index exists.
    const bool indexed = rows(db, indexQuery) == QStringList{QStringLiteral("1")};
    if (indexed)
        QVERIFY(run(db, QStringLiteral("DROP INDEX %1").arg(index)));
    QVERIFY(run(db, QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column)));
    // A dropped column reads as the empty string.
    QCOMPARE(columnType(db, table, column), QString());

    QVERIFY(SchemaUpgrade::run(db).ok);
    QCOMPARE(columnType(db, table, column), type);
    if (indexed)
        QCOMPARE(rows(db, indexQuery), QStringList{QStringLiteral("1")});
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM SETPROM")), QStringList{QStringLiteral("1")});

    const QStringList after = schemaSnapshot(db);
    QVERIFY(SchemaUpgrade::run(db).ok);
    QCOMPARE(schemaSnapshot(db), after);
}

void TestSchemaUpgrade::fotosTriggerAndNumber_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("afterFirstStart");
    QTest::newRow("new database") << qint64(0) << qint64(500);
    QTest::newRow("below 500") << qint64(37) << qint64(500);
    QTest::newRow("already past 500") << qint64(812) << qint64(812);
}

// After the first start, an insert with a NULL ID draws the next number, e.g. 500 gives ID 501, so
// FOTOS.ID is filled from the counter.
void TestSchemaUpgrade::fotosTriggerAndNumber()
{
    QFETCH(qint64, before);
    QFETCH(qint64, afterFirstStart);
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    // Puts the counter at the row's starting value, e.g. 37 for "below 500", before any upgrade
    // runs.
    QVERIFY(run(db, QStringLiteral("SET GENERATOR FOTOS TO %1").arg(before)));

    QVERIFY(SchemaUpgrade::run(db).ok);
    QCOMPARE(fotos(db), afterFirstStart);
    QVERIFY(run(db, QStringLiteral("INSERT INTO FOTOS (ID) VALUES (NULL)")));
    QCOMPARE(rows(db, QStringLiteral("SELECT ID FROM FOTOS")), QStringList{QString::number(afterFirstStart + 1)});

    // Later starts leave the numbering where the counter has taken it.
    QVERIFY(SchemaUpgrade::run(db).ok);
    // The insert moved the counter one up, e.g. 812 to 813, and the rerun keeps it there instead
    // of raising it to 500 again.
    QCOMPARE(fotos(db), afterFirstStart + 1);
}

// newType is applied to the column on domain RDB$199 before the upgrade, and widened says whether
// the run must then leave it as "37|14|53".
void TestSchemaUpgrade::codeDomain_data()
{
    QTest::addColumn<QString>("newType");
    QTest::addColumn<bool>("widened");
    // In a new database RDB$199 is the domain of some column of this
    // schema's own (an integer, as it happens), not a code domain.
    QTest::newRow("column of a new database kept") << QString() << false;
    QTest::newRow("narrow text widened") << "VARCHAR(11)" << true;
    QTest::newRow("wider text kept") << "VARCHAR(20)" << false;
}

// Finds the one column whose source is RDB$199 and splits its "table|column" row. Rows that retype
// the column first check that a text narrower than the target is widened and a wider one kept. The
// row that changes nothing checks that a column of a new database is left as it was.
void TestSchemaUpgrade::codeDomain()
{
    QFETCH(QString, newType);
    QFETCH(bool, widened);
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    const QStringList owner = rows(db, QStringLiteral("SELECT RDB$RELATION_NAME, RDB$FIELD_NAME FROM RDB$RELATION_FIELDS"
                                                      " WHERE RDB$FIELD_SOURCE = 'RDB$199'"));
    // More than one owner would make the table and column read below ambiguous.
    QCOMPARE(owner.size(), 1);
    const QString table = owner.first().section(QLatin1Char('|'), 0, 0);
    const QString column = owner.first().section(QLatin1Char('|'), 1, 1);
    if (!newType.isEmpty())
        QVERIFY(run(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, newType)));
    const QString before = columnType(db, table, column);
    QVERIFY(SchemaUpgrade::run(db).ok);
    // Any case that is not widened must read exactly the triple taken just before the run.
    QCOMPARE(columnType(db, table, column), widened ? QStringLiteral("37|14|53") : before);
}

// After the run, SENHA has the width passwordColumnWidth() reports and every account's name and
// password read as before. The UPDATE binds a string exactly that wide, so it fails if the column
// stayed narrower.
void TestSchemaUpgrade::passwordColumnWidened()
{
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    const QStringList accounts = rows(db, QStringLiteral("SELECT NOME, SENHA FROM DRAVUNE ORDER BY ID"));
    QVERIFY(SchemaUpgrade::run(db).ok);
    const int width = SchemaUpgrade::passwordColumnWidth();
    QCOMPARE(columnType(db, QStringLiteral("DRAVUNE"), QStringLiteral("SENHA")), QStringLiteral("37|%1|53").arg(width));
    QCOMPARE(rows(db, QStringLiteral("SELECT NOME, SENHA FROM DRAVUNE ORDER BY ID")), accounts);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE DRAVUNE SET SENHA = ?"));
    q.addBindValue(QString(width, QLatin1Char('x')));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// A database the connected account may not alter: a column that is missing
// ends the start-up with the database's message, a password column that
// stays narrow is said, and the rest of the upgrade is skipped quietly.
void TestSchemaUpgrade::failuresWithoutRights()
{
    QTemporaryDir dir;
    const QString path = TestDb::copyPristine(dir);
    {
        // The owner drops PRINT so the restricted account later finds it missing. The braces end
        // the local handle before TestDb::close is called on the name.
        QSqlDatabase owner = TestDb::open(path, QStringLiteral("owner"));
        QVERIFY(run(owner, QStringLiteral("ALTER TABLE SETPROM DROP PRINT")));
    }
    TestDb::close(QStringLiteral("owner"));

    // Opened through the driver under OPERADOR rather than through TestDb::open, so the upgrade
    // runs as an account that may not alter the schema.
    QSqlDatabase db = Firebird::addDatabase(Conn);
    db.setDatabaseName(path);
    db.setUserName(QStringLiteral("OPERADOR"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    // With PRINT missing, the run fails and its error text names SETPROM.
    const SchemaUpgrade::Result missing = SchemaUpgrade::run(db);
    QVERIFY(!missing.ok);
    QVERIFY2(missing.error.contains(QLatin1String("SETPROM")), qPrintable(missing.error));
    // Closed while the owner restores the column, then reopened on the same handle.
    db.close();

    {
        QSqlDatabase owner = TestDb::open(path, QStringLiteral("owner"));
        QVERIFY(run(owner, QStringLiteral("ALTER TABLE SETPROM ADD PRINT VARCHAR(50)")));
    }
    TestDb::close(QStringLiteral("owner"));
    QVERIFY(db.open());
    // Only the narrow SENHA is left: the run succeeds with a single warning naming it, and no
    // FOTOS_BI0 trigger appears, so the remaining steps made no change.
    const SchemaUpgrade::Result narrow = SchemaUpgrade::run(db);
    QVERIFY(narrow.ok);
    QCOMPARE(narrow.warnings.size(), 1);
    QVERIFY(narrow.warnings.first().contains(QLatin1String("SENHA")));
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'FOTOS_BI0'")),
             QStringList{QStringLiteral("0")});
}

// Each row is the one change the other connection holds uncommitted, the same change this
// start-up's upgrade will attempt.
void TestSchemaUpgrade::twoStartsTogether_data()
{
    QTest::addColumn<QString>("otherCounter"); // the change the other counter's start-up has made but not committed
    QTest::newRow("print column") << QStringLiteral("ALTER TABLE SETPROM ADD PRINT VARCHAR(50)");
    QTest::newRow("password column")
        << QStringLiteral("ALTER TABLE DRAVUNE ALTER COLUMN SENHA TYPE VARCHAR(%1)").arg(SchemaUpgrade::passwordColumnWidth());
}

// Two counters start on a database of an earlier version at the same time.
// This one checks the schema while the other's change is not committed yet,
// so it makes the same change and meets the other's: both must reach the
// login, without a message.
void TestSchemaUpgrade::twoStartsTogether()
{
    QFETCH(QString, otherCounter);
    QTemporaryDir dir;
    const QString path = TestDb::copyPristine(dir);
    // Before its transaction begins, other drops PRINT and narrows SENHA to 10, so both starts see
    // a database of an earlier version.
    QSqlDatabase other = TestDb::open(path, QStringLiteral("other"));
    QVERIFY(run(other, QStringLiteral("ALTER TABLE SETPROM DROP PRINT")));
    QVERIFY(run(other, QStringLiteral("ALTER TABLE DRAVUNE ALTER COLUMN SENHA TYPE VARCHAR(10)")));
    // A third connection only polls the monitoring tables and reads the final columns, apart from
    // both starts.
    QSqlDatabase watch = TestDb::open(path, QStringLiteral("watch"));

    // other's own attachment id, left out of the busy count so that its open transaction is not
    // taken for the waiting start-up.
    const QString holder = rows(other, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).value(0);
    QVERIFY(other.transaction());
    QVERIFY(run(other, otherCounter));
    SchemaUpgrade::Result result;
    // Set by the thread when the upgrade returns; it is atomic because the main thread polls it
    // while the thread runs.
    std::atomic<bool> done = false;
    // The connection is opened, used and closed inside the thread, since a Qt SQL connection may
    // only be used in the thread that created it. result is read only after wait() has returned.
    std::unique_ptr<QThread> start(QThread::create([&] {
        {
            QSqlDatabase db = TestDb::open(path, Conn);
            result = SchemaUpgrade::run(db);
        }
        TestDb::close(Conn);
        done = true;
    }));
    start->start();
    // However the checks below end, the other counter's change ends and the start-up with it.
    const auto finish = qScopeGuard([&] {
        if (other.isOpen())
            other.rollback();
        start->wait();
    });
    // Once this start-up waits on the other's change, the other commits.
    // Its connection stays busy while it waits: the upgrade's reads are
    // short, and a change waiting on another's lock shows no statement.
    const QString busy = QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$STATE = 1 AND MON$USER = 'SYSDBA'"
                                        " AND MON$ATTACHMENT_ID NOT IN (CURRENT_CONNECTION, %1)")
                             .arg(holder);
    // Polls every 100 ms for at most 300 rounds, about 30 s, until the start-up ends or another
    // SYSDBA attachment is seen active in three polls in a row. A single idle poll resets the
    // count to 0, so the upgrade's brief reads do not add up to a wait.
    int busyPolls = 0;
    for (int i = 0; i < 300 && !done && busyPolls < 3; ++i) {
        QTest::qWait(100);
        busyPolls = rows(watch, busy).value(0).toInt() > 0 ? busyPolls + 1 : 0;
    }
    QVERIFY2(!done, "the start-up did not meet the other's change");
    // Committing releases other's lock. The start-up's own change then meets a column that is
    // already changed and must still end with no error and no warning.
    QVERIFY(other.commit());
    QVERIFY(start->wait(60000));
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY2(result.warnings.isEmpty(), qPrintable(result.warnings.join(QLatin1Char('\n'))));
    // Both columns end in their upgraded form, whichever connection's change took effect.
    QCOMPARE(columnType(watch, QStringLiteral("SETPROM"), QStringLiteral("PRINT")), QStringLiteral("37|50|53"));
    QCOMPARE(columnType(watch, QStringLiteral("DRAVUNE"), QStringLiteral("SENHA")),
             QStringLiteral("37|%1|53").arg(SchemaUpgrade::passwordColumnWidth()));
}

// A database of an earlier version, lacking indexes the screens read
// through (an order of its own, a descending one, a filter's): each is built
// as the schema declares it, once; later starts leave every index alone.
void TestSchemaUpgrade::missingIndexesBuiltOnce()
{
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    // Lists each user index with its table, its type (NULL read as 0), its inactive flag and its
    // fields joined by commas, so a rebuilt index only matches if it has the same fields in the
    // same order and the same type.
    const QString indexes = QStringLiteral(
        "SELECT i.RDB$INDEX_NAME, i.RDB$RELATION_NAME, COALESCE(i.RDB$INDEX_TYPE, 0), i.RDB$INDEX_INACTIVE,"
        " LIST(TRIM(s.RDB$FIELD_NAME), ',') FROM RDB$INDICES i JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME"
        " WHERE COALESCE(i.RDB$SYSTEM_FLAG, 0) = 0 GROUP BY 1, 2, 3, 4 ORDER BY 1");
    // Comparing each index's RDB$INDEX_ID before and after the second run checks that no index was
    // dropped and built again.
    const QString ids = QStringLiteral("SELECT RDB$INDEX_NAME, RDB$INDEX_ID FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    const QStringList declared = rows(db, indexes);
    QVERIFY(declared.size() > 80);
    const QStringList dropped{"IX_LOCARHIST_DATA", "IXD_CLIENTES_DEPEN1", "IX_CLIENTES_NOME", "IX_RECARQ_CAIXABAIXA",
                              "IX_PAGARQ_VENCIMENTO", "IX_PAGFIC_CODIGO_DATA"};
    for (const QString &name : dropped)
        QVERIFY(run(db, QStringLiteral("DROP INDEX %1").arg(name)));
    // Each drop must remove exactly one listed index, so with 6 dropped the count falls by 6.
    QCOMPARE(rows(db, indexes).size(), declared.size() - dropped.size());

    const SchemaUpgrade::Result first = SchemaUpgrade::run(db);
    QVERIFY(first.ok);
    QVERIFY2(first.warnings.isEmpty(), qPrintable(first.warnings.join(QLatin1Char('\n'))));
    // The listing must equal the pristine one exactly, so each dropped index came back with its
    // table, type, flag and fields.
    QCOMPARE(rows(db, indexes), declared);

    const QStringList built = rows(db, ids);
    const SchemaUpgrade::Result again = SchemaUpgrade::run(db);
    QVERIFY(again.ok);
    QVERIFY(again.warnings.isEmpty());
    QCOMPARE(rows(db, ids), built);
}

void TestSchemaUpgrade::cashDeskRow_data()
{
    QTest::addColumn<QStringList>("before"); // statements on a new database
    QTest::addColumn<QStringList>("after");  // CONTCAIXA rows, ID order: CAIXA|NUMEDADOR
    QTest::newRow("a new database has it") << QStringList{} << QStringList{QStringLiteral("0|0")};
    QTest::newRow("an older database without it")
        << QStringList{QStringLiteral("DELETE FROM CONTCAIXA")} << QStringList{QStringLiteral("0|0")};
    // A row that already exists keeps its values, here 7|7, and is not reset to 0|0.
    QTest::newRow("a desk open is kept")
        << QStringList{QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 7, NUMEDADOR = 7")} << QStringList{QStringLiteral("7|7")};
    // An extra row with ID 9 stays beside the first, and no third row is added.
    QTest::newRow("two rows stay two")
        << QStringList{QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) VALUES (9, 4, 4)")}
        << QStringList{QStringLiteral("0|0"), QStringLiteral("4|4")};
}

// The cash desk's row comes with a new database and with the start-up of
// an older one that lacks it; a row that is there is never touched again.
void TestSchemaUpgrade::cashDeskRow()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    for (const QString &sql : before)
        QVERIFY(run(db, sql));
    // COALESCE shows a NULL as -1, so a row added without values could not read as 0|0.
    const QString read = QStringLiteral("SELECT COALESCE(CAIXA, -1), COALESCE(NUMEDADOR, -1) FROM CONTCAIXA ORDER BY ID");
    // Each of the two runs is checked, so the row is added at most once and the later run leaves
    // it as it is.
    for (int i = 0; i < 2; ++i) {
        const SchemaUpgrade::Result r = SchemaUpgrade::run(db);
        QVERIFY(r.ok);
        QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join(QLatin1Char('\n'))));
        QCOMPARE(rows(db, read), after);
    }
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM CONTCAIXA WHERE ID IS NULL")), QStringList{QStringLiteral("0")});
}

// A database of an earlier version kept the sale exits of the products it
// deleted: the start that adds their mark marks those of the codes no
// product has, and only then; every other row is left as it is.
void TestSchemaUpgrade::exitsOfDeletedProductsMarkedOnce()
{
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    // Without EXCLUIDO the copy looks like an earlier version, so the next run adds the column and
    // marks rows.
    QVERIFY(run(db, QStringLiteral("ALTER TABLE ESTFIC DROP EXCLUIDO")));
    // Only code 000001 has a product; 000002, 000003 and 000004 have none.
    QVERIFY(run(db, QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO) VALUES (1, '000001')")));
    // %1 is the ID, %2 the code, %3 the text and %4 the CAIXA, spliced unquoted so that NULL can
    // be passed.
    const QString movement = QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, SAIDA, CAIXA) VALUES (%1, '%2', '%3', 1, %4)");
    QVERIFY(run(db, movement.arg(1).arg(QStringLiteral("000001"), QStringLiteral("VENDIDO"), QStringLiteral("3"))));
    QVERIFY(run(db, movement.arg(2).arg(QStringLiteral("000002"), QStringLiteral("DE UM EXCLUIDO"), QStringLiteral("3"))));
    QVERIFY(run(db, movement.arg(3).arg(QStringLiteral("000003"), QStringLiteral("SEM CAIXA"), QStringLiteral("NULL"))));
    const QString marks = QStringLiteral("SELECT HISTORICO, COALESCE(EXCLUIDO, '-') FROM ESTFIC ORDER BY ID");
    // Only the exit of 000002 is marked S: 000001 still has a product, and 000003 has no CAIXA.
    const QStringList marked{QStringLiteral("VENDIDO|-"), QStringLiteral("DE UM EXCLUIDO|S"), QStringLiteral("SEM CAIXA|-")};

    QVERIFY(SchemaUpgrade::run(db).ok);
    QCOMPARE(rows(db, marks), marked);
    // Row 4 is added once the column exists; the next run must leave it unmarked even though
    // 000004 has no product, so marking happens only on the run that adds the column.
    QVERIFY(run(db, movement.arg(4).arg(QStringLiteral("000004"), QStringLiteral("DEPOIS"), QStringLiteral("3"))));
    QVERIFY(SchemaUpgrade::run(db).ok);
    QCOMPARE(rows(db, marks), marked + QStringList{QStringLiteral("DEPOIS|-")});
}

// A start whose marking fails leaves no mark column behind, so the next
// start adds the column and marks the rows again.
void TestSchemaUpgrade::failedMarkingTriedAgain()
{
    QTemporaryDir dir;
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), Conn);
    QVERIFY(run(db, QStringLiteral("ALTER TABLE ESTFIC DROP EXCLUIDO")));
    QVERIFY(run(db, QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, SAIDA, CAIXA) VALUES (1, '000002', 'DE UM EXCLUIDO', 1, 3)")));
    QVERIFY(run(db, QStringLiteral("CREATE EXCEPTION TEST_FAILURE 'forced failure'")));
    // Raising an exception on every ESTFIC update makes the marking step fail.
    QVERIFY(run(db, QStringLiteral("CREATE TRIGGER TEST_FAIL FOR ESTFIC BEFORE UPDATE AS BEGIN EXCEPTION TEST_FAILURE; END")));

    const SchemaUpgrade::Result failed = SchemaUpgrade::run(db);
    // The run reports failure and EXCLUIDO does not exist afterwards, so the column added during
    // that run was not kept.
    QVERIFY(!failed.ok);
    QCOMPARE(rows(db, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ESTFIC' "
                                     "AND RDB$FIELD_NAME = 'EXCLUIDO'")),
             QStringList{QStringLiteral("0")});

    QVERIFY(run(db, QStringLiteral("DROP TRIGGER TEST_FAIL")));
    // With the trigger gone, the column is added again and the row of 000002, which has CAIXA 3
    // and no product, is marked.
    QVERIFY(SchemaUpgrade::run(db).ok);
    QCOMPARE(rows(db, QStringLiteral("SELECT HISTORICO, COALESCE(EXCLUIDO, '-') FROM ESTFIC")),
             QStringList{QStringLiteral("DE UM EXCLUIDO|S")});
}

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
