/*
 * Tests DatasetModel, the Qt item model that shows a dataset's fields as grid columns. Three tests
 * use an in-memory dataset with three rows. They check column titles, formats and alignment; the
 * current row kept in step between a QTableView and the dataset, including inserts; and edits
 * written through the dataset, with refusals signalled. The last test fills a database table with
 * 5000 rows. It checks the row count, the sort order and the row a locate lands on.
 */
#include "DatasetModel.h"
#include "MemDataset.h"
#include "TableDataset.h"
#include "TestDb.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// Grids over datasets: what they show, and the current row kept in step
// between the grid and the dataset.
class TestDatasetModel : public QObject
{
    Q_OBJECT

    static void declare(MemDataset &ds)
    {
        // Length 14 is the limit that the 19-character code written in the editing test exceeds.
        ds.addField(QStringLiteral("CODIGO"), QMetaType::QString, 14);
        // Format 0.00 makes 19.995 show as "20,00", with a comma as the decimal separator the test
        // expects.
        ds.addField(QStringLiteral("TABELA"), QMetaType::Double, 0, QStringLiteral("0.00"));
        ds.addField(QStringLiteral("DEVOLUCAO"), QMetaType::QDate);
        ds.createDataset();
        // F2 has an invalid date, which the grid shows as empty text.
        const QList<QVariantList> rows{{QStringLiteral("F1"), 3.5, QDate(2024, 3, 9)},
                                       {QStringLiteral("F2"), 19.995, QDate()},
                                       {QStringLiteral("F3"), 2.0, QDate(2024, 12, 25)}};
        for (const QVariantList &r : rows) {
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
        // Arguments are field, title, format and alignment; with no title the header shows the
        // field name.
        model.addColumn(QStringLiteral("CODIGO"));
        model.addColumn(QStringLiteral("TABELA"), QStringLiteral("Valor"));
        model.addColumn(QStringLiteral("DEVOLUCAO"), QString(), QString(), Qt::AlignCenter);
        // The same field may appear twice with different formats: 3.5 under "0" shows "4".
        model.addColumn(QStringLiteral("TABELA"), QStringLiteral("Inteiro"), QStringLiteral("0"));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("CODIGO"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("20,00"));
        QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("09/03/24"));
        QCOMPARE(model.index(1, 2).data().toString(), QString());
        QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("4"));
        // Unless set, the number column is right-aligned and the text column left-aligned; the
        // date column's explicit centre overrides.
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft, Qt::AlignLeft);
        QCOMPARE(model.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
        // A model is read-only until setReadOnly(false).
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
        // attach ties the view's current row to the dataset's cursor, in both directions as the
        // next steps show.
        model.attach(&view);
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
        model.setReadOnly(false);
        model.attach(&view);
        QSignalSpy refused(&model, &DatasetModel::refused);
        // Editing row 1 moves the cursor there and puts the dataset in Edit; "4,5" parses with a
        // comma decimal.
        QVERIFY(model.setData(model.index(1, 1), QStringLiteral("4,5")));
        QCOMPARE(cart.state(), Dataset::State::Edit);
        QCOMPARE(cart.text(QStringLiteral("CODIGO")), QStringLiteral("F2"));
        QVERIFY(model.setData(model.index(1, 2), QStringLiteral("01/02/25")));
        QCOMPARE(cart.asDate(QStringLiteral("DEVOLUCAO")), QDate(2025, 2, 1));
        // Text that does not parse as a number is rejected and emits refused once.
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

    void largeTableShownWithoutReadingIt()
    {
        QTemporaryDir dir;
        const QString path = TestDb::copyPristine(dir);
        {
            QSqlDatabase db = TestDb::open(path, QStringLiteral("G"));
            QVERIFY(db.transaction());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, ?, ?)"));
            // Code i gets name C(5001-i), five digits, so sorting by NOME reverses the codes. Row
            // r holds code 5000-r: row 4000 is code 1000 and row 10 is code 4990.
            for (int i = 1; i <= 5000; ++i) {
                q.addBindValue(i);
                q.addBindValue(i);
                q.addBindValue(QStringLiteral("C%1").arg(5001 - i, 5, 10, QLatin1Char('0')));
                QVERIFY(q.exec());
            }
            QVERIFY(db.commit());
        }
        {
            TableDataset customers(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("G"));
            customers.setIndexFieldNames(QStringLiteral("NOME"));
            QVERIFY(customers.open());
            QTableView view;
            DatasetModel model(&customers);
            model.addColumn(QStringLiteral("CODIGO"));
            model.addColumn(QStringLiteral("NOME"));
            model.attach(&view);
            QCOMPARE(model.rowCount(), 5000);
            QCOMPARE(model.index(4000, 0).data().toString(), QStringLiteral("1000"));
            // A partial key "C025" first matches C02500, which sorts at row 2499.
            QVERIFY(customers.locate(QStringLiteral("NOME"), QStringLiteral("C025"), Dataset::PartialKey));
            QCOMPARE(view.currentIndex().row(), 2499);
            QCOMPARE(model.index(2499, 1).data().toString(), QStringLiteral("C02500"));
            view.setCurrentIndex(model.index(10, 0));
            QCOMPARE(customers.asInt(QStringLiteral("CODIGO")), 4990);
        }
        // Closed after the inner blocks end, once the dataset and query handles are gone.
        TestDb::close(QStringLiteral("G"));
    }
};

QTEST_MAIN(TestDatasetModel)
#include "tst_datasetmodel.moc"
