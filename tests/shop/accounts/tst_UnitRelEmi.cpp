// The printed statement of one customer: the dialog, its look-ups and the
// report with what the customer owes after each entry.
#include "AccountsStore.h"
#include "accounts/UnitRelEmi.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class TestUnitRelEmi : public QObject
{
    Q_OBJECT
    AccountsStore store;
    QStringList &messages = store.messages;

private slots:
    void init()
    {
        QVERIFY(store.setUp());
        QVERIFY(store.exec(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'LOCADORA ESTRELA'")));
        QVERIFY(store.addCustomer(7, QStringLiteral("MARIA")));
        QVERIFY(store.addCustomer(8, QStringLiteral("JOSE")));
    }
    void cleanup() { store.tearDown(); }

    // A debit of 10 and then a credit of 4: 10,00 and 6,00 owed, one line
    // each, the customer as typed in the head; another customer's entry stays out.
    void statementOfACustomer()
    {
        QVERIFY(store.addEntry(7, QDate(2026, 7, 2), 10.0, {}, QStringLiteral("LOCACAO")));
        QVERIFY(store.addEntry(8, QDate(2026, 7, 2), 3.0, {}, QStringLiteral("OUTRO")));
        QVERIFY(store.addEntry(7, QDate(2026, 7, 5), {}, 4.0, QStringLiteral("PAGAMENTO")));
        TFormRelEmi dialog;
        QCOMPARE(dialog.Edit1->text(), QStringLiteral("0"));
        QCOMPARE(dialog.Label2->text(), QStringLiteral("Cliente"));
        QVERIFY(dialog.RadioVideo->isChecked());
        QStringList lines;
        dialog.showReport = [&](ReportForm &form) { lines = form.Run().lines(); };
        dialog.Edit1->setText(QStringLiteral("007"));
        dialog.BitBtn1->click();
        QCOMPARE(messages, QStringList());
        QCOMPARE(lines.value(0), QStringLiteral("Contas a Receber - Relatório de Conta Corrente - Cliente"));
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("EMPRESA\tLOCADORA ESTRELA\tDATA\t13/07/26")), qPrintable(lines.value(1)));
        QVERIFY(lines.contains(QStringLiteral("CLIENTE\t007 - MARIA")));
        const qsizetype at = lines.indexOf(QStringLiteral("Data\tHistorico\tVencimento\tDébito\tCrédito\tSaldo Devedor"));
        QVERIFY(at > 0);
        QCOMPARE(lines.mid(at + 1), (QStringList{"02/07/26\tLOCACAO\t\t10,00\t\t10,00", "05/07/26\tPAGAMENTO\t\t\t4,00\t6,00"}));
        QCOMPARE(dialog.ProgressBar1->value(), 100);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // One entry: the progress is whole, not a division by nothing.
    void oneEntry()
    {
        QVERIFY(store.addEntry(7, QDate(2026, 7, 2), 2.5, {}));
        TFormRelEmi dialog;
        QStringList lines;
        dialog.showReport = [&](ReportForm &form) { lines = form.Run().lines(); };
        dialog.Edit1->setText(QStringLiteral("7"));
        dialog.BitBtn1->click();
        QCOMPARE(dialog.ProgressBar1->value(), 100);
        QCOMPARE(lines.last(), QStringLiteral("02/07/26\tLANCAMENTO\t\t2,50\t\t2,50"));
    }

    void unknownCustomer_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("no customer of that code") << "999" << "999";
        QTest::newRow("not a number") << "ABC" << "0";
    }

    // "&Imprimir" for a code that names nobody: told, the button back, no report.
    void unknownCustomer()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        TFormRelEmi dialog;
        int reports = 0;
        dialog.showReport = [&](ReportForm &) { ++reports; };
        dialog.Edit1->setText(typed);
        dialog.BitBtn1->click();
        QCOMPARE(messages, QStringList{QStringLiteral("         Cliente não Cadastrado            ")});
        QCOMPARE(dialog.Edit1->text(), after);
        QVERIFY(dialog.BitBtn1->isEnabled());
        QCOMPARE(reports, 0);
    }

    // Leaving the code box names the customer, or says it was not found.
    void leavingTheCode()
    {
        TFormRelEmi dialog;
        AccountsStore::showActive(dialog);
        QVERIFY(dialog.Edit1->hasFocus());
        dialog.Edit1->setText(QStringLiteral("8"));
        QTest::keyClick(dialog.Edit1, Qt::Key_Return);
        QVERIFY(dialog.BitBtn1->hasFocus());
        QCOMPARE(dialog.Label2->text(), QStringLiteral("JOSE"));
        QCOMPARE(messages, QStringList());
        dialog.Edit1->setFocus();
        dialog.Edit1->setText(QStringLiteral("55"));
        QTest::keyClick(dialog.Edit1, Qt::Key_Return);
        QCOMPARE(messages, QStringList{QStringLiteral("|      Não Localizado       |")});
    }
};

QTEST_MAIN(TestUnitRelEmi)
#include "tst_UnitRelEmi.moc"
