/*
 * Tests the user maintenance screen TFormManSen over the DRAVUNE accounts table. Each test starts
 * from the fixture's single delivered account and drives the screen's boxes and buttons. It then
 * checks what reached the database, and whether logsIn (the real login check) accepts the stored
 * result. The tests cover how a typed password is hashed, how an empty box keeps the old one, how
 * new and nameless accounts are handled, how a refused write is reported and how deletion asks
 * first. Tabela()->Tabsenha is the dataset the screen edits: it opens with the screen and closes
 * on "Retornar".
 */
#include "AccountsFixture.h"
#include "shell/AppSettings.h"
#include "shell/SharedState.h"
#include "data/TableDataset.h"
#include "login/UnSenha.h"
#include "login/UnitManSen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// User maintenance: new accounts, new passwords taking the hashed form, and
// refusals the operator gets to see.
class TestUnitManSen : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // Whether the login would let name in with password now.
    static bool logsIn(const QString &name, const QString &password)
    {
        // Fresh datasets on the logon connection read the rows as stored now, not as the screen's
        // dataset holds them.
        TableDataset users(QStringLiteral("u"), QStringLiteral("DRAVUNE"), QString::fromLatin1(TLOGON::ConnectionName));
        TableDataset company(QStringLiteral("c"), QStringLiteral("EMPRESA"), QString::fromLatin1(TLOGON::ConnectionName));
        // Resetting the failure counter keeps failed attempts from earlier calls from changing
        // this call's outcome.
        LoginFailures = 0;
        return confirmLogin(users, company, name, password, nullptr) == LoginOutcome::LoggedIn;
    }

    static void selectAccount(const QString &name)
    {
        // QVERIFY inside a helper returns from the helper only: the test is marked failed, but the
        // caller goes on.
        QVERIFY(Tabela()->Tabsenha->locate(QStringLiteral("NOME"), name));
    }

private slots:
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void clearPasswordTakesTheHashFormWhenANewOneIsTyped();
    void emptyBoxKeepsThePassword();
    void newAccount_data();
    void newAccount();
    void accountWithoutANameIsRefused();
    void passwordTypedForOneRowStaysOffAnother();
    void refusedPostIsShown();
    void excluirAsks_data();
    void excluirAsks();
};

void TestUnitManSen::clearPasswordTakesTheHashFormWhenANewOneIsTyped()
{
    const QString initial = AppSettings::initialAccountPassword();
    // The delivered account starts with its password in clear.
    QCOMPARE(db.storedPassword(QStringLiteral("DRAVUNE")), initial);
    QVERIFY(logsIn(QStringLiteral("DRAVUNE"), initial));

    TFormManSen screen;
    screen.show();
    QVERIFY(Tabela()->Tabsenha->active());
    selectAccount(QStringLiteral("DRAVUNE"));
    QVERIFY(screen.EditSenha->text().isEmpty()); // the stored value is never shown
    // Lower case is typed on purpose: the stored form below must not hold the word in any case,
    // and the login afterwards uses different case and spacing.
    QTest::keyClicks(screen.EditSenha, QStringLiteral("nova"));
    screen.BtnConfirmar->click();
    QVERIFY(db.messages.isEmpty());

    const QString stored = db.storedPassword(QStringLiteral("DRAVUNE"));
    QVERIFY2(Passwords::isHashForm(stored), qPrintable(stored));
    QVERIFY(!stored.contains(QLatin1String("NOVA"), Qt::CaseInsensitive));
    QVERIFY(!logsIn(QStringLiteral("DRAVUNE"), initial));
    // " Nova" with a space and a capital letter logs in under a lower-case name, so login trims
    // and case-folds both values before it checks the hash.
    QVERIFY(logsIn(QStringLiteral("dravune"), QStringLiteral(" Nova")));
    // Confirming empties the password box again, so a password is never left on screen.
    QVERIFY(screen.EditSenha->text().isEmpty());
    screen.BtnRetornar->click();
    // "Retornar" closes the dataset the screen opened.
    QVERIFY(!Tabela()->Tabsenha->active());
}

void TestUnitManSen::emptyBoxKeepsThePassword()
{
    const QString hashed = Passwords::hash(QStringLiteral("SEGREDO"));
    QVERIFY(db.addUser(QStringLiteral("MARIA"), hashed, QStringLiteral("N")));
    TFormManSen screen;
    screen.show();
    // Only the master box changes for the plain-text account and for the hashed one. With the
    // password box empty, neither stored password may be touched.
    for (const char *name : {"DRAVUNE", "MARIA"}) {
        selectAccount(QString::fromLatin1(name));
        // Selecting everything first makes the typed "b" replace the current value instead of
        // being added to it.
        screen.EditMaster->selectAll();
        QTest::keyClicks(screen.EditMaster, QStringLiteral("b"));
        screen.BtnConfirmar->click();
    }
    QVERIFY(db.messages.isEmpty());
    QCOMPARE(db.storedPassword(QStringLiteral("DRAVUNE")), AppSettings::initialAccountPassword());
    QCOMPARE(db.storedPassword(QStringLiteral("MARIA")), hashed);
    // Both rows now hold "B", so the lower-case entry is stored upper-cased.
    QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM DRAVUNE WHERE MASTER = 'B'")).toInt(), 2);
}

void TestUnitManSen::newAccount_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("with a password") << "abc";
    QTest::newRow("empty box") << "";
}

void TestUnitManSen::newAccount()
{
    QFETCH(QString, password);
    TFormManSen screen;
    screen.show();
    // The window must be active for the focus checks after each Enter to be meaningful.
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    screen.BtnNovo->click();
    QCOMPARE(QApplication::focusWidget(), screen.EditNome);
    QTest::keyClicks(screen.EditNome, QStringLiteral("caixa"));
    QTest::keyClick(screen.EditNome, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.EditSenha);
    QTest::keyClicks(screen.EditSenha, password);
    QTest::keyClick(screen.EditSenha, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.EditMaster);
    QTest::keyClicks(screen.EditMaster, QStringLiteral("n"));
    QTest::keyClick(screen.EditMaster, Qt::Key_Return);
    // Enter walks the focus from name to password to master to "Confirmar", and Enter on that
    // button saves the row.
    QCOMPARE(QApplication::focusWidget(), screen.BtnConfirmar);
    QTest::keyClick(screen.BtnConfirmar, Qt::Key_Return);
    QVERIFY(db.messages.isEmpty());

    QCOMPARE(db.single(QStringLiteral("SELECT MASTER FROM DRAVUNE WHERE NOME = 'CAIXA'")).toString(), QStringLiteral("N"));
    QVERIFY(db.single(QStringLiteral("SELECT ID FROM DRAVUNE WHERE NOME = 'CAIXA'")).toInt() > 0);
    // Even the empty password of the second data row is stored in hashed form, and logsIn with an
    // empty password must then succeed.
    QVERIFY(Passwords::isHashForm(db.storedPassword(QStringLiteral("CAIXA"))));
    QVERIFY(logsIn(QStringLiteral("CAIXA"), password));
    QVERIFY(!logsIn(QStringLiteral("CAIXA"), QStringLiteral("x")));
    // Two rows: the delivered account and the new one.
    QCOMPARE(screen.Grid->model()->rowCount(), 2);
    // The grid stays on the account just written.
    QCOMPARE(Tabela()->Tabsenha->text(QStringLiteral("NOME")), QStringLiteral("CAIXA"));
    QCOMPARE(screen.Grid->currentIndex().data().toString(), QStringLiteral("CAIXA"));
}

// An account without a name could never log in nor be told apart: it is
// refused, and the row stays as typed for the name to be given.
void TestUnitManSen::accountWithoutANameIsRefused()
{
    TFormManSen screen;
    screen.show();
    screen.BtnNovo->click();
    // A name made only of spaces counts as no name at all.
    QTest::keyClicks(screen.EditNome, QStringLiteral("   "));
    QTest::keyClicks(screen.EditSenha, QStringLiteral("abc"));
    screen.BtnConfirmar->click();
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().contains(u"Informe o nome do usuário"), qPrintable(db.messages.first()));
    // Nothing was written, and the row is still being inserted, so the operator can fix the name
    // and confirm again.
    QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM DRAVUNE")).toInt(), 1);
    QCOMPARE(Tabela()->Tabsenha->state(), Dataset::State::Insert);
    screen.EditNome->clear();
    QTest::keyClicks(screen.EditNome, QStringLiteral("caixa"));
    QTest::keyClicks(screen.EditSenha, QStringLiteral("abc"));
    screen.BtnConfirmar->click();
    // Once a name is given, exactly one row is posted.
    QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM DRAVUNE WHERE NOME = 'CAIXA'")).toInt(), 1);
}

void TestUnitManSen::passwordTypedForOneRowStaysOffAnother()
{
    QVERIFY(db.addUser(QStringLiteral("MARIA"), QStringLiteral("SEGREDO"), QStringLiteral("N")));
    TFormManSen screen;
    screen.show();
    selectAccount(QStringLiteral("DRAVUNE"));
    // The password is typed while DRAVUNE is current, and then the selection moves. Confirming on
    // MARIA must not carry it over, and DRAVUNE keeps its own password too.
    QTest::keyClicks(screen.EditSenha, QStringLiteral("NOVA"));
    selectAccount(QStringLiteral("MARIA"));
    screen.BtnConfirmar->click();
    QCOMPARE(db.storedPassword(QStringLiteral("DRAVUNE")), AppSettings::initialAccountPassword());
    QCOMPARE(db.storedPassword(QStringLiteral("MARIA")), QStringLiteral("SEGREDO"));
}

void TestUnitManSen::refusedPostIsShown()
{
    // A database the start-up upgrade has not widened yet cannot hold the
    // hashed form: the operator is told, and the old password still works.
    db.tearDown();
    // setUp(false) builds the database whose password column the hashed form cannot fit.
    QVERIFY(db.setUp(false));
    TFormManSen screen;
    screen.show();
    selectAccount(QStringLiteral("DRAVUNE"));
    QTest::keyClicks(screen.EditSenha, QStringLiteral("NOVA"));
    screen.BtnConfirmar->click();
    QCOMPARE(db.messages.size(), 1);
    // The one message says the record was not written.
    QVERIFY2(db.messages.first().contains(QStringLiteral("não foi gravado")), qPrintable(db.messages.first()));
    QCOMPARE(db.storedPassword(QStringLiteral("DRAVUNE")), AppSettings::initialAccountPassword());
    QVERIFY(logsIn(QStringLiteral("DRAVUNE"), AppSettings::initialAccountPassword()));
    // The failed edit is dropped, not left pending: the dataset is back in Browse.
    QCOMPARE(Tabela()->Tabsenha->state(), Dataset::State::Browse);
}

void TestUnitManSen::excluirAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Sim deletes") << true;
    QTest::newRow("Não keeps") << false;
}

void TestUnitManSen::excluirAsks()
{
    QFETCH(bool, yes);
    QVERIFY(db.addUser(QStringLiteral("MARIA"), QStringLiteral("SEGREDO"), QStringLiteral("N")));
    // The fixture answers the next question with this button instead of showing a message box.
    db.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    TFormManSen screen;
    screen.show();
    selectAccount(QStringLiteral("MARIA"));
    screen.BtnExcluir->click();
    QCOMPARE(db.requests.size(), 1);
    const Messages::Request &asked = db.requests.first();
    QCOMPARE(asked.text, QStringLiteral("Excluir Usuario?"));
    QCOMPARE(asked.title, QStringLiteral("Confirma"));
    QCOMPARE(asked.icon, Messages::Icon::Question);
    // The question defaults to "No", so a stray Enter keeps the account.
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM DRAVUNE WHERE NOME = 'MARIA'")).toInt(), yes ? 0 : 1);
    // Only MARIA goes; the delivered account stays in either case.
    QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM DRAVUNE")).toInt(), yes ? 1 : 2);
}

QTEST_MAIN(TestUnitManSen)
#include "tst_UnitManSen.moc"
