/*
 * Exercises the read-only title lookup on four titles whose names sort differently from their
 * codes: 000100 ZORRO, 000200 BALA PERDIDA (Locado), 000300 AMOR and 000400 CASA. Tests step
 * through the lookup, use its genre window and status toggle, and check what it leaves in the
 * shared tables and SelectedProductCode once closed. They also check that the main window's
 * picture button and menus name these screens by class, and that a failed read of LOCARFIC leaves
 * nothing shown.
 */
#include "shell/MainCommands.h"
#include "RentalScreens.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "catalog/TitleCopyView.h"
#include "TitlesFixture.h"
#include "catalog/UnitFilme.h"
#include "catalog/UnitFilmeGenero.h"
#include "catalog/UnitPesquisa.h"
#include "reports/UnitVerReserva.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <memory>

// The title lookup: read-only, in name order, the genre window, the status
// toggle, and what it leaves for the next screen.
class TestUnitPesquisa : public QObject
{
    Q_OBJECT
    TitlesFixture db;

    // Each test gets its own shown lookup, deleted when the unique_ptr goes out of scope.
    std::unique_ptr<TFormPesquisa> open()
    {
        auto screen = std::make_unique<TFormPesquisa>();
        ReturnFixture::showActive(*screen);
        return screen;
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(12, QStringLiteral("MARIA APARECIDA DOS SANTOS")));
        QVERIFY(db.addTitle(QStringLiteral("000100"), QStringLiteral("ZORRO"), 3));
        QVERIFY(db.addTitle(QStringLiteral("000200"), QStringLiteral("BALA PERDIDA"), 1, QStringLiteral("Locado")));
        QVERIFY(db.addTitle(QStringLiteral("000300"), QStringLiteral("AMOR"), 3));
        QVERIFY(db.addTitle(QStringLiteral("000400"), QStringLiteral("CASA"), 1));
    }
    void cleanup() { db.tearDown(); }

    void readOnlyInNameOrder();
    void holderBeforeAndAfterTheReturn();
    void closingLeavesTheCopiesInCodeOrder();
    void genreEntry_data();
    void genreEntry();
    void genreWindowListsOneGenre();
    void genreWindowWithoutAChoiceCloses();
    void toggleFromTheLookup();
    void menuAndPictureButtonOpenTheScreens();
    void unreadHoldersAreToldAndNothingShown();
};

// Without the copies out a copy would read as on the shelf: the screen
// says why, shows no copy, and only lets the operator leave.
void TestUnitPesquisa::unreadHoldersAreToldAndNothingShown()
{
    // Dropping LOCARFIC makes the read of rentals fail. One message must name both the window
    // title and the table, the holder name is empty rather than the placeholder, and every button
    // but BtnRetornar is disabled. Leaving adds no second message.
    QVERIFY(db.exec(QStringLiteral("DROP TABLE LOCARFIC")));
    auto screen = open();
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().contains(QStringLiteral("Pesquisa de Filmes/Games/DVD/Cd: os dados não puderam ser lidos"))
                 && db.messages.first().contains(QStringLiteral("LOCARFIC")),
             qPrintable(db.messages.first()));
    QCOMPARE(screen->Holder->Cliente->text(), QString());
    for (QPushButton *b : {screen->BtnProximo, screen->BtnNome, screen->BtnGenero, screen->BtnReservar, screen->BtnHistorico, screen->BtnStatus})
        QVERIFY(!b->isEnabled());
    QVERIFY(screen->BtnRetornar->isEnabled());
    screen->BtnRetornar->click();
    QVERIFY(!screen->isVisible());
    QVERIFY(!Tabela()->TabLocacao->active());
    QCOMPARE(db.messages.size(), 1);
}

// Read by name, the codes run 000300, 000200, 000400, 000100, so four BtnProximo clicks collect
// the names alphabetically. No box can take focus or edits, and the table stays in Browse.
void TestUnitPesquisa::readOnlyInNameOrder()
{
    auto screen = open();
    QCOMPARE(screen->windowTitle(), QStringLiteral("Pesquisa de Filmes/Games/DVD/Cd"));
    QCOMPARE(screen->BtnNome->text(), QStringLiteral("Pesquisa\nNome"));
    QCOMPARE(screen->BtnGenero->text(), QStringLiteral("Pesquisa\nGenero"));
    QCOMPARE(screen->BtnStatus->text(), QStringLiteral("Inverte\nSituação"));
    QVERIFY(!screen->Boxes.isEmpty());
    for (QLineEdit *box : std::as_const(screen->Boxes))
        QVERIFY2(box->isReadOnly() && box->focusPolicy() == Qt::NoFocus, qPrintable(box->objectName()));
    QVERIFY(screen->MemoResumo->isReadOnly() && screen->MemoExtras->isReadOnly());
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        names << screen->EditNome->text();
        screen->BtnProximo->click();
    }
    QCOMPARE(names, (QStringList{"AMOR", "BALA PERDIDA", "CASA", "ZORRO"}));
    QCOMPARE(Tabela()->TabLocacao->state(), Dataset::State::Browse);
}

void TestUnitPesquisa::holderBeforeAndAfterTheReturn()
{
    // The first screen is deleted at the end of the inner block before the second opens. Once the
    // LOCARFIC rows are deleted, 000200 still has status Locado yet shows the placeholders, so the
    // holder follows the open rentals and not the status.
    QVERIFY(db.rentOut(501, QStringLiteral("000200"), 12, QDate(2026, 7, 10), 3.5, QDate(2026, 7, 8)));
    {
        auto screen = open();
        screen->BtnProximo->click();
        QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000200"));
        QCOMPARE(screen->Holder->Cliente->text(), QStringLiteral("MARIA APARECIDA DOS SA"));
        QCOMPARE(screen->Holder->Data->text(), QStringLiteral("08/07/26"));
    }
    QVERIFY(db.exec(QStringLiteral("DELETE FROM LOCARFIC")));
    auto screen = open();
    screen->BtnProximo->click();
    QCOMPARE(screen->Holder->Cliente->text(), QStringLiteral(" - * -"));
    QCOMPARE(screen->Holder->Data->text(), QStringLiteral("  /  /"));
}

// After leaving, the copies table is closed and unfiltered, and opening it again lands on 000100,
// the lowest code, not AMOR, so the lookup's name order is not left for the next screen. The
// rentals and customer tables are closed as well.
void TestUnitPesquisa::closingLeavesTheCopiesInCodeOrder()
{
    auto screen = open();
    screen->BtnRetornar->click();
    QVERIFY(!screen->isVisible());
    TableDataset *copies = Tabela()->TabLocacao;
    QVERIFY(!copies->active());
    QVERIFY(!copies->filtered());
    QVERIFY(copies->open());
    QCOMPARE(copies->text(QStringLiteral("CODIGO")), QStringLiteral("000100"));
    QVERIFY(!Tabela()->TabLocarFic->active());
    QVERIFY(!Tabela()->TabCliente->active());
}

void TestUnitPesquisa::genreEntry_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    // Codes below 100 are zero-padded to three digits, so 1 gives 001, while a four-digit code
    // such as 1200 stays whole.
    QTest::newRow("one digit") << 1 << "ACAO" << "001 - ACAO";
    QTest::newRow("three digits") << 123 << "TERROR" << "123 - TERROR";
    QTest::newRow("four digits") << 1200 << "DOCUMENTARIO" << "1200 - DOCUMENTARIO";
}

void TestUnitPesquisa::genreEntry()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QCOMPARE(GenreEntry(code, name), entry);
}

void TestUnitPesquisa::genreWindowListsOneGenre()
{
    auto screen = open();
    QStringList entries, listed;
    QString placeholder, label;
    whenModal<TFormFilmeGenero>([&](TFormFilmeGenero *genre) {
        for (int i = 0; i < genre->ComboGenero->count(); ++i)
            entries << genre->ComboGenero->itemText(i);
        placeholder = genre->ComboGenero->placeholderText();
        // indexOf returns qsizetype, hence the cast. Choosing genre 3 lists its two titles by code
        // in column 1, and Return on row 1 picks 000300.
        genre->ComboGenero->setCurrentIndex(int(entries.indexOf(QStringLiteral("003 - DRAMA"))));
        genre->BtnBusca->click();
        const QAbstractItemModel *model = genre->Grid->model();
        for (int r = 0; r < model->rowCount(); ++r)
            listed << model->index(r, 1).data().toString();
        genre->Grid->setCurrentIndex(model->index(1, 0));
        QTest::keyClick(genre->Grid, Qt::Key_Return);
    });
    screen->BtnGenero->click();
    QCOMPARE(entries, (QStringList{"001 - ACAO", "003 - DRAMA", "1200 - DOCUMENTARIO"}));
    QCOMPARE(placeholder, QStringLiteral("Arquivos de Generos"));
    QCOMPARE(listed, (QStringList{"000100", "000300"}));
    // The lookup is on the copy chosen, back in name order, unfiltered.
    QCOMPARE(SelectedProductCode, QStringLiteral("000300"));
    QCOMPARE(screen->EditNome->text(), QStringLiteral("AMOR"));
    QVERIFY(!Tabela()->TabLocacao->filtered());
    // After AMOR the next name is BALA PERDIDA, so name order is back after the genre filter.
    screen->BtnProximo->click();
    QCOMPARE(screen->EditNome->text(), QStringLiteral("BALA PERDIDA"));
}

void TestUnitPesquisa::genreWindowWithoutAChoiceCloses()
{
    auto screen = open();
    bool closed = false;
    // BtnBusca with no genre chosen must close the window itself. The guard closes it otherwise,
    // so the modal handler cannot leave the test waiting, and the lookup stays on AMOR, the first
    // name.
    whenModal<TFormFilmeGenero>([&](TFormFilmeGenero *genre) {
        genre->BtnBusca->click();
        closed = !genre->isVisible();
        if (!closed)
            genre->close();
    });
    screen->BtnGenero->click();
    QVERIFY(closed);
    QCOMPARE(SelectedProductCode, QStringLiteral("000300"));
    QCOMPARE(screen->EditNome->text(), QStringLiteral("AMOR"));
}

void TestUnitPesquisa::toggleFromTheLookup()
{
    auto screen = open();
    // 000200 is second by name, hence one BtnProximo. A refusing supervisor leaves Locado, and an
    // accepting one flips it to Disponivel in the table and on screen while the lookup stays on
    // the same copy.
    screen->BtnProximo->click();
    TitlesFixture::answerSupervisor(false);
    screen->BtnStatus->click();
    QCOMPARE(db.status(QStringLiteral("000200")), QStringLiteral("Locado"));
    TitlesFixture::answerSupervisor(true);
    screen->BtnStatus->click();
    QCOMPARE(db.status(QStringLiteral("000200")), QStringLiteral("Disponivel"));
    QCOMPARE(screen->EditStatus->text(), QStringLiteral("Disponivel"));
    QCOMPARE(screen->EditNome->text(), QStringLiteral("BALA PERDIDA"));
    QVERIFY(db.messages.isEmpty());
}

// The main window names the screens by their class: the lookup on picture
// button 1 and in the rental menu, the registry and the report in theirs.
void TestUnitPesquisa::menuAndPictureButtonOpenTheScreens()
{
    registerRentalScreens();
    QCOMPARE(MainCommands::pictures().at(0).screen, QStringLiteral("TFormPesquisa"));
    QStringList opened;
    // The typed null pointer only carries the form type into the generic lambda, which arms
    // whenModal to record the window title and close it. Each expect comes right before the open
    // it is meant for.
    const auto expect = [&opened]<typename Form>(Form *) {
        whenModal<Form>([&opened](Form *f) { opened << f->windowTitle(); f->close(); });
    };
    expect(static_cast<TFormPesquisa *>(nullptr));
    QVERIFY(Screens::open(MainCommands::pictures().at(0).screen, nullptr));
    expect(static_cast<TFormFilme *>(nullptr));
    QVERIFY(Screens::open(QStringLiteral("TFormFilme"), nullptr));
    expect(static_cast<TFormVerReserva *>(nullptr));
    QVERIFY(Screens::open(QStringLiteral("TFormVerReserva"), nullptr));
    QCOMPARE(opened, (QStringList{"Pesquisa de Filmes/Games/DVD/Cd", "Cadastro de Filmes/CD/DVD/Games",
                                  "Relatório de Filmes Reservados"}));
    QStringList inMenus;
    // Each of the three screens must appear in the menus exactly once, in this order.
    for (const MainCommands::Menu &menu : MainCommands::menus())
        for (const MainCommands::Entry &entry : menu.entries)
            if (entry.screen == QLatin1String("TFormPesquisa") || entry.screen == QLatin1String("TFormFilme")
                || entry.screen == QLatin1String("TFormVerReserva"))
                inMenus << entry.screen;
    QCOMPARE(inMenus, (QStringList{"TFormPesquisa", "TFormFilme", "TFormVerReserva"}));
}

QTEST_MAIN(TestUnitPesquisa)
#include "tst_UnitPesquisa.moc"
