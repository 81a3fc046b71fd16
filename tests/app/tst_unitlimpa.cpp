// The clear-all: which tables each group empties, a table that cannot be
// emptied, and the screen with its second login.
#include "AccountsFixture.h"
#include "AppSettings.h"
#include "Messages.h"
#include "ProgramExit.h"
#include "SharedState.h"
#include "TestDb.h"
#include "UnSenha.h"
#include "UnitLimpa.h"
#include "UnitLogon.h"
#include "UnitTabela.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Every table with rows of its own; the company and settings rows come with
// the database.
const QStringList Tables = {
    "FOTOS",   "DRAVUNE",  "LOCACAO",   "GENERO",  "LOCARTIP", "LOCARTAB",   "LOCARFIC", "CLIENTES",
    "LOCARHIST", "LOCARCC", "RESERVA",  "LOCARCAIXA", "LOCARDATA", "PRODUTOS", "ESTFIC", "DESPLOJA",
    "CONTCAIXA", "CONTDATA", "VENDEDOR", "TIPOS",   "FORNECEDOR", "PAGARQ",   "PAGFIC",   "RECARQ",
    "TIPBAIXA", "FATURA",   "AJUDA",     "PROMOCAO", "EMPRESA",  "SETPROM",    "GERAID"};

// Answers the next login dialog with the given name and password and presses its confirm button;
// every test here calls it before clicking the screen's confirm, which brings the dialog up.
void logIn(const QString &name, const QString &password)
{
    whenModal<TFormProtecao>([name, password](TFormProtecao *login) {
        login->EditNome->setText(name);
        login->EditSenha->setText(password);
        login->BtnConfitma->click();
    });
}

}

// Each test starts after init has added one row, ID 900, to each table except EMPRESA and SETPROM,
// plus an ordinary account JOSE, so any table that gets emptied shows its count falling to zero.
class TestUnitLimpa : public QObject
{
    Q_OBJECT
    AccountsFixture db;
    QStringList &messages = db.messages;

    // Counts rows in each listed table over the logon connection; a table whose query fails is
    // left out of the map, and since value() then gives 0 it reads like an emptied table.
    QMap<QString, int> counts()
    {
        QMap<QString, int> out;
        QSqlQuery q(db.logon->Logon());
        for (const QString &t : Tables) {
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + t) && q.next())
                out.insert(t, q.value(0).toInt());
        }
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        for (const QString &t : Tables)
            if (t != QLatin1String("EMPRESA") && t != QLatin1String("SETPROM"))
                QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (900)").arg(t)));
        QVERIFY(db.addUser(QStringLiteral("JOSE"), QStringLiteral("123"), QStringLiteral("N")));
        // Resets the shared failed-login counter so that a failed login in one test is not counted
        // in the next.
        LoginFailures = 0;
    }
    void cleanup() { db.tearDown(); }

    void eachGroupEmptiesExactlyItsTables_data()
    {
        QTest::addColumn<QList<ClearGroup>>("groups");
        QTest::addColumn<QStringList>("emptied");
        // The history group covers these seven tables; the "all three" row expects the union of
        // the three groups, and "none" expects no table to change.
        const QStringList histories = {"LOCARFIC", "LOCARCAIXA", "LOCARHIST", "PRODUTOS", "ESTFIC", "RECARQ", "FATURA"};
        QTest::newRow("films") << QList<ClearGroup>{ClearGroup::Films} << QStringList{"LOCACAO"};
        QTest::newRow("customers") << QList<ClearGroup>{ClearGroup::Customers} << QStringList{"CLIENTES"};
        QTest::newRow("histories") << QList<ClearGroup>{ClearGroup::Histories} << histories;
        QTest::newRow("all three") << QList<ClearGroup>{ClearGroup::Films, ClearGroup::Customers, ClearGroup::Histories}
                                   << QStringList{"LOCACAO", "CLIENTES"} + histories;
        QTest::newRow("none") << QList<ClearGroup>{} << QStringList{};
    }

    void eachGroupEmptiesExactlyItsTables()
    {
        QFETCH(QList<ClearGroup>, groups);
        QFETCH(QStringList, emptied);
        const QMap<QString, int> before = counts();
        // clearTables returns the tables it could not empty, so an empty list means every delete
        // went through. Every listed table is then checked, not only the emptied ones: for the
        // films row LOCACAO must drop from 1 to 0 while CLIENTES and the rest keep their counts.
        QCOMPARE(clearTables(db.logon->Logon(), groups), QStringList());
        const QMap<QString, int> after = counts();
        for (const QString &t : Tables)
            QCOMPARE(after.value(t), emptied.contains(t) ? 0 : before.value(t));
    }

    void aTableThatCannotBeEmptiedIsNamed()
    {
        QSqlQuery q(db.logon->Logon());
        // A before-delete trigger that raises this exception makes each delete on LOCARHIST fail,
        // while the other tables still accept deletes.
        QVERIFY(q.exec(QStringLiteral("CREATE EXCEPTION KEEP_HISTORY 'history is kept'")));
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER LOCARHIST_KEEP FOR LOCARHIST BEFORE DELETE AS BEGIN EXCEPTION KEEP_HISTORY; END")));
        const QMap<QString, int> before = counts();
        // Only LOCARHIST is named and its rows stay, yet the other six history tables are still
        // emptied, so one failing table does not stop the rest.
        QCOMPARE(clearTables(db.logon->Logon(), {ClearGroup::Histories}), QStringList{"LOCARHIST"});
        const QMap<QString, int> after = counts();
        QCOMPARE(after.value("LOCARHIST"), before.value("LOCARHIST"));
        for (const char *t : {"LOCARFIC", "LOCARCAIXA", "PRODUTOS", "ESTFIC", "RECARQ", "FATURA"})
            QCOMPARE(after.value(QString::fromLatin1(t)), 0);

        // Through the screen, the same failure reaches the user as exactly one message naming the
        // table.
        TFormLimpa screen;
        screen.EditHistoricos->setText(QStringLiteral("S"));
        logIn(AppSettings::initialAccountName(), AppSettings::initialAccountPassword());
        screen.BtnConfirmar->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QLatin1String("LOCARHIST")), qPrintable(messages.first()));
    }

    void screenAfterTheSecondLogin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("filmsEmptied");
        const QString done = QStringLiteral("      Os Arquivos faram Zerados...       ");
        // An empty name and password stand for the initial account, filled in by the test. A
        // lower-case s in the films box counts as yes. Leaving the box at N still shows the
        // completion text but empties nothing. The ordinary account gets the refusal text, and
        // nothing is deleted.
        QTest::newRow("supervisor, lower-case s counts") << "" << "" << "s" << QStringList{done} << true;
        QTest::newRow("supervisor, all N") << "" << "" << "" << QStringList{done} << false;
        QTest::newRow("ordinary account") << "JOSE" << "123" << "s"
                                          << QStringList{QStringLiteral("     Usuario não autorizado      ")} << false;
    }

    void screenAfterTheSecondLogin()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(bool, filmsEmptied);
        if (name.isEmpty()) {
            name = AppSettings::initialAccountName();
            password = AppSettings::initialAccountPassword();
        }
        TFormLimpa screen;
        // The films box starts at N; selectAll followed by keyClicks replaces that text through
        // key events, as a user would type it.
        QCOMPARE(screen.EditFilmes->text(), QStringLiteral("N"));
        if (!typed.isEmpty()) {
            screen.EditFilmes->selectAll();
            QTest::keyClicks(screen.EditFilmes, typed);
        }
        logIn(name, password);
        screen.BtnConfirmar->click();
        QCOMPARE(messages, shown);
        QCOMPARE(counts().value("LOCACAO"), filmsEmptied ? 0 : 1);
        // CLIENTES keeps its one row in every case, since only the films box is ever changed.
        QCOMPARE(counts().value("CLIENTES"), 1);
    }

    // With the films box set to S, leaving the login dialog through its exit button asks the
    // program to exit, shows no message and leaves LOCACAO's row in place.
    void leavingTheSecondLoginDeletesNothing()
    {
        OperatorMaster = QStringLiteral("S");
        TFormLimpa screen;
        screen.EditFilmes->setText(QStringLiteral("S"));
        whenModal<TFormProtecao>([](TFormProtecao *login) { login->BtnSair->click(); });
        screen.BtnConfirmar->click();
        QVERIFY(ProgramExit::requested());
        QVERIFY(messages.isEmpty());
        QCOMPARE(counts().value("LOCACAO"), 1);
    }
};

QTEST_MAIN(TestUnitLimpa)
#include "tst_unitlimpa.moc"
