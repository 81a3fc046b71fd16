// The promotion price screen: what leaving its boxes shows, what
// "&C-Confirma" stores, the list of promoted copies and its grid.
#include "AccountsFixture.h"
#include "data/DatasetModel.h"
#include "shell/MainCommands.h"
#include "RentalScreens.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "search/UnitFilmeBusca.h"
#include "settings/UnitPromocao.h"
#include "settings/UnitPromocao2.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

// Drives TFormPromocao against the AccountsFixture database and checks the results by reading
// SETPROM and PROMOCAO back with its own queries, not through the screen. init seeds three LOCACAO
// copies that the listing cases rely on: one with a name longer than the list keeps, one with a
// code of letters, and one plain numeric code. cleanup tears the fixture down, so every slot
// starts from the same rows and from a settings row of "N|0|N". Messages the screen shows, and the
// questions it asks, are collected in db.messages and db.requests, and db.answer supplies the
// reply. The showActive and retype helpers exist because leaving a box and Enter moving focus are
// only tested on an active window with real key events.
class TestUnitPromocao : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // Puts a copy straight into LOCACAO with status 'Disponivel', without going through the
    // screen, and returns the exec result so init can QVERIFY it.
    bool addCopy(int id, const QString &code, const QString &name)
    {
        return db.exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, STATUS) VALUES (?, ?, ?, 'Disponivel')"),
                       {id, code, name});
    }
    // The code is passed as a double because PROMOCAO keeps it numeric; listed() prints it back
    // without decimals.
    bool addListed(int id, double code, const QString &name)
    {
        return db.exec(QStringLiteral("INSERT INTO PROMOCAO (ID, CODIGO, NOME) VALUES (?, ?, ?)"), {id, code, name});
    }
    // The list as stored: "code name" per row, in the order of the code.
    QStringList listed()
    {
        QSqlQuery q(db.logon->Logon());
        // ID breaks ties between equal codes, so the "listed twice" rows come out in a fixed
        // order.
        q.exec(QStringLiteral("SELECT CODIGO, NOME FROM PROMOCAO ORDER BY CODIGO, ID"));
        QStringList rows;
        while (q.next())
            rows << QString::number(q.value(0).toDouble(), 'f', 0) + QLatin1Char(' ') + q.value(1).toString();
        return rows;
    }
    QStringList settings()
    {
        QSqlQuery q(db.logon->Logon());
        // Every SETPROM row is read, so comparing with a one-element list also checks that the
        // table holds exactly one row; QString::number prints 1.5 as "1.5" and 0 as "0".
        q.exec(QStringLiteral("SELECT ATIVAR, VALOR, TODOS FROM SETPROM"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('|') + QString::number(q.value(1).toDouble()) + QLatin1Char('|')
                        + q.value(2).toString();
        return rows;
    }
    static void showActive(QWidget &w)
    {
        // The window must be shown and active before qWaitForWindowActive can succeed; the focus
        // checks after Enter depend on it.
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    static void retype(QLineEdit *edit, const QString &text)
    {
        // Focus, select all and Delete, then real key clicks: the old text goes even when the new
        // text is empty, and the box sees typed keys rather than setText.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // 000123 tests leading zeros and the cut name, AB12 a code of letters, and 42 the copy
        // that the search finds by "bat".
        QVERIFY(addCopy(1, QStringLiteral("000123"), QStringLiteral("O PODEROSO CHEFAO PARTE II - ESPECIAL")));
        QVERIFY(addCopy(2, QStringLiteral("AB12"), QStringLiteral("ALIEN")));
        QVERIFY(addCopy(3, QStringLiteral("42"), QStringLiteral("BATMAN")));
    }
    void cleanup() { db.tearDown(); }

    void openingShowsTheSettings();
    void leavingABox_data();
    void leavingABox();
    void confirmStores_data();
    void confirmStores();
    void refusedPrice_data();
    void refusedPrice();
    void refusedSaveKeepsTheDatabaseRow();
    void listingACopy_data();
    void listingACopy();
    void searchPutsTheChosenCode();
    void deletingAsksFirst_data();
    void deletingAsksFirst();
    void gridCellsPostedAtOnce();
    void helpPanel();
    void pictureButtonsOpenTheScreens();
};

void TestUnitPromocao::openingShowsTheSettings()
{
    // The row is changed directly, so the boxes below must show it on opening: VALOR 2.5 appears
    // as "2,50", with a comma and two decimals.
    QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET ATIVAR = 'S', VALOR = 2.5, TODOS = 'N'")));
    QVERIFY(addListed(1, 42, QStringLiteral("BATMAN")));
    QVERIFY(addListed(2, 7, QStringLiteral("SETE")));
    {
        TFormPromocao screen;
        QCOMPARE(screen.windowTitle(), QStringLiteral(".: Tabela de Promocao de Filmes :."));
        QCOMPARE(screen.EditAtivar->text(), QStringLiteral("S"));
        QCOMPARE(screen.EditValor->text(), QStringLiteral("2,50"));
        QCOMPARE(screen.EditTodos->text(), QStringLiteral("N"));
        QAbstractItemModel *grid = screen.DBGrid1->model();
        QCOMPARE(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME_DO_FILME"));
        QCOMPARE(grid->rowCount(), 2);
        // Code 7 was inserted second but comes first, because the grid is sorted by code.
        QCOMPARE(grid->index(0, 0).data().toString(), QStringLiteral("7")); // in order of the code
        QCOMPARE(grid->index(1, 1).data().toString(), QStringLiteral("BATMAN"));
    }
    // After the screen is destroyed, each of the three shared datasets must be closed; a failure
    // prints the name of the one left open.
    for (TableDataset *d : {Tabela()->TabSetProm, Tabela()->TabPromocao, Tabela()->TabLocacao})
        QVERIFY2(!d->active(), qPrintable(d->name()));
}

void TestUnitPromocao::leavingABox_data()
{
    // In the rows below, the yes/no boxes keep "S" only for a single S or s; anything else,
    // including empty and "SN", becomes "N". The price box shows a comma and two decimals.
    QTest::addColumn<int>("box"); // 0 "Ativar promoção", 1 "Custo da locação", 2 "Somente para os filmes listados"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ativar x") << 0 << "x" << "N";
    QTest::newRow("ativar s") << 0 << "s" << "S";
    QTest::newRow("ativar empty") << 0 << "" << "N";
    QTest::newRow("ativar SN") << 0 << "SN" << "N";
    QTest::newRow("todos S") << 2 << "S" << "S";
    QTest::newRow("todos x") << 2 << "x" << "N";
    QTest::newRow("price empty") << 1 << "" << "0,00";
    QTest::newRow("price with a point") << 1 << "3.5" << "3,50";
}

void TestUnitPromocao::leavingABox()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    TFormPromocao screen;
    showActive(screen);
    // The array is indexed by the box column of the data rows.
    QLineEdit *boxes[] = {screen.EditAtivar, screen.EditValor, screen.EditTodos};
    retype(boxes[box], typed);
    QTest::keyClick(boxes[box], Qt::Key_Return); // Enter moves on, to "&C-Confirma" from the last box
    // Enter in the last box lands on BtnConfirma; in any other box it lands on the next box.
    QCOMPARE(QApplication::focusWidget(), box == 2 ? static_cast<QWidget *>(screen.BtnConfirma) : boxes[box + 1]);
    QCOMPARE(boxes[box]->text(), shown);
    QVERIFY(db.messages.isEmpty());
    // "N|0|N" is the row the fixture starts with, so any change here would mean leaving a box had
    // stored something.
    QCOMPARE(settings(), QStringList{QStringLiteral("N|0|N")}); // leaving stores nothing
}

void TestUnitPromocao::confirmStores_data()
{
    QTest::addColumn<QStringList>("typed"); // the three boxes, pressed from inside the last
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("shown");
    // The last row is set without leaving any box, yet confirming still turns X into N, empty into
    // 0 and Q into N, both in the row and in the boxes.
    QTest::newRow("every copy") << QStringList{"S", "1,5", "N"} << "S|1.5|N" << QStringList{"S", "1,50", "N"};
    QTest::newRow("listed copies") << QStringList{"N", "2", "S"} << "N|2|S" << QStringList{"N", "2,00", "S"};
    QTest::newRow("not yet left") << QStringList{"X", "", "Q"} << "N|0|N" << QStringList{"N", "0,00", "N"};
}

void TestUnitPromocao::confirmStores()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, stored);
    QFETCH(QStringList, shown);
    TFormPromocao screen;
    showActive(screen);
    screen.EditAtivar->setText(typed[0]);
    screen.EditValor->setText(typed[1]);
    screen.EditTodos->setText(typed[2]);
    screen.EditTodos->setFocus();
    // Alt+C fires the "&C-Confirma" mnemonic from inside the last box; QTRY_COMPARE then waits,
    // because the message may only come after further events.
    QTest::keyClick(screen.EditTodos, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(db.messages, QStringList{QStringLiteral("   Atualizado com sucesso!!!    ")});
    QCOMPARE(settings(), QStringList{stored});
    QCOMPARE((QStringList{screen.EditAtivar->text(), screen.EditValor->text(), screen.EditTodos->text()}), shown);
    QVERIFY(screen.isVisible());
    // The other settings of the row are left alone.
    QCOMPARE(db.single(QStringLiteral("SELECT PORTA || PN2 || PRINT FROM SETPROM")).toString(), QStringLiteral("LPT120Visualizar"));
}

void TestUnitPromocao::refusedPrice_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters") << "12A" << "O valor de \"Custo da locação\" não é um número válido.";
    // "1,999" has three decimals, "-1" is below zero, and 100000000 is past 99999999,99: each gets
    // its own message.
    QTest::newRow("more than cents") << "1,999" << "O valor de \"Custo da locação\" tem mais de 2 casas decimais.";
    QTest::newRow("negative") << "-1" << "O valor de \"Custo da locação\" não pode ser negativo.";
    QTest::newRow("past an amount") << "100000000" << "O valor de \"Custo da locação\" passa do limite de 99999999,99.";
}

// A price that is no amount is refused, naming its box, when the box is left
// (the operator stays in it) and when the settings are confirmed, which then
// store nothing.
void TestUnitPromocao::refusedPrice()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TFormPromocao screen;
    showActive(screen);
    retype(screen.EditValor, typed);
    QTest::keyClick(screen.EditValor, Qt::Key_Return);
    QCOMPARE(db.messages, QStringList{message});
    // A refused price keeps focus and the typed text, so the operator can correct it in place.
    QCOMPARE(QApplication::focusWidget(), screen.EditValor);
    QCOMPARE(screen.EditValor->text(), typed);
    // Cleared so that the message from confirming is counted alone.
    db.messages.clear();
    screen.EditAtivar->setText(QStringLiteral("S"));
    screen.BtnConfirma->click();
    QCOMPARE(db.messages, QStringList{message});
    // Ativar was set to "S", but the refused price stops the whole save: the row stays "N|0|N".
    QCOMPARE(settings(), QStringList{QStringLiteral("N|0|N")});
}

void TestUnitPromocao::refusedSaveKeepsTheDatabaseRow()
{
    QVERIFY(db.exec(QStringLiteral("CREATE EXCEPTION SETPROM_FECHADO 'bloqueado'")));
    // The trigger raises on any update of SETPROM, so the screen's post always fails while it
    // exists.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER SETPROM_BU FOR SETPROM BEFORE UPDATE AS BEGIN EXCEPTION SETPROM_FECHADO; END")));
    TFormPromocao screen;
    screen.EditAtivar->setText(QStringLiteral("S"));
    screen.EditValor->setText(QStringLiteral("9"));
    screen.BtnConfirma->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("   Erro na configuração da promoção    ")});
    QCOMPARE(settings(), QStringList{QStringLiteral("N|0|N")});
    Dataset *setProm = Tabela()->TabSetProm;
    // After the failed post the dataset is back in Browse, and ATIVAR reads "N" again instead of
    // the "S" in the box, so the edit was dropped rather than left pending.
    QCOMPARE(setProm->state(), Dataset::State::Browse);
    QCOMPARE(setProm->text(QStringLiteral("ATIVAR")), QStringLiteral("N"));

    // A settings table that lost its row gets one back rather than keeping nothing.
    QVERIFY(db.exec(QStringLiteral("DROP TRIGGER SETPROM_BU")));
    QVERIFY(db.exec(QStringLiteral("DELETE FROM SETPROM")));
    // The dataset is refreshed after the direct DELETE, so it sees an empty table before
    // confirming.
    QVERIFY(setProm->refresh());
    db.messages.clear();
    screen.BtnConfirma->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("   Atualizado com sucesso!!!    ")});
    // The boxes still hold "S" and "9" from before, and the empty table gets a new row with them.
    QCOMPARE(settings(), QStringList{QStringLiteral("S|9|N")});
}

void TestUnitPromocao::listingACopy_data()
{
    QTest::addColumn<QStringList>("codes"); // typed and inserted one after the other
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("rows");
    // Shown for a code that matches no copy, including an empty one.
    const QString notFound = QStringLiteral("  Filme não Localizado...  ");
    // Shown for a copy whose code holds letters, which the numeric code column cannot take.
    const QString notNumeric = QStringLiteral("  Somente filmes de código numérico podem entrar na promoção...  ");
    // The name is cut to what the list keeps.
    QTest::newRow("a copy") << QStringList{"000123"} << QStringList{}
                            << QStringList{"123 O PODEROSO CHEFAO PARTE II - E"};
    // Inserting the same code twice gives two rows; the screen does not check for duplicates.
    QTest::newRow("listed twice") << QStringList{"42", "42"} << QStringList{} << QStringList{"42 BATMAN", "42 BATMAN"};
    QTest::newRow("no such copy") << QStringList{"999"} << QStringList{notFound} << QStringList{};
    // "0001" begins the code 000123 but is not found, so the lookup needs the whole code.
    QTest::newRow("only part of a code") << QStringList{"0001"} << QStringList{notFound} << QStringList{};
    QTest::newRow("empty") << QStringList{""} << QStringList{notFound} << QStringList{};
    QTest::newRow("a code of letters") << QStringList{"AB12"} << QStringList{notNumeric} << QStringList{};
}

void TestUnitPromocao::listingACopy()
{
    QFETCH(QStringList, codes);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, rows);
    TFormPromocao screen;
    for (const QString &code : codes) {
        // setText and click are enough here: inserting does not depend on focus, so the screen is
        // never shown.
        screen.EditCodigo->setText(code);
        screen.BtnInserir->click();
    }
    QCOMPARE(db.messages, messages);
    QCOMPARE(listed(), rows);
    QCOMPARE(screen.DBGrid1->model()->rowCount(), rows.size());
    // Counting distinct non-null IDs checks that each inserted row got an ID of its own,
    // duplicates included.
    const QVariant ids = db.single(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM PROMOCAO WHERE ID IS NOT NULL"));
    QCOMPARE(ids.toInt(), rows.size());
}

void TestUnitPromocao::searchPutsTheChosenCode()
{
    TFormPromocao screen;
    showActive(screen);
    // Registered before the click, so it acts on the search screen that BtnBusca opens: it types
    // "bat" and closes, and BATMAN's code 42 must come back.
    whenModal<TFormFilmeBusca>([](TFormFilmeBusca *search) {
        QTest::keyClicks(search->searchEdit(), QStringLiteral("bat"));
        search->close();
    });
    screen.BtnBusca->click();
    QCOMPARE(screen.EditCodigo->text(), QStringLiteral("42"));
    // The code the search put in the box is listed like a typed one.
    screen.BtnInserir->click();
    QCOMPARE(listed(), QStringList{QStringLiteral("42 BATMAN")});
}

void TestUnitPromocao::deletingAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("no") << false << QStringList{"7 SETE", "42 BATMAN"};
    QTest::newRow("yes") << true << QStringList{"7 SETE"};
}

void TestUnitPromocao::deletingAsksFirst()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    QVERIFY(addListed(1, 42, QStringLiteral("BATMAN")));
    QVERIFY(addListed(2, 7, QStringLiteral("SETE")));
    TFormPromocao screen;
    showActive(screen);
    // Row 1 in code order is 42 BATMAN, since 7 sorts first.
    screen.DBGrid1->setCurrentIndex(screen.DBGrid1->model()->index(1, 0));
    // Set before the click; the fixture gives this reply to the question the screen asks.
    db.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    screen.BtnExcluir->click();
    QCOMPARE(db.requests.size(), 1);
    const Messages::Request &asked = db.requests.first();
    QCOMPARE(asked.text, QStringLiteral("Deseja Excluir Este Registro ?"));
    QCOMPARE(asked.title, QStringLiteral("Excluir"));
    // No is the default button, so just pressing Enter on the question deletes nothing.
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(listed(), left);
}

void TestUnitPromocao::gridCellsPostedAtOnce()
{
    QVERIFY(addListed(1, 42, QStringLiteral("BATMAN")));
    QVERIFY(addListed(2, 50, QStringLiteral("CINQUENTA")));
    TFormPromocao screen;
    showActive(screen);
    // Opens the grid's own editor on a cell, replaces its text by typing and commits it with
    // Enter, as an operator would.
    auto typeInCell = [&](int row, int column, const QString &text) {
        const QModelIndex at = screen.DBGrid1->model()->index(row, column);
        screen.DBGrid1->setCurrentIndex(at);
        screen.DBGrid1->edit(at);
        // After edit() the cell editor holds focus, so focusWidget finds it; a null here means the
        // cell is not editable.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits the editor's text after the key
    };
    // Written as the editor closes, the row staying current.
    typeInCell(0, 1, QStringLiteral("BATMAN O RETORNO"));
    QVERIFY(db.messages.isEmpty());
    QCOMPARE(listed(), (QStringList{"42 BATMAN O RETORNO", "50 CINQUENTA"}));
    QCOMPARE(Tabela()->TabPromocao->state(), Dataset::State::Browse);
    // Letters never reach the numeric code.
    typeInCell(1, 0, QStringLiteral("5X"));
    // "5X" is refused with one message, and the code stays 50.
    QCOMPARE(db.messages.size(), 1);
    QCOMPARE(listed(), (QStringList{"42 BATMAN O RETORNO", "50 CINQUENTA"}));
    typeInCell(1, 0, QStringLiteral("7"));
    // Once the code is 7, that row sorts before 42.
    QCOMPARE(listed(), (QStringList{"7 CINQUENTA", "42 BATMAN O RETORNO"}));
}

void TestUnitPromocao::helpPanel()
{
    TFormPromocao screen;
    showActive(screen);
    QCOMPARE(screen.BtnAjuda->toolTip(), QStringLiteral("Veja aqui como configurar a tabela de promoção"));
    // The panel starts hidden and only BtnAjuda shows it.
    QVERIFY(!screen.PanelAjuda->isVisible());
    screen.BtnAjuda->click();
    QVERIFY(screen.PanelAjuda->isVisible());
    QCOMPARE(screen.PanelAjuda->title(), QStringLiteral("| Ajuda / Promoção |"));
    screen.BtnFechaAjuda->click();
    QVERIFY(!screen.PanelAjuda->isVisible());
    // Closing the help returns focus to the code box.
    QCOMPARE(QApplication::focusWidget(), screen.EditCodigo);
}

// Picture buttons 7 and 8 name the screens by their class; the rental
// area's registration must answer to those names.
void TestUnitPromocao::pictureButtonsOpenTheScreens()
{
    // Registration must come before Screens::open, which looks the screen up by the name the
    // picture entry carries.
    registerRentalScreens();
    const std::vector<MainCommands::Entry> &pictures = MainCommands::pictures();
    bool shown7 = false, shown8 = false;
    whenModal<TFormPromocao>([&shown7](TFormPromocao *f) { shown7 = true; f->close(); });
    // at(6) is the seventh entry, that is picture 7; at(7) is picture 8.
    QVERIFY(Screens::open(pictures.at(6).screen, nullptr));
    // Each handler is set just before its own open, so it catches the screen that open shows,
    // records it and closes it.
    whenModal<TFormPromocao2>([&shown8](TFormPromocao2 *f) { shown8 = true; f->close(); });
    QVERIFY(Screens::open(pictures.at(7).screen, nullptr));
    // Both flags are checked at the end, so neither open counts unless its screen was really
    // caught.
    QVERIFY(shown7 && shown8);
}

QTEST_MAIN(TestUnitPromocao)
#include "tst_UnitPromocao.moc"
