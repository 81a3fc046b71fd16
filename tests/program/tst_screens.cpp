// Every screen the program registers, as a new operator meets it at
// 1024x768: it fits, its boxes show their columns whole, and Enter walks
// the fields without confirming anything. A screen is covered from the
// moment its area registers it.
#include "Messages.h"
#include "Passwords.h"
#include "ProgramExit.h"
#include "RentalScreens.h"
#include "ScreenChecks.h"
#include "Screens.h"
#include "SharedState.h"
#include "ShopScreens.h"
#include "TestDb.h"
#include "UnitLogon.h"
#include "UnitPrincipal.h"
#include "UnitTabela.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

class TestScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TLOGON> logon;
    std::unique_ptr<TTabela> tabela;

private slots:
    void initTestCase()
    {
        registerShellScreens();
        registerRentalScreens();
        registerShopScreens();
        Passwords::setCost(Passwords::Cost::Minimal);
    }

    // The pristine database of a new store, a supervisor at the counter,
    // questions answered yes and the end of the program only recorded.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        TestDb::useDataFolder(*dir);
        logon = std::make_unique<TLOGON>();
        logon->setDatabaseName(TestDb::copyPristine(*dir));
        QString error;
        QVERIFY2(logon->open(&error), qPrintable(error));
        tabela = std::make_unique<TTabela>(*logon);
        OperatorName = LoginUser = QStringLiteral("DRAVUNE");
        OperatorMaster = LoginMaster = QStringLiteral("S");
        Messages::setResponder([](const Messages::Request &r) {
            return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
        ProgramExit::reset();
        ProgramExit::setHandler([](int) {});
    }

    void cleanup()
    {
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
        Messages::setResponder({});
        ProgramExit::setHandler({});
        ProgramExit::reset();
        tabela.reset();
        logon.reset();
        dir.reset();
    }

    void everyRegisteredScreen_data()
    {
        QTest::addColumn<QString>("formClass");
        QStringList screens = Screens::registered();
        std::sort(screens.begin(), screens.end());
        for (const QString &s : std::as_const(screens))
            QTest::newRow(qPrintable(s)) << s;
    }

    void everyRegisteredScreen()
    {
        QFETCH(QString, formClass);
        TForm1 main;
        main.show();
        const QStringList problems = ScreenChecks::checkRegisteredScreen(formClass, &main);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    }

    // The ten pictures all stay on the screen at their size.
    void mainWindowPictures()
    {
        TForm1 main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.frameGeometry().size(), ScreenChecks::ScreenSize); // maximised
        QCOMPARE(main.Figuras.size(), 10);
        for (QAbstractButton *picture : std::as_const(main.Figuras)) {
            QVERIFY2(picture->isVisible(), qPrintable(picture->objectName()));
            const QRect where(picture->mapTo(&main, QPoint(0, 0)), picture->size());
            QVERIFY2(main.rect().contains(where), qPrintable(picture->objectName()));
            QCOMPARE(picture->size(), QSize(102, 105));
        }
    }
};

int main(int argc, char **argv)
{
    ScreenChecks::useScreenSize();
    QApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
