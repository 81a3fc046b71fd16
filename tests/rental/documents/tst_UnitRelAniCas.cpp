/*
 * Tests the birthday list TFormRelAniCas. The month is typed in Edit1 and BitBtn1Click builds a
 * report of the customers born in that month, ordered by day, and passes it to the showReport
 * hook. A month with no birthdays shows a message and no report. The dialog stays open between
 * runs and closes the tables it used.
 */
#include "data/MemDataset.h"
#include "RentalReportsFixture.h"
#include "documents/UnitRelAniCas.h"

#include <QLineEdit>

namespace {
// Compared exactly, padding spaces included.
const QString NoBirthday = QStringLiteral("       Não Existe Aniversariante neste dia       ");

// Born 28/03 (code 1), 02/03 (code 2), none (code 3, as the fixture has it) and 15/04 (code 4).
bool addBirthDates(RentalReportsFixture &f)
{
    // The steps are chained with && so that the first failing statement stops the rest and fails
    // the setup.
    return f.exec(QStringLiteral("UPDATE CLIENTES SET NASC = ?, FONE = ? WHERE CODIGO = 1"), {QDate(1980, 3, 28), "(73) 3231-0000"})
        && f.exec(QStringLiteral("UPDATE CLIENTES SET NASC = ?, FONE = ? WHERE CODIGO = 2"), {QDate(1975, 3, 2), "(73) 3211-1111"})
        && f.exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, NASC) VALUES (4, 4, ?, ?)"),
                  {"DORA MARIA DOS SANTOS PEREIRA", QDate(2001, 4, 15)});
}
}

// The birthday list: the customers born in a month, by the day.
class TestUnitRelAniCas : public QObject
{
    Q_OBJECT
private slots:
    void monthListedByDay();
    void monthWithoutBirthdays_data();
    void monthWithoutBirthdays();
};

void TestUnitRelAniCas::monthListedByDay()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    QVERIFY(addBirthDates(f));
    QStringList shown;
    TFormRelAniCas dialog;
    // The month field starts at "0".
    QCOMPARE(dialog.Edit1->text(), QStringLiteral("0"));
    dialog.showReport = [&](ReportForm &form) { shown = form.Run().lines(); };
    // One dialog serves two runs, and the month prints as it was typed ("Mes de 3", "Mes de 04").
    for (const QString &month : {QStringLiteral("3"), QStringLiteral("04")}) {
        dialog.Edit1->setText(month);
        dialog.BitBtn1Click();
        QCOMPARE(shown.value(0), QStringLiteral("Listagem Aniversariantes do mes"));
        // The month is the second-to-last tab cell of the second line.
        QCOMPARE(shown.value(1).section(QLatin1Char('\t'), -2, -2), QStringLiteral("Mes de ") + month);
        QVERIFY(shown.contains(QStringLiteral("CNPJ\t11.222.333/0001-81")));
        const int header = int(shown.indexOf(QStringLiteral("CODIGO\tNOME DO CLIENTE\tTELEFONE\tANIVERSARIO")));
        QVERIFY(header > 0);
        const QStringList rows = shown.mid(header + 1);
        // Code 2, born on day 02, comes before code 1, born on day 28, which shows day order and
        // not code order. Code 3 has no birth date and is absent.
        if (month == QLatin1String("3"))
            QCOMPARE(rows, (QStringList{"2\tBRUNO COSTA\t(73) 3211-1111\tDia:02 Mes: 03", "1\tANA LIMA\t(73) 3231-0000\tDia:28 Mes: 03"}));
        else
            QCOMPARE(rows, (QStringList{"4\tDORA MARIA DOS SANTOS PER\t\tDia:15 Mes: 04"}));
        // The dialog stays open for another month; the work table is put back.
        QCOMPARE(dialog.result(), 0);
        // After each run the customers, company and work table are closed and the work table's
        // index is back on "Codigo".
        QVERIFY(!f.tabela->TabCliente->active());
        QVERIFY(!f.tabela->TabEmpresa->active());
        QVERIFY(!f.tabela->TabBalancete->active());
        QCOMPARE(f.tabela->TabBalancete->indexFieldNames(), QStringLiteral("Codigo"));
    }
}

void TestUnitRelAniCas::monthWithoutBirthdays_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("monthAfter");
    QTest::newRow("nobody born in May") << "5" << "5";
    QTest::newRow("no such month") << "13" << "13";
    // Text that is not a number is written back into the field as 0, while an out-of-range 13
    // stays as typed.
    QTest::newRow("not a number") << "marco" << "0";
    QTest::newRow("month 0") << "0" << "0";
}

void TestUnitRelAniCas::monthWithoutBirthdays()
{
    QFETCH(QString, month);
    QFETCH(QString, monthAfter);
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    QVERIFY(addBirthDates(f));
    QStringList said;
    Messages::setResponder([&](const Messages::Request &r) {
        said.append(r.text);
        return QMessageBox::Ok;
    });
    TFormRelAniCas dialog;
    bool shown = false;
    dialog.showReport = [&](ReportForm &) { shown = true; };
    dialog.Edit1->setText(month);
    dialog.BitBtn1Click();
    QVERIFY(!shown);
    // Exactly one message and no report.
    QCOMPARE(said, QStringList{NoBirthday});
    QCOMPARE(dialog.Edit1->text(), monthAfter);
    QVERIFY(!f.tabela->TabCliente->active());
}

QTEST_MAIN(TestUnitRelAniCas)
#include "tst_UnitRelAniCas.moc"
