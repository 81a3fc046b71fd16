/*
 * Tests the rental cash-closing report from reading the journal through to the printed, exported
 * and dialog-driven results. initTestCase copies a clean database, writes six LOCARCAIXA rows and
 * fixes the clock. It must run first, because every other test reads that database through m_logon
 * and the company dataset returned by Tabela(). LoadCashRows reads a date range into CashRow
 * values, FillCashWorkTable puts them into a MemDataset, and TFormFDQui prints that table together
 * with the company row. The last test runs its own server and kills it during a long read.
 */
#include "base/Clock.h"
#include "data/FirebirdDriver.h"
#include "data/Firebird.h"
#include "widgets/Input.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "TestDb.h"
#include "cash/UnitFDQui.h"
#include "cash/UnitFecDia.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "report/ReportOutput.h"

#include <QPushButton>

#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <thread>

namespace {


// One LOCARCAIXA row; an invalid QVariant here is written as a typed NULL by initTestCase.
struct Fixture
{
    int id, controle;
    QDate data;
    QVariant cliente, avista, ticket, cartao, cdebito, fiado, devolucao, desconto, outros, multa, acrescimo;
};

// A month of the rental cash journal: rows on both ends of March 2024 and
// just outside it, written out of control-number order.
const QList<Fixture> &journal()
{
    // Built once; controle numbers deliberately do not follow id or date order, so the tests can
    // tell which ordering the read uses.
    static const QList<Fixture> rows{
        {1, 505, QDate(2024, 2, 29), 3, 99.0, {}, {}, {}, {}, {}, {}, {}, {}, {}},
        {2, 503, QDate(2024, 3, 1), 12, 10.0, {}, {}, 10.0, {}, {}, {}, {}, {}, {}},
        {3, 501, QDate(2024, 3, 15), 7, {}, {}, {}, {}, {}, 15.0, {}, {}, {}, {}},
        {4, 502, QDate(2024, 3, 31), 7, {}, {}, {}, {}, 8.0, {}, 2.0, 4.0, 3.0, 5.0},
        {5, 504, QDate(2024, 3, 10), {}, {}, 3.5, 20.25, {}, {}, {}, {}, {}, {}, {}},
        {6, 506, QDate(2024, 4, 1), 3, 50.0, {}, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    return rows;
}

// Returns whatever the program printed within 60 seconds; a missing tool or timeout yields an
// empty or partial string, so the caller's content checks fail rather than crash.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A fill failure is only warned about; the test then goes on with the table as it stands and fails
// on the compared lines instead.
std::unique_ptr<MemDataset> workTable(const QList<CashRow> &rows)
{
    auto t = NewCashWorkTable();
    QString error;
    if (!FillCashWorkTable(*t, rows, &error))
        qWarning("%s", qPrintable(error));
    return t;
}

// Trimming lets right-aligned amounts compare as plain text, e.g. "       66,75" becomes "66,75".
QStringList cells(const QString &line)
{
    QStringList out;
    for (const QString &c : line.split(QLatin1Char('\t')))
        out.append(c.trimmed());
    return out;
}

// Tests find the detail and summary lines by their offset from this exact line.
const QString Header = QStringLiteral("Controle\tData\tCod/Cli\tAvista\tTicket\tCart Cred\tCart Deb\tA Pagar\tRec C/C\tTotal\tDescontos");

}

class TestUnitFecDia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void periodRows_data();
    void periodRows();
    void reportLinesAndTotals();
    void emptyPeriodPrintsHeadersAndZeros();
    void everyRunGivesTheSameTotals();
    void pdfAndSpreadsheetCarryTheTotals();
    void dialogPreviewsThePeriod_data();
    void dialogPreviewsThePeriod();
    void dialogRefusesAnInvalidDate();
    void readCutMidWayIsAFailure();

private:
    QList<CashRow> march();
    QSqlDatabase db() const { return m_logon->Logon(); }
    Dataset *company() const { return Tabela()->TabEmpresa; }
    // Holds the copied database and the exported files for the whole run.
    QTemporaryDir m_dir;
    std::unique_ptr<TLOGON> m_logon;
    std::unique_ptr<TTabela> m_tabela;
};

void TestUnitFecDia::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_logon = std::make_unique<TLOGON>();
    // Works on a fresh copy so the inserts below never touch the pristine database.
    m_logon->setDatabaseName(TestDb::copyPristine(m_dir));
    QString error;
    QVERIFY2(m_logon->open(&error), qPrintable(error));
    m_tabela = std::make_unique<TTabela>(*m_logon);
    QSqlQuery q(db());
    // These company values are the ones the report header is checked against.
    QVERIFY(q.exec(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'LOCADORA ESTRELA', ENDERECO = 'RUA DAS FLORES, 10', "
                                  "CIDADE = 'CAMPINAS', ESTADO = 'SP', CNPJ = '11.222.333/0001-81'")));
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO LOCARCAIXA (ID, CONTROLE, DATA, CLIENTE, AVISTA, TICKET, CARTAO, CDEBITO, FIADO, "
                                     "DEVOLUCAO, DESCONTO, OUTROS, MULTA, ACRESCIMO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    for (const Fixture &f : journal()) {
        const QVariantList values{f.id, f.controle, f.data, f.cliente, f.avista, f.ticket, f.cartao,
                                  f.cdebito, f.fiado, f.devolucao, f.desconto, f.outros, f.multa, f.acrescimo};
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i].isValid() ? values[i] : QVariant(i == 3 ? QMetaType::fromType<int>() : QMetaType::fromType<double>()));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // Fixes the date printed in the report header, "02/04/24 18:30:05".
    Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(18, 30, 5)));
}

void TestUnitFecDia::cleanupTestCase()
{
    // The table object was built from *m_logon, so it is released before the logon.
    m_tabela.reset();
    m_logon.reset();
    // Undoes the fixed clock and any message responder left behind by the tests.
    Clock::setFixed(QDateTime());
    Messages::setResponder({});
}

QList<CashRow> TestUnitFecDia::march()
{
    QList<CashRow> rows;
    QString error;
    // Both ends are inclusive; the 29/02 and 01/04 rows fall outside, leaving four.
    if (!LoadCashRows(db(), QDate(2024, 3, 1), QDate(2024, 3, 31), &rows, &error))
        qWarning("%s", qPrintable(error));
    return rows;
}

void TestUnitFecDia::periodRows_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QList<int>>("controls");
    // Rows come back sorted by controle (501..504), not by id or date.
    QTest::newRow("both ends included, control order") << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QList<int>{501, 502, 503, 504};
    QTest::newRow("one day") << QDate(2024, 3, 31) << QDate(2024, 3, 31) << QList<int>{502};
    // A reversed range gives no rows; the dates are not swapped.
    QTest::newRow("reversed period") << QDate(2024, 3, 31) << QDate(2024, 3, 1) << QList<int>{};
    QTest::newRow("no rows") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QList<int>{};
}

void TestUnitFecDia::periodRows()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QList<int>, controls);
    QList<CashRow> rows;
    QString error;
    QVERIFY2(LoadCashRows(db(), first, last, &rows, &error), qPrintable(error));
    QList<int> got;
    for (const CashRow &r : rows)
        got.append(int(r.controle));
    QCOMPARE(got, controls);
}

void TestUnitFecDia::reportLinesAndTotals()
{
    auto rela = workTable(march());
    TFormFDQui form(rela.get(), company());
    // The form opens the company dataset in its constructor, before Run.
    QVERIFY(company()->active()); // the form opens the company row itself
    const ReportDocument doc = form.Run();
    QCOMPARE(doc.pageCount(), 1);
    const QStringList lines = doc.lines();

    QCOMPARE(lines.value(0), QStringLiteral("Fechamendo do Caixa / Locações"));
    QCOMPARE(lines.value(1), QStringLiteral("EMPRESA\tLOCADORA ESTRELA\tDATA\t02/04/24 18:30:05"));
    QVERIFY(lines.contains(QStringLiteral("CNPJ\t11.222.333/0001-81")));
    const int header = int(lines.indexOf(Header));
    QVERIFY(header > 0);
    // Received on account counts in Total only under "Rec C/C"; on account
    // under "A Pagar"; the discount stays out of Total; cash and debit card add up.
    const QList<QStringList> expected{
        {"501", "15/03/24", "7", "0,00", "0,00", "0,00", "0,00", "0,00", "15,00", "15,00", "0,00"},
        {"502", "31/03/24", "7", "0,00", "0,00", "0,00", "0,00", "8,00", "0,00", "8,00", "2,00"},
        {"503", "01/03/24", "12", "10,00", "0,00", "0,00", "10,00", "0,00", "0,00", "20,00", "0,00"},
        {"504", "10/03/24", "", "0,00", "3,50", "20,25", "0,00", "0,00", "0,00", "23,75", "0,00"},
    };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(cells(lines.value(header + 1 + i)), expected[i]);
    // The summary holds the eight column sums: Total 66,75 = 15,00 + 8,00 + 20,00 + 23,75, and
    // Descontos 2,00 comes only from row 502.
    QCOMPARE(cells(lines.value(header + 5)), (QStringList{"10,00", "3,50", "20,25", "10,00", "8,00", "15,00", "66,75", "2,00"}));
    // Four detail lines plus the summary follow the header, and nothing comes after them.
    QCOMPARE(lines.size(), header + 6);
    // Amounts as the text columns print them: right-aligned in 12.
    QCOMPARE(doc.pages[0].find(QStringLiteral("66,75")).value(0).text, QStringLiteral("       66,75"));
}

void TestUnitFecDia::emptyPeriodPrintsHeadersAndZeros()
{
    QList<CashRow> rows;
    QString error;
    // Reversed dates give an empty list while the read still reports success.
    QVERIFY(LoadCashRows(db(), QDate(2024, 3, 31), QDate(2024, 3, 1), &rows, &error));
    auto rela = workTable(rows);
    TFormFDQui form(rela.get(), company());
    const QStringList lines = form.Run().lines();
    const int header = int(lines.indexOf(Header));
    QVERIFY(header > 0);
    // Only the summary line follows the header.
    QCOMPARE(lines.size(), header + 2);
    // All eight summary columns print zero when there are no detail rows.
    QCOMPARE(cells(lines.last()), QStringList(8, QStringLiteral("0,00")));
}

void TestUnitFecDia::everyRunGivesTheSameTotals()
{
    auto rela = workTable(march());
    {
        TFormFDQui form(rela.get(), company());
        const QStringList preview = form.Run().lines();
        QCOMPARE(form.Totals().total(), 0.0); // zeroed again after the summary
        // A run cut off before its summary leaves totals behind; the next run must not add onto them.
        form.QuickRep1().detail()->afterPrint = [&form](ReportRun &run) {
            // Stops after the first detail, so the totals hold only row 501.
            if (run.detailCount() == 1)
                run.stop();
        };
        // With the summary disabled, the zeroing that follows it does not run, so the leftover
        // totals survive.
        form.QuickRep1().summary()->setEnabled(false);
        form.Run();
        QVERIFY(form.Totals().total() != 0);
        form.QuickRep1().detail()->afterPrint = nullptr;
        form.QuickRep1().summary()->setEnabled(true);
        // Matching the first preview shows that Run starts from zero rather than adding onto the
        // leftovers.
        QCOMPARE(form.Run().lines(), preview);
    }
    QVERIFY(!company()->active()); // freeing the form closes the company row
}

void TestUnitFecDia::pdfAndSpreadsheetCarryTheTotals()
{
    auto rela = workTable(march());
    TFormFDQui form(rela.get(), company());
    QString error;
    const QString pdf = m_dir.filePath(QStringLiteral("caixa.pdf"));
    QVERIFY2(ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Pdf, pdf, &error), qPrintable(error));
    // -layout keeps each report line on one text line, so the whitespace-separated patterns can
    // match across columns.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral(
                 "10,00\\s+3,50\\s+20,25\\s+10,00\\s+8,00\\s+15,00\\s+66,75\\s+2,00"))),
             qPrintable(text));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("503\\s+01/03/24\\s+12\\s+10,00"))));

    const QString xlsx = m_dir.filePath(QStringLiteral("caixa.xlsx"));
    QVERIFY2(ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Spreadsheet, xlsx, &error), qPrintable(error));
    // -p writes the sheet XML to stdout; the amounts are checked as numeric cell values with a
    // decimal point, not as the comma-formatted text.
    const QString sheet = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(sheet.contains(QStringLiteral("<v>66.75</v>")));
    QVERIFY(sheet.contains(QStringLiteral("<v>20.25</v>")));
}

void TestUnitFecDia::dialogPreviewsThePeriod_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("total");
    // Dates are typed into the masked edits as dd/MM/yy.
    QTest::newRow("march") << "01/03/24" << "31/03/24" << "501 502 503 504" << "66,75";
    // Only row 503 falls on 01/03, so the Total is its 10,00 cash plus 10,00 debit.
    QTest::newRow("first day only") << "01/03/24" << "01/03/24" << "503" << "20,00";
    QTest::newRow("reversed") << "31/03/24" << "01/03/24" << "" << "0,00";
}

void TestUnitFecDia::dialogPreviewsThePeriod()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, controls);
    QFETCH(QString, total);
    QStringList shown;
    {
        TFormFecDia dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Fechamento diario de Locação"));
        dialog.MaskEdit1->setText(first);
        dialog.MaskEdit2->setText(last);
        // Replaces the preview with a hook that captures the printed lines.
        dialog.showReport = [&](TFormFDQui &form) { shown = form.Run().lines(); };
        dialog.BitBtn1->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The button stays disabled once a report has been produced.
        QVERIFY(!dialog.BitBtn1->isEnabled());
    }
    const int header = int(shown.indexOf(Header));
    QVERIFY(header > 0);
    QStringList got;
    // Stops before the last line, which is the summary.
    for (int i = header + 1; i < shown.size() - 1; ++i)
        got.append(cells(shown[i]).value(0));
    QCOMPARE(got.join(QLatin1Char(' ')), controls);
    // Index 6 of the eight summary cells is Total.
    QCOMPARE(cells(shown.last()).value(6), total);
    QVERIFY(!company()->active()); // the dialog closes the shared datasets it leaves
}

void TestUnitFecDia::dialogRefusesAnInvalidDate()
{
    QStringList errors;
    // Records each message and answers Ok instead of showing a box.
    Messages::setResponder([&](const Messages::Request &r) {
        errors.append(r.text);
        return QMessageBox::Ok;
    });
    TFormFecDia dialog;
    // 31 February does not exist, so the first date fails validation.
    dialog.MaskEdit1->setText(QStringLiteral("31/02/24"));
    dialog.MaskEdit2->setText(QStringLiteral("31/03/24"));
    bool previewed = false;
    dialog.showReport = [&](TFormFDQui &) { previewed = true; };
    dialog.BitBtn1->click();
    // Reset before the checks, because a failing QCOMPARE returns early and would otherwise leave
    // the responder installed.
    Messages::setResponder({});
    QCOMPARE(errors, QStringList{QStringLiteral("'31/02/24' não é uma data válida")});
    QVERIFY(!previewed);
    QVERIFY(!dialog.BitBtn1->isEnabled()); // the operator leaves with "Retornar"
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}


// The server is killed while the report reads a long period: the read
// reports the failure and hands back no rows, rather than the totals of the
// rows that came before the cut.
void TestUnitFecDia::readCutMidWayIsAFailure()
{
    // The test needs its own server process that it can kill without touching m_logon.
    TestDb::PrivateServer server(QStringLiteral("fecdia"));
    QString output;
    QVERIFY2(server.start(&output), qPrintable(output));
    {
        QSqlDatabase db = Firebird::addDatabase(QStringLiteral("cut"));
        db.setDatabaseName(server.databaseName(server.copyPristine(QStringLiteral("cut.fdb"))));
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setPassword(server.password());
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        constexpr int Rows = 150000;
        QVERIFY(db.transaction());
        QSqlQuery fill(db);
        // One server-side block inserts every row, with ID and CONTROLE both equal to the loop
        // counter, all dated inside March.
        QVERIFY2(fill.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                                          "WHILE (I < %1) DO BEGIN "
                                          "INSERT INTO LOCARCAIXA (ID, CONTROLE, DATA, CLIENTE, AVISTA) "
                                          "VALUES (:I, :I, '2024-03-10', 1, 1); I = I + 1; END END").arg(Rows)),
                 qPrintable(fill.lastError().text()));
        // Releases the statement before the commit.
        fill.finish();
        QVERIFY(db.commit());
        QList<CashRow> whole;
        QString error;
        // A read without interruption returns all 150000 rows; this also gives a rough idea of how
        // long the cut read will run.
        QVERIFY2(LoadCashRows(db, QDate(2024, 3, 1), QDate(2024, 3, 31), &whole, &error), qPrintable(error));
        QCOMPARE(whole.size(), Rows);

        // Well within the time the whole read took just now.
        std::thread killer([&server] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            server.kill();
        });
        QList<CashRow> rows;
        // Runs while the killer thread sleeps, so the kill lands part way through the fetch.
        const bool read = LoadCashRows(db, QDate(2024, 3, 1), QDate(2024, 3, 31), &rows, &error);
        // Joined before any check, so an early return from a failed check cannot leave the thread
        // running.
        killer.join();
        QVERIFY(!read);
        QVERIFY(rows.isEmpty());
        // The error text must be classified as a lost connection, not as some other failure.
        QVERIFY2(Firebird::isConnectionLost(error), qPrintable(error));
    }
    // Called after the block, once every QSqlDatabase and QSqlQuery using the connection is gone,
    // so Qt can drop it without a still-in-use warning.
    QSqlDatabase::removeDatabase(QStringLiteral("cut"));
}

QTEST_MAIN(TestUnitFecDia)
#include "tst_UnitFecDia.moc"
