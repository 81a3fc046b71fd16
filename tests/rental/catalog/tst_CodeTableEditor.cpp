/*
 * Drives the code-table editor screens through real widgets over a fresh test database, checking
 * their grids, boxes and stored rows. Each test seeds rows with SQL, opens a screen with shown(),
 * which takes ownership and activates it, then types with enter() or clicks buttons. It compares
 * grid columns, dataset state and COUNT queries against what was typed. Data-driven cases pass a
 * Factory, so one test body covers every screen. Messages the screens raise are checked through
 * db.messages.
 */
#include "AccountsFixture.h"
#include "catalog/CodeTableEditor.h"
#include "catalog/UnitGenero.h"
#include "catalog/UnitTabLocar.h"
#include "catalog/UnitTabdata.h"
#include "catalog/UnitTipos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>

using Factory = std::function<CodeTableEditor *()>;
Q_DECLARE_METATYPE(Factory)

namespace {

// Reads the display text of column c in every grid row, so numbers come back formatted, e.g.
// "2,50".
QStringList column(const QTableView *grid, int c)
{
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, c).data().toString();
    return out;
}

QStringList headers(const QTableView *grid)
{
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

}

// The editors of genres, types, rental price tables and days not charged:
// one pattern, each screen over its own table.
class TestCodeTableEditor : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // Takes ownership of the editor; if it never becomes active, it only warns, and later focus
    // checks fail instead.
    std::unique_ptr<CodeTableEditor> shown(CodeTableEditor *editor)
    {
        std::unique_ptr<CodeTableEditor> screen(editor);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the editor did not become active");
        return screen;
    }
    // Types each text into the box that has the focus and presses Enter.
    static void enter(const QStringList &texts)
    {
        for (const QString &text : texts) {
            // Focus is read again for each text, because Enter moves it on to the next box.
            QWidget *box = QApplication::focusWidget();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        }
    }
    int count(const QString &sql) { return db.single(sql).toInt(); }

private slots:
    // Each test starts from its own setUp() and ends in tearDown(), so rows seeded by one test
    // never reach another.
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void eachScreenShowsItsTableInItsOrder_data();
    void eachScreenShowsItsTableInItsOrder();
    void newPriceTableTypedThroughEnter();
    void confirmarWithNothingPendingDoesNothing();
    void excluirDeletesAtOnce_data();
    void excluirDeletesAtOnce();
    void theSameDayTwiceKeepsTwoRows();
    void aDayWithoutItsDateIsNotStored();
    void aMoveInTheGridChecksTheRowToo();
    void refusedPostIsShownAndTheScreenStays();
};

void TestCodeTableEditor::eachScreenShowsItsTableInItsOrder_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("inserts");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<int>("orderColumn");
    QTest::addColumn<QStringList>("ordered");

    // Genres list by name, not code: TERROR has code 1 but ACAO comes first.
    QTest::newRow("genres") << Factory([] { return new TFormGenero; }) << "Genero / Categorias"
                            << QStringList{"INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (GEN_ID(GENERO, 1), 1, 'TERROR')",
                                           "INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (GEN_ID(GENERO, 1), 2, 'ACAO')"}
                            << QStringList{"Codigo", "Genero"} << 1 << QStringList{"ACAO", "TERROR"};
    // Types likewise list by name: DVD (code 2) before GAME (code 1).
    QTest::newRow("types") << Factory([] { return new TFormTipos; }) << "Tipos de Produtos (CD/DVD/GAMES/Livros)"
                           << QStringList{"INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (GEN_ID(LOCARTIP, 1), 1, 'GAME')",
                                          "INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (GEN_ID(LOCARTIP, 1), 2, 'DVD')"}
                           << QStringList{"Codigo", "Nome"} << 1 << QStringList{"DVD", "GAME"};
    // The checked column is Valor, where DIARIA's 4,00 comes before SEMANAL's 2,50, the reverse of
    // insertion order.
    QTest::newRow("price tables") << Factory([] { return new TFormTabLocar; }) << "Tabela preços para Locação"
                                  << QStringList{"INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (GEN_ID(LOCARTAB, 1), 1, 'SEMANAL', 2.5, 7)",
                                                 "INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (GEN_ID(LOCARTAB, 1), 2, 'DIARIA', 4, 1)"}
                                  << QStringList{"Codigo", "Nome", "Valor", "Dias"} << 2 << QStringList{"4,00", "2,50"};
    // Days list by date, so 15/11/24 comes before 25/12/24 although it was inserted second.
    QTest::newRow("days not charged") << Factory([] { return new TFormTabData; }) << "Tabela de datas (Domingos e Feriados)"
                                      << QStringList{"INSERT INTO LOCARDATA (ID, DATA, NOME) VALUES (GEN_ID(LOCARDATA, 1), DATE '2024-12-25', 'NATAL')",
                                                     "INSERT INTO LOCARDATA (ID, DATA, NOME) VALUES (GEN_ID(LOCARDATA, 1), DATE '2024-11-15', 'REPUBLICA')"}
                                      << QStringList{"Data", "Motivo"} << 0 << QStringList{"15/11/24", "25/12/24"};
}

void TestCodeTableEditor::eachScreenShowsItsTableInItsOrder()
{
    QFETCH(Factory, make);
    QFETCH(QString, caption);
    QFETCH(QStringList, inserts);
    QFETCH(QStringList, headers);
    QFETCH(int, orderColumn);
    QFETCH(QStringList, ordered);
    // Rows go in before the screen opens, so the grid shows them on first load.
    for (const QString &insert : std::as_const(inserts))
        QVERIFY(db.exec(insert));

    auto screen = shown(make());
    QCOMPARE(screen->windowTitle(), caption);
    QCOMPARE(::headers(screen->Grid), headers);
    QCOMPARE(column(screen->Grid, orderColumn), ordered);
    // One edit box per grid column.
    QCOMPARE(screen->Boxes.size(), headers.size());
    // The boxes show the current row, the first in the grid's order.
    QCOMPARE(screen->Boxes.at(orderColumn)->text(), ordered.first());

    screen->BtnRetornar->click();
    QVERIFY(!screen->isVisible());
    QVERIFY(db.messages.isEmpty());
    // Whichever screen was shown, Retornar must leave all four datasets closed.
    for (const TableDataset *t : {Tabela()->TabGenero, Tabela()->TabLocarTip, Tabela()->TabLocarTab, Tabela()->TabData})
        QVERIFY2(!t->active(), qPrintable(t->name()));
}

void TestCodeTableEditor::newPriceTableTypedThroughEnter()
{
    auto screen = shown(new TFormTabLocar);
    screen->BtnInserir->click();
    QCOMPARE(QApplication::focusWidget(), screen->Boxes.first());
    // Typed lower case with a comma decimal; the stored row is checked below as SEMANAL and 2.5.
    enter({QStringLiteral("3"), QStringLiteral("semanal"), QStringLiteral("2,5"), QStringLiteral("7")});
    // Enter in the last box reached "Confirmar", and Enter there pressed it.
    QCOMPARE(QApplication::focusWidget(), screen->BtnConfirmar);
    QTest::keyClick(screen->BtnConfirmar, Qt::Key_Return);
    QVERIFY2(db.messages.isEmpty(), qPrintable(db.messages.join(QLatin1Char('\n'))));

    QSqlQuery q(db.logon->Logon());
    QVERIFY(q.exec(QStringLiteral("SELECT CODIGO, NOME, VALOR, DIA, ID FROM LOCARTAB")) && q.next());
    QCOMPARE(q.value(0).toInt(), 3);
    QCOMPARE(q.value(1).toString(), QStringLiteral("SEMANAL"));
    QCOMPARE(q.value(2).toDouble(), 2.5);
    QCOMPARE(q.value(3).toInt(), 7);
    // The ID was never typed, so a positive value shows the screen assigned one.
    QVERIFY(q.value(4).toInt() > 0);
    QCOMPARE(column(screen->Grid, 2), QStringList{QStringLiteral("2,50")});
    QCOMPARE(screen->Boxes.at(2)->text(), QStringLiteral("2,50"));
    screen->BtnRetornar->click();

    // A copy whose price-table code is 3 is priced from it.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR) VALUES (GEN_ID(LOCACAO, 1), 'F1', 'FILME', 3)")));
    QVERIFY(Tabela()->TabLocarTab->open());
    QVERIFY(Tabela()->TabLocacao->open());
    QCOMPARE(Tabela()->TabLocacao->asDouble(QStringLiteral("VLR")), 2.5);
    Tabela()->TabLocacao->close();
    // Closed in the reverse order of opening.
    Tabela()->TabLocarTab->close();
}

void TestCodeTableEditor::confirmarWithNothingPendingDoesNothing()
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (GEN_ID(GENERO, 1), 1, 'ACAO')")));
    auto screen = shown(new TFormGenero);
    // Pressed twice with no row pending; both presses must leave the table, state and screen as
    // they were.
    screen->BtnConfirmar->click();
    screen->BtnConfirmar->click();
    QVERIFY(db.messages.isEmpty());
    QCOMPARE(Tabela()->TabGenero->state(), Dataset::State::Browse);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM GENERO")), 1);
    QVERIFY(screen->isVisible());
}

void TestCodeTableEditor::excluirDeletesAtOnce_data()
{
    QTest::addColumn<bool>("whileInserting");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("the current row") << false << QStringList{"TERROR"};
    // Excluir on an unposted row only drops it, so both stored genres remain; otherwise the
    // current row, ACAO by name order, is deleted.
    QTest::newRow("a row being inserted is dropped") << true << QStringList{"ACAO", "TERROR"};
}

void TestCodeTableEditor::excluirDeletesAtOnce()
{
    QFETCH(bool, whileInserting);
    QFETCH(QStringList, left);
    // A copy still pointing to the genre does not stop the delete.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (GEN_ID(GENERO, 1), 1, 'ACAO')")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (GEN_ID(GENERO, 1), 2, 'TERROR')")));
    // This copy refers to genre 1 (ACAO), the row the non-inserting case deletes.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, GENERO) VALUES (GEN_ID(LOCACAO, 1), 'F1', 1)")));
    auto screen = shown(new TFormGenero);
    if (whileInserting) {
        screen->BtnInserir->click();
        enter({QStringLiteral("3"), QStringLiteral("DRAMA")});
    }
    screen->BtnExcluir->click();
    QVERIFY(db.messages.isEmpty()); // no question
    QCOMPARE(column(screen->Grid, 1), left);
    QSqlQuery q(db.logon->Logon());
    // Stored rows are read in name order so they can be compared with the grid's column.
    QVERIFY(q.exec(QStringLiteral("SELECT GENERO FROM GENERO ORDER BY GENERO")));
    QStringList stored;
    while (q.next())
        stored << q.value(0).toString();
    QCOMPARE(stored, left);
}

void TestCodeTableEditor::theSameDayTwiceKeepsTwoRows()
{
    auto screen = shown(new TFormTabData);
    for (int i = 0; i < 2; ++i) {
        screen->BtnInserir->click();
        QCOMPARE(QApplication::focusWidget(), screen->Boxes.first());
        // "251224" is typed without separators and stored as 2024-12-25.
        enter({QStringLiteral("251224"), QStringLiteral("natal")});
        QCOMPARE(QApplication::focusWidget(), screen->BtnConfirmar);
        QTest::keyClick(screen->BtnConfirmar, Qt::Key_Return);
    }
    QVERIFY2(db.messages.isEmpty(), qPrintable(db.messages.join(QLatin1Char('\n'))));
    // Nothing stops a repeated date and reason; both rows are stored.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA WHERE DATA = DATE '2024-12-25' AND NOME = 'NATAL'")), 2);
    QCOMPARE(column(screen->Grid, 0), (QStringList{QStringLiteral("25/12/24"), QStringLiteral("25/12/24")}));
}

void TestCodeTableEditor::aDayWithoutItsDateIsNotStored()
{
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA"));
    auto screen = shown(new TFormTabData);
    screen->BtnInserir->click();
    // "310226" is the 31st of a February, so the date box refuses it and DATA stays null.
    enter({QStringLiteral("310226"), QStringLiteral("carnaval")});
    QCOMPARE(db.messages.size(), 1); // the date box refuses the impossible date
    QVERIFY(Tabela()->TabData->isNull(QStringLiteral("DATA")));
    db.messages.clear();

    // Posting with DATA null raises the required-field message, keeps the Insert state and moves
    // focus back to the date box.
    screen->BtnConfirmar->click();
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().contains(QStringLiteral("\"Data\" precisa ser preenchido")), qPrintable(db.messages.first()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA")), before);
    QCOMPARE(Tabela()->TabData->state(), Dataset::State::Insert);
    QCOMPARE(QApplication::focusWidget(), screen->Boxes.first());
    // "Retornar" refuses it the same way and the screen stays.
    screen->BtnRetornar->click();
    QCOMPARE(db.messages.size(), 2);
    QVERIFY(screen->isVisible());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA")), before);

    // With a real date the same row is stored, once.
    screen->Boxes.first()->setFocus();
    // Only the date is retyped; the name typed earlier stays, stored upper-cased as CARNAVAL.
    enter({QStringLiteral("030326")});
    screen->BtnConfirmar->click();
    // The count is still 2, so storing this row raised no new message.
    QCOMPARE(db.messages.size(), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA")), before + 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA WHERE DATA = DATE '2026-03-03' AND NOME = 'CARNAVAL'")), 1);
    QVERIFY(column(screen->Grid, 0).contains(QStringLiteral("03/03/26")));
}

// A move to another row of the grid posts the row being typed: it is
// refused there as on "Confirmar", and stays on screen to be finished.
void TestCodeTableEditor::aMoveInTheGridChecksTheRowToo()
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARDATA (ID, DATA, NOME) VALUES (GEN_ID(LOCARDATA, 1), DATE '2024-12-25', 'NATAL')")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARDATA (ID, DATA, NOME) VALUES (GEN_ID(LOCARDATA, 1), DATE '2024-11-15', 'REPUBLICA')")));
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA"));
    auto screen = shown(new TFormTabData);
    screen->BtnInserir->click();
    // Only the reason is typed; the date box is left empty.
    screen->Boxes.at(1)->setFocus();
    enter({QStringLiteral("carnaval")});
    QCOMPARE(Tabela()->TabData->state(), Dataset::State::Insert);

    const QModelIndex other = screen->Grid->model()->index(0, 0);
    QVERIFY(other.isValid());
    // Moving the grid's current index tries to post the pending row, which is refused like
    // Confirmar.
    screen->Grid->setCurrentIndex(other);
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().contains(QStringLiteral("\"Data\" precisa ser preenchido")), qPrintable(db.messages.first()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA")), before);
    // No row with a null date may slip in through the move.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOCARDATA WHERE DATA IS NULL")), 0);
    QCOMPARE(Tabela()->TabData->state(), Dataset::State::Insert);
    QCOMPARE(screen->Boxes.at(1)->text(), QStringLiteral("CARNAVAL"));
}

void TestCodeTableEditor::refusedPostIsShownAndTheScreenStays()
{
    // The engine refuses the row only after it is upper-cased to RECUSADO, so the refusal comes
    // from the post, not from the box.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE GENERO ADD CONSTRAINT GENERO_RECUSADO CHECK (GENERO <> 'RECUSADO')")));
    auto screen = shown(new TFormGenero);
    screen->BtnInserir->click();
    enter({QStringLiteral("1"), QStringLiteral("recusado")});
    screen->BtnRetornar->click();

    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().startsWith(QStringLiteral("** O registro não foi gravado")), qPrintable(db.messages.first()));
    QVERIFY(screen->isVisible());
    QCOMPARE(Tabela()->TabGenero->state(), Dataset::State::Insert);
    QCOMPARE(screen->Boxes.at(1)->text(), QStringLiteral("RECUSADO"));

    // Corrected, "Retornar" keeps the new row and closes.
    screen->Boxes.at(1)->setFocus();
    // selectAll makes the typed text replace RECUSADO instead of being appended to it.
    screen->Boxes.at(1)->selectAll();
    enter({QStringLiteral("acao")});
    screen->BtnRetornar->click();
    // Still one message, so the corrected post went through silently.
    QCOMPARE(db.messages.size(), 1);
    QVERIFY(!screen->isVisible());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM GENERO WHERE CODIGO = 1 AND GENERO = 'ACAO'")), 1);

    // Closing by the frame drops a row that was not posted.
    auto again = shown(new TFormGenero);
    again->BtnInserir->click();
    enter({QStringLiteral("2"), QStringLiteral("drama")});
    // reject() stands for closing by the window frame; the unposted DRAMA row must not be stored.
    again->reject();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM GENERO")), 1);
}

QTEST_MAIN(TestCodeTableEditor)
#include "tst_CodeTableEditor.moc"
