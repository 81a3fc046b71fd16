// The clear-all: which tables each group empties, a table that cannot be
// emptied, and the screen with its second login.
#include "AccountsFixture.h"
#include "shell/AppSettings.h"
#include "widgets/Messages.h"
#include "base/ProgramExit.h"
#include "shell/SharedState.h"
#include "TestDb.h"
#include "login/UnSenha.h"
#include "tools/UnitLimpa.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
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

// Hands whenModal a callback that fills in the next login box and confirms it. It must be set
// before the click that opens the box, because the modal box keeps that click from returning until
// it closes.
void logIn(const QString &name, const QString &password)
{
    whenModal<TFormProtecao>([name, password](TFormProtecao *login) {
        login->EditNome->setText(name);
        login->EditSenha->setText(password);
        login->BtnConfitma->click();
    });
}

}

class TestUnitLimpa : public QObject
{
    Q_OBJECT
    AccountsFixture db;
    QStringList &messages = db.messages;

    // Maps each table to its row count. A table whose count query fails is left out, so value()
    // then reads 0.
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
        // Row 900 goes into every table except EMPRESA and SETPROM, whose rows come with the
        // database, so each table holds at least one row to delete.
        for (const QString &t : Tables)
            if (t != QLatin1String("EMPRESA") && t != QLatin1String("SETPROM"))
                QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 (ID) VALUES (900)").arg(t)));
        // JOSE, added with N, is the account the screen later refuses as not authorised.
        QVERIFY(db.addUser(QStringLiteral("JOSE"), QStringLiteral("123"), QStringLiteral("N")));
        // Resets the failed-login count so that earlier tests do not carry over into this one.
        LoginFailures = 0;
    }
    void cleanup() { db.tearDown(); }

    void eachGroupEmptiesExactlyItsTables_data()
    {
        QTest::addColumn<QList<ClearGroup>>("groups");
        QTest::addColumn<QStringList>("emptied");
        // The Histories group covers seven tables; the other groups cover one table each.
        const QStringList histories = {"LOCARFIC", "LOCARCAIXA", "LOCARHIST", "PRODUTOS", "ESTFIC", "RECARQ", "FATURA"};
        QTest::newRow("films") << QList<ClearGroup>{ClearGroup::Films} << QStringList{"LOCACAO"};
        QTest::newRow("customers") << QList<ClearGroup>{ClearGroup::Customers} << QStringList{"CLIENTES"};
        QTest::newRow("histories") << QList<ClearGroup>{ClearGroup::Histories} << histories;
        QTest::newRow("all three") << QList<ClearGroup>{ClearGroup::Films, ClearGroup::Customers, ClearGroup::Histories}
                                   << QStringList{"LOCACAO", "CLIENTES"} + histories;
        // With no groups, nothing is emptied.
        QTest::newRow("none") << QList<ClearGroup>{} << QStringList{};
    }

    void eachGroupEmptiesExactlyItsTables()
    {
        QFETCH(QList<ClearGroup>, groups);
        QFETCH(QStringList, emptied);
        const QMap<QString, int> before = counts();
        // clearTables returns the names of the tables it could not empty; an empty list means
        // every one succeeded.
        QCOMPARE(clearTables(db.logon->Logon(), groups), QStringList());
        const QMap<QString, int> after = counts();
        for (const QString &t : Tables)
            QCOMPARE(after.value(t), emptied.contains(t) ? 0 : before.value(t));
    }

    void aTableThatCannotBeEmptiedIsNamed()
    {
        QSqlQuery q(db.logon->Logon());
        QVERIFY(q.exec(QStringLiteral("CREATE EXCEPTION KEEP_HISTORY 'history is kept'")));
        // The trigger makes every delete on LOCARHIST fail, so only that table resists.
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER LOCARHIST_KEEP FOR LOCARHIST BEFORE DELETE AS BEGIN EXCEPTION KEEP_HISTORY; END")));
        const QMap<QString, int> before = counts();
        // Only LOCARHIST is reported and kept. The rest of the group is still emptied, so on this
        // path a refused table does not undo the others.
        QCOMPARE(clearTables(db.logon->Logon(), {ClearGroup::Histories}), QStringList{"LOCARHIST"});
        const QMap<QString, int> after = counts();
        QCOMPARE(after.value("LOCARHIST"), before.value("LOCARHIST"));
        for (const char *t : {"LOCARFIC", "LOCARCAIXA", "PRODUTOS", "ESTFIC", "RECARQ", "FATURA"})
            QCOMPARE(after.value(QString::fromLatin1(t)), 0);

        TFormLimpa screen;
        // The same failure through the screen: Historicos set to S, after the initial account's
        // second login, yields one message naming LOCARHIST.
        screen.EditHistoricos->setText(QStringLiteral("S"));
        logIn(AppSettings::initialAccountName(), AppSettings::initialAccountPassword());
        screen.BtnConfirmar->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QLatin1String("LOCARHIST")), qPrintable(messages.first()));
    }

    // The clear-all cut short half way (the program killed, the server
    // lost): its connection goes while it waits on a row another counter
    // holds in LOCARHIST, after LOCARFIC and LOCARCAIXA were emptied. Every
    // table stays as it was and the screen names them all.
    void aClearAllCutShortEmptiesNothing()
    {
        const QString path = db.logon->databaseName();
        const QMap<QString, int> before = counts();
        // The attachment id of the connection the clear-all uses, so that the other thread can
        // find and cut exactly that one.
        const qint64 clearing = TestDb::attachmentId(db.logon->Logon());

        std::atomic<int> stage = 0; // 1 the row is held, 2 the clear-all's connection was cut, -1 failed
        QString cutError;
        std::unique_ptr<QThread> other(QThread::create([&] {
            {
                QSqlDatabase holder = TestDb::open(path, QStringLiteral("holder"));
                QSqlDatabase watch = TestDb::open(path, QStringLiteral("watch"));
                QSqlQuery hold(holder);
                // An uncommitted update holds row 900 of LOCARHIST, so the clear-all's delete on
                // that table has to wait.
                if (!holder.transaction() || !hold.exec(QStringLiteral("UPDATE LOCARHIST SET CODIGO = 1 WHERE ID = 900"))) {
                    cutError = hold.lastError().text();
                    stage = -1;
                } else {
                    stage = 1;
                    // Once the clear-all has been busy for a while, it waits on the held row.
                    const bool waited = TestDb::waitsOnAnother(watch, clearing);
                    QSqlQuery cut(watch);
                    // Deleting its row from MON$ATTACHMENTS ends that attachment on the server, as
                    // if the program had died half way.
                    cut.prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"));
                    cut.addBindValue(clearing);
                    if (!waited) {
                        cutError = QStringLiteral("the clear-all never waited");
                        stage = -1;
                    } else if (!cut.exec()) {
                        cutError = cut.lastError().text();
                        stage = -1;
                    } else {
                        stage = 2;
                    }
                    // Rolls back the held update so the row itself is left as it was.
                    holder.rollback();
                }
            }
            // Removed only after the inner block has destroyed holder and watch, because Qt warns
            // when a connection is removed while handles to it are still alive.
            TestDb::close(QStringLiteral("holder"));
            TestDb::close(QStringLiteral("watch"));
        }));
        other->start();
        // Joins the thread on every exit, including a failed QVERIFY, so the lambda's references
        // to stage and cutError stay valid.
        const auto joined = qScopeGuard([&] { other->wait(); });
        // Waits up to 20 seconds for the row to be held before the clear-all starts.
        QVERIFY(QTest::qWaitFor([&] { return stage != 0; }, 20000));
        QVERIFY2(stage == 1, qPrintable(cutError));

        TFormLimpa screen;
        screen.EditHistoricos->setText(QStringLiteral("S"));
        logIn(AppSettings::initialAccountName(), AppSettings::initialAccountPassword());
        screen.BtnConfirmar->click();
        // Allows up to 60 seconds for the thread to see the wait and cut the connection.
        QVERIFY(other->wait(60000));
        QVERIFY2(stage == 2, qPrintable(cutError));

        QVERIFY(!messages.isEmpty());
        // The last message names every table of the Histories group, including those already
        // emptied when the cut came.
        for (const QString &t : clearGroupTables(ClearGroup::Histories))
            QVERIFY2(messages.last().contains(t), qPrintable(messages.last()));
        QVERIFY(!messages.contains(QStringLiteral("      Os Arquivos faram Zerados...       ")));
        QMap<QString, int> after;
        {
            // A new connection, since the test's own one was cut; the block ends this handle
            // before the connection is closed.
            QSqlDatabase check = TestDb::open(path, QStringLiteral("check"));
            QSqlQuery q(check);
            for (const QString &t : Tables)
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + t) && q.next())
                    after.insert(t, q.value(0).toInt());
        }
        TestDb::close(QStringLiteral("check"));
        // Equal counts everywhere show that the emptying of LOCARFIC and LOCARCAIXA was undone
        // along with the rest.
        QCOMPARE(after, before);
    }

    void screenAfterTheSecondLogin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("filmsEmptied");
        const QString done = QStringLiteral("      Os Arquivos faram Zerados...       ");
        // An empty name stands for the initial account. A lower-case s still selects films, while
        // leaving N empties nothing yet shows the same done message.
        QTest::newRow("supervisor, lower-case s counts") << "" << "" << "s" << QStringList{done} << true;
        QTest::newRow("supervisor, all N") << "" << "" << "" << QStringList{done} << false;
        // An ordinary account gets the refusal message and nothing is deleted.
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
        // Films default to N; the typed text replaces it only when the row gives some.
        QCOMPARE(screen.EditFilmes->text(), QStringLiteral("N"));
        if (!typed.isEmpty()) {
            screen.EditFilmes->selectAll();
            QTest::keyClicks(screen.EditFilmes, typed);
        }
        logIn(name, password);
        screen.BtnConfirmar->click();
        QCOMPARE(messages, shown);
        QCOMPARE(counts().value("LOCACAO"), filmsEmptied ? 0 : 1);
        // Customers were never selected, so their row always stays.
        QCOMPARE(counts().value("CLIENTES"), 1);
    }

    void leavingTheSecondLoginDeletesNothing()
    {
        OperatorMaster = QStringLiteral("S");
        TFormLimpa screen;
        screen.EditFilmes->setText(QStringLiteral("S"));
        // Even with the operator marked as master the login box appears. Leaving it with Sair
        // requests the program's exit, shows no message and deletes nothing.
        whenModal<TFormProtecao>([](TFormProtecao *login) { login->BtnSair->click(); });
        screen.BtnConfirmar->click();
        QVERIFY(ProgramExit::requested());
        QVERIFY(messages.isEmpty());
        QCOMPARE(counts().value("LOCACAO"), 1);
    }
};

QTEST_MAIN(TestUnitLimpa)
#include "tst_unitlimpa.moc"
