// Start-up: which database is opened, what the server error dialog's answers
// do, and the network setup screen.
#include "shell/AppSettings.h"
#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "base/ProgramExit.h"
#include "TestDb.h"
#include "database/UnitErro.h"
#include "database/UnitLogon.h"
#include "tools/UnitSetuprede.h"
#include "database/UnitVerRede.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Each test gets a fresh data folder, so the settings files start out missing.
class TestStartup : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // Points the program's settings and database files at the temporary directory.
        TestDb::useDataFolder(*dir);
        // The server address is global, so each test starts as if no server were configured.
        ServerAddress.clear();
        ProgramExit::reset();
        // Exit requests only set the flag, so the test process keeps running.
        ProgramExit::setHandler([](int) {});
        // Every message box is answered Ok at once instead of waiting.
        Messages::setResponder([](const Messages::Request &) { return QMessageBox::Ok; });
    }
    void cleanup()
    {
        // Cleared so later tests get the default message and exit handling.
        Messages::setResponder({});
        ProgramExit::setHandler({});
    }

    void serverAddressDecision_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("address");
        // Only the first line counts, and only when it is longer than five characters after
        // trimming; the untrimmed text is what is kept.
        QTest::newRow("missing file") << false << QStringList{} << QString();
        QTest::newRow("empty file") << true << QStringList{} << QString();
        QTest::newRow("blank first line") << true << QStringList{QStringLiteral("   "), QStringLiteral("10.0.0.5")} << QString();
        QTest::newRow("five characters") << true << QStringList{QStringLiteral("srv01")} << QString();
        QTest::newRow("ip address") << true << QStringList{QStringLiteral("10.0.0.5")} << QStringLiteral("10.0.0.5");
        QTest::newRow("further lines ignored") << true << QStringList{QStringLiteral("servidor"), QStringLiteral("x")} << QStringLiteral("servidor");
        QTest::newRow("padded address kept with its spaces") << true << QStringList{QStringLiteral(" 10.0.0.5 ")} << QStringLiteral(" 10.0.0.5 ");
        // Padded to nine characters, but "srv01" trimmed has five, so no address.
        QTest::newRow("padding does not count") << true << QStringList{QStringLiteral("  srv01  ")} << QString();
    }
    void serverAddressDecision()
    {
        QFETCH(bool, fileExists);
        QFETCH(QStringList, lines);
        QFETCH(QString, address);
        if (fileExists)
            QVERIFY(LineFile::save(setupRedeFile(), lines));
        QCOMPARE(decideServerAddress(setupRedeFile()), address);
        TFormVerRede form;
        form.exec(); // closes itself at once
        // The check form stores its decision in the global ServerAddress.
        QCOMPARE(ServerAddress, address);
    }

    void databaseName_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        // No address gives the local path; otherwise the address, a colon and the server path,
        // with spaces left as they are.
        QTest::newRow("local") << QString() << QStringLiteral("/dados/DRAVLOCAR16.FDB");
        QTest::newRow("network") << QStringLiteral("10.0.0.5") << QStringLiteral("10.0.0.5:/srv/DRAVLOCAR16.FDB");
        QTest::newRow("spaces kept") << QStringLiteral(" 10.0.0.5") << QStringLiteral(" 10.0.0.5:/srv/DRAVLOCAR16.FDB");
    }
    void databaseName()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QCOMPARE(databaseNameFor(address, QStringLiteral("/dados/DRAVLOCAR16.FDB"), QStringLiteral("/srv/DRAVLOCAR16.FDB")), name);
    }

    void serverPathDefaultsToLocalPath()
    {
        // With no connection settings file, the server path falls back to the local path; the
        // file's first line overrides it.
        QCOMPARE(AppSettings::serverDatabasePath(), AppSettings::databasePath());
        QVERIFY(LineFile::save(AppSettings::connectionSettingsFile(), {QStringLiteral("/srv/loja.fdb")}));
        QCOMPARE(AppSettings::serverDatabasePath(), QStringLiteral("/srv/loja.fdb"));
    }

    void passwordFileReadableByOthersIsNotUsed()
    {
        // The environment variable is unset so the password can only come from the file.
        qunsetenv("DRAVUNE_DB_PASSWORD");
        const QString file = AppSettings::connectionSettingsFile();
        // The password is the file's second line.
        QVERIFY(LineFile::save(file, {QString(), QStringLiteral("segredo")}));
        // A file readable by others yields no password; once only the owner can read it, the
        // password is used.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        QCOMPARE(AppSettings::serverPassword(), QString());
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(AppSettings::serverPassword(), QStringLiteral("segredo"));
    }

    void localDatabaseIsEmbedded()
    {
        // Places a database copy in the data folder for the local open.
        TestDb::copyPristine(*dir);
        TLOGON logon;
        bool asked = false;
        QString error;
        // The callback is asked only after a server failure; with no address it is not called, and
        // the local file opens embedded.
        QCOMPARE(connectAtStartup(logon, [&] { asked = true; return true; }, &error), ConnectOutcome::Connected);
        QVERIFY(!asked);
        QVERIFY(logon.isEmbedded());
        QCOMPARE(logon.databaseName(), AppSettings::databasePath());
    }

    void abortOpensNoLocalFile()
    {
        TestDb::copyPristine(*dir);
        ServerAddress = QStringLiteral("127.0.0.254"); // nothing listens there
        TLOGON logon;
        QString error;
        // Returning false from the callback aborts: nothing is opened, and the name stays the
        // server one.
        QCOMPARE(connectAtStartup(logon, [] { return false; }, &error), ConnectOutcome::Aborted);
        QVERIFY(!logon.isOpen());
        QVERIFY(logon.databaseName().startsWith(QStringLiteral("127.0.0.254:")));
    }

    void connectFallsBackToLocalFile()
    {
        TestDb::copyPristine(*dir);
        ServerAddress = QStringLiteral("127.0.0.254");
        TLOGON logon;
        QString error;
        // Returning true falls back to the local file, opened embedded.
        QCOMPARE(connectAtStartup(logon, [] { return true; }, &error), ConnectOutcome::Connected);
        QCOMPARE(logon.databaseName(), AppSettings::databasePath());
        QVERIFY(logon.isEmbedded());
    }

    void noDatabaseFails_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local") << QString();
        QTest::newRow("server, then local") << QStringLiteral("127.0.0.254");
    }
    // No database copy is placed, so start-up fails with error text, both locally and after a
    // server attempt.
    void noDatabaseFails()
    {
        QFETCH(QString, address);
        ServerAddress = address;
        TLOGON logon;
        QString error;
        QCOMPARE(connectAtStartup(logon, [] { return true; }, &error), ConnectOutcome::Failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(!logon.isOpen());
    }

    void errorDialogButtons_data()
    {
        QTest::addColumn<bool>("connect");
        QTest::newRow("Abortar") << false;
        QTest::newRow("Conectar") << true;
    }
    void errorDialogButtons()
    {
        QFETCH(bool, connect);
        TFormErro dialog(QStringLiteral("10.0.0.5"));
        // The zero timer fires once exec's event loop is running, finds the dialog as the active
        // modal widget and clicks the chosen button.
        QTimer::singleShot(0, this, [&] {
            auto *d = qobject_cast<TFormErro *>(QApplication::activeModalWidget());
            QVERIFY(d);
            (connect ? d->BtnConectar : d->BtnAbortar)->click();
        });
        // Conectar accepts the dialog and Abortar rejects it.
        QCOMPARE(dialog.exec() == QDialog::Accepted, connect);
    }

    void setupScreenShowsAndWritesTheAddress()
    {
        QVERIFY(LineFile::save(setupRedeFile(), {QStringLiteral("10.0.0.5")}));
        TFormSetupRede screen;
        QCOMPARE(screen.EditIP->text(), QStringLiteral("10.0.0.5"));
        QStringList shown;
        Messages::setResponder([&](const Messages::Request &r) { shown << r.text; return QMessageBox::Ok; });
        // An empty field is confirmed, so a single empty line is written.
        screen.EditIP->setText(QString());
        screen.ConfirmarClick();
        QCOMPARE(LineFile::load(setupRedeFile()), QStringList{QString()});
        QCOMPARE(shown, QStringList{QStringLiteral("** IP do Servidor Gravado com sucesso...\n** O sistema precisa ser reiniciado para reconhecer o novo IP")});
        // Saving requests an exit, because the new address takes effect only on restart.
        QVERIFY(ProgramExit::requested());
        // An empty first line means the next start is local.
        QCOMPARE(decideServerAddress(setupRedeFile()), QString()); // the next start is local
    }

    void setupScreenReturnWritesNothing()
    {
        TFormSetupRede screen;
        // No file exists, so the field starts empty.
        QCOMPARE(screen.EditIP->text(), QString());
        screen.EditIP->setText(QStringLiteral("10.0.0.9"));
        // Leaving by Retornar writes no file and requests no exit.
        screen.BtnRetornar->click();
        QVERIFY(!LineFile::exists(setupRedeFile()));
        QVERIFY(!ProgramExit::requested());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
