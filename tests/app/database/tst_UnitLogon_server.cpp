// The connection module against real Firebird servers: why a connection
// failed, the counter that fell back to its local file, a server lost while
// a screen works and then recovered, and the program ended by a signal.
#include "shell/AppSettings.h"
#include "files/LineFile.h"
#include "shell/MainStartup.h"
#include "widgets/Messages.h"
#include "shell/SharedState.h"
#include "TestDb.h"
#include "tools/UnitEmpresa.h"
#include "database/UnitErro.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "database/UnitVerRede.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>

// Each test starts from a fresh temporary data folder made in init and removed in cleanup. This
// keeps the address file, the connection settings file, the password in the environment and
// ServerAddress from carrying over between rows.
class TestUnitLogonServer : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Path of the copy of the pristine database made for the shared test server once for the whole
    // run; failureReasons uses it whenever a row gives no path of its own.
    QString serverDb;
    // Text of every message the program asked to show, in the order asked, collected by the
    // responder installed in init and emptied before each test.
    QStringList messages;
    // Decides which button each shown message returns; init resets it to Ok, so a test only
    // replaces it when a question must be answered another way.
    std::function<QMessageBox::StandardButton(const Messages::Request &)> answer;

    // Writes the address file and the connection settings file (database path on the first line,
    // extraLines after it), sets the settings file's permissions, and then derives ServerAddress
    // from the address file just written. The default permissions are owner read and write only;
    // failureReasons adds ReadOther to provoke the "readable by others" refusal.
    void useServer(const QString &address, const QString &databasePath, const QStringList &extraLines = {},
                   QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
    {
        QVERIFY(LineFile::save(dir->filePath(QStringLiteral("SetupRede.Ini")), {address}));
        const QString file = AppSettings::connectionSettingsFile();
        QVERIFY(LineFile::save(file, QStringList{databasePath} + extraLines));
        // Applied after the save so the permissions land on the file just written.
        QFile::setPermissions(file, permissions);
        // Must come after the save above, since it reads the address file; cleanup clears this
        // global again.
        ServerAddress = decideServerAddress(dir->filePath(QStringLiteral("SetupRede.Ini")));
    }

    // Replaces the whole text through key events, as an operator would, so the edit sees
    // keystrokes instead of a setText call.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

private slots:
    // Without a running server every test here is meaningless, so the whole run stops at once.
    void initTestCase()
    {
        QVERIFY2(TestDb::serverAvailable(), "the test server did not start");
        serverDb = TestDb::copyPristineForServer(QStringLiteral("logon.fdb"));
    }

    void init()
    {
        // Replacing the pointer gives each test an empty folder; the previous one was already
        // reset in cleanup.
        dir = std::make_unique<QTemporaryDir>();
        TestDb::useDataFolder(*dir);
        TestDb::copyPristine(*dir); // the local file a counter may fall back to
        messages.clear();
        // Plain notices are acknowledged with Ok unless a test says otherwise.
        answer = [](const Messages::Request &) { return QMessageBox::Ok; };
        // Records the text and then delegates to answer, so a test changes the reply by replacing
        // answer alone. The lambda captures this, which is why cleanup removes the responder.
        Messages::setResponder([this](const Messages::Request &r) {
            messages << r.text;
            return answer(r);
        });
    }

    void cleanup()
    {
        Messages::setResponder({});
        // failureReasons sets the password only when a row gives one, so without this a previous
        // row's password would leak into rows such as "no password at all".
        qunsetenv("DRAVUNE_DB_PASSWORD");
        ServerAddress.clear();
        dir.reset();
    }

    // Each failure gives its own reason, in the connection dialog too.
    void failureReasons_data()
    {
        // Address to write into the address file; the row for an unanswered address uses one where
        // no server listens.
        QTest::addColumn<QString>("address");
        // Database path; empty means the shared copy in serverDb.
        QTest::addColumn<QString>("path");
        // Password for DRAVUNE_DB_PASSWORD; empty leaves the variable unset.
        QTest::addColumn<QString>("environment");
        // Lines written after the path in the settings file; the "readable by others" row puts the
        // right password there.
        QTest::addColumn<QStringList>("extraLines");
        QTest::addColumn<bool>("othersMayRead");
        QTest::addColumn<QString>("reason");
        // Every row but one uses the shared test server, so the reason comes from the server or
        // from the settings rather than from the network.
        const QString server = TestDb::serverAddress();
        const QString right = TestDb::serverPassword();
        // The right password with one extra character, so the server is reached but refuses the
        // login.
        QTest::newRow("wrong password") << server << QString() << right + QStringLiteral("x") << QStringList() << false
                                        << QStringLiteral("recusou o usuário SYSDBA");
        QTest::newRow("missing database") << server << QStringLiteral("/nao/existe/loja.fdb") << right << QStringList() << false
                                          << QStringLiteral("não encontrou o banco de dados /nao/existe/loja.fdb");
        // The password in the file is correct, yet the file's ReadOther bit alone must make the
        // connection fail with this reason.
        QTest::newRow("Conexao.ini readable by others") << server << QString() << QString() << QStringList{right} << true
                                                        << QStringLiteral("pode ser lido por outros usuários");
        QTest::newRow("no password at all") << server << QString() << QString() << QStringList() << false
                                            << QStringLiteral("Nenhuma senha do servidor foi informada");
        QTest::newRow("no server at the address") << QStringLiteral("127.0.0.254") << QString() << right << QStringList() << false
                                                  << QStringLiteral("Nenhum servidor Firebird respondeu em 127.0.0.254");
    }

    void failureReasons()
    {
        QFETCH(QString, address);
        QFETCH(QString, path);
        QFETCH(QString, environment);
        QFETCH(QStringList, extraLines);
        QFETCH(bool, othersMayRead);
        QFETCH(QString, reason);
        // Rows that must show a missing password leave the variable unset; cleanup unset it after
        // the previous row.
        if (!environment.isEmpty())
            qputenv("DRAVUNE_DB_PASSWORD", environment.toUtf8());
        // For the "readable by others" row the permissions become ReadOwner | WriteOwner |
        // ReadOther; every other row keeps owner-only access.
        useServer(address, path.isEmpty() ? serverDb : path, extraLines,
                  QFile::ReadOwner | QFile::WriteOwner | (othersMayRead ? QFile::ReadOther : QFile::Permissions()));
        TLOGON logon;
        QString shown, error;
        // connectAtStartup calls the lambda when the connection fails. The lambda builds the error
        // dialog from the failure reason and reads its "Motivo" label. Returning false declines
        // the local fallback, which gives Aborted. In fallbackIsMarkedOnTheStatusLine, true gives
        // Connected on the local file.
        QCOMPARE(connectAtStartup(logon, [&] {
            TFormErro dialog(ServerAddress, logon.failureReason());
            // If no label of that name exists, shown stays empty and the check below fails with an
            // empty message.
            if (auto *label = dialog.findChild<QLabel *>(QStringLiteral("Motivo")))
                shown = label->text();
            return false;
        }, &error), ConnectOutcome::Aborted);
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QVERIFY(!logon.isOpen());
        // The password itself is never part of what is shown.
        QVERIFY(!shown.contains(TestDb::serverPassword()));
    }

    // "Conectar" after a failure: the local file, and the status line says so.
    void fallbackIsMarkedOnTheStatusLine()
    {
        // A wrong password makes the server connection fail, so the fallback path is taken.
        qputenv("DRAVUNE_DB_PASSWORD", "errada");
        useServer(TestDb::serverAddress(), serverDb);
        TLOGON logon;
        QString error;
        // Returning true from the failure lambda stands for the operator choosing the local file.
        QCOMPARE(connectAtStartup(logon, [] { return true; }, &error), ConnectOutcome::Connected);
        QVERIFY(logon.onLocalFallback());
        QVERIFY(logon.isEmbedded());
        QVERIFY(MainStartup::statusLine(QStringLiteral("ANA"), logon.onLocalFallback()).contains(u"BANCO LOCAL"));
        // Without the flag the status line must not carry the local-database mark, so only the
        // fallback adds it.
        QVERIFY(!MainStartup::statusLine(QStringLiteral("ANA")).contains(u"BANCO LOCAL"));
    }

    // A settings file with a huge first line still gives a dialog that fits the screen.
    void hugeAddressKeepsTheDialogNarrow()
    {
        // An address of 100000 characters, as a settings file with a huge first line would give.
        TFormErro dialog(QString(100000, QLatin1Char('1')), QStringLiteral("motivo"));
        // The width is printed on failure so the offending size is visible.
        QVERIFY2(dialog.sizeHint().width() < 1024, qPrintable(QString::number(dialog.sizeHint().width())));
    }

    // The server freezes under the company screen: the screen says the
    // connection was lost, and once the server answers again the operator
    // connects from there and what was typed is stored; declined, nothing is.
    void lostServerIsToldAndRecovered_data()
    {
        // True freezes the server after the screen has opened and text was typed; false freezes it
        // before the screen opens.
        QTest::addColumn<bool>("whileTyping"); // else: frozen before the screen opens
        // Answer to the reconnect question: Yes in the first two rows, No in the last.
        QTest::addColumn<bool>("reconnect");
        QTest::newRow("frozen at Retornar, connected again") << true << true;
        QTest::newRow("frozen at opening, connected again") << false << true;
        QTest::newRow("frozen at opening, declined") << false << false;
    }

    void lostServerIsToldAndRecovered()
    {
        QFETCH(bool, whileTyping);
        QFETCH(bool, reconnect);
        // A server of its own, so freezing it leaves the shared test server untouched for the
        // other tests.
        TestDb::PrivateServer server(QStringLiteral("logon"));
        QString output;
        QVERIFY2(server.start(&output), qPrintable(output));
        qputenv("DRAVUNE_DB_PASSWORD", server.password().toUtf8());
        // The password must be in the environment before useServer, because connectAtStartup reads
        // it when connecting.
        useServer(server.address(), server.copyPristine(QStringLiteral("perdido.fdb")));
        TLOGON logon;
        // Short timeouts keep a frozen server from stalling the test; the 1 is what the expected
        // message reports as "não respondeu em 1 segundos".
        logon.setTimeouts(2, 1);
        QString error;
        // Returning false from the failure lambda would abort, so Connected here proves the server
        // connection itself succeeded.
        QCOMPARE(connectAtStartup(logon, [] { return false; }, &error), ConnectOutcome::Connected);
        QVERIFY(!logon.isEmbedded());
        TTabela tabela(logon);
        int asked = 0;
        // Messages without a Yes button are notices and get Ok. The single question with Yes is
        // counted, and the server is thawed before the reply so that a Yes can actually reconnect.
        answer = [&](const Messages::Request &r) {
            if (!r.buttons.testFlag(QMessageBox::Yes))
                return QMessageBox::Ok;
            ++asked;
            server.thaw();
            return reconnect ? QMessageBox::Yes : QMessageBox::No;
        };
        // In the two "frozen at opening" rows the loss is found while the screen loads.
        if (!whileTyping)
            server.freeze();
        TFormEmpresa screen;
        screen.show();
        // The screen is usable when the server was still answering at opening, or when the
        // operator reconnected at opening; it is not usable when the operator declined at opening.
        QCOMPARE(screen.available(), whileTyping || reconnect);
        if (screen.available())
            retype(screen.EditEmpresa, QStringLiteral("gravada depois"));
        // Freezing only after typing makes the loss show up when Retornar tries to store the text.
        if (whileTyping)
            server.freeze();
        // Clicked in every row, including the declined one, where the screen has nothing to store.
        screen.BtnRetornar->click();
        // Thawed unconditionally so that reopen below reaches the server whichever way the
        // question was answered.
        server.thaw();
        // Exactly one reconnect question in each row, whether the loss came at opening or at
        // Retornar.
        QCOMPARE(asked, 1);
        // The first message must name the screen where the connection was lost and the one-second
        // timeout.
        QVERIFY2(messages.first().contains(u"foi perdida em: Cadastro da Empresa")
                     && messages.first().contains(u"não respondeu em 1 segundos"),
                 qPrintable(messages.first()));
        QVERIFY(!screen.isVisible());
        // Reopens the connection to read what was actually stored on the server.
        QVERIFY2(logon.reopen(&error), qPrintable(error));
        QSqlQuery q(logon.Logon());
        QVERIFY2(q.exec(QStringLiteral("SELECT EMPRESA FROM EMPRESA")) && q.next(), qPrintable(q.lastError().text()));
        // After reconnecting, the typed text comes back in upper case. After declining, the
        // pristine company name is still there.
        QCOMPARE(q.value(0).toString(), reconnect ? QStringLiteral("GRAVADA DEPOIS") : QStringLiteral("NOME DA LOCADORA"));
        if (!reconnect)
            QVERIFY2(messages.last().contains(u"Nada será gravado"), qPrintable(messages.last()));
    }

    // SIGTERM and SIGINT end the program at any moment of its start-up and
    // at the login as "Sair" does: it closes what it has open and leaves
    // with 0, and the database opens and reads as before. A moment is a
    // time after the program took charge of the signals (before that the
    // system's default ends it, as with any program); -1 is the login.
    void signalEndsTheProgramCleanly_data()
    {
        // The signal to send, as its number from csignal.
        QTest::addColumn<int>("number");
        // Milliseconds to wait after the program took charge of signals; -1 waits for the login
        // instead.
        QTest::addColumn<int>("moment");
        // SIGTERM at five moments and SIGINT at three, eight rows in all.
        const struct { const char *name; int number; QList<int> moments; } signalsSent[] = {
            {"SIGTERM", SIGTERM, {0, 50, 150, 400, -1}},
            {"SIGINT", SIGINT, {0, 150, -1}},
        };
        for (const auto &s : signalsSent)
            for (int moment : s.moments)
                QTest::addRow("%s %s", s.name, moment < 0 ? "at the login" : qPrintable(QStringLiteral("after %1 ms").arg(moment)))
                    << s.number << moment;
    }

    void signalEndsTheProgramCleanly()
    {
        QFETCH(int, number);
        QFETCH(int, moment);
        // The same path is matched against the child's open files and reopened after the child
        // ends.
        const QString database = AppSettings::databasePath();
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DRAVUNE_DATA"), dir->path());
        // The offscreen platform lets the GUI program run without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        // Merged output lets a single readAll put everything the program printed into each failure
        // message.
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(qEnvironmentVariable("DRAVUNE_BIN_DIR") + QStringLiteral("/dravune"), {});
        QVERIFY(program.waitForStarted());
        // Each wait loop below also stops when the program ends early, so a crash fails the test
        // instead of hanging it.
        const auto running = [&program] { return program.state() == QProcess::Running; };
        if (moment >= 0) {
            // Its main thread holds the signals back, or has its handler for them.
            const QString status = QStringLiteral("/proc/%1/status").arg(program.processId());
            const auto inMask = [](const QByteArray &line) {
                // Takes the hexadecimal mask after the colon and tests bit n-1 for signal n. For
                // SIGTERM (15) that is bit 14, 0x4000.
                return (line.mid(line.indexOf(':') + 1).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
            };
            bool inCharge = false;
            // Polls every 200 microseconds until the mask shows the signal as blocked or caught,
            // or the program is gone.
            while (!inCharge && running()) {
                QFile f(status);
                if (f.open(QIODevice::ReadOnly))
                    for (const QByteArray &line : f.readAll().split('\n'))
                        if (line.startsWith("SigBlk:") || line.startsWith("SigCgt:"))
                            inCharge = inCharge || inMask(line);
                if (!inCharge)
                    QThread::usleep(200);
            }
            // Fails with the program's output if it ended before taking charge of the signals.
            QVERIFY2(inCharge, qPrintable(QString::fromLocal8Bit(program.readAll())));
            // A moment of 0 sends the signal as soon as the program has taken charge.
            if (moment > 0)
                QThread::msleep(moment);
        } else {
            // Up and waiting at the login once it holds the database open.
            const QString fds = QStringLiteral("/proc/%1/fd").arg(program.processId());
            bool attached = false;
            // At most 200 tries 50 ms apart, about ten seconds, for one of the process's file
            // descriptors to link to the database path.
            for (int i = 0; i < 200 && !attached && running(); ++i) {
                for (const QFileInfo &fd : QDir(fds).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
                    attached = attached || fd.symLinkTarget() == database;
                if (!attached)
                    QTest::qWait(50);
            }
            QVERIFY2(attached, qPrintable(QString::fromLocal8Bit(program.readAll())));
            // A further half second after the database is open, before the signal is sent at the
            // login.
            QTest::qWait(500);
        }
        // The program must still be running, or the signal below would test nothing.
        QVERIFY2(running(), qPrintable(QString::fromLocal8Bit(program.readAll())));
        ::kill(pid_t(program.processId()), number);
        // Twenty seconds to finish; exceeding it means the signal did not end the program.
        QVERIFY2(program.waitForFinished(20000), "the program kept running");
        const QString output = QString::fromLocal8Bit(program.readAll());
        // A process killed by a signal reports CrashExit in QProcess, so NormalExit with code 0
        // means the program itself chose to leave.
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(output));
        QVERIFY2(program.exitCode() == 0, qPrintable(QStringLiteral("exit code %1\n%2").arg(program.exitCode()).arg(output)));

        // A separate connection name, so the check does not reuse any connection the test process
        // holds elsewhere.
        QSqlDatabase db = TestDb::open(database, QStringLiteral("afterSignal"));
        QVERIFY(db.isOpen());
        QSqlQuery q(db);
        QVERIFY2(q.exec(QStringLiteral("SELECT COUNT(*) FROM DRAVUNE")) && q.next(), qPrintable(q.lastError().text()));
        // The DRAVUNE table must still open and hold rows after the signal.
        QVERIFY(q.value(0).toInt() > 0);
        q.finish();
        // Both the query and the handle are dropped before close, so the named connection is no
        // longer in use when it is removed.
        db = QSqlDatabase();
        TestDb::close(QStringLiteral("afterSignal"));
    }
};

QTEST_MAIN(TestUnitLogonServer)
#include "tst_UnitLogon_server.moc"
