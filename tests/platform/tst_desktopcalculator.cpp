/*
 * Table-driven test of DesktopCalculator::command, which chooses the argument list that starts a
 * desktop calculator. Each row gives a configured setting, the names taken as installed, and the
 * expected list. The find lambda answers /usr/bin/ plus the name for installed names and an empty
 * string otherwise.
 */
#include "DesktopCalculator.h"

#include <QTest>

class TestDesktopCalculator : public QObject
{
    Q_OBJECT
private slots:
    void command_data();
    void command();
};

void TestDesktopCalculator::command_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("expected");
    // A configured command is split on spaces, keeping the quoted part whole. It is used without
    // any lookup, even though xcalc is installed.
    QTest::newRow("configured wins") << "qalc --gui \"x y\"" << QStringList{"xcalc"} << QStringList{"qalc", "--gui", "x y"};
    // kcalc wins although xcalc is listed first, so command tries names in its own order, not the
    // order installed gives.
    QTest::newRow("first known one installed") << "" << QStringList{"xcalc", "kcalc"} << QStringList{"/usr/bin/kcalc"};
    // A setting of only spaces counts as empty.
    QTest::newRow("blank setting ignored") << "  " << QStringList{"xcalc"} << QStringList{"/usr/bin/xcalc"};
    // With nothing configured or found, the result is an empty list.
    QTest::newRow("none") << "" << QStringList{} << QStringList{};
}

void TestDesktopCalculator::command()
{
    QFETCH(QString, configured);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, expected);
    auto find = [&installed](const QString &name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    QCOMPARE(DesktopCalculator::command(configured, find), expected);
}

QTEST_GUILESS_MAIN(TestDesktopCalculator)
#include "tst_desktopcalculator.moc"
