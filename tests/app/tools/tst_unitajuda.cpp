/*
 * Checks that the help screen lists only the topics whose PRODUTO is VIDEO, in ID order, on a
 * fresh copy of the pristine test database. Each row either leaves the topics as delivered, moves
 * one topic to another product, or moves all of them away. The expected topics and texts are read
 * with the screen's own filter before the screen is built.
 */
#include "TestDb.h"
#include "tools/UnitAjuda.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

class TestUnitAjuda : public QObject
{
    Q_OBJECT
private slots:
    void topicsOfTheProgramOnly_data();
    void topicsOfTheProgramOnly();
};

void TestUnitAjuda::topicsOfTheProgramOnly_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("delivered topics") << QString();
    QTest::newRow("one topic of another product") << "UPDATE AJUDA SET PRODUTO = 'OUTRO' WHERE ID = 2";
    QTest::newRow("no topic of the program") << "UPDATE AJUDA SET PRODUTO = 'OUTRO'";
}

void TestUnitAjuda::topicsOfTheProgramOnly()
{
    QFETCH(QString, change);
    QTemporaryDir dir;
    TLOGON logon;
    logon.setDatabaseName(TestDb::copyPristine(dir));
    QString error;
    QVERIFY2(logon.open(&error), qPrintable(error));
    QSqlQuery q(logon.Logon());
    if (!change.isEmpty())
        QVERIFY(q.exec(change));
    QStringList topics, texts;
    QVERIFY(q.exec(QStringLiteral("SELECT TOPICO, HISTORICO FROM AJUDA WHERE PRODUTO = 'VIDEO' ORDER BY ID")));
    while (q.next()) {
        topics << q.value(0).toString();
        texts << q.value(1).toString();
    }
    // Ends the reading query before TTabela and the screen work on the same connection.
    q.finish();
    TTabela tabela(logon);

    TFormAjuda help;
    QStringList shown;
    for (int r = 0; r < help.Grade->rowCount(); ++r)
        shown << help.Grade->item(r, 0)->text();
    QCOMPARE(shown, topics);
    // With fewer than two topics there is no second row to select, so only the list is checked.
    if (topics.size() < 2)
        return;
    QCOMPARE(help.Texto->toPlainText(), texts.first());
    // Selecting row 1 must replace the text with that topic's text.
    help.Grade->setCurrentCell(1, 0);
    QCOMPARE(help.Texto->toPlainText(), texts.at(1));
    QVERIFY(help.Texto->isReadOnly());
}

QTEST_MAIN(TestUnitAjuda)
#include "tst_unitajuda.moc"
