/*
 * Puts the same four rows into the LOCARFIC table of a test database copy and into a MemDataset
 * with matching fields, then runs each filter on both. Row 3 holds typed nulls in every column
 * except ID and CODIGO, and the null-handling rows rely on that. ids reads the ID of every visible
 * row and sorts the list, since the two datasets need not walk rows in the same order. The
 * TableDataset is opened with the filter already switched on, and its recordCount must agree with
 * the walk.
 */
#include "data/MemDataset.h"
#include "data/Predicate.h"
#include "data/TableDataset.h"
#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

// A filter must pick the same rows whether it is evaluated in memory or sent
// to the server as SQL; both are checked against the rows expected.
class TestPredicate : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Filled once in initTestCase and shared by every row; each row switches its filter off again
    // after checking.
    MemDataset mem{QStringLiteral("mem")};

    struct Row {
        int id;
        QVariant cliente, controle, valor, data, codigo;
    };
    QList<Row> rows() const
    {
        // Null variants that still carry a type, so both the SQL bind and setValue see a typed
        // null.
        const QVariant noText{QMetaType(QMetaType::QString)}, noInt{QMetaType(QMetaType::Int)};
        const QVariant noDouble{QMetaType(QMetaType::Double)}, noDate{QMetaType(QMetaType::QDate)};
        return {
            {1, QStringLiteral("42"), 7, 3.5, QDate(2024, 1, 10), QStringLiteral("ABC")},
            {2, QStringLiteral("7"), 42, 2.0, QDate(2024, 2, 1), QStringLiteral("abd")},
            {3, noText, noInt, noDouble, noDate, QStringLiteral("AB")},
            {4, QStringLiteral("420"), 8, 10.25, QDate(2023, 12, 31), QStringLiteral("B*")},
        };
    }

    static QList<int> ids(Dataset &ds)
    {
        QList<int> out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.asInt(QStringLiteral("ID"));
        std::sort(out.begin(), out.end());
        return out;
    }

private slots:
    void initTestCase()
    {
        const QString path = TestDb::copyPristine(dir);
        QSqlDatabase db = TestDb::open(path, QStringLiteral("P"));
        QVERIFY(db.isOpen());
        mem.addField(QStringLiteral("ID"), QMetaType::Int);
        // Width 14 lets the longer-text rows compare against a 17 character value.
        mem.addField(QStringLiteral("CLIENTE"), QMetaType::QString, 14);
        mem.addField(QStringLiteral("CONTROLE"), QMetaType::Int);
        mem.addField(QStringLiteral("VALOR"), QMetaType::Double);
        mem.addField(QStringLiteral("DATA"), QMetaType::QDate);
        mem.addField(QStringLiteral("CODIGO"), QMetaType::QString, 14);
        mem.createDataset();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO LOCARFIC (ID, CLIENTE, CONTROLE, VALOR, DATA, CODIGO) VALUES (?, ?, ?, ?, ?, ?)"));
        for (const Row &r : rows()) {
            const QVariantList values{r.id, r.cliente, r.controle, r.valor, r.data, r.codigo};
            for (const QVariant &v : values)
                q.addBindValue(v);
            // The same value list goes to the bound insert and to setValue, so both stores hold
            // the same rows.
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(mem.insert());
            const QStringList names{QStringLiteral("ID"), QStringLiteral("CLIENTE"), QStringLiteral("CONTROLE"),
                                    QStringLiteral("VALOR"), QStringLiteral("DATA"), QStringLiteral("CODIGO")};
            for (int i = 0; i < names.size(); ++i)
                mem.setValue(names.at(i), values.at(i));
            QVERIFY(mem.post());
        }
    }

    void cleanupTestCase() { TestDb::close(QStringLiteral("P")); }

    void sameRowsInMemoryAndOnTheServer_data()
    {
        QTest::addColumn<Predicate>("filter");
        QTest::addColumn<QList<int>>("expected");
        const QString cli = QStringLiteral("CLIENTE"), ctl = QStringLiteral("CONTROLE"), val = QStringLiteral("VALOR");
        const QString dat = QStringLiteral("DATA"), cod = QStringLiteral("CODIGO");
        // CLIENTE holds text, so the integer 42 must match the text 42 but not 420.
        QTest::newRow("text column equals an integer") << Predicate::equal(cli, 42) << QList<int>{1};
        QTest::newRow("integer column equals a text") << Predicate::equal(ctl, QStringLiteral("42")) << QList<int>{2};
        QTest::newRow("double equals an integer") << Predicate::equal(val, 2) << QList<int>{2};
        // CONTROLE values are 7, 42, 8 and null; only 7 is below 7.5.
        QTest::newRow("fraction against integers") << Predicate::less(ctl, 7.5) << QList<int>{1};
        // Row 3 is null, and a comparison with null is true neither way, so row 3 is left out of
        // both the test and its negation.
        QTest::newRow("not equal leaves nulls out") << Predicate::notEqual(cli, QStringLiteral("42")) << QList<int>{2, 4};
        QTest::newRow("negation leaves nulls out") << !Predicate::equal(cli, QStringLiteral("42")) << QList<int>{2, 4};
        // AB matches ABC and AB but not the lowercase abd.
        QTest::newRow("prefix is case-sensitive") << Predicate::startsWith(cod, QStringLiteral("AB")) << QList<int>{1, 3};
        // Only the stored B* matches, so the star is not taken as a wildcard.
        QTest::newRow("a star in the prefix is a star") << Predicate::startsWith(cod, QStringLiteral("B*")) << QList<int>{4};
        QTest::newRow("prefix ignoring case") << Predicate::startsWithIgnoringCase(cod, QStringLiteral("ab")) << QList<int>{1, 2, 3};
        QTest::newRow("equal ignoring case") << Predicate::equalIgnoringCase(cod, QStringLiteral("abc")) << QList<int>{1};
        QTest::newRow("dates between, ends included")
            << Predicate::between(dat, QDate(2023, 12, 31), QDate(2024, 1, 10)) << QList<int>{1, 4};
        QTest::newRow("date given as ISO text") << Predicate::equal(dat, QStringLiteral("2024-02-01")) << QList<int>{2};
        QTest::newRow("is null") << Predicate::isNull(cli) << QList<int>{3};
        QTest::newRow("or") << (Predicate::equal(ctl, 7) || Predicate::isNull(cli)) << QList<int>{1, 3};
        QTest::newRow("and") << (Predicate::greater(val, 3) && Predicate::startsWith(cli, QStringLiteral("4"))) << QList<int>{1, 4};
        QTest::newRow("greater or equal") << Predicate::greaterEqual(val, 3.5) << QList<int>{1, 4};
        // Compared as text, 42 and 420 are at or below 420, but 7 sorts above it.
        QTest::newRow("less or equal on text") << Predicate::lessEqual(cli, QStringLiteral("420")) << QList<int>{1, 4};
        // abc is not a number for an integer column, so neither the test nor its negation keeps
        // any row.
        QTest::newRow("not a number: matches nothing") << Predicate::equal(ctl, QStringLiteral("abc")) << QList<int>{};
        QTest::newRow("not a number, negated: nothing either") << !Predicate::equal(ctl, QStringLiteral("abc")) << QList<int>{};
        QTest::newRow("text longer than the column")
            << Predicate::equal(cod, QStringLiteral("ABCDEFGHIJKLMNOPQ")) << QList<int>{};
        QTest::newRow("comparison with a longer text")
            << Predicate::less(cod, QStringLiteral("ABCDEFGHIJKLMNOPQ")) << QList<int>{1, 3};
        // An empty any keeps no row, and an empty all keeps every row.
        QTest::newRow("empty or") << Predicate::any({}) << QList<int>{};
        QTest::newRow("empty and") << Predicate::all({}) << QList<int>{1, 2, 3, 4};
        // The quote is compared as plain text and matches no code.
        QTest::newRow("a typed quote is just text")
            << Predicate::equal(cod, QStringLiteral("' OR 1=1 --")) << QList<int>{};
    }
    void sameRowsInMemoryAndOnTheServer()
    {
        QFETCH(Predicate, filter);
        QFETCH(QList<int>, expected);
        mem.setFilter(filter);
        mem.setFiltered(true);
        QCOMPARE(ids(mem), expected);
        mem.setFiltered(false);

        TableDataset table(QStringLiteral("TabLocarFic"), QStringLiteral("LOCARFIC"), QStringLiteral("P"));
        table.setFilter(filter);
        table.setFiltered(true);
        QVERIFY2(table.open(), qPrintable(table.lastError()));
        QCOMPARE(ids(table), expected);
        // The server-side count must agree with the rows the walk found.
        QCOMPARE(table.recordCount(), expected.size());
    }

    void unknownFieldRefused()
    {
        TableDataset table(QStringLiteral("TabLocarFic"), QStringLiteral("LOCARFIC"), QStringLiteral("P"));
        table.setFilter(Predicate::equal(QStringLiteral("NADA"), 1));
        table.setFiltered(true);
        // A field that is not in the table makes open fail, and lastError must name that field.
        QVERIFY(!table.open());
        QVERIFY(table.lastError().contains(QStringLiteral("NADA")));
    }
};

QTEST_GUILESS_MAIN(TestPredicate)
#include "tst_predicate.moc"
