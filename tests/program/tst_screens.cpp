// Every screen the program registers, as a new operator meets it at
// 1024x768: it fits, its boxes show their columns whole, and Enter walks
// the fields without confirming anything. A screen is covered from the
// moment its area registers it.
#include "../app/AccountsFixture.h"
#include "RentalScreens.h"
#include "ScreenChecks.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "ShopScreens.h"
#include "shell/UnitPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <algorithm>

class TestScreens : public QObject
{
    Q_OBJECT
    // The pristine database of a new store, questions answered yes and the
    // end of the program only recorded.
    AccountsFixture db;

private slots:
    void initTestCase()
    {
        registerShellScreens();
        registerRentalScreens();
        registerShopScreens();
    }

    // A supervisor at the counter.
    void init()
    {
        QVERIFY(db.setUp());
        OperatorName = LoginUser = QStringLiteral("DRAVUNE");
        OperatorMaster = LoginMaster = QStringLiteral("S");
    }

    void cleanup() { db.tearDown(); }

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
