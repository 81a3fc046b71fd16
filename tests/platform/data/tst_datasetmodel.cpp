/*
 * Tests a model that shows a dataset's rows in a QTableView, over an in-memory dataset and over
 * SQL tables. It checks how values are formatted and aligned, that edits write through to the
 * dataset, and that the current row follows in both directions. It also checks that a big table is
 * read in windows by key and never counted, and how the grid looks during an insert. Each test
 * builds and fills a dataset, wraps it in a DatasetModel, attaches a view, then moves one side and
 * checks the other.
 */
#include "data/DatasetModel.h"
#include "data/MemDataset.h"
#include "SqlLog.h"
#include "data/TableDataset.h"
#include "TestDb.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Grids over datasets: what they show, and the current row kept in step
// between the grid and the dataset.
class TestDatasetModel : public QObject
{
    Q_OBJECT

    static QString name(int n) { return QStringLiteral("C%1").arg(n, 5, 10, QLatin1Char('0')); }
    // Reads the last column, so callers must add NOME as the final column; the text comes from the
    // index's default display role.
    static QString shownName(const DatasetModel &model, int row)
    {
        return model.index(row, model.columnCount() - 1).data().toString();
    }
    static QStringList shownNames(const DatasetModel &model)
    {
        // Holds only the rows the model reports now, which for a table read in windows is the part
        // read so far, not the whole table.
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names << shownName(model, r);
        return names;
    }

    // A database in dir with count customers, open as "G": codes from 1,
    // names in the other order (customer 1 has the last name).
    static void withCustomers(const QTemporaryDir &dir, int count)
    {
        // Opens a fresh copy of the pristine database under the connection name "G", which each
        // caller closes once its datasets and views are gone.
        QSqlDatabase db = TestDb::open(TestDb::copyPristine(dir), QStringLiteral("G"));
        // All inserts share one transaction, committed once at the end; a failed exec stops the
        // helper through QVERIFY before the commit.
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, ?, ?)"));
        for (int i = 1; i <= count; ++i) {
            q.addBindValue(i);
            q.addBindValue(i);
            // Names run against codes: with count 5000, code 1 gets C05000 and code 5000 gets
            // C00001. The five-digit padding makes text order match numeric order, which the NOME
            // index and the string comparisons in the tests rely on.
            q.addBindValue(name(count + 1 - i));
            QVERIFY(q.exec());
        }
        QVERIFY(db.commit());
    }

    static void declare(MemDataset &ds)
    {
        // CODIGO holds at most 14 characters, which is why a 19-character code is refused on post
        // in editableGridWritesThroughTheDataset.
        ds.addField(QStringLiteral("CODIGO"), QMetaType::QString, 14);
        // With format "0.00" the grid shows 19.995 as "20,00": two decimals, a comma separator,
        // rounded.
        ds.addField(QStringLiteral("TABELA"), QMetaType::Double, 0, QStringLiteral("0.00"));
        // No size and no format: a null QDate shows as empty text, and a set date shows as
        // dd/MM/yy.
        ds.addField(QStringLiteral("DEVOLUCAO"), QMetaType::QDate);
        // Fields must be declared before createDataset, and rows can be inserted only after it.
        ds.createDataset();
        const QList<QVariantList> rows{{QStringLiteral("F1"), 3.5, QDate(2024, 3, 9)},
                                       {QStringLiteral("F2"), 19.995, QDate()},
                                       {QStringLiteral("F3"), 2.0, QDate(2024, 12, 25)}};
        for (const QVariantList &r : rows) {
            // Each row goes through insert, setValue and post, the same path a user edit takes.
            ds.insert();
            ds.setValue(QStringLiteral("CODIGO"), r.at(0));
            ds.setValue(QStringLiteral("TABELA"), r.at(1));
            ds.setValue(QStringLiteral("DEVOLUCAO"), r.at(2));
            ds.post();
        }
    }

private slots:
    void showsColumnsAsDeclared()
    {
        MemDataset cart(QStringLiteral("TabLocPedido"));
        declare(cart);
        DatasetModel model(&cart);
        // With no title given, the header is the field name.
        model.addColumn(QStringLiteral("CODIGO"));
        model.addColumn(QStringLiteral("TABELA"), QStringLiteral("Valor"));
        // The alignment given here replaces the default one for the column.
        model.addColumn(QStringLiteral("DEVOLUCAO"), QString(), QString(), Qt::AlignCenter);
        // The same field can appear twice with different formats: with "0", 3.5 shows as "4".
        model.addColumn(QStringLiteral("TABELA"), QStringLiteral("Inteiro"), QStringLiteral("0"));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("CODIGO"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("20,00"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("09/03/24"));
        // Row F2 has a null date, so its cell is empty.
        QCOMPARE(model.index(1, 2).data().toString(), QString());
        QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("4"));
        // A Double column is right-aligned and a string column left-aligned unless an alignment is
        // given.
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft, Qt::AlignLeft);
        QCOMPARE(model.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
        // A model is read-only unless setReadOnly(false) is called.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        cart.close();
        // Closing the dataset empties the model.
        QCOMPARE(model.rowCount(), 0);
    }

    void currentRowFollowedBothWays()
    {
        MemDataset cart(QStringLiteral("TabLocPedido"));
        declare(cart);
        QTableView view;
        DatasetModel model(&cart);
        model.attach(&view);
        // Moving the dataset moves the grid's current row, and setting the grid's row moves the
        // dataset, as the next two steps show.
        cart.last();
        QCOMPARE(view.currentIndex().row(), 2);
        view.setCurrentIndex(model.index(1, 0));
        QCOMPARE(cart.text(QStringLiteral("CODIGO")), QStringLiteral("F2"));
        QVERIFY(cart.locate(QStringLiteral("CODIGO"), QStringLiteral("F1")));
        QCOMPARE(view.currentIndex().row(), 0);
        // A row added shows, and is current in the grid.
        QVERIFY(cart.insert());
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(view.currentIndex().row(), 3);
        cart.cancel();
        QCOMPARE(model.rowCount(), 3);
    }

    void editableGridWritesThroughTheDataset()
    {
        MemDataset cart(QStringLiteral("TabLocPedido"));
        declare(cart);
        QTableView view;
        DatasetModel model(&cart);
        // Editing is turned on before attach.
        model.setReadOnly(false);
        model.attach(&view);
        QSignalSpy refused(&model, &DatasetModel::refused);
        // "4,5" is parsed with a comma decimal separator. The write starts an edit on the row of
        // the index, row 1 (F2), and puts the dataset into Edit state.
        QVERIFY(model.setData(model.index(1, 1), QStringLiteral("4,5")));
        QCOMPARE(cart.state(), Dataset::State::Edit);
        QCOMPARE(cart.text(QStringLiteral("CODIGO")), QStringLiteral("F2"));
        QVERIFY(model.setData(model.index(1, 2), QStringLiteral("01/02/25")));
        QCOMPARE(cart.asDate(QStringLiteral("DEVOLUCAO")), QDate(2025, 2, 1));
        // Text that cannot be read as a number returns false and emits refused once; the dataset
        // keeps its value.
        QVERIFY(!model.setData(model.index(1, 1), QStringLiteral("quatro")));
        QCOMPARE(refused.count(), 1);
        // Leaving the row posts it.
        view.setCurrentIndex(model.index(0, 0));
        QCOMPARE(cart.state(), Dataset::State::Browse);
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("4,50"));
        // A post the dataset refuses keeps the grid on the row.
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("CODIGO LONGO DEMAIS")));
        view.setCurrentIndex(model.index(2, 0));
        QCOMPARE(refused.count(), 2);
        QCOMPARE(view.currentIndex().row(), 0);
        QCOMPARE(cart.state(), Dataset::State::Edit);
    }

    // A grid over a big table shows the rows around the current one, reads
    // more by key as it scrolls, and never counts the table; every row it
    // shows is the row the dataset moves to when it is picked.
    void largeTableShownWithoutCounting()
    {
        QTemporaryDir dir;
        withCustomers(dir, 5000);
        {
            // The log records only statements run while it is in scope, so everything from opening
            // to Ctrl+Home is checked for COUNT.
            SqlLog log;
            TableDataset customers(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("G"));
            // In NOME order, model row 0 is C00001, which is customer code 5000.
            customers.setIndexFieldNames(QStringLiteral("NOME"));
            QVERIFY(customers.open());
            QTableView view;
            view.resize(400, 300);
            DatasetModel model(&customers);
            model.addColumn(QStringLiteral("CODIGO"));
            model.addColumn(QStringLiteral("NOME"));
            model.attach(&view);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QCoreApplication::processEvents();
            // Only a window of rows is read, never the full 5000.
            QVERIFY(model.rowCount() < 5000);
            QCOMPARE(shownName(model, 0), name(1));
            QCOMPARE(view.currentIndex().row(), 0);

            // A locate far away: the grid shows the row and those after it.
            QVERIFY(customers.locate(QStringLiteral("NOME"), QStringLiteral("C025"), Dataset::PartialKey));
            QCoreApplication::processEvents();
            int at = view.currentIndex().row();
            QCOMPARE(shownName(model, at), name(2500));
            QCOMPARE(shownName(model, at + 1), name(2501));
            view.setCurrentIndex(model.index(at + 10, 0));
            QCOMPARE(customers.text(QStringLiteral("NOME")), name(2510));
            // Because of the reversed naming, name C02510 belongs to code 5001 - 2510 = 2491.
            QCOMPARE(customers.asInt(QStringLiteral("CODIGO")), 5001 - 2510);

            // Up from the first row read reads the rows before it.
            view.setCurrentIndex(model.index(0, 0));
            const QString top = customers.text(QStringLiteral("NOME"));
            QTest::keyClick(&view, Qt::Key_Up);
            // mid(1) drops the "C" prefix, which leaves the number.
            QCOMPARE(customers.text(QStringLiteral("NOME")), name(top.mid(1).toInt() - 1));
            QCOMPARE(shownName(model, view.currentIndex().row()), customers.text(QStringLiteral("NOME")));
            // After reading rows before the window, names must still run on by one with no gap or
            // duplicate.
            for (int r = 1; r < model.rowCount(); ++r)
                QCOMPARE(shownName(model, r).mid(1).toInt(), shownName(model, r - 1).mid(1).toInt() + 1);

            // Scrolled to the bottom of what was read, the grid reads on.
            const int before = model.rowCount();
            const QString last = shownName(model, before - 1);
            // Scrolling reads more rows after the window. The rows already read keep their
            // positions, and the dataset's current row does not move.
            view.scrollToBottom();
            QCoreApplication::processEvents();
            QVERIFY(model.rowCount() > before);
            QCOMPARE(shownName(model, before - 1), last);
            QCOMPARE(shownName(model, before), name(last.mid(1).toInt() + 1));
            QCOMPARE(customers.text(QStringLiteral("NOME")), name(top.mid(1).toInt() - 1));

            // Ctrl+End and Ctrl+Home reach the ends of the table itself.
            QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(customers.text(QStringLiteral("NOME")), name(5000));
            QCOMPARE(shownName(model, view.currentIndex().row()), name(5000));
            QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(customers.text(QStringLiteral("NOME")), name(1));
            QCOMPARE(view.currentIndex().row(), 0);
            // Any logged COUNT( statement fails the test and is printed in the message.
            QVERIFY2(log.counts() == 0, qPrintable(log.matching(QStringLiteral("COUNT(")).join(QLatin1Char('\n'))));
        }
        // The connection is closed only after the inner scope has destroyed the dataset, view and
        // log.
        TestDb::close(QStringLiteral("G"));
    }

    // A grid attached while its dataset is still being moved (a screen that
    // sets the order after building its grid) has the rows before the
    // current one read with those from it on, in one statement, a grid's
    // worth of them; showing reads nothing more, scrolling up reads on.
    void rowsBeforeReadOnceShown()
    {
        QTemporaryDir dir;
        // With 600 rows, code 300 carries the name C00301 (600 + 1 - 300).
        withCustomers(dir, 600);
        {
            TableDataset customers(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("G"));
            customers.setIndexFieldNames(QStringLiteral("CODIGO"));
            QVERIFY(customers.open());
            QVERIFY(customers.locate(QStringLiteral("CODIGO"), 300));
            QTableView view;
            view.resize(400, 300);
            DatasetModel model(&customers);
            model.addColumn(QStringLiteral("CODIGO"));
            model.addColumn(QStringLiteral("NOME"));
            // Logging starts after open and locate, so only what attach and the reorder run is
            // counted.
            SqlLog log;
            model.attach(&view);
            QCOMPARE(log.selects(), 0);
            customers.setIndexFieldNames(QStringLiteral("NOME"));
            // Reordering with the grid attached reads, in one statement, the rows before the
            // current one (in descending order) together with those from it on.
            QCOMPARE(log.selects(), 1);
            QVERIFY(log.statements().first().contains(QLatin1String("DESC")));
            log.clear();
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QCoreApplication::processEvents();
            // Showing the window after that runs no further SELECT.
            QCOMPARE(log.selects(), 0);
            const int current = view.currentIndex().row();
            QCOMPARE(shownName(model, current), name(301));
            // Estimates how many rows fit in the viewport from the current row's height; qMax
            // guards against a zero height.
            const int shown = view.viewport()->height() / qMax(1, view.rowHeight(current));
            // At least half a screen of rows is read before the current row, but fewer than 32.
            QVERIFY2(current >= shown / 2 && current < 32, qPrintable(QStringLiteral("%1 rows before, %2 shown").arg(current).arg(shown)));
            for (int r = 0; r < current; ++r)
                QCOMPARE(shownName(model, r), name(301 - current + r));
            const QRect at = view.visualRect(model.index(current, 1));
            // The current row is not at the top of the viewport, so at least one row above it is
            // visible.
            QVERIFY2(at.top() > view.viewport()->rect().top() + at.height(), "no row shown above the current one");
            // Scrolled up to the first row read, the grid reads the rows before it.
            view.scrollToTop();
            // scrollToTop only sets the value, which does not emit actionTriggered, so the slider
            // action a user would cause is emitted by hand.
            emit view.verticalScrollBar()->actionTriggered(QAbstractSlider::SliderToMinimum);
            // QTRY_VERIFY polls, so the earlier rows may arrive after a deferred read.
            QTRY_VERIFY(shownName(model, 0) < name(301 - current));
            // Reading earlier rows does not move the dataset, and the grid stays on C00301 at its
            // new index.
            QCOMPARE(shownName(model, view.currentIndex().row()), name(301));
        }
        TestDb::close(QStringLiteral("G"));
    }

    // While a row is being inserted the grid shows it as a row of its own
    // after the stored rows, which all show as stored (the row current before
    // the insert included); after the post the grid stays on the posted row,
    // in its place of the order.
    void gridDuringAnInsert_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("afterPost");
        const QStringList byName{QStringLiteral("ANA"), QStringLiteral("BETO"), QStringLiteral("BRUNO"), QStringLiteral("CARLA")};
        // With no order, the posted BRUNO stays last in stored order; by name, it sorts between
        // BETO and CARLA.
        QTest::newRow("table, stored order") << QStringLiteral("table") << QString()
                                             << QStringList{QStringLiteral("ANA"), QStringLiteral("BETO"), QStringLiteral("CARLA"),
                                                            QStringLiteral("BRUNO")};
        QTest::newRow("table, by name") << QStringLiteral("table") << QStringLiteral("NOME") << byName;
        QTest::newRow("memory, by name") << QStringLiteral("memory") << QStringLiteral("NOME") << byName;
    }

    void gridDuringAnInsert()
    {
        QFETCH(QString, kind);
        QFETCH(QString, order);
        QFETCH(QStringList, afterPost);
        QTemporaryDir dir;
        // Either kind of dataset is held through the Dataset base, so the test body below runs the
        // same for both.
        std::unique_ptr<Dataset> owned;
        if (kind == QLatin1String("table")) {
            const QString path = TestDb::copyPristine(dir);
            QSqlDatabase db = TestDb::open(path, QStringLiteral("I"));
            QSqlQuery q(db);
            // The table is emptied first, so only the three inserted users are there.
            QVERIFY(q.exec(QStringLiteral("DELETE FROM DRAVUNE")));
            q.prepare(QStringLiteral("INSERT INTO DRAVUNE (ID, NOME, MASTER) VALUES (?, ?, 'N')"));
            for (const auto &[id, user] : {std::pair{1, "ANA"}, {2, "BETO"}, {3, "CARLA"}}) {
                q.addBindValue(id);
                q.addBindValue(QString::fromLatin1(user));
                QVERIFY(q.exec());
            }
            owned = std::make_unique<TableDataset>(QStringLiteral("Tabsenha"), QStringLiteral("DRAVUNE"), QStringLiteral("I"));
        } else {
            auto *mem = new MemDataset(QStringLiteral("Usuarios"));
            owned.reset(mem);
            mem->addField(QStringLiteral("ID"), QMetaType::Int);
            mem->addField(QStringLiteral("NOME"), QMetaType::QString, 15);
            mem->createDataset();
            // Memory rows go in unsorted, so only the NOME order makes them ANA, BETO, CARLA.
            for (const char *user : {"CARLA", "ANA", "BETO"}) {
                mem->insert();
                mem->setValue(QStringLiteral("NOME"), QString::fromLatin1(user));
                mem->post();
            }
        }
        {
            Dataset &users = *owned;
            // An empty order string keeps the stored order.
            users.setIndexFieldNames(order);
            QVERIFY(users.open());
            QTableView view;
            DatasetModel model(&users);
            model.addColumn(QStringLiteral("NOME"));
            model.attach(&view);
            // Row 1 is BETO in every data row, so the row current before the insert is known.
            view.setCurrentIndex(model.index(1, 0));
            QCOMPARE(users.text(QStringLiteral("NOME")), QStringLiteral("BETO"));
            const QStringList stored = shownNames(model);
            QCOMPARE(stored.size(), 3);

            QVERIFY(users.insert());
            users.setValue(QStringLiteral("ID"), 900);
            users.setValue(QStringLiteral("NOME"), QStringLiteral("BRUNO"));
            QCOMPARE(model.rowCount(), 4);
            // During the insert the stored rows, BETO included, show their stored values, and the
            // new row is row 3.
            QCOMPARE(shownNames(model).mid(0, 3), stored);
            QCOMPARE(shownName(model, 3), QStringLiteral("BRUNO"));
            QCOMPARE(view.currentIndex().row(), 3);

            QVERIFY2(users.post(), qPrintable(users.lastError()));
            QCOMPARE(shownNames(model), afterPost);
            QCOMPARE(users.text(QStringLiteral("NOME")), QStringLiteral("BRUNO"));
            QCOMPARE(shownName(model, view.currentIndex().row()), QStringLiteral("BRUNO"));
            // The rows around it are there to move to.
            view.setCurrentIndex(model.index(afterPost.indexOf(QStringLiteral("BRUNO")) - 1, 0));
            QCOMPARE(users.text(QStringLiteral("NOME")), afterPost.at(afterPost.indexOf(QStringLiteral("BRUNO")) - 1));
        }
        // The dataset is destroyed before its connection "I" is closed.
        owned.reset();
        TestDb::close(QStringLiteral("I"));
    }
};

// QTEST_MAIN creates the application that the widget tests need.
QTEST_MAIN(TestDatasetModel)
#include "tst_datasetmodel.moc"
