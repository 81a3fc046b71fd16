// A second start while a copy runs brings that copy forward and leaves no
// second process, whatever else is configured.
#include "files/LineFile.h"
#include "base/SingleInstance.h"
#include "TestDb.h"

#include <QDialog>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void secondStartEndsAndRaisesTheFirst()
    {
        QTemporaryDir dir;
        TestDb::useDataFolder(dir);
        // A server address that would make a real start wait on the network.
        QVERIFY(LineFile::save(dir.filePath(QStringLiteral("SetupRede.Ini")), {QStringLiteral("127.0.0.254")}));
        SingleInstance first(dir.path());
        QVERIFY(first.acquire());
        QSignalSpy raised(&first, &SingleInstance::activationRequested);

        QProcess second;
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(qEnvironmentVariable("DRAVUNE_BIN_DIR") + QStringLiteral("/dravune"), {});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(raised.count() == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
    }

    void copiesStartedTogetherCannotBothRun()
    {
        QTemporaryDir dir;
        const QString key = dir.path();
        SingleInstance a(key);
        SingleInstance b(key);
        QVERIFY(a.acquire());
        QVERIFY(!b.acquire());
    }

    // What a second start brings forward while the first copy is at the
    // connection error or the login, or has a screen open: the modal window,
    // not the window behind it, and the main window out of the task bar.
    void theWindowInFrontComesForward()
    {
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(SingleInstance::frontWindow(), &main);
        main.setWindowState(Qt::WindowMinimized);
        SingleInstance::bringToFront();
        QVERIFY(!(main.windowState() & Qt::WindowMinimized));

        QDialog login; // no parent, as at start-up
        QWidget *front = nullptr;
        QTimer::singleShot(0, &login, [&] {
            front = SingleInstance::frontWindow();
            SingleInstance::bringToFront();
            login.reject();
        });
        login.exec();
        QCOMPARE(front, &login);

        QDialog screen(&main);
        QTimer::singleShot(0, &screen, [&] {
            main.setWindowState(Qt::WindowMinimized);
            front = SingleInstance::frontWindow();
            SingleInstance::bringToFront();
            screen.reject();
        });
        screen.exec();
        QCOMPARE(front, &screen);
        QVERIFY(!(main.windowState() & Qt::WindowMinimized));
    }

    void lockIsFreedWhenTheCopyEnds()
    {
        QTemporaryDir dir;
        {
            SingleInstance a(dir.path());
            QVERIFY(a.acquire());
        }
        SingleInstance b(dir.path());
        QVERIFY(b.acquire());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
