/*
 * Drives the login dialog TFormProtecao through its widgets as an operator would. It checks the
 * shared login state the dialog writes (LoginOk, LoginUser, LoginMaster, LoginFailures, the
 * company fields) and whether ProgramExit is requested. The AccountsFixture sets up the accounts
 * database before each test and tears it down after, and db.messages holds the messages shown
 * meanwhile, which the tests compare with expected texts such as Refused. The login globals
 * outlive any one dialog, so init resets them; otherwise one test's failures or login would carry
 * into the next.
 */
#include "AccountsFixture.h"
#include "shell/AppSettings.h"
#include "shell/AppStyle.h"
#include "shell/SharedState.h"
#include "login/UnSenha.h"
#include "login/UnitAjuAcesso.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The login window: who gets in, what the run remembers of failures, and
// what the window offers.
class TestUnSenha : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // Text of the message shown on each refused login.
    static const QString Refused;

    // Types into the login as an operator would and presses "Confitma".
    static void press(TFormProtecao &login, const QString &name, const QString &password)
    {
        // Both edits are cleared first, so a second press in the same dialog types fresh values
        // instead of appending. keyClicks sends real key events, so the edits' own key handling
        // runs.
        login.EditNome->clear();
        login.EditSenha->clear();
        QTest::keyClicks(login.EditNome, name);
        QTest::keyClicks(login.EditSenha, password);
        login.BtnConfitma->click();
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // LoginFailures counts across the whole run, not per dialog. Zeroing it here keeps one
        // test's refusals from ending the program in another.
        LoginFailures = 0;
        LoginOk.clear();
        LoginUser.clear();
        LoginMaster.clear();
    }
    void cleanup() { db.tearDown(); }

    void nameAndPassword_data();
    void nameAndPassword();
    void threeFailuresKeepTheLoginOpenTheFourthEndsTheProgram();
    void failuresCountForTheWholeRun();
    void unreadableAccountsCountNoFailure();
    void lastMatchingRowWins_data();
    void lastMatchingRowWins();
    void confitmaLoadsTheCompanyFields();
    void enterMovesFromNameToPasswordToConfitma();
    void helpOnlyWhileTheFirstAccountIsTheDeliveredOne_data();
    void helpOnlyWhileTheFirstAccountIsTheDeliveredOne();
    void helpShowsTheInitialAccount();
    void sairEndsTheProgramKeepingTheLastLogin();
    void askingAgainReplacesWhatWasTyped();
    void noTitleBarButtons();
};

const QString TestUnSenha::Refused = QStringLiteral("Usuário ou Senha -> Está Incorreta");

void TestUnSenha::nameAndPassword_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("user"); // LoginUser after the press; empty when refused
    // The delivered DRAVUNE account's password comes from AppSettings, so no test hard-codes it.
    const QString initial = AppSettings::initialAccountPassword();
    QTest::newRow("delivered account") << "DRAVUNE" << initial << "DRAVUNE";
    QTest::newRow("name in lower case") << "dravune" << initial << "DRAVUNE";
    QTest::newRow("spaces around both") << "  Dravune " << " " + initial + "  " << "DRAVUNE";
    // MARIA is stored hashed from "SEGREDO" in the test function, so typed "segredo" matches only
    // through the hash check.
    QTest::newRow("hashed, typed in lower case") << "maria" << "segredo" << "MARIA";
    QTest::newRow("hashed, spaces around") << " MARIA" << "Segredo  " << "MARIA";
    // The " jose " row keeps its spaces and lower case. Typed "jose"/"ABC" matches " jose "/" abc
    // ", and LoginUser reports the stored name, spaces included.
    QTest::newRow("clear row in lower case with spaces") << "jose" << "ABC" << " jose ";
    QTest::newRow("wrong password") << "DRAVUNE" << initial + "9" << "";
    // A password is checked only against the row whose name matched, so DRAVUNE's password typed
    // for MARIA is refused.
    QTest::newRow("another account's password") << "MARIA" << initial << "";
    QTest::newRow("inner space in the password") << "MARIA" << "SEG REDO" << "";
    QTest::newRow("unknown name") << "PEDRO" << "SEGREDO" << "";
    // Empty name and password are refused like any mismatch and count as one failure.
    QTest::newRow("nothing typed") << "" << "" << "";
}

void TestUnSenha::nameAndPassword()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, user);
    QVERIFY(db.addUser(QStringLiteral("MARIA"), Passwords::hash(QStringLiteral("SEGREDO")), QStringLiteral("N")));
    QVERIFY(db.addUser(QStringLiteral(" jose "), QStringLiteral(" abc "), QStringLiteral("N")));
    TFormProtecao login;
    login.show();
    press(login, name, password);
    // A refusal shows Refused once, leaves the dialog open and counts one failure. A success shows
    // nothing, closes the dialog as Accepted and counts none.
    if (user.isEmpty()) {
        QCOMPARE(LoginOk, QStringLiteral("N"));
        QCOMPARE(db.messages, QStringList{Refused});
        QVERIFY(login.isVisible());
        QCOMPARE(LoginFailures, 1);
    } else {
        QCOMPARE(LoginOk, QStringLiteral("S"));
        QCOMPARE(LoginUser, user);
        QVERIFY(db.messages.isEmpty());
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(LoginFailures, 0);
    }
    QVERIFY(!ProgramExit::requested());
}

void TestUnSenha::threeFailuresKeepTheLoginOpenTheFourthEndsTheProgram()
{
    TFormProtecao login;
    login.show();
    // The first three wrong presses each leave the dialog open with no exit requested; the press
    // number is the failure text, to tell which press broke.
    for (int i = 1; i <= 3; ++i) {
        press(login, QStringLiteral("DRAVUNE"), QStringLiteral("ERRADA"));
        QVERIFY(login.isVisible());
        QVERIFY2(!ProgramExit::requested(), qPrintable(QString::number(i)));
    }
    QCOMPARE(db.messages, QStringList(3, Refused));
    // The fourth failure shows Refused and then the exhausted-attempts message, requests exit and
    // closes the dialog.
    press(login, QStringLiteral("DRAVUNE"), QStringLiteral("ERRADA"));
    QVERIFY(ProgramExit::requested());
    QVERIFY(!login.isVisible());
    QCOMPARE(db.messages, (QStringList{Refused, Refused, Refused, Refused, QStringLiteral("Número de tentativas esgotadas.")}));
    QCOMPARE(LoginOk, QStringLiteral("N"));
}

void TestUnSenha::failuresCountForTheWholeRun()
{
    const QString right = AppSettings::initialAccountPassword();
    {
        TFormProtecao first;
        first.show();
        press(first, QStringLiteral("DRAVUNE"), QStringLiteral("ERRADA"));
        press(first, QStringLiteral("DRAVUNE"), QStringLiteral("ERRADA"));
        // The right password lets the operator in but does not reset the count, which stays at 2.
        press(first, QStringLiteral("DRAVUNE"), right);
        QCOMPARE(LoginOk, QStringLiteral("S"));
    }
    // A later login of the run (the clear-all command's) starts where the
    // first left off: a right password does not forgive earlier failures.
    TFormProtecao second;
    second.show();
    // This failure is the run's third, so the dialog stays open; the next one is the fourth and
    // ends the program.
    press(second, QStringLiteral("DRAVUNE"), QStringLiteral("ERRADA"));
    QVERIFY(second.isVisible());
    QVERIFY(!ProgramExit::requested());
    press(second, QStringLiteral("DRAVUNE"), QStringLiteral("ERRADA"));
    QVERIFY(ProgramExit::requested());
}

// The user table fails to read on its third row (a computed column that
// divides by zero there): the fourth account is neither let in nor refused,
// the engine's reason is shown and no failure is counted, however often the
// operator presses.
void TestUnSenha::unreadableAccountsCountNoFailure()
{
    for (const char *name : {"ANA", "BETO", "CAIO"})
        QVERIFY(db.addUser(QString::fromLatin1(name), QStringLiteral("X1"), QStringLiteral("N")));
    // The ID of the third row in ID order. FALHA computes 1 / (ID - third), which divides by zero
    // only on that row, so reading stops before CAIO's row.
    const int third = db.single(QStringLiteral("SELECT ID FROM DRAVUNE ORDER BY ID ROWS 3 TO 3")).toInt();
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE DRAVUNE ADD FALHA COMPUTED BY (1 / (ID - %1))").arg(third)));
    {
        TFormProtecao login;
        login.show();
        // Presses LoginAttempts + 2 times, more than enough to end the program if an unreadable
        // table counted as a failure.
        for (int i = 0; i < LoginAttempts + 2; ++i)
            press(login, QStringLiteral("CAIO"), QStringLiteral("X1"));
        QCOMPARE(LoginOk, QStringLiteral("N"));
        QCOMPARE(LoginFailures, 0);
        QVERIFY(!ProgramExit::requested());
        QVERIFY(login.isVisible());
        QVERIFY(!db.messages.contains(Refused));
        // One message per press, each the engine's error text rather than Refused; the first is
        // checked for "divide by zero".
        QCOMPARE(db.messages.size(), LoginAttempts + 2);
        QVERIFY2(db.messages.first().contains(QLatin1String("divide by zero")), qPrintable(db.messages.first()));
    }
    // Dropping the column makes the table readable again. The same name and password then log in,
    // so only the read error kept CAIO out.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE DRAVUNE DROP FALHA")));
    TFormProtecao login;
    login.show();
    press(login, QStringLiteral("CAIO"), QStringLiteral("X1"));
    QCOMPARE(LoginOk, QStringLiteral("S"));
    QCOMPARE(LoginUser, QStringLiteral("CAIO"));
}

void TestUnSenha::lastMatchingRowWins_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("firstMaster");
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<QString>("secondMaster");
    // Each case stores two rows that match typed "ana"/"x1", with OUTRO in between. LoginUser and
    // LoginMaster must come from the second, so the scan runs to the end instead of stopping at
    // the first match.
    QTest::newRow("ordinary, then supervisor") << "ANA" << "N" << "ANA" << "S";
    QTest::newRow("supervisor, then no sales") << "ANA" << "S" << "ANA" << "B";
    // " ana" still matches typed "ana", and LoginUser is " ana" as stored.
    QTest::newRow("names stored differently") << "ANA" << "S" << " ana" << "N";
}

void TestUnSenha::lastMatchingRowWins()
{
    QFETCH(QString, firstName);
    QFETCH(QString, firstMaster);
    QFETCH(QString, secondName);
    QFETCH(QString, secondMaster);
    // The first row is hashed from "X1" and the second is clear "x1"; both match "x1". OUTRO
    // shares the password but not the name, so it never matches.
    QVERIFY(db.addUser(firstName, Passwords::hash(QStringLiteral("X1")), firstMaster));
    QVERIFY(db.addUser(QStringLiteral("OUTRO"), QStringLiteral("X1"), QStringLiteral("S")));
    QVERIFY(db.addUser(secondName, QStringLiteral("x1"), secondMaster));
    TFormProtecao login;
    login.show();
    press(login, QStringLiteral("ana"), QStringLiteral("x1"));
    QCOMPARE(LoginOk, QStringLiteral("S"));
    QCOMPARE(LoginUser, secondName);
    QCOMPARE(LoginMaster, secondMaster);
}

void TestUnSenha::confitmaLoadsTheCompanyFields()
{
    QVERIFY(db.exec(QStringLiteral("UPDATE EMPRESA SET EMPRESA = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?, CNPJ = ?, IESTADUAL = ?"),
                    {QStringLiteral("LOCADORA ESTRELA"), QStringLiteral("RUA A, 10"), QStringLiteral("RECIFE"),
                     QStringLiteral("PE"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("ISENTO")}));
    // Clearing CompanyName means the comparison below proves this login set it, not an earlier
    // one.
    CompanyName.clear();
    TFormProtecao login;
    login.show();
    press(login, QStringLiteral("DRAVUNE"), AppSettings::initialAccountPassword());
    QCOMPARE(LoginOk, QStringLiteral("S"));
    QCOMPARE(CompanyName, QStringLiteral("LOCADORA ESTRELA"));
    QCOMPARE(CompanyAddress, QStringLiteral("RUA A, 10"));
    QCOMPARE(CompanyCity, QStringLiteral("RECIFE"));
    QCOMPARE(CompanyState, QStringLiteral("PE"));
    QCOMPARE(CompanyCnpj, QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(CompanyStateReg, QStringLiteral("ISENTO"));
}

void TestUnSenha::enterMovesFromNameToPasswordToConfitma()
{
    TFormProtecao login;
    login.show();
    // The window is made active, and the test waits for it, so focus checks see real focus; the
    // name edit must hold it first.
    QApplication::setActiveWindow(&login);
    QVERIFY(QTest::qWaitForWindowActive(&login));
    QCOMPARE(login.focusWidget(), login.EditNome);
    QTest::keyClicks(login.EditNome, QStringLiteral("dravune"));
    // Return in the name edit moves focus to the password, and Return there moves it to Confitma
    // without submitting.
    QTest::keyClick(login.EditNome, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), login.EditSenha);
    QTest::keyClicks(login.EditSenha, AppSettings::initialAccountPassword());
    QTest::keyClick(login.EditSenha, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), login.BtnConfitma);
    QVERIFY(login.isVisible()); // the Enter moved the focus, it pressed nothing
    // Escape would close a plain QDialog by rejecting it; this dialog must ignore it.
    QTest::keyClick(login.BtnConfitma, Qt::Key_Escape);
    QVERIFY(login.isVisible()); // only "Sair" and "Confitma" leave
    // Return on the focused Confitma presses it.
    QTest::keyClick(login.BtnConfitma, Qt::Key_Return);
    QCOMPARE(LoginOk, QStringLiteral("S"));
    QCOMPARE(LoginUser, QStringLiteral("DRAVUNE"));
    QVERIFY(!login.isVisible());
}

void TestUnSenha::helpOnlyWhileTheFirstAccountIsTheDeliveredOne_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("offered");
    // Help is offered only when the first account row is named DRAVUNE, whatever its password. The
    // name on a later row does not count, and with no rows help is hidden.
    QTest::newRow("delivered account first") << QStringList() << true;
    QTest::newRow("its name kept, another password")
        << QStringList{QStringLiteral("UPDATE DRAVUNE SET SENHA = 'OUTRA'")} << true;
    QTest::newRow("first account renamed")
        << QStringList{QStringLiteral("UPDATE DRAVUNE SET NOME = 'GERENTE'")} << false;
    QTest::newRow("delivered name only on a later row")
        << QStringList{QStringLiteral("UPDATE DRAVUNE SET NOME = 'GERENTE'"),
                       QStringLiteral("INSERT INTO DRAVUNE (ID, NOME, SENHA, MASTER) VALUES (GEN_ID(DRAVUNE, 1), 'DRAVUNE', '1', 'S')")}
        << false;
    QTest::newRow("no accounts") << QStringList{QStringLiteral("DELETE FROM DRAVUNE")} << false;
}

void TestUnSenha::helpOnlyWhileTheFirstAccountIsTheDeliveredOne()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, offered);
    for (const QString &s : statements)
        QVERIFY(db.exec(s));
    TFormProtecao login;
    login.show();
    // The check runs right after show, against the rows as they stand when the dialog opens.
    QCOMPARE(login.BtnAjuda->isVisible(), offered);
}

void TestUnSenha::helpShowsTheInitialAccount()
{
    TFormProtecao login;
    login.show();
    QString nameLine, passwordLine, title;
    // The handler is set up before the click because the help window is modal: the click returns
    // only after the window closes, and the handler closes it through BtnFechar.
    whenModal<TFormAjuAcesso>([&](TFormAjuAcesso *help) {
        title = help->windowTitle();
        nameLine = help->LabelNome->text();
        passwordLine = help->LabelSenha->text();
        help->BtnFechar->click();
    });
    login.BtnAjuda->click();
    QCOMPARE(title, QStringLiteral("Ajuda ao Primeiro acesso."));
    QCOMPARE(nameLine, QStringLiteral("Nome  DRAVUNE"));
    // With an empty password, the comparison below would check only the "Senha  " prefix.
    QVERIFY(!AppSettings::initialAccountPassword().isEmpty());
    QCOMPARE(passwordLine, QStringLiteral("Senha  ") + AppSettings::initialAccountPassword());
    QVERIFY(login.isVisible());
}

void TestUnSenha::sairEndsTheProgramKeepingTheLastLogin()
{
    // The globals are preset as if an earlier login had succeeded. Sair must request exit and
    // close without touching them, even with a name typed.
    LoginOk = QStringLiteral("S");
    LoginUser = QStringLiteral("ANA");
    LoginMaster = QStringLiteral("B");
    TFormProtecao login;
    login.show();
    QTest::keyClicks(login.EditNome, QStringLiteral("DRAVUNE"));
    login.BtnSair->click();
    QVERIFY(ProgramExit::requested());
    QVERIFY(!login.isVisible());
    QCOMPARE(LoginOk, QStringLiteral("S"));
    QCOMPARE(LoginUser, QStringLiteral("ANA"));
    QCOMPARE(LoginMaster, QStringLiteral("B"));
}

// A refused login, then the name and password typed again straight away.
void TestUnSenha::askingAgainReplacesWhatWasTyped()
{
    installAppLanguageAndStyle(*qApp); // the program's look, for the password box
    TFormProtecao login;
    login.show();
    // Waits until the window is exposed, so key events reach the focused widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    QTest::keyClicks(login.EditNome, QStringLiteral("DRAVUNE"));
    QTest::keyClick(login.EditNome, Qt::Key_Return);
    QTest::keyClicks(login.EditSenha, QStringLiteral("ERRADA"));
    QTest::keyClick(login.EditSenha, Qt::Key_Return);
    // Submits the wrong password. After the refusal, focus must return to the name edit.
    QTest::keyClick(login.BtnConfitma, Qt::Key_Return);
    QCOMPARE(db.messages, QStringList{Refused});
    QCOMPARE(login.focusWidget(), login.EditNome);
    QTest::keyClicks(login.EditNome, QStringLiteral("DRAVUNE"));
    QTest::keyClick(login.EditNome, Qt::Key_Return);
    QTest::keyClicks(login.EditSenha, AppSettings::initialAccountPassword());
    // The edits must hold only the new text: nothing from the refused attempt may remain.
    QCOMPARE(login.EditNome->text(), QStringLiteral("DRAVUNE"));
    QCOMPARE(login.EditSenha->text(), AppSettings::initialAccountPassword());
    // What the screen shows of it: one "*" per character.
    QCOMPARE(login.EditSenha->displayText(), QString(login.EditSenha->text().size(), QLatin1Char('*')));
    QTest::keyClick(login.EditSenha, Qt::Key_Return);
    QTest::keyClick(login.BtnConfitma, Qt::Key_Return);
    QCOMPARE(LoginOk, QStringLiteral("S"));
}

// No minimise or maximise, whatever the window manager draws on its
// frames: the login draws its own caption.
void TestUnSenha::noTitleBarButtons()
{
    TFormProtecao login;
    // With no system title bar, the dialog supplies a label named CaptionBar carrying the same
    // text as its window title.
    QVERIFY(login.windowFlags().testFlag(Qt::FramelessWindowHint));
    auto *caption = login.findChild<QLabel *>(QStringLiteral("CaptionBar"));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral(".: Ziraroda  :."));
    QCOMPARE(login.windowTitle(), QStringLiteral(".: Ziraroda  :."));
}

QTEST_MAIN(TestUnSenha)
#include "tst_UnSenha.moc"
