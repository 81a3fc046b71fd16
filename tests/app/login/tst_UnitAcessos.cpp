/*
 * Tests the supervisor confirmation that restricted commands ask for. Each test seeds accounts
 * through AccountsFixture and hands whenModal a callback that types into the TFormAcessos boxes
 * and presses its buttons while confirmSupervisor() holds the dialog open. After the dialog
 * closes, the test checks the returned answer, the shared SupervisorOk flag, the messages the
 * fixture captured and whether the dialog was still open after "&Ok". Every outcome must leave the
 * password table closed again.
 */
#include "AccountsFixture.h"
#include "shell/AppSettings.h"
#include "shell/SharedState.h"
#include "login/UnitAcessos.h"

#include <QLineEdit>
#include <QPushButton>

// The supervisor confirmation restricted commands ask for.
class TestUnitAcessos : public QObject
{
    Q_OBJECT
    AccountsFixture db;

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // CAIXA is an ordinary account ("N") whose password is stored in hashed form.
        QVERIFY(db.addUser(QStringLiteral("CAIXA"), Passwords::hash(QStringLiteral("123")), QStringLiteral("N")));
        // VENDAS keeps a clear-text password and the master value "B"; the outcome rows treat "B"
        // as an account that may not close sales, so it is refused like an ordinary one.
        QVERIFY(db.addUser(QStringLiteral("VENDAS"), QStringLiteral("456"), QStringLiteral("B")));
        // CHEFE is the one plain supervisor ("S"), stored hashed, so the lower-case "
        // chefe"/"mestre " row can only pass if both the name and the hashed password match after
        // trimming and case folding.
        QVERIFY(db.addUser(QStringLiteral("CHEFE"), Passwords::hash(QStringLiteral("MESTRE")), QStringLiteral("S")));
        // AMBOS and AMBAS each get two rows with the same name and password but opposite master
        // values, in opposite orders. Both rows are expected to confirm, so the check must look
        // past the first matching row in either order.
        QVERIFY(db.addUser(QStringLiteral("AMBOS"), QStringLiteral("1"), QStringLiteral("N")));
        QVERIFY(db.addUser(QStringLiteral("AMBOS"), QStringLiteral("1"), QStringLiteral("S")));
        QVERIFY(db.addUser(QStringLiteral("AMBAS"), QStringLiteral("2"), QStringLiteral("S")));
        QVERIFY(db.addUser(QStringLiteral("AMBAS"), QStringLiteral("2"), QStringLiteral("N")));
    }
    void cleanup() { db.tearDown(); }

    void outcomes_data();
    void outcomes();
    void readsTheAccountsAtEachPress();
    void askingAgainReplacesWhatWasTyped();
};

void TestUnitAcessos::outcomes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password"); // a null text presses "Cancela" without typing
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("refusedMessage");
    QTest::addColumn<bool>("staysOpen"); // after "&Ok"; the test then presses "Cancela"
    // The delivered account DRAVUNE is a supervisor and still holds the initial password from
    // AppSettings.
    const QString initial = AppSettings::initialAccountPassword();
    QTest::newRow("delivered supervisor") << "DRAVUNE" << initial << true << false << false;
    // Leading and trailing spaces and lower case still confirm, so the name and password are
    // trimmed and upper-cased before they are compared.
    QTest::newRow("supervisor in lower case, spaces") << " chefe" << "mestre " << true << false << false;
    // A known account that is not a supervisor gets the refusal message, but the dialog closes
    // instead of asking again.
    QTest::newRow("ordinary account") << "CAIXA" << "123" << false << true << false;
    QTest::newRow("account that may not close sales") << "VENDAS" << "456" << false << true << false;
    // An unknown name or a wrong password leaves the dialog open for another try. The callback
    // then has to press "Cancela" itself.
    QTest::newRow("unknown name") << "PEDRO" << "123" << false << true << true;
    QTest::newRow("supervisor, wrong password") << "CHEFE" << "123" << false << true << true;
    QTest::newRow("ordinary row, then supervisor row") << "AMBOS" << "1" << true << false << false;
    QTest::newRow("supervisor row, then ordinary row") << "AMBAS" << "2" << true << false << false;
    QTest::newRow("Cancela") << "CHEFE" << QString() << false << false << false;
}

void TestUnitAcessos::outcomes()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, confirmed);
    QFETCH(bool, refusedMessage);
    QFETCH(bool, staysOpen);
    // Starting from "S" proves that each outcome rewrites the flag: a refusal or a cancel must
    // turn it into "N".
    SupervisorOk = QStringLiteral("S"); // what an earlier confirmation left
    bool openAfterOk = false;
    QString title;
    whenModal<TFormAcessos>([&](TFormAcessos *dialog) {
        title = dialog->windowTitle();
        QTest::keyClicks(dialog->EditNome, name);
        if (password.isNull()) {
            dialog->BtnCancela->click();
            return;
        }
        QTest::keyClicks(dialog->EditSenha, password);
        dialog->BtnOk->click();
        // Read right after the click, visibility tells whether "&Ok" closed the dialog or left it
        // asking again.
        openAfterOk = dialog->isVisible();
        // Without this cancel, a dialog that stays open would keep confirmSupervisor() waiting
        // forever.
        if (openAfterOk)
            dialog->BtnCancela->click();
    });
    QCOMPARE(confirmSupervisor(), confirmed);
    QCOMPARE(SupervisorOk, confirmed ? QStringLiteral("S") : QStringLiteral("N"));
    QCOMPARE(title, QStringLiteral("Operação Restrita"));
    // Exactly one refusal message, or none at all, whatever the outcome.
    QCOMPARE(db.messages, refusedMessage ? QStringList{QStringLiteral("Usuário ou Senha -> Está Incorreta")} : QStringList());
    QCOMPARE(openAfterOk, staysOpen);
    // The password table may only be open while the dialog runs.
    QVERIFY(!Tabela()->Tabsenha->active());
}

void TestUnitAcessos::readsTheAccountsAtEachPress()
{
    // An account made a supervisor at another counter counts at once.
    bool firstRefused = false;
    whenModal<TFormAcessos>([&](TFormAcessos *dialog) {
        QTest::keyClicks(dialog->EditNome, QStringLiteral("CHEFE"));
        QTest::keyClicks(dialog->EditSenha, QStringLiteral("NOVA"));
        dialog->BtnOk->click();
        firstRefused = dialog->isVisible();
        // The password changes in the database between the two presses of "&Ok". The second press
        // can only succeed if the accounts are read again at that press.
        QVERIFY(db.exec(QStringLiteral("UPDATE DRAVUNE SET SENHA = 'NOVA' WHERE NOME = 'CHEFE'")));
        QTest::keyClicks(dialog->EditSenha, QStringLiteral("NOVA")); // the refusal emptied it
        dialog->BtnOk->click();
    });
    QVERIFY(confirmSupervisor());
    QVERIFY(firstRefused);
}

// After a refusal the operator types the name and password again, as
// anyone would, without clearing the boxes first.
void TestUnitAcessos::askingAgainReplacesWhatWasTyped()
{
    bool nameFocused = false;
    QString name, password;
    whenModal<TFormAcessos>([&](TFormAcessos *dialog) {
        QTest::keyClicks(dialog->EditNome, QStringLiteral("CHEFE"));
        // Enter in the name box moves the focus on to the password box.
        QTest::keyClick(dialog->EditNome, Qt::Key_Return);
        QTest::keyClicks(dialog->EditSenha, QStringLiteral("ERRADA"));
        dialog->BtnOk->click();
        // After a refusal the focus goes back to the name box, and the password box is emptied.
        nameFocused = dialog->focusWidget() == dialog->EditNome && dialog->EditSenha->text().isEmpty();
        // The old name is still in the box, and no clear comes before the typing. The name read
        // back afterwards must be exactly DRAVUNE, so the refusal must leave the old text in a
        // state where typing replaces it.
        QTest::keyClicks(dialog->EditNome, QStringLiteral("DRAVUNE"));
        QTest::keyClick(dialog->EditNome, Qt::Key_Return);
        QTest::keyClicks(dialog->EditSenha, AppSettings::initialAccountPassword());
        name = dialog->EditNome->text();
        password = dialog->EditSenha->text();
        // Enter in the password box, and then Enter on "&Ok", must confirm without a mouse click.
        QTest::keyClick(dialog->EditSenha, Qt::Key_Return);
        QTest::keyClick(dialog->BtnOk, Qt::Key_Return);
        // A dialog still open at this point would block the test, so it is cancelled. The
        // assertions below then fail instead of hanging.
        if (dialog->isVisible())
            dialog->BtnCancela->click();
    });
    const bool confirmed = confirmSupervisor();
    QVERIFY(nameFocused);
    QCOMPARE(name, QStringLiteral("DRAVUNE"));
    QCOMPARE(password, AppSettings::initialAccountPassword());
    QVERIFY(confirmed);
}

QTEST_MAIN(TestUnitAcessos)
#include "tst_UnitAcessos.moc"
