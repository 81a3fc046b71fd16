/*
 * Checks the reserved-titles dialog, TFormVerReserva. Each test starts from a fresh TitlesFixture
 * with two customers, three titles and three reservations, and tears it down afterwards. The
 * report is read back by exporting it as text to a data-folder file, and the rows after the column
 * header are compared for each customer code typed. A separate test checks that the F9 button
 * clears the shared search selection before the search opens, then copies the chosen customer code
 * into the edit.
 */
#include "shell/SharedState.h"
#include "TitlesFixture.h"
#include "reports/UnitReSeQui.h"
#include "reports/UnitVerReserva.h"
#include "report/ReportOutput.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

// The reserved-titles report, of every customer or of one, read back from
// its text export.
class TestUnitVerReserva : public QObject
{
    Q_OBJECT
    TitlesFixture db;

    // The lines of the text export, runs of spaces made one.
    static QStringList exported(ReportForm &form)
    {
        // The export always goes to the same file in the data folder, so each run overwrites the
        // last.
        const QString path = DataFolder::file(QStringLiteral("reservas.txt"));
        QString error;
        // On a failed export or read, an empty list comes back, and the header check in the caller
        // then fails.
        if (!ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Text, path, &error)) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        // The export's lines end in "\r\n". Splitting on it leaves no stray "\r" at each line's
        // end.
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
            lines << line.simplified();
        return lines;
    }

private slots:
    // Runs before each test. Titles and reservations are added out of code order, so the expected
    // order below comes from the report and not from insertion.
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.exec(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'LOCADORA ESTRELA', CNPJ = '11.222.333/0001-81'")));
        QVERIFY(db.addCustomer(12, QStringLiteral("ANA LIMA")));
        QVERIFY(db.addCustomer(7, QStringLiteral("BRUNO COSTA")));
        QVERIFY(db.addTitle(QStringLiteral("000300"), QStringLiteral("TERCEIRO"), 1));
        QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
        QVERIFY(db.addTitle(QStringLiteral("000200"), QStringLiteral("SEGUNDO"), 1));
        // Only this reservation carries an observation, which appears as the last column of its
        // row.
        QVERIFY(db.addReservation(QStringLiteral("000300"), 12, QDate(2026, 7, 3), QStringLiteral("LIGAR")));
        QVERIFY(db.addReservation(QStringLiteral("000123"), 7, QDate(2026, 7, 1)));
        QVERIFY(db.addReservation(QStringLiteral("000200"), 12, QDate(2026, 7, 2)));
    }
    void cleanup() { db.tearDown(); }

    void report_data();
    void report();
    void f9TakesTheCustomerOfTheSearch();
};

void TestUnitVerReserva::report_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    // Rows run by title code (000123, 000200, 000300) whatever the customer.
    const QStringList all{"000123 PRIMEIRO BRUNO COSTA 01/07/26", "000200 SEGUNDO ANA LIMA 02/07/26",
                          "000300 TERCEIRO ANA LIMA 03/07/26 LIGAR"};
    // An empty code and "0" both mean every customer.
    QTest::newRow("empty: every customer") << "" << all;
    QTest::newRow("0: every customer") << "0" << all;
    QTest::newRow("customer 12") << "12" << QStringList{all.at(1), all.at(2)};
    // Leading zeros in the typed code are ignored, so "000012" picks customer 12.
    QTest::newRow("customer 12, padded") << "000012" << QStringList{all.at(1), all.at(2)};
    // An unknown customer still gives the headed report, just with no rows.
    QTest::newRow("no such customer") << "99" << QStringList();
}

void TestUnitVerReserva::report()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    TFormVerReserva dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Relatório de Filmes Reservados"));
    dialog.Edit1->setText(typed);
    QStringList shown;
    dialog.showReport = [&](ReportForm &form) { shown = exported(form); };
    dialog.BitBtn1->click();
    QCOMPARE(shown.value(0), QStringLiteral("Relatorio de Filmes Reservados"));
    QVERIFY(shown.contains(QStringLiteral("CNPJ 11.222.333/0001-81")));
    const qsizetype header = shown.indexOf(QStringLiteral("Controle Produto Cliente Data Observação"));
    QVERIFY(header > 0);
    QStringList body = shown.mid(header + 1);
    // Blank lines the text export leaves between rows are dropped before comparing.
    body.removeAll(QString());
    QCOMPARE(body, lines);
    // The dialog must leave the reservations dataset unfiltered after the report.
    QVERIFY(!Tabela()->TabReserva->filtered());
}

void TestUnitVerReserva::f9TakesTheCustomerOfTheSearch()
{
    // A dependent is left selected from earlier, so the test can see that F9 clears it.
    SelectedDependent = QStringLiteral("01 - JOAO");
    TFormVerReserva dialog;
    QString before;
    dialog.openSearch = [&] {
        before = SelectedDependent + SelectedCustomerCode;
        SelectedCustomerCode = QStringLiteral("12");
    };
    dialog.BtnF9->click();
    // An empty value shows both the dependent and the customer code were cleared before openSearch
    // ran.
    QVERIFY(before.isEmpty());
    // The customer code the search sets is copied into the edit.
    QCOMPARE(dialog.Edit1->text(), QStringLiteral("12"));
}

QTEST_MAIN(TestUnitVerReserva)
#include "tst_UnitVerReserva.moc"
