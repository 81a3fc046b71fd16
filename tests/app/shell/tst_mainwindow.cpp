// The main window: its start-up with the login, the gates of its commands,
// the hand-over of the function keys and the calendar opened once.
#include "AccountsFixture.h"
#include "widgets/KeyHandlers.h"
#include "shell/MainCommands.h"
#include "widgets/Messages.h"
#include "base/ProgramExit.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "TestDb.h"
#include "login/UnSenha.h"
#include "login/UnitAcessos.h"
#include "tools/UnitCalender.h"
#include "database/UnitLogon.h"
#include "shell/UnitPrincipal.h"
#include "database/UnitTabela.h"
#include "shell/AppSettings.h"
#include "files/LineFile.h"
#include "database/SchemaUpgrade.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QSqlError>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <functional>
#include <memory>

namespace {

// Gathers the visible top-level calendar windows so a test can count how many are open at the same
// moment.
QList<TFormCalender *> openCalendars()
{
    QList<TFormCalender *> found;
    const QWidgetList all = QApplication::topLevelWidgets();
    for (QWidget *w : all)
        if (auto *c = qobject_cast<TFormCalender *>(w); c && c->isVisible())
            found << c;
    return found;
}

// Waits until the window is really the active one, so key clicks sent afterwards reach it; returns
// false if that does not happen in time.
bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// Sends the key to the top-level window handle, so it passes through the window's own key handling
// as a real press would.
void type(QWidget *w, Qt::Key key) { QTest::keyClick(w->window()->windowHandle(), key); }

}

// Each test gets a fresh database from the fixture; opened records the screen names that fake
// screen factories were asked to open.
class TestMainWindow : public QObject
{
    Q_OBJECT
    AccountsFixture db;
    // A reference into the fixture, so the checks read the messages the fixture recorded.
    QStringList &messages = db.messages;
    QStringList opened;

    // Collects the picture-button entries and the entries of every menu, then registers a fake for
    // each named screen that only records its name. A test can then see which screen a command
    // opened without building the real form.
    void registerFakes()
    {
        auto all = MainCommands::pictures();
        for (const MainCommands::Menu &m : MainCommands::menus())
            all.insert(all.end(), m.entries.begin(), m.entries.end());
        for (const MainCommands::Entry &e : all)
            if (!e.screen.isEmpty())
                Screens::add(e.screen, [this, name = e.screen](QWidget *) { opened << name; });
    }

private slots:
    void init()
    {
        // A new database: the start-up upgrade widens the password column itself.
        QVERIFY(db.setUp(false));
        // These globals are process-wide, so each test starts with no operator, no login, no
        // failure count and no calendar marked open.
        opened.clear();
        OperatorName.clear();
        OperatorMaster.clear();
        LoginUser.clear();
        LoginMaster.clear();
        LoginFailures = 0;
        CalendarOpen.clear();
        // The calculator variable holds a command that ends at once, so F2 presses in other tests
        // start nothing visible.
        qputenv("DRAVUNE_CALCULATOR", "true");
    }
    void cleanup()
    {
        // Closes every window a test left open before its database is torn down.
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget *w : all)
            w->close();
        db.tearDown();
    }

    void leavingTheLoginEndsWithoutMainWindow()
    {
        // The handler runs when the login appears modally, and answers it by leaving.
        whenModal<TFormProtecao>([](TFormProtecao *login) { login->BtnSair->click(); });
        QString error;
        std::unique_ptr<TForm1> form = TForm1::create(&error);
        // Leaving is not an error: there is no window and no error text, only a request to end the
        // program.
        QVERIFY(!form);
        QVERIFY(error.isEmpty());
        QVERIFY(ProgramExit::requested());
        // The upgrade and the reader settings ran before the login.
        QVERIFY(LineFile::exists(db.dir->filePath(QStringLiteral("PORTA.INI"))));
        const QWidgetList all = QApplication::topLevelWidgets();
        // A main window may exist, but none may be visible.
        for (QWidget *w : all)
            QVERIFY(!qobject_cast<TForm1 *>(w) || !w->isVisible());
    }

    void loginOpensTheMainWindow()
    {
        whenModal<TFormProtecao>([](TFormProtecao *login) {
            login->EditNome->setText(AppSettings::initialAccountName());
            login->EditSenha->setText(AppSettings::initialAccountPassword());
            login->BtnConfitma->click();
        });
        QString error;
        std::unique_ptr<TForm1> form = TForm1::create(&error);
        QVERIFY2(form, qPrintable(error));
        QCOMPARE(OperatorName, AppSettings::initialAccountName());
        // The status line shows the logged-in operator followed by the F2 and F3 hints.
        QCOMPARE(form->StatusLabel->text(),
                 QStringLiteral("Operador: %1    /    F2-Calculadora  F3-Calendario").arg(OperatorName));
        QCOMPARE(form->windowTitle(), QStringLiteral(".: Ziraroda Dravune 16:."));
        // The main window has ten picture buttons.
        QCOMPARE(form->Figuras.size(), 10);
        QVERIFY(form->functionKeysInForce());
        // The enabled flag comes from the default PORTA.INI written at start-up.
        QCOMPARE(SerialEnabled, QStringLiteral("N"));
    }

    void twoStartsOnAnOlderDatabaseBothReachTheLogin_data()
    {
        QTest::addColumn<QString>("otherCounter"); // the change the other counter's start-up has made but not committed
        QTest::newRow("print column") << QStringLiteral("ALTER TABLE SETPROM ADD PRINT VARCHAR(50)");
        // The width comes from SchemaUpgrade itself, so the other counter makes exactly the change
        // this start-up's upgrade will attempt.
        QTest::newRow("password column")
            << QStringLiteral("ALTER TABLE DRAVUNE ALTER COLUMN SENHA TYPE VARCHAR(%1)").arg(SchemaUpgrade::passwordColumnWidth());
    }

    // Two counters start on a database of an earlier version at the same
    // time. The other counter, on a connection and a thread of its own, has
    // made an upgrade change and not yet committed it when this one's
    // start-up reaches the same change; it commits once this one waits on it,
    // and goes on with the rest of its upgrade. Both come to the login
    // without a message, and the login admits the operator on each.
    void twoStartsOnAnOlderDatabaseBothReachTheLogin()
    {
        QFETCH(QString, otherCounter);
        const QString path = db.logon->databaseName();
        // Dropping PRINT makes the database look like an earlier version, so this start-up's
        // upgrade has something to add.
        QVERIFY(db.exec(QStringLiteral("ALTER TABLE SETPROM DROP PRINT")));
        // The attachment id of this counter's connection, so the other thread can see when this
        // start-up is waiting on its lock.
        const qint64 thisCounter = TestDb::attachmentId(db.logon->Logon());

        std::atomic<int> stage = 0; // 1 the change is made, 2 committed, 3 its upgrade ended; -1 failed
        QString otherError;
        SchemaUpgrade::Result otherUpgrade;
        // The thread opens its own named connections, because a Qt SQL connection may only be used
        // in the thread that created it.
        std::unique_ptr<QThread> other(QThread::create([&] {
            {
                QSqlDatabase conn = TestDb::open(path, QStringLiteral("otherCounter"));
                // A second connection watches for lock waits while conn's transaction stays open.
                QSqlDatabase watch = TestDb::open(path, QStringLiteral("watch"));
                QSqlQuery change(conn);
                if (!conn.transaction() || !change.exec(otherCounter)) {
                    otherError = change.lastError().text();
                    stage = -1;
                } else {
                    stage = 1;
                    // The commit follows this check, so this start-up meets the change while it is
                    // still uncommitted.
                    const bool waited = TestDb::waitsOnAnother(watch, thisCounter);
                    // The commit happens even if no wait was seen, so this start-up is never left
                    // blocked on the open transaction.
                    if (!conn.commit()) {
                        otherError = conn.lastError().text();
                        stage = -1;
                    } else if (!waited) {
                        otherError = QStringLiteral("this counter's start-up did not meet the other's change");
                        stage = -1;
                    } else {
                        stage = 2;
                        // After committing, the other counter runs its whole upgrade on the same
                        // connection, as its own start-up would.
                        otherUpgrade = SchemaUpgrade::run(conn);
                        stage = 3;
                    }
                }
            }
            // The inner block has already ended, so no QSqlDatabase handle to these connections
            // remains when they are closed.
            TestDb::close(QStringLiteral("otherCounter"));
            TestDb::close(QStringLiteral("watch"));
        }));
        other->start();
        // The thread is joined on every way out, including a failing check that returns early, so
        // it never outlives the locals it captured.
        const auto joined = qScopeGuard([&] { other->wait(); });
        // Stage 1 must be reached before this start-up begins, so the change is already in place
        // and uncommitted.
        QVERIFY(QTest::qWaitFor([&] { return stage != 0; }, 20000));
        QVERIFY2(stage == 1, qPrintable(otherError));

        int logins = 0;
        const auto logIn = [&] {
            whenModal<TFormProtecao>([&](TFormProtecao *login) {
                ++logins;
                login->EditNome->setText(AppSettings::initialAccountName());
                login->EditSenha->setText(AppSettings::initialAccountPassword());
                login->BtnConfitma->click();
            });
        };
        // The login handler is installed before create, because create shows the login modally and
        // blocks there.
        logIn();
        QString error;
        // This start-up's upgrade blocks on the other counter's change until the thread commits
        // it.
        std::unique_ptr<TForm1> first = TForm1::create(&error);
        QVERIFY(other->wait(60000));
        QVERIFY2(stage == 3, qPrintable(otherError));
        QVERIFY2(first, qPrintable(error));
        // Exactly one login was shown for this start.
        QCOMPARE(logins, 1);
        QCOMPARE(OperatorName, AppSettings::initialAccountName());
        QVERIFY2(otherUpgrade.ok, qPrintable(otherUpgrade.error));
        QVERIFY2(otherUpgrade.warnings.isEmpty(), qPrintable(otherUpgrade.warnings.join(QLatin1Char('\n'))));
        // The first window is destroyed before the second start begins.
        first.reset();

        // The other counter, its upgrade done, comes to its login on the same database.
        OperatorName.clear();
        logIn();
        std::unique_ptr<TForm1> second = TForm1::create(&error);
        QVERIFY2(second, qPrintable(error));
        QCOMPARE(logins, 2);
        QCOMPARE(OperatorName, AppSettings::initialAccountName());
        // Neither start showed any message.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        // PRINT exists exactly once: neither upgrade failed, and neither added a duplicate.
        QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SETPROM'"
                                          " AND RDB$FIELD_NAME = 'PRINT'")).toInt(), 1);
        // SENHA has the widened length after both upgrades.
        QCOMPARE(db.single(QStringLiteral("SELECT f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS r"
                                          " JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
                                          " WHERE r.RDB$RELATION_NAME = 'DRAVUNE' AND r.RDB$FIELD_NAME = 'SENHA'")).toInt(),
                 SchemaUpgrade::passwordColumnWidth());
    }

    // The gated entries of the main menu as the main window's own list
    // names them: eight for supervisors' accounts only, two behind the
    // supervisor confirmation. The gates hold whether or not the screen is
    // there yet, so a screen added later cannot open ungated.
    void menuGates_data()
    {
        // Only master "S" passes the supervisor-only gates; "B" and the empty value are refused.
        QTest::addColumn<QString>("master");
        QTest::addColumn<bool>("registered");
        // Each master value is run twice: once with fake screens registered and once with every
        // menu screen removed.
        for (const char *master : {"B", "", "S"}) {
            QTest::addRow("MASTER '%s', screens there", master) << QString::fromLatin1(master) << true;
            QTest::addRow("MASTER '%s', screens to come", master) << QString::fromLatin1(master) << false;
        }
    }

    void menuGates()
    {
        QFETCH(QString, master);
        QFETCH(bool, registered);
        using Entry = std::pair<QString, QString>;
        const QList<Entry> masterOnly = {
            {"&B-Cadastros", "&1-Cadastro [Filmes/DVD/CD/Games]"},
            {"&B-Cadastros", "&2-Tabela (Domingos e Feriados)"},
            {"&B-Cadastros", "&3-Tipos/Produtos (CD/DVD/GAMES/LIVROS)"},
            {"&B-Cadastros", "&4-Generos / Categoria"},
            {"&B-Cadastros", "&5-Tabela de Preço Locação"},
            {"&B-Cadastros", "&8-Cadastro da Empresa"},
            {"&C-Relatorios", "&1-Listagem dos produtos cadastrados"},
            {"&E-C. Receber", "&2-Listagem de Débito Clientes"},
        };
        const QList<Entry> supervisor = {
            {"&A-Locação", "&5-Cancelamento de Locação"},
            {"&B-Cadastros", "&Manutenção de Senha"},
        };
        // Entries that leave the window or open a file dialog.
        const QStringList notTried = {"&6-Sair do Programa", "&1-Sair do Programa", "&X-Altera logo da empresa"};
        // The padding spaces are part of the text, and the comparison is exact.
        const QString refusal = QStringLiteral("       Acesso não autorizado         ");

        if (registered) {
            registerFakes();
        } else {
            // With every menu screen removed, a refusal cannot come from a failed open; it must
            // come from the gate.
            for (const MainCommands::Menu &m : MainCommands::menus())
                for (const MainCommands::Entry &e : m.entries)
                    Screens::remove(e.screen);
        }
        OperatorMaster = master;
        TForm1 form;
        int tried = 0;
        const QList<QAction *> menus = form.menuBar()->actions();
        for (QAction *menu : menus) {
            const QList<QAction *> entries = menu->menu()->actions();
            for (QAction *a : entries) {
                // Separators carry no command, and the skipped entries would end the test or block
                // it on a file dialog.
                if (a->isSeparator() || notTried.contains(a->text()))
                    continue;
                const Entry entry{menu->text(), a->text()};
                const bool asksSupervisor = supervisor.contains(entry);
                // Supervisor-confirmed entries are refused whatever the account, because the
                // confirmation is cancelled below; supervisor-only entries are refused unless
                // master is "S".
                const bool refused = asksSupervisor || (masterOnly.contains(entry) && master != QLatin1String("S"));
                messages.clear();
                opened.clear();
                bool asked = false;
                if (asksSupervisor) {
                    // The handler must be registered before trigger, because the confirmation
                    // opens modally inside it.
                    whenModal<TFormAcessos>([&asked](TFormAcessos *confirm) {
                        asked = true;
                        confirm->BtnCancela->click();
                    });
                }
                a->trigger();
                ++tried;
                QCOMPARE(asked, asksSupervisor);
                QVERIFY2(messages.contains(refusal) == refused, qPrintable(entry.second));
                if (refused)
                    QVERIFY2(opened.isEmpty(), qPrintable(entry.second));
                else if (registered && !opened.isEmpty())
                    QCOMPARE(opened.size(), 1);
            }
        }
        QCOMPARE(tried, 43); // the list has 46 entries
    }

    void cancelledSupervisorConfirmationOpensNothing()
    {
        // Even an "S" account is refused when the supervisor confirmation is cancelled.
        registerFakes();
        OperatorMaster = QStringLiteral("S");
        TForm1 form;
        bool asked = false;
        whenModal<TFormAcessos>([&asked](TFormAcessos *confirm) {
            asked = true;
            confirm->BtnCancela->click();
        });
        form.entry(QStringLiteral("&B-Cadastros"), QStringLiteral("&Manutenção de Senha"))->trigger();
        QVERIFY(asked);
        QVERIFY(opened.isEmpty());
        QCOMPARE(messages, QStringList{QStringLiteral("       Acesso não autorizado         ")});
    }

    void unregisteredScreenOpensNothing()
    {
        TForm1 form;
        OperatorMaster = QStringLiteral("S");
        // The screen is removed after the window is built, so its menu entry already exists.
        Screens::remove(QStringLiteral("TFormFilme"));
        QAction *a = form.entry(QStringLiteral("&B-Cadastros"), QStringLiteral("&1-Cadastro [Filmes/DVD/CD/Games]"));
        // The entry stays visible even with no screen behind it, and triggering it shows no
        // message.
        QVERIFY(a && a->isVisible());
        a->trigger();
        QVERIFY(messages.isEmpty());
    }

    // A screen named by its form class (the screenshot script's way in)
    // opens through its command, gates and all; one that no command names
    // opens directly; an unknown name opens nothing.
    void screenByName()
    {
        registerFakes();
        // A screen that no command names.
        Screens::add(QStringLiteral("TFormOpenedByAnother"), [this](QWidget *) { opened << QStringLiteral("TFormOpenedByAnother"); });
        TForm1 form;
        // An "N" account passes no supervisor-only gate.
        OperatorMaster = QStringLiteral("N");
        QVERIFY(form.openScreen(QStringLiteral("TFormLocar")));
        QCOMPARE(opened, QStringList{QStringLiteral("TFormLocar")});
        opened.clear();
        QVERIFY(form.openScreen(QStringLiteral("TFormFilme"))); // supervisors' accounts only
        QVERIFY(opened.isEmpty());
        // openScreen still returns true because the name was found; the gate refused it and showed
        // the standard refusal.
        QCOMPARE(messages, QStringList{MainCommands::refusal()});
        bool asked = false;
        OperatorMaster = QStringLiteral("S");
        whenModal<TFormAcessos>([&asked](TFormAcessos *confirm) {
            asked = true;
            confirm->BtnCancela->click();
        });
        // The cancelled supervisor confirmation opens nothing, yet the name was found.
        QVERIFY(form.openScreen(QStringLiteral("TFormCancel")));
        QVERIFY(asked);
        QVERIFY(opened.isEmpty());
        QVERIFY(form.openScreen(QStringLiteral("TFormOpenedByAnother")));
        QCOMPARE(opened, QStringList{QStringLiteral("TFormOpenedByAnother")});
        // An unknown name returns false.
        QVERIFY(!form.openScreen(QStringLiteral("TFormNenhuma")));
        // Removed so the extra screen does not stay registered for later tests.
        Screens::remove(QStringLiteral("TFormOpenedByAnother"));
    }

    // A rental screen with keys of its own (F3 consumed); after it closes
    // from picture 2 the main window's F3 opens the calendar again and the
    // datasets the screen left open are closed.
    void keysAndDatasetsAfterAPictureScreen()
    {
        TForm1 form;
        // installFunctionKeys is what gives the window its F2 and F3 handling.
        form.installFunctionKeys();
        QVERIFY(activate(&form));
        int screenF3 = 0;
        // This factory replaces TFormLocar with a dialog whose own key handler consumes F3. The
        // registration lasts as long as the lambda runs.
        Screens::add(QStringLiteral("TFormLocar"), [&screenF3](QWidget *parent) {
            QDialog screen(parent);
            KeyHandlers::Registration keys = KeyHandlers::install(&screen, [&screenF3](QKeyEvent &e) {
                if (e.key() != Qt::Key_F3)
                    return false;
                ++screenF3;
                return true;
            });
            whenModal<QDialog>([&screen](QDialog *w) {
                QCOMPARE(w, &screen);
                QVERIFY(QTest::qWaitFor([&screen] { return QApplication::activeWindow() == &screen; }));
                // The screen consumes the F3, so no calendar opens behind it.
                type(&screen, Qt::Key_F3);
                QVERIFY(openCalendars().isEmpty());
                screen.accept();
            });
            // A dataset is opened before exec so the test can check it is closed once the screen
            // returns.
            QVERIFY(Tabela()->TabCliente->open());
            screen.exec();
        });
        // Index 1 is picture 2.
        form.Figuras.at(1)->click();
        QCOMPARE(screenF3, 1);
        // The dataset the screen left open has been closed.
        QVERIFY(!Tabela()->TabCliente->active());
        // The window's function keys are back after the screen closes.
        QVERIFY(form.functionKeysInForce());

        QVERIFY(activate(&form));
        int seen = 0;
        whenModal<TFormCalender>([&seen](TFormCalender *calendar) {
            seen = openCalendars().size();
            calendar->accept();
        });
        type(&form, Qt::Key_F3);
        QCOMPARE(seen, 1);
        // The open-calendar flag is cleared once the calendar closes.
        QCOMPARE(CalendarOpen, QString());
    }

    void secondF3OpensNoSecondCalendar()
    {
        TForm1 form;
        form.installFunctionKeys();
        QVERIFY(activate(&form));
        int during = -1;
        whenModal<TFormCalender>([&during](TFormCalender *w) {
            QVERIFY(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
            // While the calendar is up, the flag reads "S".
            QCOMPARE(CalendarOpen, QStringLiteral("S"));
            // Were a second calendar to open, this press would not return
            // before the check below had closed both.
            QTimer::singleShot(0, w, [&during] {
                during = openCalendars().size();
                const QList<TFormCalender *> all = openCalendars();
                for (TFormCalender *c : all)
                    c->accept();
            });
            // F3 is pressed inside the calendar. If it opened a second one modally, this call
            // would not return until the timer closed both.
            type(w, Qt::Key_F3);
        });
        type(&form, Qt::Key_F3);
        // Exactly one calendar was open when the timer fired.
        QCOMPARE(during, 1);
        QVERIFY(openCalendars().isEmpty());
        QCOMPARE(CalendarOpen, QString());
    }

    void f2StartsTheCalculator_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("configured command") << true;
        QTest::newRow("none on this computer") << false;
    }

    void f2StartsTheCalculator()
    {
        QFETCH(bool, installed);
        // The configured command creates this file, which shows it ran.
        const QString marker = db.dir->filePath(QStringLiteral("calculadora"));
        const QByteArray path = qgetenv("PATH");
        if (installed) {
            qputenv("DRAVUNE_CALCULATOR", QByteArray("touch \"") + marker.toUtf8() + '"');
        } else {
            // With an empty command and PATH pointed at the empty temporary directory, no
            // calculator can be found.
            qputenv("DRAVUNE_CALCULATOR", "");
            qputenv("PATH", db.dir->path().toUtf8());
        }
        TForm1 form;
        form.installFunctionKeys();
        // A child widget holds the focus, so the test checks that F2 still reaches the window's
        // handler.
        auto *edit = new QLineEdit(&form);
        form.setCentralWidget(edit);
        QVERIFY(activate(&form));
        edit->setFocus();
        type(&form, Qt::Key_F2);
        // PATH is restored right after the press, so a failing check cannot leave it changed.
        qputenv("PATH", path);
        if (installed) {
            // The command runs in another process, so the check retries until the file appears.
            QTRY_VERIFY(QFile::exists(marker));
            QVERIFY(messages.isEmpty());
        } else {
            // With no calculator found, exactly one message is shown.
            QCOMPARE(messages, QStringList{noCalculatorMessage()});
        }
    }

    void closingShowsTheReminder()
    {
        TForm1 form;
        form.show();
        // The exit entry hides the window and shows the closing reminder.
        form.entry(QStringLiteral("&H-Sair do Programa"), QStringLiteral("&1-Sair do Programa"))->trigger();
        QVERIFY(!form.isVisible());
        QCOMPARE(messages, QStringList{MainCommands::closingReminder()});
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
