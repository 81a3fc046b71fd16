/*
 * Drives the TFormCadDupX payable-title screen with simulated keys and clicks against a fixture
 * database holding suppliers and, in some tests, title 123. db.messages and db.requests show what
 * the screen asked, with title and default button, and db.answer decides the reply. The helpers
 * bring a window to the front, replace a box's text, press Enter on a widget, or send a function
 * key to the window's handle. Modal windows the screen opens are handled by callbacks set up
 * before the click or key that opens them. Checks read the boxes, the focus, the desk's
 * registering, settling and loaded flags, and the stored titles and ledger rows.
 */
#include "PayablesFixture.h"
#include "login/UnitAcessos.h"
#include "payables/UnitBusDupX.h"
#include "payables/UnitCadDupX.h"
#include "payables/UnitSelecX.h"
#include "shell/AppSettings.h"
#include "widgets/Input.h"
#include "widgets/KeyHandlers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The payable-title screen as the clerk drives it: the number box and its
// question, the finders, the function keys and whom they reach, and the
// supervisor in front of a delete.
class TestUnitCadDupX : public QObject
{
    Q_OBJECT
    PayablesFixture db;

    // Returns false if the window never becomes active within qWaitFor's default timeout.
    static bool activate(QWidget *w)
    {
        w->show();
        w->activateWindow();
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    }
    // Sent to the window's QWindow rather than a widget, so the key goes through the window's own
    // function-key handling.
    static void functionKey(QWidget *w, Qt::Key key) { QTest::keyClick(w->window()->windowHandle(), key); }
    static void type(QLineEdit *box, const QString &text)
    {
        // Focus first, then select all, so the typed text replaces what the box held.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

    // Supplier 5, issued 01/03/24 and due 31/03/24, value 100, kind 1, open and with no interest.
    bool addTitle123()
    {
        return db.addTitle({QStringLiteral("123"), 5, QStringLiteral("DISTRIBUIDORA SOL"), QDate(2024, 3, 1), QDate(2024, 3, 31),
                            {}, 100, {}, 1});
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addSuppliers());
    }
    void cleanup() { db.tearDown(); }

    void registersATitleTypedFromItsNumber();
    void loadsATitleAndTheFinderEndsRegistering();
    void keysReachOnlyTheScreenInFront_data();
    void keysReachOnlyTheScreenInFront();
    void deleteAsksASupervisor_data();
    void deleteAsksASupervisor();
    void boxRules();
};

void TestUnitCadDupX::registersATitleTypedFromItsNumber()
{
    TFormCadDupX screen;
    QVERIFY(activate(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("Arquivo de Duplicatas"));
    QCOMPARE(QApplication::focusWidget(), screen.EditDuplicata);
    QCOMPARE(screen.ComboTipos->count(), 5);
    QCOMPARE(screen.ComboTipos->itemText(0), QStringLiteral("001 DINHEIRO"));

    type(screen.EditDuplicata, QStringLiteral("123"));
    enter(screen.EditDuplicata);
    // 123 is not stored, so the screen asks about it, titled Aviso with No as the default. With
    // the fixture's answer left unchanged, the screen starts registering and the focus moves to
    // the supplier code.
    QCOMPARE(db.messages, QStringList{PayablesDesk::notFoundQuestion()});
    QCOMPARE(db.requests.last().title, QStringLiteral("Aviso"));
    QCOMPARE(db.requests.last().defaultButton, QMessageBox::No);
    QVERIFY(screen.desk().registering());
    QCOMPARE(QApplication::focusWidget(), screen.EditCodigo);

    // A code no supplier has keeps the focus; a known one fills the name.
    type(screen.EditCodigo, QStringLiteral("9"));
    enter(screen.EditCodigo);
    QCOMPARE(db.messages.last(), PayablesDesk::supplierNotFound());
    QCOMPARE(QApplication::focusWidget(), screen.EditCodigo);
    type(screen.EditCodigo, QStringLiteral("5"));
    enter(screen.EditCodigo);
    QCOMPARE(screen.EditFornecedor->text(), QStringLiteral("DISTRIBUIDORA SOL"));
    QCOMPARE(QApplication::focusWidget(), screen.EditFornecedor);
    enter(screen.EditFornecedor);
    QTest::keyClicks(screen.MaskEmissao, QStringLiteral("010324"));
    enter(screen.MaskEmissao);
    QTest::keyClicks(screen.MaskVencimento, QStringLiteral("310324"));
    enter(screen.MaskVencimento);
    enter(screen.MaskBaixa);
    // The kind list hands its code to the kind box.
    screen.ComboTipos->setFocus();
    screen.ComboTipos->setCurrentIndex(2);
    // Index 2 gives 003, stored as kind 3 in the saved row.
    enter(screen.ComboTipos);
    QCOMPARE(screen.EditTipo->text(), QStringLiteral("003"));
    QCOMPARE(QApplication::focusWidget(), screen.EditTipo);
    type(screen.EditValor, QStringLiteral("100.00"));
    QCOMPARE(screen.EditValor->text(), QStringLiteral("100,00"));
    type(screen.EditObs, QStringLiteral("nota 77"));
    // F7 saves one title, with the observation in upper case, and one ledger row.
    functionKey(&screen, Qt::Key_F7);

    QCOMPARE(db.titles(), QStringList{"123|5|DISTRIBUIDORA SOL|01/03/24|31/03/24|-|100|-|3|-|NOTA 77"});
    QCOMPARE(db.ledger(), QStringList{"123|5|01/03/24|31/03/24|100|-|D"});
    QVERIFY(!screen.desk().registering());
    // Every box emptied but the observation, the focus back in the number.
    QCOMPARE(screen.EditDuplicata->text(), QString());
    QCOMPARE(screen.EditFornecedor->text(), QString());
    QCOMPARE(screen.EditValor->text(), QString());
    QVERIFY(screen.MaskEmissao->isBlank());
    QCOMPARE(QApplication::focusWidget(), screen.EditDuplicata);

    // F8 closes the screen, which takes its entry off KeyHandlers and leaves the supplier table
    // closed.
    const int handlers = KeyHandlers::depth();
    functionKey(&screen, Qt::Key_F8);
    QVERIFY(!screen.isVisible());
    QCOMPARE(KeyHandlers::depth(), handlers - 1);
    QVERIFY(!db.tabela->TabForne->active());
}

void TestUnitCadDupX::loadsATitleAndTheFinderEndsRegistering()
{
    QVERIFY(addTitle123());
    TFormCadDupX screen;
    QVERIFY(activate(&screen));
    // A new number: registering, then the finder's title instead.
    type(screen.EditDuplicata, QStringLiteral("124"));
    enter(screen.EditDuplicata);
    // After the question the screen is registering 124; picking a stored title from the finder
    // must end that.
    QVERIFY(screen.desk().registering());
    QString title;
    bool toLocaliza = false;
    // The callback runs once the finder is shown modally. reject runs on every path, so the F9
    // call below returns even if the finder never comes to the front.
    whenModal<TFormBusDupX>([&](TFormBusDupX *finder) {
        title = finder->windowTitle();
        if (QTest::qWaitFor([finder] { return QApplication::activeWindow() == finder; })) {
            QTest::keyClicks(finder->EditDuplicata, QStringLiteral("123"));
            // Enter in the number box moves to Localiza, Enter there searches, and Enter on the
            // grid takes the found title into the screen.
            enter(finder->EditDuplicata);
            toLocaliza = QApplication::focusWidget() == finder->BtnLocaliza;
            enter(finder->BtnLocaliza);
            enter(finder->DBGrid1);
        }
        finder->reject();
    });
    functionKey(&screen, Qt::Key_F9);
    QCOMPARE(title, QStringLiteral("Localiza Duplicatas"));
    QVERIFY(toLocaliza);
    QVERIFY(!screen.desk().registering());
    QCOMPARE(screen.EditDuplicata->text(), QStringLiteral("123"));
    QCOMPARE(screen.EditCodigo->text(), QStringLiteral("5"));
    QCOMPARE(screen.EditValor->text(), QStringLiteral("100,00"));
    QCOMPARE(screen.MaskEmissao->text(), QStringLiteral("01/03/24"));
    QCOMPARE(screen.EditTipo->text(), QStringLiteral("1"));
    QVERIFY(activate(&screen));
    type(screen.EditJuros, QStringLiteral("3,5"));
    // Interest typed as 3,5 is stored as 3.5.
    functionKey(&screen, Qt::Key_F7);
    // A change of the one title, no second title and no ledger row.
    QCOMPARE(db.titles(), QStringList{"123|5|DISTRIBUIDORA SOL|01/03/24|31/03/24|-|100|3.5|1|-|-"});
    QCOMPARE(db.ledger().size(), 1);
}

// Each row puts a different window in front of the screen: the title finder by F9, the supplier
// finder by its button, the supervisor login by the delete button.
void TestUnitCadDupX::keysReachOnlyTheScreenInFront_data()
{
    QTest::addColumn<QString>("front");
    QTest::newRow("title finder") << QStringLiteral("F9");
    QTest::newRow("supplier finder") << QStringLiteral("supplier");
    QTest::newRow("supervisor confirmation") << QStringLiteral("delete");
}

// F6 to F9 typed in a window the screen opened reach that window only:
// no settling, no confirm, no second finder and the screen stays open.
void TestUnitCadDupX::keysReachOnlyTheScreenInFront()
{
    QFETCH(QString, front);
    QVERIFY(addTitle123());
    TFormCadDupX screen;
    QVERIFY(activate(&screen));
    type(screen.EditDuplicata, QStringLiteral("123"));
    enter(screen.EditDuplicata);
    int pressed = 0;
    // Counts clicks on the screen's four buttons; a function key that reached the screen instead
    // of the front window would show in the count.
    for (QPushButton *b : {screen.BtnBaixar, screen.BtnConfirmar, screen.BtnRetornar, screen.BtnBusca})
        connect(b, &QPushButton::clicked, this, [&pressed] { ++pressed; });
    bool stayed = false;
    // A zero-delay timer fires inside the modal window's own event loop, so activeModalWidget is
    // the window just opened. If there is none, stayed stays false and the test fails.
    QTimer::singleShot(0, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog == &screen)
            return;
        if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
            return;
        for (Qt::Key key : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
            functionKey(dialog, key);
        stayed = QApplication::activeModalWidget() == dialog;
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
    });
    if (front == QLatin1String("F9"))
        functionKey(&screen, Qt::Key_F9);
    else if (front == QLatin1String("supplier"))
        screen.BtnFornecedor->click();
    else
        screen.BtnExcluir->click();
    QVERIFY(stayed);
    QCOMPARE(pressed, front == QLatin1String("F9") ? 1 : 0); // only the F9 that opened it
    QVERIFY(screen.isVisible());
    // No settling and an unchanged title count show that neither F6 nor F7 reached the screen.
    QVERIFY(!screen.desk().settling());
    QCOMPARE(db.titles().size(), 1);

    // Back in front, the screen takes its keys again.
    QVERIFY(activate(&screen));
    type(screen.EditDuplicata, QStringLiteral("123"));
    // With the screen in front again, F6 starts settling and moves the focus to the settlement
    // date.
    functionKey(&screen, Qt::Key_F6);
    QVERIFY(screen.desk().settling());
    QCOMPARE(QApplication::focusWidget(), screen.MaskBaixa);
}

void TestUnitCadDupX::deleteAsksASupervisor_data()
{
    QTest::addColumn<bool>("supervisor");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("titles");
    QTest::addColumn<bool>("loaded"); // title 123 loaded, else boxes typed with no title behind them
    // Without a supervisor the question is never asked, so the yes column makes no difference.
    QTest::newRow("no supervisor") << false << true << 1 << true;
    QTest::newRow("supervisor, then Nao") << true << false << 1 << true;
    QTest::newRow("supervisor, then Sim") << true << true << 0 << true;
    QTest::newRow("nothing loaded, no supervisor") << false << true << 1 << false;
    QTest::newRow("nothing loaded, supervisor, then Sim") << true << true << 1 << false;
}

void TestUnitCadDupX::deleteAsksASupervisor()
{
    QFETCH(bool, supervisor);
    QFETCH(bool, yes);
    QFETCH(int, titles);
    QFETCH(bool, loaded);
    QVERIFY(addTitle123());
    TFormCadDupX screen;
    QVERIFY(activate(&screen));
    if (loaded) {
        type(screen.EditDuplicata, QStringLiteral("123"));
        enter(screen.EditDuplicata);
        QCOMPARE(screen.EditFornecedor->text(), QStringLiteral("DISTRIBUIDORA SOL"));
    } else {
        screen.EditFornecedor->setFocus();
        screen.EditFornecedor->setText(QStringLiteral("DISTRIBUIDORA SOL"));
        screen.EditValor->setText(QStringLiteral("100,00"));
        // Text set directly into the boxes, rather than loaded from a number, leaves the desk with
        // nothing loaded.
        QVERIFY(!screen.desk().loaded());
    }
    db.messages.clear();
    db.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    // Cancela when no supervisor is wanted; otherwise a name and the initial account password,
    // then Ok.
    whenModal<TFormAcessos>([supervisor](TFormAcessos *dialog) {
        if (!supervisor) {
            dialog->BtnCancela->click();
            return;
        }
        QTest::keyClicks(dialog->EditNome, QStringLiteral("DRAVUNE"));
        QTest::keyClicks(dialog->EditSenha, AppSettings::initialAccountPassword());
        dialog->BtnOk->click();
    });
    // The click opens the login first; only a granted login leads to the question titled Excluir,
    // with No as the default.
    screen.BtnExcluir->click();
    if (!supervisor) {
        QCOMPARE(db.messages, QStringList{PayablesDesk::notAuthorized()});
    } else {
        QCOMPARE(db.messages, QStringList{PayablesDesk::deleteQuestion()});
        QCOMPARE(db.requests.last().title, QStringLiteral("Excluir"));
        QCOMPARE(db.requests.last().defaultButton, QMessageBox::No);
    }
    QCOMPARE(db.titles().size(), titles);
    // Ledger rows follow titles: deleting the title also removes its ledger row.
    QCOMPARE(db.ledger().size(), titles);
    // In every case the boxes are emptied and the number is next.
    QCOMPARE(screen.EditDuplicata->text(), QString());
    QCOMPARE(screen.EditFornecedor->text(), QString());
    QCOMPARE(screen.EditValor->text(), QString());
    QCOMPARE(screen.focusWidget(), screen.EditDuplicata);
    QVERIFY(!screen.desk().loaded());
}

void TestUnitCadDupX::boxRules()
{
    QVERIFY(addTitle123());
    TFormCadDupX screen;
    QVERIFY(activate(&screen));
    // An empty number sends the focus to "F8/&Retornar".
    enter(screen.EditDuplicata);
    QCOMPARE(QApplication::focusWidget(), screen.BtnRetornar);
    // "Nao" to the question empties the number and keeps the focus there.
    db.answer = QMessageBox::No;
    type(screen.EditDuplicata, QStringLiteral("555"));
    enter(screen.EditDuplicata);
    QCOMPARE(screen.EditDuplicata->text(), QString());
    QCOMPARE(QApplication::focusWidget(), screen.EditDuplicata);
    QVERIFY(!screen.desk().registering());
    // A space empties a date.
    type(screen.EditDuplicata, QStringLiteral("123"));
    enter(screen.EditDuplicata);
    screen.MaskVencimento->setFocus();
    QTest::keyClick(screen.MaskVencimento, Qt::Key_Space);
    QVERIFY(screen.MaskVencimento->isBlank());
    // The kind list read before a kind is chosen gives letters, no code.
    screen.ComboTipos->setFocus();
    screen.EditValor->setFocus();
    QCOMPARE(screen.EditTipo->text(), QStringLiteral("Ban"));
    functionKey(&screen, Qt::Key_F7);
    // The kind stays as stored; an emptied due date is left as stored too.
    QCOMPARE(db.titles(), QStringList{"123|5|DISTRIBUIDORA SOL|01/03/24|31/03/24|-|100|-|1|-|-"});
    // "Limpar Baixa" on an open title says so and reverses nothing.
    type(screen.EditDuplicata, QStringLiteral("123"));
    enter(screen.EditDuplicata);
    db.messages.clear();
    // 123 has no settlement date, so clearing it only reports that, naming the title.
    screen.BtnLimpar->click();
    QCOMPARE(db.messages, QStringList{"** A duplicata 123 não está baixada."});
}

QTEST_MAIN(TestUnitCadDupX)
#include "tst_UnitCadDupX.moc"
