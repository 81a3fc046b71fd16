#include "../app/AccountsFixture.h"
#include "data/TableDataset.h"
#include "sale/UnitLcProd.h"
#include "SqlLog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

namespace {

// Names that a pattern or a quote would get wrong, in the order the
// database sorts them.
const QStringList Names{QStringLiteral("BALA DE GOMA"), QStringLiteral("CA%FE TORRADO"), QStringLiteral("CA'FE DA ROCA"),
                        QStringLiteral("CACAU EM PO"),  QStringLiteral("CAFE MOIDO"),    QStringLiteral("CA_FE SOLUVEL"),
                        QStringLiteral("DOCE DE LEITE")};

QStringList namesOf(Dataset &rows)
{
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next())
        out << rows.text(QStringLiteral("NOME"));
    return out;
}

}

class TestUnitLcProd : public QObject
{
    Q_OBJECT
    AccountsFixture db;
    Dataset *products() { return db.tabela->TabProd; }
    QString connection() { return db.logon->Logon().connectionName(); }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        PickedProductCode.clear();
        // Codes in another order than the names, so that "first row" tells which order.
        for (int i = 0; i < Names.size(); ++i)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL, VALOR) VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, ?)"),
                            {QStringLiteral("%1").arg(Names.size() - i, 6, 10, QLatin1Char('0')), Names.at(i), i * 1.5, 2.0 + i}));
    }
    void cleanup() { db.tearDown(); }

    void typingMovesWithoutNarrowing()
    {
        ProductPicker picker(connection(), *products());
        QVERIFY(picker.begin(nullptr));
        QVERIFY(!products()->active());
        QCOMPARE(picker.rowLabel(), QStringLiteral("000007 - BALA DE GOMA"));
        QVERIFY(picker.typed(QStringLiteral("cac")));
        QCOMPARE(picker.rowLabel(), QStringLiteral("000004 - CACAU EM PO"));
        QVERIFY(picker.typed(QStringLiteral("CA")));
        QCOMPARE(picker.rows().text(QStringLiteral("NOME")), QStringLiteral("CA%FE TORRADO"));
        QVERIFY(!picker.typed(QStringLiteral("ZZ")));
        QCOMPARE(picker.rows().text(QStringLiteral("NOME")), QStringLiteral("CA%FE TORRADO"));
        QCOMPARE(namesOf(picker.rows()), Names);
    }

    void filterIsAPrefixValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("CA") << QStringLiteral("CA") << Names.mid(1, 5);
        QTest::newRow("a percent is no wildcard") << QStringLiteral("CA%") << QStringList{Names.at(1)};
        QTest::newRow("an underscore is no wildcard") << QStringLiteral("CA_") << QStringList{Names.at(5)};
        QTest::newRow("a quote is no syntax") << QStringLiteral("CA'") << QStringList{Names.at(2)};
        QTest::newRow("spaces around are trimmed") << QStringLiteral("  CAFE ") << QStringList{Names.at(4)};
        QTest::newRow("nothing typed lists all") << QString() << Names;
        QTest::newRow("no match") << QStringLiteral("X") << QStringList{};
    }

    void filterIsAPrefixValue()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        ProductPicker picker(connection(), *products());
        QVERIFY(picker.begin(nullptr));
        SqlLog log;
        QString error;
        QVERIFY2(picker.filter(typed, &error), qPrintable(error));
        QCOMPARE(namesOf(picker.rows()), names);
        // The list reads windows in name order and never counts; the typed
        // text goes to the server as a value, not inside the statement.
        QCOMPARE(log.counts(), 0);
        for (const QString &logged : log.statements()) {
            const QString sql = SqlLog::sqlOf(logged);
            QVERIFY2(sql.contains(QLatin1String("ORDER BY")), qPrintable(sql));
            QCOMPARE(sql.contains(QLatin1String("STARTING WITH ?")), !typed.trimmed().isEmpty());
            QVERIFY2(!sql.contains(QLatin1Char('\'')), qPrintable(sql));
        }
        // Dropping the filter again.
        QVERIFY(picker.filter(QString(), &error));
        QCOMPARE(namesOf(picker.rows()), Names);
    }

    // In a list narrowed by "Filtrar" a typed name moves to the first name
    // of the list that begins with it, whether it sorts below the prefix,
    // within it or above it; a miss leaves the row where it was.
    void typedInANarrowedList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::newRow("below the prefix, begins it") << "C" << true << Names.at(1);
        QTest::newRow("below the prefix, begins none") << "B" << false << Names.at(1);
        QTest::newRow("the prefix itself") << "CA" << true << Names.at(1);
        QTest::newRow("within the prefix") << "CAF" << true << Names.at(4);
        QTest::newRow("within, last of the list") << "CA_" << true << Names.at(5);
        QTest::newRow("above the list") << "D" << false << Names.at(1);
    }
    void typedInANarrowedList()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QString, name);
        ProductPicker picker(connection(), *products());
        QVERIFY(picker.begin(nullptr));
        QString error;
        QVERIFY2(picker.filter(QStringLiteral("CA"), &error), qPrintable(error));
        QCOMPARE(picker.typed(typed), found);
        QCOMPARE(picker.rows().text(QStringLiteral("NOME")), name);
        QCOMPARE(namesOf(picker.rows()), Names.mid(1, 5));
    }

    // Closing reads TabProd only to find the pick: nothing when there is
    // none (it stands on its first row, read when asked for), one read when
    // there is one.
    void closingReadsOnlyForThePick()
    {
        QVERIFY(products()->open()); // as its callers have it
        const auto openAndClose = [this](int reads) {
            SqlLog opening;
            TFormLcPro form(connection(), *products());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // The shared dataset's columns serve the picker's own rows.
            QCOMPARE(opening.catalogueReads(), 0);
            SqlLog log;
            form.close();
            QCOMPARE(log.selects(), reads);
        };
        openAndClose(0);
        QCOMPARE(products()->text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
        PickedProductCode = QStringLiteral("000003");
        openAndClose(1);
        QCOMPARE(products()->text(QStringLiteral("NOME")), QStringLiteral("CAFE MOIDO"));
        // A pick no product has any more: the first row.
        PickedProductCode = QStringLiteral("999999");
        {
            TFormLcPro form(connection(), *products());
            form.close();
        }
        QCOMPARE(products()->text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
    }

    // However the picker is closed, TabProd is open again, unfiltered, on
    // the product last picked; a first opening closed without a pick leaves
    // it on its first row, and a later one keeps the earlier pick.
    void closingLeavesTabProdOnThePick()
    {
        {
            TFormLcPro form(connection(), *products());
            form.close();
        }
        QVERIFY(products()->active());
        QVERIFY(!products()->filtered());
        QCOMPARE(products()->text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
        QCOMPARE(PickedProductCode, QString());

        {
            TFormLcPro form(connection(), *products());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.EditNome->setText(QStringLiteral("CAFE"));
            QCOMPARE(form.LabelLinha->text(), QStringLiteral("000003 - CAFE MOIDO"));
            form.FiltrarClick();
            QVERIFY(form.Grid->hasFocus() || !form.isActiveWindow());
            QTest::keyClick(form.Grid, Qt::Key_Return);
            QVERIFY(!form.isVisible());
        }
        QCOMPARE(PickedProductCode, QStringLiteral("000003"));
        QCOMPARE(products()->text(QStringLiteral("NOME")), QStringLiteral("CAFE MOIDO"));

        {
            TFormLcPro form(connection(), *products());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // A double click picks and stays open.
            form.picker().typed(QStringLiteral("CAC"));
            QApplication::processEvents();
            const QModelIndex cell = form.Grid->currentIndex();
            QVERIFY(cell.isValid());
            emit form.Grid->doubleClicked(cell);
            QVERIFY(form.isVisible());
            QCOMPARE(PickedProductCode, QStringLiteral("000004"));
            form.picker().typed(QStringLiteral("BALA"));
            form.close();
        }
        QCOMPARE(products()->text(QStringLiteral("NOME")), QStringLiteral("CACAU EM PO"));

        {
            TFormLcPro form(connection(), *products());
            form.close();
        }
        QCOMPARE(products()->text(QStringLiteral("CODIGO")), QStringLiteral("000004"));
    }

    void gridShowsItsColumns()
    {
        TFormLcPro form(connection(), *products());
        QCOMPARE(form.windowTitle(), QStringLiteral("Localiza Produto pelo Nome"));
        // The screen, frame included, as a maximized window.
        QCOMPARE(form.size(), form.screen()->availableGeometry().size() - QSize(8, 34));
        QAbstractItemModel *m = form.Grid->model();
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c)
            headers << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("ESTOQUE"), QStringLiteral("Tabela A")}));
        QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("2,00"));
        QCOMPARE(m->index(1, 2).data().toString(), QStringLiteral("1,500"));
    }
};

QTEST_MAIN(TestUnitLcProd)
#include "tst_UnitLcProd.moc"
