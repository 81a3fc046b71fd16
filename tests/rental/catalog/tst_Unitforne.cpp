/*
 * Tests the supplier registry screen against a database fixture. Each test seeds FORNECEDOR rows
 * with addSupplier and opens the screen with open(). It then drives the screen by clicks and keys
 * and checks the boxes, the focus, the stored rows and what the fixture recorded in db.messages
 * and db.requests. db.answer is set before any step that asks a question, and it is the reply that
 * question gets. init gives every test a fresh database and the operator MARIA, and cleanup tears
 * the database down.
 */
#include "AccountsFixture.h"
#include "registry/RegistryCodeBox.h"
#include "shell/SharedState.h"
#include "search/UnitBuscaFor.h"
#include "catalog/Unitforne.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

// The supplier registry: the code box finding and registering suppliers,
// the bound boxes, who saved a row, and the buttons around them.
class TestUnitforne : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // The ID comes from the FORNECEDOR generator. An empty operador is bound as a null string
    // variant, so OPERADOR is stored as NULL rather than as an empty text. Returns whether the
    // insert succeeded.
    bool addSupplier(int code, const QString &name, const QString &operador = QString())
    {
        return db.exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME, OPERADOR) VALUES (GEN_ID(FORNECEDOR, 1), ?, ?, ?)"),
                       {code, name, operador.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(operador)});
    }
    // The column name is spliced into the SQL text, while the code is bound as a parameter. Only
    // the fixed column names the tests pass belong here.
    QVariant stored(const QString &column, int code)
    {
        return db.single(QStringLiteral("SELECT %1 FROM FORNECEDOR WHERE CODIGO = ?").arg(column), {code});
    }
    int count() { return db.single(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR")).toInt(); }

    // Showing the screen and waiting until it is active lets the key clicks and the
    // QApplication::focusWidget checks reach it. A screen that never becomes active only logs a
    // warning. The caller owns the screen, and it is destroyed with the unique_ptr.
    std::unique_ptr<TFormForne> open()
    {
        auto screen = std::make_unique<TFormForne>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the registry did not become active");
        return screen;
    }
    // selectAll makes the typed text replace the code already shown instead of being appended to
    // it. Return is what starts the box's look-up.
    static void typeCode(TFormForne &screen, const QString &text)
    {
        screen.EditCodigo->setFocus();
        screen.EditCodigo->selectAll();
        QTest::keyClicks(screen.EditCodigo, text);
        QTest::keyClick(screen.EditCodigo, Qt::Key_Return);
    }

private slots:
    // Runs before every test. The MARIA set here is the operator that later checks expect in
    // OPERADOR.
    void init()
    {
        QVERIFY(db.setUp());
        OperatorName = QStringLiteral("MARIA");
    }
    void cleanup() { db.tearDown(); }

    void emptyTableShowsZerosAndNovoProposesOne();
    void opensOnTheLowestCodeAndWalksInCodeOrder();
    void codeBox_data();
    void codeBox();
    void newSupplierTypedFromItsCode();
    void unknownCodeAnsweredNao();
    void confirmeRecordsTheOperator();
    void excluirAsks_data();
    void excluirAsks();
    void localizarShowsTheSupplierFound();
    void refusedPostKeepsTheScreen();
};

// With no rows the code is shown zero-padded to six digits. Novo proposes 1 without storing
// anything, and Retornar both hides the screen and closes TabForne.
void TestUnitforne::emptyTableShowsZerosAndNovoProposesOne()
{
    auto screen = open();
    QCOMPARE(screen->windowTitle(), QStringLiteral(".:  Cadastro de Fornecedor  :."));
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000000"));
    screen->BtnNovo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000001"));
    QCOMPARE(QApplication::focusWidget(), screen->EditCodigo);
    QCOMPARE(count(), 0);
    screen->BtnRetornar->click();
    QVERIFY(!screen->isVisible());
    QVERIFY(!Tabela()->TabForne->active());
}

// Codes are inserted as 5, 2, 9, yet the screen opens on 2 and steps 2, 5, 9, so it orders by code
// and not by insertion. Novo proposes the highest code plus one: 9 + 1 shows 000010.
void TestUnitforne::opensOnTheLowestCodeAndWalksInCodeOrder()
{
    QVERIFY(addSupplier(5, QStringLiteral("CINCO")));
    QVERIFY(addSupplier(2, QStringLiteral("DOIS")));
    QVERIFY(addSupplier(9, QStringLiteral("NOVE")));
    auto screen = open();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000002"));
    QCOMPARE(screen->EditNome->text(), QStringLiteral("DOIS"));
    screen->BtnProximo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000005"));
    screen->BtnUltimo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000009"));
    screen->BtnAnterior->click();
    QCOMPARE(screen->EditNome->text(), QStringLiteral("CINCO"));
    screen->BtnPrimeiro->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000002"));
    screen->BtnNovo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000010"));
}

// Only a known code moves on to it, shown padded, with focus in the name. Letters and zero both
// leave "0" in the box, keep focus on the code and keep record 3 shown.
void TestUnitforne::codeBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("movesOn");
    QTest::newRow("a known code") << "7" << "000007" << true;
    QTest::newRow("letters") << "abc" << "0" << false;
    QTest::newRow("zero") << "000" << "0" << false;
}

// In every row no message is shown and no row is added, so a bad code is rejected silently.
void TestUnitforne::codeBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, movesOn);
    QVERIFY(addSupplier(3, QStringLiteral("TRES")));
    QVERIFY(addSupplier(7, QStringLiteral("SETE")));
    auto screen = open();
    typeCode(*screen, typed);
    QCOMPARE(screen->EditCodigo->text(), shown);
    QCOMPARE(QApplication::focusWidget(), movesOn ? screen->EditNome : screen->EditCodigo);
    QCOMPARE(screen->EditNome->text(), movesOn ? QStringLiteral("SETE") : QStringLiteral("TRES"));
    QVERIFY(screen->isVisible());
    QVERIFY(db.messages.isEmpty());
    QCOMPARE(count(), 2);
}

// An unknown code with the answer Yes stores a row at once. The question defaults to No.
void TestUnitforne::newSupplierTypedFromItsCode()
{
    QVERIFY(addSupplier(3, QStringLiteral("TRES")));
    auto screen = open();
    db.answer = QMessageBox::Yes;
    typeCode(*screen, QStringLiteral("8"));
    QCOMPARE(db.messages, QStringList{QStringLiteral("Fornecedor Nao Cadastrado")});
    QCOMPARE(db.requests.first().title, QStringLiteral("Cadastra?"));
    QCOMPARE(db.requests.first().defaultButton, QMessageBox::No);
    // Stored at once with only its code and who registered it.
    QCOMPARE(count(), 2);
    QVERIFY(stored(QStringLiteral("NOME"), 8).isNull());
    QCOMPARE(stored(QStringLiteral("OPERADOR"), 8).toString(), QStringLiteral("MARIA"));
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000008"));
    QCOMPARE(QApplication::focusWidget(), screen->EditNome);

    // Enter walks the boxes to "Confirme", and Enter there stores them.
    const QStringList typed{"oito ltda", "rua a", "salvador", "ba", "40000-000", "12.345", "ie", "7133", "7134",
                            "Oito@Exemplo.com", "WWW.OITO.COM", "joao"};
    // DataBoxes is the order in which Enter walks the boxes. Each of the twelve must hold focus in
    // turn before Confirme receives it.
    for (int i = 0; i < typed.size(); ++i) {
        QCOMPARE(QApplication::focusWidget(), screen->DataBoxes.at(i));
        QTest::keyClicks(screen->DataBoxes.at(i), typed.at(i));
        QTest::keyClick(screen->DataBoxes.at(i), Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget(), screen->BtnConfirme);
    QTest::keyClick(screen->BtnConfirme, Qt::Key_Return);
    QCOMPARE(db.messages.size(), 1);
    // NOME and CONTATO are stored uppercased, while EMAIL and PAGINA are stored lowercased.
    QCOMPARE(stored(QStringLiteral("NOME"), 8).toString(), QStringLiteral("OITO LTDA"));
    QCOMPARE(stored(QStringLiteral("EMAIL"), 8).toString(), QStringLiteral("oito@exemplo.com"));
    QCOMPARE(stored(QStringLiteral("PAGINA"), 8).toString(), QStringLiteral("www.oito.com"));
    QCOMPARE(stored(QStringLiteral("CONTATO"), 8).toString(), QStringLiteral("JOAO"));
    QCOMPARE(screen->EditOperador->text(), QStringLiteral("MARIA"));
}

// Answering No stores nothing, empties the code box and leaves focus there for another try.
void TestUnitforne::unknownCodeAnsweredNao()
{
    auto screen = open();
    db.answer = QMessageBox::No;
    typeCode(*screen, QStringLiteral("8"));
    QCOMPARE(db.messages.size(), 1);
    QVERIFY(screen->EditCodigo->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), screen->EditCodigo);
    QCOMPARE(count(), 0);
}

// Both rows start with operator JOSE. Alterar followed by Confirme writes MARIA over it for row 3
// only.
void TestUnitforne::confirmeRecordsTheOperator()
{
    QVERIFY(addSupplier(3, QStringLiteral("TRES"), QStringLiteral("JOSE")));
    QVERIFY(addSupplier(4, QStringLiteral("QUATRO"), QStringLiteral("JOSE")));
    auto screen = open();
    QCOMPARE(screen->EditOperador->text(), QStringLiteral("JOSE"));
    screen->BtnAlterar->click();
    QCOMPARE(QApplication::focusWidget(), screen->EditNome);
    QTest::keyClicks(screen->EditNome, QStringLiteral(" SA"));
    screen->BtnConfirme->click();
    QCOMPARE(stored(QStringLiteral("NOME"), 3).toString(), QStringLiteral("TRES SA"));
    QCOMPARE(stored(QStringLiteral("OPERADOR"), 3).toString(), QStringLiteral("MARIA"));

    // A row typed into and left by a move is written with its operator too;
    // rows only looked at keep theirs.
    QTest::keyClicks(screen->EditNome, QStringLiteral("!"));
    // Moving away from an edited row posts it, so "!" is saved without Confirme.
    screen->BtnProximo->click();
    QCOMPARE(stored(QStringLiteral("NOME"), 3).toString(), QStringLiteral("TRES SA!"));
    // Row 4 was only looked at, and leaving it must keep JOSE.
    screen->BtnRetornar->click();
    QCOMPARE(stored(QStringLiteral("OPERADOR"), 4).toString(), QStringLiteral("JOSE"));
    QVERIFY(db.messages.isEmpty());
}

// Sim deletes code 3 and the screen lands on the next code, 4. Nao keeps both rows and stays on 3.
void TestUnitforne::excluirAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Sim") << true << 1 << "000004";
    QTest::newRow("Nao") << false << 2 << "000003";
}

// Whatever the answer, the question is asked exactly once, titled Excluir, with No as the default.
void TestUnitforne::excluirAsks()
{
    QFETCH(bool, yes);
    QFETCH(int, left);
    QFETCH(QString, shown);
    QVERIFY(addSupplier(3, QStringLiteral("TRES")));
    QVERIFY(addSupplier(4, QStringLiteral("QUATRO")));
    auto screen = open();
    db.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    screen->BtnExcluir->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
    QCOMPARE(db.requests.first().title, QStringLiteral("Excluir"));
    QCOMPARE(db.requests.first().defaultButton, QMessageBox::No);
    QCOMPARE(count(), left);
    QCOMPARE(screen->EditCodigo->text(), shown);
}

// Names are ZETA, ALFA, MEIO under codes 3, 4, 5, so the name order differs from the code order.
void TestUnitforne::localizarShowsTheSupplierFound()
{
    QVERIFY(addSupplier(3, QStringLiteral("ZETA")));
    QVERIFY(addSupplier(4, QStringLiteral("ALFA")));
    QVERIFY(addSupplier(5, QStringLiteral("MEIO")));
    auto screen = open();
    // The callback runs once the search dialog opens modally; it searches for ALF and accepts the
    // match.
    whenModal<TFormBuscaFor>([](TFormBuscaFor *search) {
        search->searchEdit()->setText(QStringLiteral("ALF"));
        search->accept();
    });
    screen->BtnLocalizar->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000004"));
    QCOMPARE(screen->EditNome->text(), QStringLiteral("ALFA"));
    // Walking goes on in code order.
    screen->BtnProximo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000005"));
}

// The CHECK constraint makes the database refuse the city RECUSADA, so posting that row fails.
void TestUnitforne::refusedPostKeepsTheScreen()
{
    QVERIFY(addSupplier(3, QStringLiteral("TRES")));
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE FORNECEDOR ADD CONSTRAINT FORNECEDOR_RECUSADO CHECK (CIDADE <> 'RECUSADA')")));
    auto screen = open();
    // Index 2 of DataBoxes is the city, the third box in the Enter order.
    QLineEdit *cidade = screen->DataBoxes.at(2);
    cidade->setFocus();
    QTest::keyClicks(cidade, QStringLiteral("recusada"));
    // Retornar tries to post the row, and the refusal shows one message and keeps the screen open
    // with the uppercased text.
    screen->BtnRetornar->click();
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().startsWith(QStringLiteral("** O registro não foi gravado")), qPrintable(db.messages.first()));
    QVERIFY(screen->isVisible());
    QCOMPARE(cidade->text(), QStringLiteral("RECUSADA"));
    // Closing by the frame drops it.
    screen->reject();
    QVERIFY(stored(QStringLiteral("CIDADE"), 3).isNull());
}

QTEST_MAIN(TestUnitforne)
#include "tst_Unitforne.moc"
