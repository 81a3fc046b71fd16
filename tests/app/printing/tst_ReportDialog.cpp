/*
 * Tests the shared parts of the report dialogs through PeriodDialog, a small ReportDialog built
 * like the shop's own. It has a period row and the output choice. Its run action reads the period
 * and hands a ReportForm to present(), which calls showReport or printReport depending on the
 * checked radio button. The tests swap those two callbacks for counters and replace the Messages
 * responder with a recorder. This covers the default output, following the choice, reporting a
 * failed print, and stopping on a bad date with the focus on the wrong box.
 */
#include "printing/ReportForm.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QRadioButton>
#include <QTest>

// A dialog with both shared rows, as the shop's report dialogs build theirs.
class PeriodDialog : public ReportDialog
{
public:
    PeriodDialog() : ReportDialog(QStringLiteral("Teste"), QStringLiteral("&Imprimir"), nullptr)
    {
        // The returned row holds the two date boxes that readPeriod reads.
        period = addPeriodRow();
        addOutputChoice();
        buttonsAfterFields(period.from, RadioVideo);
    }
    void BitBtn1Click() override
    {
        // A bad date stops the run here, before any report is built.
        if (!readPeriod(period, &first, &last))
            return;
        ReportForm form(nullptr, PageSetup::a4(), ExportFormats(), QStringLiteral("Teste"));
        present(form);
    }
    PeriodRow period;
    QDate first, last;
};

class TestReportDialog : public QObject
{
    Q_OBJECT

    QStringList messages;

private slots:
    void init()
    {
        messages.clear();
        // Message texts are recorded and answered with Ok, so no message box ever waits for a
        // click.
        Messages::setResponder([this](const Messages::Request &r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    // An empty responder restores the normal message boxes for whatever runs next.
    void cleanup() { Messages::setResponder({}); }

    void previewIsChosenAtOpening()
    {
        PeriodDialog d;
        QVERIFY(d.RadioVideo->isChecked());
        QVERIFY(!d.RadioImpressora->isChecked());
        QCOMPARE(d.RadioImpressora->text(), QStringLiteral("Impressora"));
        QCOMPARE(d.RadioVideo->text(), QStringLiteral("Video/Impressora"));
    }

    void outputFollowsTheChoice()
    {
        PeriodDialog d;
        int shown = 0, printed = 0;
        d.showReport = [&](ReportForm &) { ++shown; };
        d.printReport = [&](ReportForm &, QString *) { ++printed; return true; };
        // Two-digit years are read as 2024, in day/month/year order.
        d.period.from->setText(QStringLiteral("01/03/24"));
        d.period.to->setText(QStringLiteral("31/03/24"));
        d.BitBtn1Click();
        QCOMPARE(shown, 1);
        QCOMPARE(printed, 0);
        QCOMPARE(d.first, QDate(2024, 3, 1));
        QCOMPARE(d.last, QDate(2024, 3, 31));
        d.RadioImpressora->setChecked(true);
        d.BitBtn1Click();
        QCOMPARE(shown, 1);
        QCOMPARE(printed, 1);
        QVERIFY(messages.isEmpty());
    }

    void aFailedPrintIsTold()
    {
        PeriodDialog d;
        d.printReport = [](ReportForm &, QString *error) {
            *error = QStringLiteral("Nenhuma impressora padrão está configurada");
            return false;
        };
        d.RadioImpressora->setChecked(true);
        d.period.from->setText(QStringLiteral("01/03/24"));
        d.period.to->setText(QStringLiteral("31/03/24"));
        d.BitBtn1Click();
        QCOMPARE(messages, QStringList{QStringLiteral("O relatório não foi impresso: Nenhuma impressora padrão está configurada")});
    }

    void aDateThatIsNoneStopsTheRun_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("fromIsBad");
        QTest::newRow("empty first") << "" << "31/03/24" << true;
        QTest::newRow("impossible last") << "01/03/24" << "31/02/24" << false;
        // "01/13/24" is bad because the month comes second, and 13 is no month.
        QTest::newRow("month 13") << "01/13/24" << "31/03/24" << true;
    }
    void aDateThatIsNoneStopsTheRun()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, fromIsBad);
        PeriodDialog d;
        // The dialog is shown so the bad box can actually receive the focus.
        d.show();
        int shown = 0;
        d.showReport = [&](ReportForm &) { ++shown; };
        d.period.from->setText(from);
        d.period.to->setText(to);
        d.BitBtn1Click();
        QCOMPARE(shown, 0);
        QCOMPARE(messages.size(), 1);
        // The focus may arrive through the event loop after BitBtn1Click returns, so the test
        // waits for it. The bad box gets it: the first date when both boxes are bad.
        QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == (fromIsBad ? d.period.from : d.period.to); }));
    }
};

QTEST_MAIN(TestReportDialog)
#include "tst_ReportDialog.moc"
