/*
 * Drives the title registry screen through its widgets against a database that the fixture
 * rebuilds for each test, then reads the outcome back from both the screen and the tables. open()
 * gives each test its own shown screen, typeCode() enters a code the way an operator does, and
 * copies() counts the rows stored under a code. Messages and questions the screen raises are
 * recorded in db.messages and db.requests, and db.answer chooses the reply, so a test can check
 * both what was asked and what followed. Where a button opens a modal window, whenModal is armed
 * before the click that opens it.
 */
#include "shell/SharedState.h"
#include "catalog/TitleCopy.h"
#include "catalog/TitleCopyView.h"
#include "TitlesFixture.h"
#include "catalog/UnitFilme.h"
#include "search/UnitFilmeBusca.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <memory>

// The title registry: the code box finding copies and starting new ones
// that wait for "&Confirme ", the save and its refusals, the holder and the
// cover, the status toggle behind the supervisor, and the buttons.
class TestUnitFilme : public QObject
{
    Q_OBJECT
    TitlesFixture db;

    // Each test gets its own screen, and the unique_ptr deletes it when the test ends, so no
    // screen carries over into the next test's fresh database.
    std::unique_ptr<TFormFilme> open()
    {
        auto screen = std::make_unique<TFormFilme>();
        ReturnFixture::showActive(*screen);
        return screen;
    }
    // Select-all first so the typed text replaces the code already shown rather than being
    // appended to it; Return then makes the screen act on the code.
    static void typeCode(TFormFilme &screen, const QString &text)
    {
        screen.EditCodigo->setFocus();
        screen.EditCodigo->selectAll();
        QTest::keyClicks(screen.EditCodigo, text);
        QTest::keyClick(screen.EditCodigo, Qt::Key_Return);
    }
    // Counts the rows under code straight from the table, so a test can see whether anything was
    // written before the confirm button is pressed.
    int copies(const QString &code)
    {
        return db.single(QStringLiteral("SELECT COUNT(*) FROM LOCACAO WHERE CODIGO = ?"), {code}).toInt();
    }

private slots:
    // QtTest runs init before, and cleanup after, each test function and each data row, so every
    // case starts on an empty database.
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void emptyRegistry();
    void walksInCodeOrderWithHolderAndCover();
    void newCodeWaitsForConfirme_data();
    void newCodeWaitsForConfirme();
    void newCodeTakenMeanwhileIsTold();
    void confirmeWithoutCode_data();
    void confirmeWithoutCode();
    void emptyCodeBoxClosesTheRegistry();
    void refusedConfirmeIsShown();
    void enterWalksTheBoxes();
    void toggleNeedsTheSupervisor_data();
    void toggleNeedsTheSupervisor();
    void coverOnlyForCodesThatNameAFile_data();
    void coverOnlyForCodesThatNameAFile();
    void excluirAsks_data();
    void excluirAsks();
    void pesquisarComesBackInCodeOrder();
};

// With no titles, the screen shows empty boxes and the holder placeholders, and leaving it must
// leave both tables closed.
void TestUnitFilme::emptyRegistry()
{
    auto screen = open();
    QCOMPARE(screen->windowTitle(), QStringLiteral("Cadastro de Filmes/CD/DVD/Games"));
    QVERIFY(screen->EditCodigo->text().isEmpty());
    QCOMPARE(screen->Holder->Cliente->text(), QStringLiteral(" - * -"));
    QCOMPARE(screen->Holder->Data->text(), QStringLiteral("  /  /"));
    QCOMPARE(screen->BtnStatus->text(), QStringLiteral("Inverter\nStatus"));
    QVERIFY(screen->Cover->isEmpty());
    screen->BtnRetornar->click();
    QVERIFY(!screen->isVisible());
    QVERIFY(!Tabela()->TabLocacao->active());
    QVERIFY(!Tabela()->TabLocarFic->active());
}

// Code 000200 is added before 000123, yet the screen opens on 000123, so the walk follows code
// order rather than insertion order. The expected holder is the 26-character customer name cut to
// its first 22 characters, and the 380 by 540 picture shows at half size, 190 by 270.
void TestUnitFilme::walksInCodeOrderWithHolderAndCover()
{
    QVERIFY(db.addCustomer(12, QStringLiteral("MARIA APARECIDA DOS SANTOS")));
    QVERIFY(db.addTitle(QStringLiteral("000200"), QStringLiteral("SEGUNDO"), 3));
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1, QStringLiteral("Locado")));
    QVERIFY(db.rentOut(501, QStringLiteral("000123"), 12, QDate(2026, 7, 10), 3.5, QDate(2026, 7, 8)));
    QVERIFY(TitleCopy::storeCover(TitlesFixture::picture(QSize(380, 540)), QStringLiteral("000123")));
    auto screen = open();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000123"));
    QCOMPARE(screen->EditNome->text(), QStringLiteral("PRIMEIRO"));
    QCOMPARE(screen->ComboGenero->currentText(), QStringLiteral("ACAO"));
    QCOMPARE(screen->EditStatus->text(), QStringLiteral("Locado"));
    QCOMPARE(screen->Holder->Cliente->text(), QStringLiteral("MARIA APARECIDA DOS SA"));
    QCOMPARE(screen->Holder->Data->text(), QStringLiteral("08/07/26"));
    QCOMPARE(screen->Cover->pixmap().size(), QSize(190, 270));
    // The second copy has no rental and no stored cover, so the placeholder comes back and the
    // first copy's cover is cleared rather than kept.
    screen->BtnProximo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000200"));
    QCOMPARE(screen->ComboGenero->currentText(), QStringLiteral("DRAMA"));
    QCOMPARE(screen->Holder->Cliente->text(), QStringLiteral(" - * -"));
    QVERIFY(screen->Cover->isEmpty());
    screen->BtnPrimeiro->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000123"));
    QVERIFY(!screen->Cover->isEmpty());
}

void TestUnitFilme::newCodeWaitsForConfirme_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("&Confirme  keeps it") << true;
    QTest::newRow("&Retornar keeps nothing") << false;
}

void TestUnitFilme::newCodeWaitsForConfirme()
{
    // One row saves the pending copy and the other leaves without saving; both rows go through the
    // same entry steps first.
    QFETCH(bool, confirm);
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
    auto screen = open();
    // Lower case is typed to show that the code is upper-cased. An unknown code raises one
    // question titled Cadastra? with Yes as default, and the new copy starts as Disponivel with
    // focus on the type box and no row written.
    typeCode(*screen, QStringLiteral("dvd-9"));
    QCOMPARE(db.messages, QStringList{QStringLiteral("Filme Nao Cadastrado")});
    QCOMPARE(db.requests.first().title, QStringLiteral("Cadastra?"));
    QCOMPARE(db.requests.first().defaultButton, QMessageBox::Yes);
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("DVD-9"));
    QCOMPARE(screen->EditStatus->text(), QStringLiteral("Disponivel"));
    QCOMPARE(QApplication::focusWidget(), screen->ComboTipo);
    QCOMPARE(copies(QStringLiteral("DVD-9")), 0);

    screen->EditNome->setFocus();
    QTest::keyClicks(screen->EditNome, QStringLiteral("novo titulo"));
    // Passing through the code box again writes nothing yet.
    typeCode(*screen, QStringLiteral("DVD-9"));
    // The question is not asked a second time for the code already pending.
    QCOMPARE(db.messages.size(), 1);
    QCOMPARE(copies(QStringLiteral("DVD-9")), 0);

    // Confirming writes the name upper-cased and keeps the new code on screen with focus in the
    // code box; leaving instead drops the pending copy, so only the first title's row remains.
    if (confirm) {
        screen->BtnConfirme->click();
        QCOMPARE(db.rows(QStringLiteral("SELECT NOME, STATUS FROM LOCACAO WHERE CODIGO = 'DVD-9' AND ID IS NOT NULL")),
                 QStringList{QStringLiteral("NOVO TITULO|Disponivel")});
        QCOMPARE(screen->EditCodigo->text(), QStringLiteral("DVD-9"));
        QCOMPARE(QApplication::focusWidget(), screen->EditCodigo);
    } else {
        screen->BtnRetornar->click();
        QVERIFY(!screen->isVisible());
        QCOMPARE(db.count(QStringLiteral("LOCACAO")), 1);
    }
    QCOMPARE(db.messages.size(), 1);
}

// Another terminal is played by inserting the same code directly, after the screen has started its
// new copy and before it is confirmed.
void TestUnitFilme::newCodeTakenMeanwhileIsTold()
{
    auto screen = open();
    typeCode(*screen, QStringLiteral("DVD-9"));
    screen->EditNome->setFocus();
    QTest::keyClicks(screen->EditNome, QStringLiteral("DESTE TERMINAL"));
    QVERIFY(db.addTitle(QStringLiteral("DVD-9"), QStringLiteral("DO OUTRO TERMINAL"), 1));
    screen->BtnConfirme->click();
    // The confirm is refused with a second message and no second row, and the table is left in
    // Browse rather than in a half-done insert.
    QCOMPARE(db.messages.size(), 2);
    QCOMPARE(db.messages.at(1), QStringLiteral("Este código acabou de ser cadastrado em outro terminal."));
    QCOMPARE(copies(QStringLiteral("DVD-9")), 1);
    // The copy the other counter registered is the one on screen now.
    QCOMPARE(screen->EditNome->text(), QStringLiteral("DO OUTRO TERMINAL"));
    QCOMPARE(Tabela()->TabLocacao->state(), Dataset::State::Browse);
}

void TestUnitFilme::confirmeWithoutCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces") << "   ";
    QTest::newRow("zero") << "0";
}

// Empty, blank and "0" all count as a missing code. The typed "!" gives the screen an edit to
// confirm, and the check must stop it before writing, so the stored name stays PRIMEIRO and focus
// goes back to the code box.
void TestUnitFilme::confirmeWithoutCode()
{
    QFETCH(QString, code);
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
    auto screen = open();
    QTest::keyClicks(screen->EditNome, QStringLiteral("!"));
    screen->EditCodigo->setText(code);
    screen->BtnConfirme->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("|       Faltando codigo do Produto        |")});
    QCOMPARE(QApplication::focusWidget(), screen->EditCodigo);
    QCOMPARE(db.single(QStringLiteral("SELECT NOME FROM LOCACAO")).toString(), QStringLiteral("PRIMEIRO"));
}

// Return on an empty code box closes the screen with no message and closes the copies table.
// QTRY_VERIFY polls while events run, so a close that is queued rather than immediate still
// passes.
void TestUnitFilme::emptyCodeBoxClosesTheRegistry()
{
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
    auto screen = open();
    screen->EditCodigo->setFocus();
    screen->EditCodigo->clear();
    QTest::keyClick(screen->EditCodigo, Qt::Key_Return);
    QTRY_VERIFY(!screen->isVisible());
    QVERIFY(db.messages.isEmpty());
    QVERIFY(!Tabela()->TabLocacao->active());
}

void TestUnitFilme::refusedConfirmeIsShown()
{
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
    // The CHECK constraint makes the database refuse a director of RECUSADO, which lets the test
    // reach the failed-save path through DataBoxes index 2, the box that feeds DIRETOR.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE LOCACAO ADD CONSTRAINT LOCACAO_RECUSADA CHECK (DIRETOR <> 'RECUSADO')")));
    auto screen = open();
    QLineEdit *diretor = screen->DataBoxes.at(2);
    diretor->setFocus();
    QTest::keyClicks(diretor, QStringLiteral("recusado"));
    screen->BtnConfirme->click();
    QCOMPARE(db.messages.size(), 1);
    // QVERIFY2 prints the actual message when the prefix differs. The upper-cased text stays in
    // the box so the operator can correct it.
    QVERIFY2(db.messages.first().startsWith(QStringLiteral("** O registro não foi gravado")), qPrintable(db.messages.first()));
    QCOMPARE(diretor->text(), QStringLiteral("RECUSADO"));
    // "&Retornar" will not leave it unsaid either; the frame drops it.
    screen->BtnRetornar->click();
    QVERIFY(screen->isVisible());
    // reject() closes the screen without saving, and a DIRETOR that is still NULL shows that the
    // refused edit never reached the table.
    screen->reject();
    QVERIFY(db.single(QStringLiteral("SELECT DIRETOR FROM LOCACAO")).isNull());
}

void TestUnitFilme::enterWalksTheBoxes()
{
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
    auto screen = open();
    // Return moves focus down the top row in this list's order. The loop stops one short of the
    // end because Return on the last box, EditArtista, keeps focus there.
    const QList<QWidget *> top{screen->EditCodigo, screen->ComboTipo, screen->ComboGenero, screen->DataBoxes.at(0),
                               screen->DataBoxes.at(1), screen->DataBoxes.at(2), screen->EditArtista};
    screen->EditCodigo->setFocus();
    for (int i = 0; i + 1 < top.size(); ++i) {
        QCOMPARE(QApplication::focusWidget(), top.at(i));
        QTest::keyClick(top.at(i), Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget(), screen->EditArtista);
    QTest::keyClick(screen->EditArtista, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen->EditArtista);

    // The six typed digits are read as day, month and two-digit year. Return on the cost box lands
    // on the confirm button, where Return saves both fields without any message.
    screen->EditDataCompra->setFocus();
    QTest::keyClicks(screen->EditDataCompra, QStringLiteral("050324"));
    QTest::keyClick(screen->EditDataCompra, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen->EditCusto);
    QTest::keyClicks(screen->EditCusto, QStringLiteral("29.9"));
    QTest::keyClick(screen->EditCusto, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen->BtnConfirme);
    QTest::keyClick(screen->BtnConfirme, Qt::Key_Return);
    QCOMPARE(db.rows(QStringLiteral("SELECT DATACOMPRA, CUSTO FROM LOCACAO")), QStringList{QStringLiteral("05/03/24|29.9")});
    QVERIFY(db.messages.isEmpty());
}

void TestUnitFilme::toggleNeedsTheSupervisor_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("supervisor, rented") << true << "Locado" << "Disponivel";
    QTest::newRow("supervisor, available") << true << "Disponivel" << "Locado";
    QTest::newRow("cancelled") << false << "Locado" << "Locado";
}

void TestUnitFilme::toggleNeedsTheSupervisor()
{
    QFETCH(bool, confirmed);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QVERIFY(db.addCustomer(12, QStringLiteral("ANA")));
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1, before));
    QVERIFY(db.rentOut(501, QStringLiteral("000123"), 12, QDate(2026, 7, 10)));
    auto screen = open();
    // Presetting the flag shows that an earlier confirmation is not reused: in the cancelled row
    // it is already "S", yet the status stays the same. With the supervisor's yes, the status
    // flips both ways in the table and on screen.
    SupervisorOk = QStringLiteral("S"); // what an earlier confirmation left
    TitlesFixture::answerSupervisor(confirmed);
    screen->BtnStatus->click();
    QCOMPARE(db.status(QStringLiteral("000123")), after);
    QCOMPARE(screen->EditStatus->text(), after);
    QVERIFY(db.messages.isEmpty());
    // The open rental is not touched, so the holder stays on show.
    QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 1);
    QCOMPARE(screen->Holder->Cliente->text(), QStringLiteral("ANA"));
}

void TestUnitFilme::coverOnlyForCodesThatNameAFile_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("stored");
    QTest::newRow("plain code") << "000123" << true;
    QTest::newRow("path separator") << "A/B" << false;
    QTest::newRow("parent folder") << ".." << false;
}

// A code with a path separator or a parent-folder name must not become a file name in the images
// folder, so the chooser is never asked and the folder stays empty. A plain code stores one file,
// code plus .jpg, and the 760 by 540 picture shows at a quarter, 190 by 135.
void TestUnitFilme::coverOnlyForCodesThatNameAFile()
{
    QFETCH(QString, code);
    QFETCH(bool, stored);
    QVERIFY(db.addTitle(code, QStringLiteral("TITULO"), 1));
    const QString chosen = TitlesFixture::picture(QSize(760, 540));
    auto screen = open();
    QCOMPARE(screen->EditCodigo->text(), code);
    int asked = 0;
    // Replacing choosePicture counts how often the screen asks and hands back the picture with no
    // dialog.
    screen->choosePicture = [&] { ++asked; return chosen; };
    screen->BtnFoto->click();
    QCOMPARE(asked, stored ? 1 : 0);
    QCOMPARE(QDir(DataFolder::imagesPath()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             stored ? QStringList{code + QStringLiteral(".jpg")} : QStringList());
    QCOMPARE(screen->Cover->pixmap().size(), stored ? QSize(190, 135) : QSize(0, 0));
    QVERIFY(QFileInfo::exists(chosen)); // the picked file is only read
    QVERIFY(db.messages.isEmpty());
}

void TestUnitFilme::excluirAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Sim") << true << QStringList{"000200"} << "000200";
    QTest::newRow("Nao") << false << QStringList{"000123", "000200"} << "000123";
}

// Only 000200 has a stored cover. After Yes the screen moves to 000200 and shows that cover, while
// after No it stays on 000123, which has none, so Cover->isEmpty() equals !yes. The question is
// titled Excluir with No as default.
void TestUnitFilme::excluirAsks()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    QFETCH(QString, shown);
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
    QVERIFY(db.addTitle(QStringLiteral("000200"), QStringLiteral("SEGUNDO"), 1));
    QVERIFY(TitleCopy::storeCover(TitlesFixture::picture(QSize(50, 50)), QStringLiteral("000200")));
    auto screen = open();
    db.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    screen->BtnExcluir->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
    QCOMPARE(db.requests.first().title, QStringLiteral("Excluir"));
    QCOMPARE(db.requests.first().defaultButton, QMessageBox::No);
    QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO FROM LOCACAO ORDER BY CODIGO")), left);
    QCOMPARE(screen->EditCodigo->text(), shown);
    QCOMPARE(screen->Cover->isEmpty(), !yes);
}

// The search picks BALA PERDIDA. In name order ZORRO would come next, but the next copy is 000300,
// so back on the registry the walk is in code order again.
void TestUnitFilme::pesquisarComesBackInCodeOrder()
{
    QVERIFY(db.addTitle(QStringLiteral("000100"), QStringLiteral("ZORRO"), 1));
    QVERIFY(db.addTitle(QStringLiteral("000200"), QStringLiteral("BALA PERDIDA"), 1));
    QVERIFY(db.addTitle(QStringLiteral("000300"), QStringLiteral("AMOR"), 1));
    auto screen = open();
    whenModal<TFormFilmeBusca>([](TFormFilmeBusca *search) {
        QTest::keyClicks(search->searchEdit(), QStringLiteral("BAL"));
        search->close();
    });
    screen->BtnPesquisar->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000200"));
    QCOMPARE(screen->EditNome->text(), QStringLiteral("BALA PERDIDA"));
    screen->BtnProximo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000300"));
}

QTEST_MAIN(TestUnitFilme)
#include "tst_UnitFilme.moc"
