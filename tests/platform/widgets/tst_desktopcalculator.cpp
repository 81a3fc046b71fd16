/*
 * Tests DesktopCalculator's two static helpers: the environment a started calculator receives and
 * the command line that starts it. environment takes a process environment and returns the
 * filtered one. command takes the configured setting and a lookup function for installed programs,
 * so the test chooses which programs exist.
 */
#include "widgets/DesktopCalculator.h"

#include <QTest>

class TestDesktopCalculator : public QObject
{
    Q_OBJECT
private slots:
    void command_data();
    void command();
    void passwordsStayOutOfItsEnvironment();
};

// The database password given to the program in its environment is no
// business of the calculator it starts.
void TestDesktopCalculator::passwordsStayOutOfItsEnvironment()
{
    QProcessEnvironment ours;
    // Three password-like variables must be dropped, while PATH and the data path pass through
    // with their values. The sorted key list shows that nothing else is added.
    ours.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
    ours.insert(QStringLiteral("DRAVUNE_DB_PASSWORD"), QStringLiteral("segredo"));
    ours.insert(QStringLiteral("DRAVUNE_INITIAL_PASSWORD"), QStringLiteral("1234"));
    ours.insert(QStringLiteral("LOJA_SENHA"), QStringLiteral("x"));
    ours.insert(QStringLiteral("DRAVUNE_DATA"), QStringLiteral("/dados"));
    const QProcessEnvironment env = DesktopCalculator::environment(ours);
    QStringList kept = env.keys();
    kept.sort();
    QCOMPARE(kept, (QStringList{QStringLiteral("DRAVUNE_DATA"), QStringLiteral("PATH")}));
    QCOMPARE(env.value(QStringLiteral("PATH")), QStringLiteral("/usr/bin"));
}

void TestDesktopCalculator::command_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("expected");
    // A configured command is split with quotes kept together, so "x y" stays one argument and the
    // installed programs are ignored.
    QTest::newRow("configured wins") << "qalc --gui \"x y\"" << QStringList{"xcalc"} << QStringList{"qalc", "--gui", "x y"};
    // kcalc is chosen although xcalc comes first in installed, so the order of preference is the
    // calculator's own and the full path from find is returned.
    QTest::newRow("first known one installed") << "" << QStringList{"xcalc", "kcalc"} << QStringList{"/usr/bin/kcalc"};
    QTest::newRow("blank setting ignored") << "  " << QStringList{"xcalc"} << QStringList{"/usr/bin/xcalc"};
    // With a blank setting and nothing installed, the command is an empty list.
    QTest::newRow("none") << "" << QStringList{} << QStringList{};
}

void TestDesktopCalculator::command()
{
    QFETCH(QString, configured);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, expected);
    // Answers like a path lookup: a full path under /usr/bin for an installed name, and an empty
    // string otherwise.
    auto find = [&installed](const QString &name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    QCOMPARE(DesktopCalculator::command(configured, find), expected);
}

QTEST_GUILESS_MAIN(TestDesktopCalculator)
#include "tst_desktopcalculator.moc"
