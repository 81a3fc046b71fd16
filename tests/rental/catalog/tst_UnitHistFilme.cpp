/*
 * Checks the rental history of one copy in two ways: TitleHistoryLines called directly on the
 * fixture's connection, and the registry's history button showing the same lines in a modal
 * window. init adds two customers and two titles before each test, and each test adds LOCARHIST
 * rows under chosen codes. Only rows for the requested code turn into lines, one line per rental.
 */
#include "TitlesFixture.h"
#include "catalog/UnitFilme.h"
#include "catalog/UnitHistFilme.h"

#include <QPlainTextEdit>

// The history of one copy, as the registry and the lookup open it.
class TestUnitHistFilme : public QObject
{
    Q_OBJECT
    TitlesFixture db;

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(12, QStringLiteral("ANA LIMA")));
        QVERIFY(db.addCustomer(7, QStringLiteral("BRUNO COSTA")));
        QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
        QVERIFY(db.addTitle(QStringLiteral("000200"), QStringLiteral("SEGUNDO"), 1));
    }
    void cleanup() { db.tearDown(); }

    void oneLinePerRentalOfTheCopy();
    void registryOpensItForTheCurrentCopy();
};

void TestUnitHistFilme::oneLinePerRentalOfTheCopy()
{
    QVERIFY(db.addHistory(400, 12, QStringLiteral("000123"), QDate(2026, 5, 1)));
    QVERIFY(db.addHistory(410, 7, QStringLiteral("000200"), QDate(2026, 5, 2)));
    QVERIFY(db.addHistory(450, 12, QStringLiteral("000123"), QDate(2026, 6, 1)));
    // Customer 1234567 was never added, so its line names no customer. The expected lines put the
    // customer code right-aligned in ten characters after the dash.
    QVERIFY(db.addHistory(480, 1234567, QStringLiteral("000123"), QDate(2026, 6, 20)));
    QVERIFY(db.addHistory(501, 12, QStringLiteral("000123"), QDate(2026, 7, 8)));
    // A second customer row under code 12 does not double the lines.
    QVERIFY(db.addCustomer(12, QStringLiteral("ANA LIMA (REPETIDA)")));
    const QSqlDatabase connection = db.logon->Logon();
    QStringList lines;
    QVERIFY(TitleHistoryLines(connection, QStringLiteral("000123"), &lines));
    QCOMPARE(lines, (QStringList{"01/05/26 -         12 - ANA LIMA", "01/06/26 -         12 - ANA LIMA",
                                 "20/06/26 -    1234567 - (cliente não cadastrado)", "08/07/26 -         12 - ANA LIMA"}));
    // A code with no rentals succeeds and empties the list, so lines is replaced and does not keep
    // the previous result.
    QVERIFY(TitleHistoryLines(connection, QStringLiteral("000300"), &lines));
    QCOMPARE(lines, QStringList());
    // A read that fails says so.
    QVERIFY(db.exec(QStringLiteral("DROP TABLE LOCARHIST")));
    QString error;
    // With the table gone, the call returns false and fills the optional error string.
    QVERIFY(!TitleHistoryLines(connection, QStringLiteral("000123"), &lines, &error));
    QVERIFY(!error.isEmpty());
}

void TestUnitHistFilme::registryOpensItForTheCurrentCopy()
{
    // The registry opens on 000123, the lowest code, and BtnProximo moves it to 000200. The
    // history must then show only 000200's two rentals, joined by a newline, not the 000123 one.
    // The handler is armed before the click that opens the window.
    QVERIFY(db.addHistory(400, 12, QStringLiteral("000200"), QDate(2026, 5, 1)));
    QVERIFY(db.addHistory(410, 7, QStringLiteral("000200"), QDate(2026, 5, 2)));
    QVERIFY(db.addHistory(420, 7, QStringLiteral("000123"), QDate(2026, 5, 3)));
    TFormFilme registry;
    ReturnFixture::showActive(registry);
    registry.BtnProximo->click();
    QString title, shown;
    whenModal<TFormHistFilme>([&](TFormHistFilme *history) {
        title = history->windowTitle();
        shown = history->Memo1->toPlainText();
        QVERIFY(history->Memo1->isReadOnly());
        history->BtnRetornar->click();
    });
    registry.BtnHistorico->click();
    QCOMPARE(title, QStringLiteral("Histórico do Filme"));
    QCOMPARE(shown, QStringLiteral("01/05/26 -         12 - ANA LIMA\n02/05/26 -          7 - BRUNO COSTA"));
    QVERIFY(db.messages.isEmpty());
    QCOMPARE(registry.EditCodigo->text(), QStringLiteral("000200"));
}

QTEST_MAIN(TestUnitHistFilme)
#include "tst_UnitHistFilme.moc"
