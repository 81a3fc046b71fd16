/*
 * Checks TableDataset against a real database. Each test function gets a fresh copy of a pristine
 * file, opened on connection A, where the datasets work, and on connection B, which reads back
 * what A committed and makes changes A did not make. Tests fill tables with plain SQL, drive a
 * dataset through walks, locates, places, orders, filters and writes, and compare what it gives
 * with an ordered query on A whose order ends in ID, so rows with equal or null names have one
 * expected order. An SqlLog made just before the step under test counts selects, catalogue reads
 * and table counts from then on, or from its last clear, so a test can bound what a step costs.
 * init and cleanup rebuild the file and the connections around every test function and data row,
 * so no rows carry over from one test to the next.
 */
#include "SqlLog.h"
#include "data/TableDataset.h"
#include "TestDb.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The table dataset against a real database: its windows of rows must give
// exactly what one query over the whole table gives, and its writes must
// reach the database as the counters expect.
class TestTableDataset : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Path of the fresh database copy. init opens both A and B on this same file, so a commit
    // through one connection is visible to the other.
    QString path;

    // Runs a statement on the named connection, binding params positionally in list order. A
    // failing prepare reports the server's text, and a failing exec also appends the statement
    // itself, so the SQL that failed shows in the test log.
    void exec(const QString &conn, const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(QSqlDatabase::database(conn));
        QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
        for (const QVariant &p : params)
            q.addBindValue(p);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text() + QStringLiteral(" / ") + sql));
    }

    // Gives the first column of the first row, mostly for checks made through connection B. A
    // statement that fails, or that returns no row, gives an invalid QVariant, so toInt() on it is
    // 0.
    QVariant scalar(const QString &conn, const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(QSqlDatabase::database(conn));
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }

    // Customers with the given names; ID and CODIGO count from 1.
    void addCustomers(const QStringList &names)
    {
        // Always writes through connection A, in one transaction, so the thousands of inserts of
        // the large tests are committed together before any dataset opens.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("A"));
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE) VALUES (?, ?, ?, ?)"));
        int id = 1;
        for (const QString &n : names) {
            q.addBindValue(id);
            q.addBindValue(id);
            // A null entry in names is bound as a typed null QVariant, so NOME is stored as SQL
            // NULL and not as an empty text; these are the nulls that sort first in name order.
            q.addBindValue(n.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(n));
            // CIDADE cycles through C0 to C6 by ID. ID 3 and ID 10 are both C3, so a filter on one
            // city keeps about one row in seven.
            q.addBindValue(QStringLiteral("C%1").arg(id % 7));
            QVERIFY(q.exec());
            ++id;
        }
        QVERIFY(db.commit());
    }

    // Names with repeats and gaps, so that equal keys and nulls cross the
    // boundaries of the windows.
    QStringList manyNames(int n)
    {
        QStringList names;
        for (int i = 0; i < n; ++i) {
            // With n = 3000 the modulus is 1001, so names run from N00000 to N01000 and each value
            // recurs about three times. For example, i = 1 gives 7919 % 1001 = 912, which is
            // "N00912". Every index with i % 97 == 5 (5, 102, 199, and so on) is null.
            if (i % 97 == 5)
                names << QString();
            else
                names << QStringLiteral("N%1").arg((i * 7919) % (n / 3 + 1), 5, 10, QLatin1Char('0'));
        }
        return names;
    }

    // The reference order. where and order are spliced into the text, and params are bound to its
    // ? marks. Every caller ends order with ID, so rows with equal or null names come back in one
    // fixed order that the dataset must match.
    QList<int> idsByQuery(const QString &where, const QString &order, const QVariantList &params = {})
    {
        QList<int> ids;
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("A")));
        q.prepare(QStringLiteral("SELECT ID FROM CLIENTES %1 ORDER BY %2").arg(where, order));
        for (const QVariant &p : params)
            q.addBindValue(p);
        // A failing statement only warns and leaves the list empty, and the comparison that uses
        // the list then fails.
        if (!q.exec())
            qWarning() << q.lastError().text();
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }

    // Reads ID on each row from first() until eof(), so a full walk must cross every window the
    // dataset reads going forward.
    static QList<int> walkForward(Dataset &ds)
    {
        QList<int> ids;
        for (ds.first(); !ds.eof(); ds.next())
            ids << ds.asInt(QStringLiteral("ID"));
        return ids;
    }

    // Starts at last() and steps back until bof(). Prepending keeps the list in forward order, so
    // it compares directly with walkForward's result and with the reference query.
    static QList<int> walkBackward(Dataset &ds)
    {
        QList<int> ids;
        ds.last();
        // An empty dataset has no current row to read, so the helper returns before the first
        // asInt.
        if (ds.isEmpty())
            return ids;
        while (true) {
            ids.prepend(ds.asInt(QStringLiteral("ID")));
            ds.prior();
            // bof() is tested only after prior(), so the first row is read before the step off it
            // ends the loop.
            if (ds.bof())
                break;
        }
        return ids;
    }

private slots:
    // Each test function, and each data row, gets its own copy of the pristine file, so rows added
    // by one test never reach another.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        path = TestDb::copyPristine(*dir);
        QVERIFY(TestDb::open(path, QStringLiteral("A")).isOpen());
        // A second connection on the same file. It checks what A's posts committed, and it deletes
        // or inserts rows behind A's datasets.
        QVERIFY(TestDb::open(path, QStringLiteral("B")).isOpen());
    }

    void cleanup()
    {
        // The connections are closed before dir is reset, so the database file is not removed
        // while it is still open.
        TestDb::close(QStringLiteral("A"));
        TestDb::close(QStringLiteral("B"));
        dir.reset();
    }

    void walksEveryRowOnceInOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("sqlOrder");
        // An empty order asks for the server's order, which the reference takes by ID. "Nome",
        // written in another case than the column, must order exactly as NOME, ID does.
        QTest::newRow("server order") << QString() << QStringLiteral("ID");
        QTest::newRow("name") << QStringLiteral("Nome") << QStringLiteral("NOME, ID");
        QTest::newRow("city then name") << QStringLiteral("CIDADE;NOME") << QStringLiteral("CIDADE, NOME, ID");
    }
    void walksEveryRowOnceInOrder()
    {
        QFETCH(QString, order);
        QFETCH(QString, sqlOrder);
        // 6000 rows, so a walk must read many windows in each direction.
        addCustomers(manyNames(6000));
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(order);
        QVERIFY2(ds.open(), qPrintable(ds.lastError()));
        const QList<int> expected = idsByQuery(QString(), sqlOrder);
        QCOMPARE(expected.size(), 6000);
        QCOMPARE(walkForward(ds), expected);
        QCOMPARE(walkBackward(ds), expected);
        QCOMPARE(ds.recordCount(), 6000);
    }

    // valueAt reads any place by index without moving the current row. The places include both
    // ends (0 and 2999), the neighbours 31 and 32, and spots on either side of the located row.
    void placesAgreeWithTheOrder()
    {
        addCustomers(manyNames(3000));
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(QStringLiteral("NOME"));
        QVERIFY(ds.open());
        const QList<int> expected = idsByQuery(QString(), QStringLiteral("NOME, ID"));
        // A locate far into the table, then places around it and far from it.
        const int target = expected.at(2100);
        QVERIFY(ds.locate(QStringLiteral("ID"), target));
        // recNo is zero-based, so the match at index 2100 of the reference gives 2100.
        QCOMPARE(ds.recNo(), 2100);
        for (int row : {0, 31, 32, 2099, 2101, 2999, 1500, 5}) {
            QCOMPARE(ds.valueAt(row, QStringLiteral("ID")).toInt(), expected.at(row));
            QCOMPARE(ds.asInt(QStringLiteral("ID")), target); // the current row stays
        }
        QVERIFY(ds.moveTo(2990));
        QCOMPARE(ds.asInt(QStringLiteral("ID")), expected.at(2990));
        QVERIFY(ds.moveTo(7));
        QCOMPARE(ds.asInt(QStringLiteral("ID")), expected.at(7));
        QCOMPARE(ds.recNo(), 7);
        // 3000 rows occupy places 0 to 2999, so 3000 lies past the end and moveTo refuses it.
        QVERIFY(!ds.moveTo(3000));
    }

    void placesAfterSuccessiveLocates()
    {
        // Names the server orders by its code page, blanks at the end ignored.
        QStringList names = manyNames(3000);
        // The seven odd names go to indexes 100, 500, and so on up to 2500, which are IDs 101,
        // 501, 901, 1301, 1701, 2101 and 2501, since ID is the index plus one. "ANA" and "ANA "
        // differ only by a trailing blank.
        const QStringList odd{QStringLiteral("ANA"), QStringLiteral("ANA "), QStringLiteral("ÉDSON"), QStringLiteral("ZÉ"),
                              QStringLiteral("Œ"), QStringLiteral("N00100 "), QStringLiteral("ÿ")};
        for (int i = 0; i < odd.size(); ++i)
            names[100 + i * 400] = odd.at(i);
        addCustomers(names);
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(QStringLiteral("NOME"));
        QVERIFY(ds.open());
        const QList<int> expected = idsByQuery(QString(), QStringLiteral("NOME, ID"));
        // Forward and backward jumps, neighbours, the odd names and the nulls.
        QList<int> places{1500, 1501, 1700, 900, 2999, 0, 2500, 2499};
        // Each odd name from its neighbour in the server's order and back
        // (Œ sorts before ÿ in the code page, after it in Unicode).
        for (int id : {101, 501, 101, 901, 1301, 1701, 2501, 1701, 2501, 2101, 6, 103, 5})
            places << expected.indexOf(id);
        // IDs 6 and 103 sit at indexes 5 and 102, which manyNames leaves null, while ID 5 carries
        // an ordinary name. Every target's place is taken from the reference, so each locate must
        // report exactly that place.
        for (int place : places) {
            QVERIFY(ds.locate(QStringLiteral("ID"), expected.at(place)));
            // A locate moves the current row, so recNo after it must be the target's place in name
            // order, whichever direction the jump went.
            QCOMPARE(ds.recNo(), place);
        }
    }

    void partialKeyLocateInNameOrder()
    {
        // Four rows whose server order by name is JOAO, MARCOS, MARIA, maria, as the steps below
        // bear out.
        addCustomers({QStringLiteral("JOAO"), QStringLiteral("MARIA"), QStringLiteral("MARCOS"), QStringLiteral("maria")});
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(QStringLiteral("Nome"));
        QVERIFY(ds.open());
        // MA matches both MARCOS and MARIA; the first in the order, MARCOS, is taken.
        QVERIFY(ds.locate(QStringLiteral("NOME"), QStringLiteral("MA"), Dataset::PartialKey));
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("MARCOS"));
        QVERIFY(ds.locate(QStringLiteral("NOME"), QStringLiteral("MAR"), Dataset::PartialKey));
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("MARCOS"));
        // MARI is the shortest prefix here that leaves MARCOS out.
        QVERIFY(ds.locate(QStringLiteral("NOME"), QStringLiteral("MARI"), Dataset::PartialKey));
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("MARIA"));
        // Case-sensitive unless asked: a failed locate leaves the row where it was.
        QVERIFY(!ds.locate(QStringLiteral("NOME"), QStringLiteral("marc"), Dataset::PartialKey));
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("MARIA"));
        // Options are bit flags combined with |. Case-insensitively, marc matches MARCOS.
        QVERIFY(ds.locate(QStringLiteral("NOME"), QStringLiteral("marc"), Dataset::PartialKey | Dataset::CaseInsensitive));
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("MARCOS"));
        // After a locate the walk goes on from the located row.
        ds.next();
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("MARIA"));
        ds.next();
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("maria"));
        ds.next();
        QVERIFY(ds.eof());
        // At eof the current row stays on maria, so three steps back land on JOAO: maria, then
        // MARIA, then MARCOS, then JOAO.
        ds.prior();
        ds.prior();
        ds.prior();
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("JOAO"));
        // On the first row bof() is still false. Only the step back off it sets bof(), which is
        // what walkBackward relies on.
        QVERIFY(!ds.bof());
        ds.prior();
        QVERIFY(ds.bof());
    }

    // A locate reads the window from the match in one statement; it must land
    // where asking the server for the first match lands.
    void locateLandsOnTheFirstMatch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<bool>("inCity");
        QTest::addColumn<int>("statements"); // to locate and walk twenty rows on
        // statements counts the selects from just before the locate through the walk of up to
        // twenty rows after it. Only the prefix ending in a blank is allowed a second select.
        QTest::newRow("prefix") << QStringLiteral("JOSE") << true << false << 1;
        QTest::newRow("longer prefix") << QStringLiteral("JOSEF") << true << false << 1;
        QTest::newRow("prefix ending in a blank") << QStringLiteral("JOSE ") << true << false << 2;
        QTest::newRow("inner blank") << QStringLiteral("JOSE S") << true << false << 1;
        QTest::newRow("equal, blanks at the end ignored") << QStringLiteral("JOSE  ") << false << false << 1;
        QTest::newRow("equal") << QStringLiteral("ANA") << false << false << 1;
        QTest::newRow("no match past the value") << QStringLiteral("ANAZ") << true << false << 1;
        QTest::newRow("nothing after the value") << QStringLiteral("ZZZ") << true << false << 1;
        QTest::newRow("code page letters") << QStringLiteral("É") << true << false << 1;
        QTest::newRow("within a pinned city") << QStringLiteral("N001") << true << true << 1;
        QTest::newRow("no match in the city") << QStringLiteral("JOSEFA") << false << true << 1;
    }
    void locateLandsOnTheFirstMatch()
    {
        QFETCH(QString, typed);
        QFETCH(bool, partial);
        QFETCH(bool, inCity);
        QFETCH(int, statements);
        QStringList names = manyNames(600);
        const QStringList odd{QStringLiteral("JOSE SILVA"), QStringLiteral("JOSE"), QStringLiteral("JOSEFA"), QStringLiteral("JOSE  "),
                              QStringLiteral("ANA PAULA"), QStringLiteral("ANA"), QStringLiteral("ANAIS"), QStringLiteral("ÉDSON"),
                              QStringLiteral("ZÉ")};
        // The odd names go to indexes 30, 80, and so on up to 430. So JOSE SILVA is ID 31, JOSE is
        // ID 81, JOSEFA is 131, "JOSE  " (two blanks) is 181, and ZÉ is 431.
        for (int i = 0; i < odd.size(); ++i)
            names[30 + i * 50] = odd.at(i);
        addCustomers(names);
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(QStringLiteral("NOME"));
        QVERIFY(ds.open());
        // The reference is the server's own first match: STARTING WITH for a partial key and = for
        // a whole one, ordered by NOME and then ID.
        QString where = partial ? QStringLiteral("WHERE NOME STARTING WITH ?") : QStringLiteral("WHERE NOME = ?");
        // The dataset filter and the reference's extra condition name the same city, so both sides
        // see only the C3 rows, whose IDs satisfy ID % 7 == 3.
        if (inCity) {
            ds.setFilter(Predicate::equal(QStringLiteral("CIDADE"), QStringLiteral("C3")));
            ds.setFiltered(true);
            where += QStringLiteral(" AND CIDADE = 'C3'");
        }
        const QList<int> first = idsByQuery(where, QStringLiteral("NOME, ID"), {typed});
        // Moves to a known row first, so that a locate that fails can be told apart from one that
        // succeeds. With the city filter, N00150 may not be among the rows, so the move is allowed
        // to fail there.
        QVERIFY(ds.locate(QStringLiteral("NOME"), QStringLiteral("N00150")) || inCity);
        // Records where the dataset stood, since a locate that finds nothing must leave the
        // current row unchanged.
        const int before = ds.asInt(QStringLiteral("ID"));
        // Made after the setup reads, so it counts only the locate and the walk that follows it.
        SqlLog log;
        const bool found = ds.locate(QStringLiteral("NOME"), typed, partial ? Dataset::PartialKey : Dataset::NoOptions);
        QCOMPARE(found, !first.isEmpty());
        QCOMPARE(ds.asInt(QStringLiteral("ID")), found ? first.first() : before);
        if (found) {
            // The window read with it holds the rows that follow, in the server's order.
            const QList<int> all = idsByQuery(inCity ? QStringLiteral("WHERE CIDADE = 'C3'") : QString(), QStringLiteral("NOME, ID"));
            const int at = int(all.indexOf(first.first()));
            // Up to nineteen next() calls from the match, stopping at the end of the list. Each
            // must give the following ID of the server's order, within the select count checked
            // below.
            for (int i = at + 1; i < qMin(int(all.size()), at + 20); ++i) {
                ds.next();
                QCOMPARE(ds.asInt(QStringLiteral("ID")), all.at(i));
            }
        }
        QCOMPARE(log.selects(), statements);
    }

    // In a list narrowed to the names that begin with a prefix, a locate
    // lands where the server's first match in that list is, the value below
    // the prefix, within it or past it, in one statement.
    void locateInAListNarrowedToAPrefix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rowsBefore"); // asked for by a grid
        // Each case runs twice: with no rows asked before the current one, and with twelve.
        for (int before : {0, 12}) {
            const char *grid = before ? ", with rows before" : "";
            // Names run from N00000 to N01000, so the prefix N00 keeps N00000 to N00999. Typed N
            // begins all of them, M begins none, and N01 begins only N01000, which the list leaves
            // out.
            QTest::addRow("below the prefix, begins it%s", grid) << QStringLiteral("N") << before;
            QTest::addRow("below the prefix, begins none%s", grid) << QStringLiteral("M") << before;
            QTest::addRow("the prefix%s", grid) << QStringLiteral("N00") << before;
            QTest::addRow("within%s", grid) << QStringLiteral("N0050") << before;
            QTest::addRow("within, no such name%s", grid) << QStringLiteral("N009Z") << before;
            QTest::addRow("past the list%s", grid) << QStringLiteral("N01") << before;
        }
    }
    void locateInAListNarrowedToAPrefix()
    {
        QFETCH(QString, typed);
        QFETCH(int, rowsBefore);
        addCustomers(manyNames(3000));
        const QString prefix = QStringLiteral("N00");
        // list is the narrowed list in order. first is the part of it that also starts with typed,
        // and its head is where a locate must land.
        const QList<int> list = idsByQuery(QStringLiteral("WHERE NOME STARTING WITH ?"), QStringLiteral("NOME, ID"), {prefix});
        const QList<int> first = idsByQuery(QStringLiteral("WHERE NOME STARTING WITH ? AND NOME STARTING WITH ?"), QStringLiteral("NOME, ID"),
                                            {prefix, typed});
        QVERIFY(list.size() > 100);
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(QStringLiteral("NOME"));
        // ID > 0 holds for every row, since IDs start at 1. So the compound filter keeps exactly
        // the prefix's rows.
        ds.setFilter(Predicate::startsWith(QStringLiteral("NOME"), prefix) && Predicate::greater(QStringLiteral("ID"), 0));
        ds.setFiltered(true);
        QVERIFY(ds.open());
        ds.last(); // away from where a match would land
        ds.setRowsBefore(rowsBefore);
        const int before = ds.asInt(QStringLiteral("ID"));
        SqlLog log;
        const bool found = ds.locate(QStringLiteral("NOME"), typed, Dataset::PartialKey);
        QCOMPARE(found, !first.isEmpty());
        QCOMPARE(ds.asInt(QStringLiteral("ID")), found ? first.first() : before);
        // Exactly one select, whether or not the locate finds a row.
        QCOMPARE(log.selects(), 1);
        if (found) {
            const int at = int(list.indexOf(first.first()));
            // The window holds the list's rows around the match, those before it as asked.
            const Dataset::Span span = ds.span();
            // span.current is where the current row sits in the window. With twelve rows asked and
            // the match at list index 40, current is 12 and the window starts at list index 28;
            // with the match at index 5, current is 5.
            QCOMPARE(span.current, qMin(at, rowsBefore));
            for (int i = 0; i < span.rows; ++i)
                QCOMPARE(ds.spanValue(i, QStringLiteral("ID")).toInt(), list.at(at - span.current + i));
            // atStart holds when the window begins at the list's first row. That happens when the
            // match is within the first rowsBefore rows, or when it is row 0 and no rows are
            // asked.
            QCOMPARE(span.atStart, at <= rowsBefore - 1 || at == 0);
            // Up to thirty-nine steps on from the match keep the list order past the window's end.
            for (int i = at + 1; i < qMin(int(list.size()), at + 40); ++i) {
                ds.next();
                QCOMPARE(ds.asInt(QStringLiteral("ID")), list.at(i));
            }
        }
    }

    // Asked for rows before the current one (a grid above it), a new order
    // around the current row and a locate bring them in the read that
    // brings the rows from it on: the window is the server's order around
    // the row, rows with a null name (which sort first) included.
    void rowsBeforeComeWithTheRead_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("place"); // in name order; -1 the last
        for (const QString &how : {QStringLiteral("order"), QStringLiteral("locate")}) {
            // With 600 names, the nulls are at indexes 5, 102, 199, 296, 393, 490 and 587. These
            // seven rows sort first by name, so place 3 is on a null name and place 9 lies just
            // past them.
            QTest::addRow("%s, in the middle", qPrintable(how)) << how << 300;
            QTest::addRow("%s, after the null names", qPrintable(how)) << how << 9;
            QTest::addRow("%s, the last row", qPrintable(how)) << how << -1;
        }
        QTest::addRow("order, on a null name") << QStringLiteral("order") << 3;
        QTest::addRow("order, the first row") << QStringLiteral("order") << 0;
    }
    void rowsBeforeComeWithTheRead()
    {
        QFETCH(QString, how);
        QFETCH(int, place);
        addCustomers(manyNames(600));
        const QList<int> order = idsByQuery(QString(), QStringLiteral("NOME, ID"));
        // −1 picks the last place, which is index 599 with 600 rows.
        const int at = place < 0 ? int(order.size()) - 1 : place;
        constexpr int before = 12;
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        // For "order", the dataset opens in ID order, stands on the target and then switches order
        // around it. For "locate", it opens already in name order.
        ds.setIndexFieldNames(how == QLatin1String("order") ? QStringLiteral("ID") : QStringLiteral("NOME"));
        QVERIFY(ds.open());
        ds.setRowsBefore(before);
        if (how == QLatin1String("order")) {
            QVERIFY(ds.locate(QStringLiteral("ID"), order.at(at)));
        } else if (place < 0) {
            // For the last row the dataset starts at the first; for the other places it starts at
            // the last. Either way the locate lands away from where the dataset stood.
            ds.first(); // away from where the locate lands
        } else {
            ds.last();
        }
        SqlLog log;
        if (how == QLatin1String("order")) {
            // Changing the order of an open dataset rereads around the current row. That read is
            // the one select counted below.
            ds.setIndexFieldNames(QStringLiteral("NOME"));
        } else {
            // The target's name is read straight from the server. With repeated names, the locate
            // may land on an earlier row with the same name, so found below is taken from where it
            // landed.
            const QString name = scalar(QStringLiteral("A"), QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = ?"), {order.at(at)}).toString();
            QVERIFY(ds.locate(QStringLiteral("NOME"), name));
        }
        QCOMPARE(log.selects(), 1);
        const int id = ds.asInt(QStringLiteral("ID"));
        // found is the landed row's place in the reference order. For "order" it must be the place
        // asked; for "locate" it is the first row bearing that name.
        const int found = int(order.indexOf(id));
        QVERIFY(found >= 0);
        if (how == QLatin1String("order"))
            QCOMPARE(id, order.at(at));
        const Dataset::Span span = ds.span();
        // With twelve rows asked and found = 9, the window starts at place 0 with current 9 and
        // atStart true. With found = 300, it starts at 288 with current 12.
        QCOMPARE(span.current, qMin(found, before));
        QCOMPARE(span.atStart, found < before);
        for (int i = 0; i < span.rows; ++i)
            QCOMPARE(ds.spanValue(i, QStringLiteral("ID")).toInt(), order.at(found - span.current + i));
        // Walking back past them reads on, in the same order.
        for (int i = found - 1; i >= 0 && i >= found - before - 40; --i) {
            ds.prior();
            QCOMPARE(ds.asInt(QStringLiteral("ID")), order.at(i));
        }
    }

    // A dataset that takes the columns of another on the same table reads
    // the same rows without asking the catalogue; on another table, or
    // from one that has not read them, it takes nothing.
    void columnsTakenFromAnother()
    {
        addCustomers({QStringLiteral("JOAO"), QStringLiteral("ANA")});
        // first and second share table and connection. products is another table, and elsewhere is
        // the same table on connection B.
        TableDataset first(QStringLiteral("Um"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        TableDataset second(QStringLiteral("Dois"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        TableDataset products(QStringLiteral("Tres"), QStringLiteral("PRODUTOS"), QStringLiteral("A"));
        TableDataset elsewhere(QStringLiteral("Quatro"), QStringLiteral("CLIENTES"), QStringLiteral("B"));
        // first has not opened yet, so it has no columns to lend.
        QVERIFY(!second.useStructureOf(first));
        first.setIndexFieldNames(QStringLiteral("NOME"));
        QVERIFY(first.open());
        QVERIFY(!products.useStructureOf(first));
        QVERIFY(!elsewhere.useStructureOf(first));
        // From here, second's borrowing and opening must cause no catalogue read; products' open,
        // after it, is the one read expected.
        SqlLog log;
        QVERIFY(second.useStructureOf(first));
        second.setIndexFieldNames(QStringLiteral("NOME"));
        QVERIFY(second.open());
        QCOMPARE(walkForward(second), walkForward(first));
        QCOMPARE(log.catalogueReads(), 0);
        QCOMPARE(second.fields().size(), first.fields().size());
        for (int i = 0; i < first.fields().size(); ++i)
            QCOMPARE(second.fields().at(i).name, first.fields().at(i).name);
        // products could not borrow, so its open reads the catalogue itself: one read.
        QVERIFY(products.open());
        QCOMPARE(log.catalogueReads(), 1);
    }

    // The steps a screen takes read what they need in one statement each, and
    // never count the table.
    void oneStatementPerStep()
    {
        addCustomers(manyNames(3000));
        const QList<int> expected = idsByQuery(QString(), QStringLiteral("NOME, ID"));
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(QStringLiteral("NOME"));
        // The log starts before open, so the open itself falls in the first count.
        SqlLog log;
        // Opened and moved at once, the dataset reads only where it moved to.
        QVERIFY(ds.open());
        ds.last();
        for (int i = 0; i < 100; ++i)
            ds.prior();
        QCOMPARE(ds.asInt(QStringLiteral("ID")), expected.at(expected.size() - 101));
        // The hundred priors are served by the same read that brought the end rows: one select in
        // all.
        QCOMPARE(log.selects(), 1);
        // A dataset told to read few rows at the end still walks back through every row.
        ds.setLastRows(8);
        ds.first();
        ds.last();
        // Each of the hundred rows is checked while stepping back from the last one (place size −
        // 1). The number of reads is not checked here.
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(ds.asInt(QStringLiteral("ID")), expected.at(expected.size() - 1 - i));
            ds.prior();
        }
        QCOMPARE(ds.asInt(QStringLiteral("ID")), expected.at(expected.size() - 101));
        ds.setLastRows(0);
        log.clear();
        // Each step after a clear is counted alone: a partial locate, a move to the first row with
        // an emptiness check, and a reopen followed by a locate. Each costs one select.
        QVERIFY(ds.locate(QStringLiteral("NOME"), QStringLiteral("N005"), Dataset::PartialKey));
        QCOMPARE(log.selects(), 1);
        log.clear();
        ds.first();
        QCOMPARE(ds.asInt(QStringLiteral("ID")), expected.first());
        // isEmpty after first() costs no read of its own.
        QVERIFY(!ds.isEmpty());
        QCOMPARE(log.selects(), 1);
        log.clear();
        ds.close();
        // close, open and locate: the reopen and the locate together still make one select.
        QVERIFY(ds.open());
        QVERIFY(ds.locate(QStringLiteral("NOME"), QStringLiteral("N009"), Dataset::PartialKey));
        QCOMPARE(log.selects(), 1);
        // A filter set on an open dataset is read when its rows are asked for.
        log.clear();
        ds.setFilter(Predicate::equal(QStringLiteral("CIDADE"), QStringLiteral("C3")));
        ds.setFiltered(true);
        // Reading a field is what brings the filtered rows. The current row becomes the first C3
        // row in name order.
        QCOMPARE(ds.asInt(QStringLiteral("ID")), idsByQuery(QStringLiteral("WHERE CIDADE = 'C3'"), QStringLiteral("NOME, ID")).first());
        QCOMPARE(log.selects(), 1);
        // No statement counted the table since the last clear.
        QCOMPARE(log.counts(), 0);
    }

    // A written row goes to its place in the order and keeps its neighbours:
    // walking on from it gives the server's order, without reading again
    // while the neighbours were at hand.
    void writtenRowTakesItsPlace_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("reads"); // statements to walk ten rows each way from it
        // N00140X lands inside what was read around N00150. N00900X and ZZZ land far from it,
        // where the walks may read twice.
        QTest::newRow("edit within the window") << QStringLiteral("edit") << QStringLiteral("N00140X") << 0;
        QTest::newRow("insert within the window") << QStringLiteral("insert") << QStringLiteral("N00120X") << 0;
        QTest::newRow("edit past the window") << QStringLiteral("edit") << QStringLiteral("N00900X") << 2;
        QTest::newRow("insert at the very end") << QStringLiteral("insert") << QStringLiteral("ZZZ") << 2;
    }
    void writtenRowTakesItsPlace()
    {
        QFETCH(QString, what);
        QFETCH(QString, name);
        QFETCH(int, reads);
        addCustomers(manyNames(3000));
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(QStringLiteral("NOME"));
        QVERIFY(ds.open());
        // Stands on the first N00150, then moves five rows on and ten back, ending five rows
        // before it.
        QVERIFY(ds.locate(QStringLiteral("NOME"), QStringLiteral("N00150")));
        for (int i = 0; i < 5; ++i)
            ds.next();
        for (int i = 0; i < 10; ++i)
            ds.prior(); // the window now holds about a hundred rows before the current one, thirty after
        if (what == QLatin1String("insert")) {
            QVERIFY(ds.insert());
            // An insert has its ID and CODIGO set by hand. 5000 is above the 3000 IDs present.
            ds.setValue(QStringLiteral("ID"), 5000);
            ds.setValue(QStringLiteral("CODIGO"), 5000);
        } else {
            QVERIFY(ds.edit());
        }
        ds.setValue(QStringLiteral("NOME"), name);
        const int id = ds.asInt(QStringLiteral("ID"));
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
        // After post, the current row is still the written one, now at its new place in the order.
        QCOMPARE(ds.asInt(QStringLiteral("ID")), id);
        const QList<int> all = idsByQuery(QString(), QStringLiteral("NOME, ID"));
        // at is where the server puts the written row. Every neighbour is checked against the
        // reference around that place.
        const int at = int(all.indexOf(id));
        SqlLog log;
        for (int i = at + 1; i < qMin(int(all.size()), at + 11); ++i) {
            ds.next();
            QCOMPARE(ds.asInt(QStringLiteral("ID")), all.at(i));
        }
        // Near the end, fewer than ten rows follow. ZZZ is the last row, so the loop above does
        // nothing and one step on must reach eof.
        if (at + 11 > all.size()) {
            ds.next();
            QVERIFY(ds.eof());
        }
        // gotoBookmark accepts the row's ID. Going back to it and then ten rows back checks the
        // neighbours on the other side.
        QVERIFY(ds.gotoBookmark(id));
        for (int i = at - 1; i >= at - 10; --i) {
            ds.prior();
            QCOMPARE(ds.asInt(QStringLiteral("ID")), all.at(i));
        }
        // On failure the message lists every statement the walks ran.
        QVERIFY2(log.selects() == reads, qPrintable(log.statements().join(QLatin1Char('\n'))));
        // After ten steps back, recNo is at − 10 in the reference order.
        QCOMPARE(ds.recNo(), at - 10);
    }

    void filterGoesToTheServer_data()
    {
        QTest::addColumn<Predicate>("filter");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("params");
        // C3 is bound as a parameter in the reference; the other cases write their values into the
        // WHERE text.
        QTest::newRow("text equals a number") << Predicate::equal(QStringLiteral("CIDADE"), QStringLiteral("C3"))
                                              << QStringLiteral("WHERE CIDADE = ?") << QVariantList{QStringLiteral("C3")};
        // The filter gives the text 42 for the numeric CODIGO, and must match what CODIGO = 42
        // matches.
        QTest::newRow("code given as text") << Predicate::equal(QStringLiteral("CODIGO"), QStringLiteral("42"))
                                            << QStringLiteral("WHERE CODIGO = 42") << QVariantList{};
        QTest::newRow("range") << Predicate::between(QStringLiteral("CODIGO"), 100, 1900)
                               << QStringLiteral("WHERE CODIGO BETWEEN 100 AND 1900") << QVariantList{};
        // ||, && and ! build compound predicates. The reference wraps the negated term in
        // parentheses.
        QTest::newRow("prefix or null")
            << (Predicate::startsWith(QStringLiteral("NOME"), QStringLiteral("N001")) || Predicate::isNull(QStringLiteral("NOME")))
            << QStringLiteral("WHERE NOME STARTING WITH 'N001' OR NOME IS NULL") << QVariantList{};
        QTest::newRow("city and not name")
            << (Predicate::equal(QStringLiteral("CIDADE"), QStringLiteral("C1")) && !Predicate::less(QStringLiteral("NOME"), QStringLiteral("N005")))
            << QStringLiteral("WHERE CIDADE = 'C1' AND NOT (NOME < 'N005')") << QVariantList{};
    }
    void filterGoesToTheServer()
    {
        QFETCH(Predicate, filter);
        QFETCH(QString, where);
        QFETCH(QVariantList, params);
        addCustomers(manyNames(2500));
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        ds.setIndexFieldNames(QStringLiteral("NOME"));
        QVERIFY(ds.open());
        // The filter is set after open, so it is the walks that apply it.
        ds.setFilter(filter);
        ds.setFiltered(true);
        const QList<int> expected = idsByQuery(where, QStringLiteral("NOME, ID"), params);
        // Guards against a reference that matches nothing, which would let the walks compare equal
        // with no rows.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(walkForward(ds), expected);
        QCOMPARE(walkBackward(ds), expected);
        QCOMPARE(ds.recordCount(), expected.size());
        // Switched off, the filter is kept but every row is back.
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 2500);
        // Only the operator is compared, as a sign that the kept filter is the one set.
        QVERIFY(ds.filter().op() == filter.op());
    }

    // No rows are added, so the removal at the end leaves CLIENTES empty.
    void postedRowSeenByAnotherConnection()
    {
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        QVERIFY(ds.open());
        QVERIFY(ds.insert());
        ds.setValue(QStringLiteral("ID"), 7);
        ds.setValue(QStringLiteral("CODIGO"), 70);
        ds.setValue(QStringLiteral("NOME"), QStringLiteral("ANA"));
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
        // B reads what A posted, so the write is committed by post itself.
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 7")).toString(), QStringLiteral("ANA"));
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("ANA"));
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("NOME"), QStringLiteral("ANA LUIZA"));
        QVERIFY(ds.post());
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 7")).toString(), QStringLiteral("ANA LUIZA"));
        QVERIFY(ds.remove());
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE ID = 7")).toInt(), 0);
        QVERIFY(ds.isEmpty());
    }

    void twoCountersEditDifferentColumns()
    {
        // a and b open the one row on different connections and both start editing it before
        // either posts.
        addCustomers({QStringLiteral("JOAO")});
        TableDataset a(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        TableDataset b(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("B"));
        QVERIFY(a.open());
        QVERIFY(b.open());
        QVERIFY(a.edit());
        QVERIFY(b.edit());
        a.setValue(QStringLiteral("NOME"), QStringLiteral("JOAO DA SILVA"));
        b.setValue(QStringLiteral("FONE"), QStringLiteral("3333-4444"));
        b.setValue(QStringLiteral("NOME"), QStringLiteral("JOAO")); // typed again as it was: not a change
        QVERIFY2(a.post(), qPrintable(a.lastError()));
        QVERIFY2(b.post(), qPrintable(b.lastError()));
        // Both changes survive: b's post wrote FONE but not NOME, so a's new name stands.
        QCOMPARE(scalar(QStringLiteral("A"), QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 1")).toString(), QStringLiteral("JOAO DA SILVA"));
        QCOMPARE(scalar(QStringLiteral("A"), QStringLiteral("SELECT FONE FROM CLIENTES WHERE ID = 1")).toString(), QStringLiteral("3333-4444"));
        // b still holds the name it read until refresh rereads the row.
        QVERIFY(b.refresh());
        QCOMPARE(b.text(QStringLiteral("NOME")), QStringLiteral("JOAO DA SILVA"));
    }

    void refusedWritesReachTheCaller_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("text too long") << QStringLiteral("long");
        QTest::newRow("row deleted elsewhere") << QStringLiteral("gone");
        QTest::newRow("not a number") << QStringLiteral("number");
        QTest::newRow("read only") << QStringLiteral("readonly");
    }
    void refusedWritesReachTheCaller()
    {
        QFETCH(QString, what);
        addCustomers({QStringLiteral("JOAO")});
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        QVERIFY(ds.open());
        if (what == QLatin1String("readonly")) {
            ds.setReadOnly(true);
            QVERIFY(!ds.edit());
            QVERIFY(!ds.insert());
            QVERIFY(!ds.remove());
            QVERIFY(!ds.lastError().isEmpty());
            return;
        }
        QVERIFY(ds.edit());
        // ESTADO is given three letters and LIMITE is given a word; post must refuse each.
        if (what == QLatin1String("long"))
            ds.setValue(QStringLiteral("ESTADO"), QStringLiteral("BAH"));
        else if (what == QLatin1String("number"))
            ds.setValue(QStringLiteral("LIMITE"), QStringLiteral("muito"));
        else {
            // The row is deleted through B after the edit began, so A's post finds no row to
            // write.
            exec(QStringLiteral("B"), QStringLiteral("DELETE FROM CLIENTES WHERE ID = 1"));
            ds.setValue(QStringLiteral("NOME"), QStringLiteral("OUTRO"));
        }
        QVERIFY(!ds.post());
        QVERIFY(!ds.lastError().isEmpty());
        // A refused post leaves the dataset in Edit; cancel returns it to Browse.
        QCOMPARE(ds.state(), Dataset::State::Edit);
        ds.cancel();
        QCOMPARE(ds.state(), Dataset::State::Browse);
        // Except where the row is gone, B still reads the old name, so nothing of the refused edit
        // reached the table.
        if (what != QLatin1String("gone"))
            QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 1")).toString(), QStringLiteral("JOAO"));
    }

    void largeColumnsReadWhenAsked()
    {
        addCustomers({QStringLiteral("JOAO")});
        // OBS is set through plain SQL, so the dataset first meets it when reading.
        exec(QStringLiteral("A"), QStringLiteral("UPDATE CLIENTES SET OBS = ? WHERE ID = 1"), {QStringLiteral("cliente antigo")});
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        QVERIFY(ds.open());
        QCOMPARE(ds.text(QStringLiteral("OBS")), QStringLiteral("cliente antigo"));
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("CIDADE"), QStringLiteral("ILHEUS"));
        QVERIFY(ds.post());
        // A post that changed only CIDADE leaves OBS as it was.
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT OBS FROM CLIENTES WHERE ID = 1")).toString(), QStringLiteral("cliente antigo"));
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("OBS"), QStringLiteral("novo"));
        QVERIFY(ds.post());
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT OBS FROM CLIENTES WHERE ID = 1")).toString(), QStringLiteral("novo"));
    }

    // Inside a transaction scope the reads run again the statements they
    // prepared, with new values: each read must give what a fresh statement
    // gives whatever changed since (order, filter, another dataset on the
    // same table), and nothing kept may be run after its transaction.
    void keptReadsGiveWhatFreshOnesGive()
    {
        addCustomers(manyNames(300));
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        TableDataset other(QStringLiteral("TabCliente2"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        QVERIFY(ds.open());
        QVERIFY(other.open());
        // Taken before any scope, in name order, to check the second dataset inside one.
        const QList<int> inC3 = idsByQuery(QStringLiteral("WHERE CIDADE = 'C3'"), QStringLiteral("NOME, ID"));
        {
            ReadScope reads(QStringLiteral("A"));
            ds.setIndexFieldNames(QStringLiteral("NOME"));
            QCOMPARE(walkForward(ds), idsByQuery(QString(), QStringLiteral("NOME, ID")));
            // The repeated walk and the backward one run after the first walk prepared its
            // statements, and each must still match the reference.
            QCOMPARE(walkForward(ds), idsByQuery(QString(), QStringLiteral("NOME, ID")));
            QCOMPARE(walkBackward(ds), idsByQuery(QString(), QStringLiteral("NOME, ID")));
            // A new order inside the scope must give the new order, not rows kept from the name
            // order.
            ds.setIndexFieldNames(QStringLiteral("CIDADE;NOME"));
            QCOMPARE(walkForward(ds), idsByQuery(QString(), QStringLiteral("CIDADE, NOME, ID")));
            // The same statement with another value.
            ds.setFilter(Predicate::equal(QStringLiteral("CIDADE"), QStringLiteral("C3")));
            ds.setFiltered(true);
            QCOMPARE(walkForward(ds), idsByQuery(QStringLiteral("WHERE CIDADE = 'C3'"), QStringLiteral("CIDADE, NOME, ID")));
            ds.setFilter(Predicate::equal(QStringLiteral("CIDADE"), QStringLiteral("C5")));
            // C5 rows are the IDs with ID % 7 == 5; none of the C3 rows from the run before may
            // appear.
            QCOMPARE(walkForward(ds), idsByQuery(QStringLiteral("WHERE CIDADE = 'C5'"), QStringLiteral("CIDADE, NOME, ID")));
            // Two datasets over one table, each in its own order and filter, read in turns.
            other.setIndexFieldNames(QStringLiteral("NOME"));
            other.setFilter(Predicate::equal(QStringLiteral("CIDADE"), QStringLiteral("C3")));
            other.setFiltered(true);
            QList<int> a, b;
            // Steps both datasets in one loop until both reach eof, so their reads alternate on
            // one connection. The shorter one simply stops adding rows.
            for (ds.first(), other.first(); !ds.eof() || !other.eof(); ds.next(), other.next()) {
                if (!ds.eof())
                    a << ds.asInt(QStringLiteral("ID"));
                if (!other.eof())
                    b << other.asInt(QStringLiteral("ID"));
            }
            QCOMPARE(a, idsByQuery(QStringLiteral("WHERE CIDADE = 'C5'"), QStringLiteral("CIDADE, NOME, ID")));
            QCOMPARE(b, inC3);
        }
        // Another counter's row: seen by the next scope, and by reads outside any.
        exec(QStringLiteral("B"), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE) VALUES (5000, 5000, 'AAAA', 'C3')"));
        {
            ReadScope reads(QStringLiteral("A"));
            QVERIFY(other.refresh());
            QVERIFY(walkForward(other).contains(5000));
        }
        exec(QStringLiteral("B"), QStringLiteral("DELETE FROM CLIENTES WHERE ID = 5000"));
        // Outside any scope, refresh sees B's delete, so the list is the C3 rows again.
        QVERIFY(other.refresh());
        QCOMPARE(walkForward(other), inC3);
        exec(QStringLiteral("B"), QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE) VALUES (5001, 5001, 'AAAB', 'C3')"));
        QVERIFY(other.refresh());
        QVERIFY(walkForward(other).contains(5001));

        // The connection closed and opened again (as after a lost server):
        // the statements of the old attachment are never run again.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("A"));
        // Closing and reopening A ends its attachment. The reads after it, first in a scope and
        // then outside any, must succeed with no read error.
        db.close();
        QVERIFY(db.open());
        {
            ReadScope reads(QStringLiteral("A"));
            QVERIFY(other.refresh());
            QVERIFY(walkForward(other).contains(5001));
            QVERIFY(other.readError().isEmpty());
        }
        QVERIFY(other.refresh());
        QVERIFY(walkForward(other).contains(5001));
        QVERIFY(other.readError().isEmpty());
    }

    // A lookup reads the keys of the rows that follow with its own: each row
    // shows what a lookup of its key alone shows (the first match in the
    // source's order and filter, nothing for a key without one, a key with
    // trailing blanks as the same text), in a few statements, not one a key.
    void lookupsOfFollowingRowsReadTogether()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("A"));
        // LOCACAO gets rows 1 to 300, each with CODIGO as the six-digit ID (for example 000001)
        // and NOME as T plus the ID, all in one transaction.
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME) VALUES (?, ?, ?)")));
        for (int i = 1; i <= 300; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("T%1").arg(i));
            QVERIFY(q.exec());
        }
        // A second copy of 000007 that comes first in name order.
        q.addBindValue(1007);
        q.addBindValue(QStringLiteral("000007"));
        q.addBindValue(QStringLiteral("A SEGUNDA"));
        // The prepared insert runs once more with new values. "A SEGUNDA" sorts before "T7" by
        // name, so it is the first match for key 000007.
        QVERIFY(q.exec());
        // LOCARHIST rows carry CODFILME keys that point into LOCACAO.CODIGO.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME) VALUES (?, 1, DATE '2024-01-01', ?)")));
        for (int i = 1; i <= 700; ++i) {
            // i = 1 gives 37 % 320 + 1 = 38, which is key 000038. Keys run over 1 to 320.
            QVariant key = QStringLiteral("%1").arg((i * 37) % 320 + 1, 6, 10, QLatin1Char('0')); // 301 to 320: none
            // Every fiftieth key is null, and every other forty-fifth key is 000011 with a
            // trailing blank. i = 450 is a multiple of both and comes out null, because that test
            // comes first.
            if (i % 50 == 0)
                key = QVariant(QMetaType(QMetaType::QString));
            else if (i % 45 == 0)
                key = QStringLiteral("000011 ");
            q.addBindValue(i);
            q.addBindValue(key);
            QVERIFY(q.exec());
        }
        QVERIFY(db.commit());

        // Two sources with the same order and filter. copies feeds the lookup field, while alone
        // answers one key at a time for the reference, so its reads never serve or count against
        // copies.
        TableDataset copies(QStringLiteral("TabLocacao"), QStringLiteral("LOCACAO"), QStringLiteral("A"));
        TableDataset alone(QStringLiteral("TabLocacao2"), QStringLiteral("LOCACAO"), QStringLiteral("A"));
        for (TableDataset *source : {&copies, &alone}) {
            source->setIndexFieldNames(QStringLiteral("NOME"));
            // Leaving out T9 means key 000009 has no match, so its rows show no name.
            source->setFilter(Predicate::notEqual(QStringLiteral("NOME"), QStringLiteral("T9")));
            source->setFiltered(true);
            QVERIFY(source->open());
        }
        TableDataset hist(QStringLiteral("TabLocarHist"), QStringLiteral("LOCARHIST"), QStringLiteral("A"));
        // The Nome field of hist shows the source's NOME for the row whose CODIGO equals hist's
        // CODFILME.
        hist.addLookupField(QStringLiteral("Nome"), QMetaType::QString, 40, QStringLiteral("CODFILME"), &copies,
                            QStringLiteral("CODIGO"), QStringLiteral("NOME"));
        QVERIFY(hist.open());
        QStringList shown, expected;
        QVariantList keys;
        int together = 0;
        {
            SqlLog log;
            for (hist.first(); !hist.eof(); hist.next()) {
                shown << hist.text(QStringLiteral("Nome"));
                keys << hist.value(QStringLiteral("CODFILME"));
            }
            // Counts the statements reading LOCACAO during the walk of all 700 rows. At most eight
            // are allowed, checked below.
            together = int(log.matching(QStringLiteral("FROM \"LOCACAO\"")).size());
        }
        // Built after the walk, from alone, with one lookup per key.
        for (const QVariant &key : std::as_const(keys))
            expected << alone.lookupValue(QStringLiteral("CODIGO"), key, QStringLiteral("NOME")).toString();
        QCOMPARE(shown.size(), 700);
        QCOMPARE(shown, expected);
        QVERIFY(shown.contains(QStringLiteral("A SEGUNDA")));
        QVERIFY(!shown.contains(QStringLiteral("T9")));
        // Null keys, keys 301 to 320 and the filtered T9 show as an empty name.
        QVERIFY(shown.contains(QString()));
        QVERIFY2(together <= 8, qPrintable(QString::number(together)));

        // A pass over the rows gives what the walk gave, the lookup included,
        // and leaves the current row where it was.
        hist.first();
        hist.next();
        // The bookmark of the second row, kept to check that scanRows leaves the position alone.
        const QVariant here = hist.bookmark();
        QStringList scanned;
        QString error;
        // scanRows passes each row's ID and Nome. The callback returns false only at ID 700, so
        // the pass stops there after all 700 rows, without that counting as failure.
        QVERIFY(hist.scanRows({QStringLiteral("ID"), QStringLiteral("Nome")}, [&](const QVariantList &row) {
            scanned << row.at(1).toString();
            return row.at(0).toInt() < 700;
        }, &error));
        QCOMPARE(scanned, shown);
        QCOMPARE(hist.bookmark(), here);
    }

    void reorderKeepsTheCurrentRow()
    {
        // In ID order the rows are CARLA, ANA and BETO, so next() stands on ANA.
        addCustomers({QStringLiteral("CARLA"), QStringLiteral("ANA"), QStringLiteral("BETO")});
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        QVERIFY(ds.open());
        ds.next();
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("ANA"));
        ds.setIndexFieldNames(QStringLiteral("NOME"));
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("ANA"));
        // In name order ANA comes first, so the kept row is now at place 0 and BETO follows it.
        QCOMPARE(ds.recNo(), 0);
        ds.next();
        QCOMPARE(ds.text(QStringLiteral("NOME")), QStringLiteral("BETO"));
    }

    void singleRowTableWithoutId()
    {
        // EMPRESA holds one row and no key column. Editing it still works, while removing it is
        // refused.
        TableDataset ds(QStringLiteral("TabEmpresa"), QStringLiteral("EMPRESA"), QStringLiteral("A"));
        QVERIFY(ds.open());
        QVERIFY(!ds.hasKey());
        QCOMPARE(ds.recordCount(), 1);
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("CIDADE"), QStringLiteral("ITABUNA"));
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT CIDADE FROM EMPRESA")).toString(), QStringLiteral("ITABUNA"));
        // The post updated CIDADE and left the EMPRESA column at its stored value.
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT EMPRESA FROM EMPRESA")).toString(), QStringLiteral("NOME DA LOCADORA"));
        QVERIFY(!ds.remove());
    }

    void cachedUpdatesWaitForApply()
    {
        TableDataset ds(QStringLiteral("TabTipos"), QStringLiteral("TIPOS"), QStringLiteral("A"));
        // Cached updates hold both the posted edit and the removal in the dataset until
        // applyUpdates.
        ds.setCachedUpdates(true);
        ds.setIndexFieldNames(QStringLiteral("CODIGO"));
        QVERIFY(ds.open());
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("NOME"), QStringLiteral("GERAL"));
        QVERIFY(ds.post());
        QVERIFY(ds.remove());
        QCOMPARE(ds.pendingUpdates(), 2);
        // B still reads the old name, so nothing has reached the table yet.
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT NOME FROM TIPOS WHERE CODIGO = 1")).toString(), QStringLiteral("DIVERSOS"));
        QVERIFY(ds.applyUpdates());
        QCOMPARE(ds.pendingUpdates(), 0);
        // After apply, the removal is in the table: there is no row with CODIGO 1.
        QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = 1")).toInt(), 0);
    }

    // The database keeps its text in Windows-1252: a character outside it is
    // refused naming the field, before it reaches the engine; Portuguese
    // letters and signs are kept as typed.
    void textTheCodePageCannotKeep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refused"); // the character named, empty when kept
        // €, º and ª are in Windows-1252, so this name is stored and read back through B
        // unchanged.
        QTest::newRow("Portuguese") << QStringLiteral("JOSÉ CONCEIÇÃO º € ª") << QString();
        QTest::newRow("outside the code page") << QStringLiteral("ANA \u0141ODZ") << QStringLiteral("\u0141");
        // A character beyond the basic plane is two UTF-16 units, and the message must name it
        // whole.
        QTest::newRow("outside the basic plane") << QStringLiteral("ANA \U0001F600") << QStringLiteral("\U0001F600");
    }

    void textTheCodePageCannotKeep()
    {
        QFETCH(QString, name);
        QFETCH(QString, refused);
        TableDataset ds(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("A"));
        QVERIFY(ds.open());
        QVERIFY(ds.insert());
        ds.setValue(QStringLiteral("ID"), 77);
        ds.setValue(QStringLiteral("NOME"), name);
        // post succeeds only when no character is refused.
        QCOMPARE(ds.post(), refused.isEmpty());
        if (refused.isEmpty()) {
            QCOMPARE(scalar(QStringLiteral("B"), QStringLiteral("SELECT NOME FROM CLIENTES WHERE ID = 77")).toString(), name);
            return;
        }
        // The message begins by naming the field and the refused character in curly quotes.
        QVERIFY2(ds.lastError().startsWith(QStringLiteral("O campo NOME não aceita o caractere \u201c") + refused + QStringLiteral("\u201d")),
                 qPrintable(ds.lastError()));
        // Drops the refused insert before the filter is set.
        ds.cancel();
        // A search for it cannot match anything stored, and says why rather than showing nothing.
        ds.setFilter(Predicate::startsWith(QStringLiteral("NOME"), name));
        ds.setFiltered(true);
        QVERIFY(ds.isEmpty());
        QVERIFY2(ds.readError().contains(u"não guarda"), qPrintable(ds.readError()));
    }
};

// Runs each private slot in order under a QCoreApplication, with init and cleanup around every
// test function and data row.
QTEST_GUILESS_MAIN(TestTableDataset)
#include "tst_tabledataset.moc"
