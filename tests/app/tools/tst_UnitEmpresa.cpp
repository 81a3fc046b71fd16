/*
 * Drives TFormEmpresa with real key events over the database that AccountsFixture sets up for each
 * test. Every outcome is checked in three places: the shared Company* globals, the EMPRESA row
 * read back by storedName, and the messages the fixture collects. init resets CompanyName and
 * CompanyCity before each test, so a test can tell whether the screen rewrote them. The phone is
 * kept apart in the line file at storePhoneFile and is written when focus leaves its box, not when
 * Retornar posts the row.
 */
#include "AccountsFixture.h"
#include "files/LineFile.h"
#include "shell/SharedState.h"
#include "tools/UnitEmpresa.h"

#include <QLineEdit>
#include <QPushButton>

// The company screen: what "Retornar" stores and the shared state then
// holds, what closing from the frame drops, and the phone's line file.
class TestUnitEmpresa : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // Replaces the text through select-all, Delete and typed keys, so the box receives the same
    // key events an operator would send instead of a direct setText.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    // Reads the stored company name straight from the database, bypassing both the screen and the
    // globals.
    QString storedName() { return db.single(QStringLiteral("SELECT EMPRESA FROM EMPRESA")).toString(); }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        CompanyName = QStringLiteral("NOME DA LOCADORA");
        CompanyCity = QStringLiteral("CIDADE");
    }
    void cleanup() { db.tearDown(); }

    void storeNameChangeSeenWithoutANewLogin();
    void closingFromTheFrameDropsTheEdits();
    void phoneWrittenOnLeavingTheBox_data();
    void phoneWrittenOnLeavingTheBox();
    void refusedPostIsShownAndNothingLooksSaved();
    void openedWithoutAConnection_data();
    void openedWithoutAConnection();
};

void TestUnitEmpresa::storeNameChangeSeenWithoutANewLogin()
{
    TFormEmpresa screen;
    screen.show();
    QCOMPARE(screen.EditEmpresa->text(), QStringLiteral("NOME DA LOCADORA"));
    retype(screen.EditEmpresa, QStringLiteral("locadora estrela"));
    retype(screen.EditCidade, QStringLiteral("olinda"));
    screen.BtnRetornar->click();
    QVERIFY(db.messages.isEmpty());
    QVERIFY(!screen.isVisible());
    // Lower-case typing is stored and shared in upper case. Fields that were not retyped, such as
    // the address, keep their values.
    QCOMPARE(CompanyName, QStringLiteral("LOCADORA ESTRELA"));
    QCOMPARE(CompanyCity, QStringLiteral("OLINDA"));
    QCOMPARE(CompanyAddress, QStringLiteral("ENDERECO DA LOCADORA"));
    QCOMPARE(storedName(), QStringLiteral("LOCADORA ESTRELA"));
    // Once it is done, the screen leaves its company table closed.
    QVERIFY(!Tabela()->TabEmpresa->active());
}

void TestUnitEmpresa::closingFromTheFrameDropsTheEdits()
{
    TFormEmpresa screen;
    screen.show();
    retype(screen.EditEmpresa, QStringLiteral("OUTRO NOME"));
    // close() is the frame's close, not Retornar, so nothing is posted.
    screen.close();
    QCOMPARE(CompanyName, QStringLiteral("NOME DA LOCADORA"));
    QCOMPARE(storedName(), QStringLiteral("NOME DA LOCADORA"));
    QVERIFY(!Tabela()->TabEmpresa->active());
}

void TestUnitEmpresa::phoneWrittenOnLeavingTheBox_data()
{
    QTest::addColumn<QStringList>("before"); // telefone.INI before the screen opens; empty: no file
    QTest::addColumn<QString>("typed");
    QTest::newRow("no file yet") << QStringList() << "(81) 3333-4444";
    QTest::newRow("number changed") << QStringList{QStringLiteral("1111-2222"), QStringLiteral("extra")} << "3333-4444";
    QTest::newRow("box emptied") << QStringList{QStringLiteral("1111-2222")} << "";
}

void TestUnitEmpresa::phoneWrittenOnLeavingTheBox()
{
    QFETCH(QStringList, before);
    QFETCH(QString, typed);
    // An empty list means there is no file. The box then must start empty, since value(0) of an
    // empty list is an empty string.
    if (!before.isEmpty())
        QVERIFY(LineFile::save(storePhoneFile(), before));
    TFormEmpresa screen;
    screen.show();
    // The window must really be active, or the focus changes that trigger the write would not
    // reach the box.
    QApplication::setActiveWindow(&screen);
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(screen.EditTelefone->text(), before.value(0));
    screen.EditTelefone->setFocus();
    retype(screen.EditTelefone, typed);
    QCOMPARE(LineFile::load(storePhoneFile()), before); // typing alone writes nothing
    // Return moves focus on to Retornar, and leaving the box is what writes the file.
    QTest::keyClick(screen.EditTelefone, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), screen.BtnRetornar);
    screen.close(); // from the frame: the company row is not posted, the phone stays written
    // The file is rewritten with only the upper-cased typed line. Extra lines are dropped, and an
    // emptied box leaves a single empty line.
    QCOMPARE(LineFile::load(storePhoneFile()), QStringList{typed.toUpper()});
    QVERIFY(db.messages.isEmpty());
}

void TestUnitEmpresa::refusedPostIsShownAndNothingLooksSaved()
{
    // A trigger that raises on every update of EMPRESA makes the post fail inside the database.
    QVERIFY(db.exec(QStringLiteral("CREATE EXCEPTION EMPRESA_FECHADA 'cadastro bloqueado'")));
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER EMPRESA_BU FOR EMPRESA BEFORE UPDATE AS BEGIN EXCEPTION EMPRESA_FECHADA; END")));
    TFormEmpresa screen;
    screen.show();
    retype(screen.EditEmpresa, QStringLiteral("NAO GRAVA"));
    screen.BtnRetornar->click();
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().contains(QStringLiteral("não foi gravado")), qPrintable(db.messages.first()));
    QVERIFY(screen.isVisible()); // the operator may correct it or drop it
    // Neither the globals nor the stored row changed, and closing afterwards does not apply the
    // refused edit either.
    QCOMPARE(CompanyName, QStringLiteral("NOME DA LOCADORA"));
    QCOMPARE(storedName(), QStringLiteral("NOME DA LOCADORA"));
    screen.close();
    QCOMPARE(CompanyName, QStringLiteral("NOME DA LOCADORA"));
}

// The connection is gone when the screen opens: the operator is told where
// and offered to connect again. Refused, the screen says it stores nothing,
// keeps its boxes shut and "Retornar" writes nothing; accepted, it works.
void TestUnitEmpresa::openedWithoutAConnection_data()
{
    QTest::addColumn<bool>("reconnect");
    QTest::newRow("operator connects again") << true;
    QTest::newRow("operator declines") << false;
}

void TestUnitEmpresa::openedWithoutAConnection()
{
    QFETCH(bool, reconnect);
    // The connection is closed before the screen is built, and db.answer is the reply the fixture
    // gives to the reconnect question.
    db.logon->close();
    db.answer = reconnect ? QMessageBox::Yes : QMessageBox::No;
    TFormEmpresa screen;
    screen.show();
    QVERIFY(!db.messages.isEmpty());
    QVERIFY2(db.messages.first().contains(u"foi perdida em: Cadastro da Empresa"), qPrintable(db.messages.first()));
    QCOMPARE(db.requests.first().buttons, QMessageBox::Yes | QMessageBox::No);
    // available() and whether the boxes are enabled both follow the operator's reply.
    QCOMPARE(screen.available(), reconnect);
    QCOMPARE(screen.EditEmpresa->isEnabled(), reconnect);
    if (reconnect) {
        QCOMPARE(db.messages.size(), 1);
        QCOMPARE(screen.EditEmpresa->text(), QStringLiteral("NOME DA LOCADORA"));
        retype(screen.EditEmpresa, QStringLiteral("DE NOVO NO AR"));
        screen.BtnRetornar->click();
        QCOMPARE(storedName(), QStringLiteral("DE NOVO NO AR"));
        return;
    }
    QCOMPARE(db.messages.size(), 2);
    QVERIFY2(db.messages.last().contains(u"Nada será gravado"), qPrintable(db.messages.last()));
    QVERIFY(screen.EditEmpresa->text().isEmpty());
    // A marker value: if Retornar still wrote the shared name, this value would be overwritten.
    CompanyName = QStringLiteral("ANTES");
    screen.BtnRetornar->click();
    QVERIFY(!screen.isVisible());
    QCOMPARE(CompanyName, QStringLiteral("ANTES"));
    // The connection is reopened only to read back that the stored row kept its old name.
    QString error;
    QVERIFY(db.logon->open(&error));
    QCOMPARE(storedName(), QStringLiteral("NOME DA LOCADORA"));
}

QTEST_MAIN(TestUnitEmpresa)
#include "tst_UnitEmpresa.moc"
