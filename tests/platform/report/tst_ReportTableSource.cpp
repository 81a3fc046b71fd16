#include "data/TableDataset.h"
#include "TestDb.h"
#include "report/Report.h"
#include "report/ReportPageStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// A report over a table dataset, as the history and listing reports run:
// the detail walks the dataset's filter and order through its windows of
// rows, lookup fields read the other table, and groups break on a field.
class TestReportTableSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void groupsAndLookupsOverManyWindows();
    void runReadsOneMoment();

private:
    QTemporaryDir m_dir;
};

namespace {
constexpr int Customers = 7;
constexpr int RowsPerCustomer = 800; // 5,600 rows: more than a window holds
}

void TestReportTableSource::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSqlDatabase db = TestDb::open(TestDb::copyPristine(m_dir), QStringLiteral("R"));
    QVERIFY(db.isOpen());
    QVERIFY(db.transaction());
    QSqlQuery q(db);
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME) VALUES (?, ?, ?)")));
    for (int c = 1; c <= 3; ++c) {
        q.addBindValue(c);
        q.addBindValue(QStringLiteral("%1").arg(c, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("TITULO %1").arg(c));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (?, ?, ?, ?, ?)")));
    int id = 0;
    // Written customer by customer backwards, so the report's order is not the table's.
    for (int customer = Customers; customer >= 1; --customer) {
        for (int i = 0; i < RowsPerCustomer; ++i) {
            q.addBindValue(++id);
            q.addBindValue(customer);
            q.addBindValue(QDate(2024, 1, 1).addDays(i));
            q.addBindValue(QStringLiteral("%1").arg(i % 3 + 1, 6, 10, QLatin1Char('0')));
            q.addBindValue(id);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
    }
    QVERIFY(db.commit());
}

void TestReportTableSource::cleanupTestCase()
{
    TestDb::close(QStringLiteral("R"));
}

void TestReportTableSource::groupsAndLookupsOverManyWindows()
{
    TableDataset copies(QStringLiteral("TabLocacao"), QStringLiteral("LOCACAO"), QStringLiteral("R"));
    TableDataset hist(QStringLiteral("TabLocarHist"), QStringLiteral("LOCARHIST"), QStringLiteral("R"));
    hist.addLookupField(QStringLiteral("Nome"), QMetaType::QString, 30, QStringLiteral("CODFILME"), &copies, QStringLiteral("CODIGO"),
                        QStringLiteral("NOME"));
    QVERIFY(copies.open());
    QVERIFY(hist.open());
    hist.setIndexFieldNames(QStringLiteral("CODIGO;DATA"));
    hist.setFilter(Predicate::greater(QStringLiteral("CODIGO"), 1)); // customer 1 left out
    hist.setFiltered(true);

    Report report;
    report.setDataset(&hist);
    report.detail()->setHeight(4);
    report.detail()->addField({0, 0, 15, 4}, &hist, QStringLiteral("CODIGO"));
    report.detail()->addField({20, 0, 20, 4}, &hist, QStringLiteral("DATA"));
    report.detail()->addField({45, 0, 40, 4}, &hist, QStringLiteral("Nome"));
    ReportGroup *g = report.addGroup(QStringLiteral("CODIGO"));
    ReportSum *count = report.mainSection()->addSum(QStringLiteral("CODIGO"), g->footer());
    g->header()->setHeight(4);
    g->header()->addValue({0, 0, 60, 4}, [&] { return QStringLiteral("Cliente %1").arg(hist.asInt(QStringLiteral("CODIGO"))); });
    g->footer()->setHeight(4);
    g->footer()->addValue({0, 0, 60, 4}, [&] {
        return QStringLiteral("Fim %1: %2").arg(hist.asInt(QStringLiteral("CODIGO"))).arg(count->count());
    });

    ReportPageStore pages;
    QString error;
    QVERIFY2(report.run(pages, &error), qPrintable(error));
    const QStringList lines = pages.lines();
    QStringList expected;
    for (int customer = 2; customer <= Customers; ++customer) {
        expected.append(QStringLiteral("Cliente %1").arg(customer));
        for (int i = 0; i < RowsPerCustomer; ++i)
            expected.append(QStringLiteral("%1\t%2\tTITULO %3").arg(customer).arg(QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("dd/MM/yy"))).arg(i % 3 + 1));
        expected.append(QStringLiteral("Fim %1: %2").arg(customer).arg(RowsPerCustomer));
    }
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        if (lines[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("line %1: %2, expected %3").arg(i).arg(lines[i], expected[i])));
    }
    // The walk leaves the dataset's filter and order as the caller set them.
    QVERIFY(hist.filtered());
    QCOMPARE(hist.indexFieldNames(), QStringLiteral("CODIGO;DATA"));
    hist.close();
    copies.close();
}

// A run reads its rows in one transaction: a row another counter writes
// while the run is under way, beyond the rows read so far, is not in it.
void TestReportTableSource::runReadsOneMoment()
{
    QSqlDatabase other = TestDb::open(QSqlDatabase::database(QStringLiteral("R")).databaseName(), QStringLiteral("R2"));
    QVERIFY(other.isOpen());
    TableDataset hist(QStringLiteral("TabLocarHist"), QStringLiteral("LOCARHIST"), QStringLiteral("R"));
    QVERIFY(hist.open());
    hist.setFilter(Predicate::equal(QStringLiteral("CODIGO"), 1));
    hist.setFiltered(true);
    hist.setIndexFieldNames(QStringLiteral("DATA"));
    Report report;
    report.setDataset(&hist);
    report.detail()->addField({0, 0, 20, 4}, &hist, QStringLiteral("DATA"));
    int lines = 0;
    QString written;
    report.detail()->beforePrint = [&](ReportRun &run) {
        if (run.detailCount() == 0) {
            QSqlQuery q(other);
            if (!q.exec(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (99999, 1, DATE '2030-01-01', '000001', 0)")))
                written = q.lastError().text();
        }
        ++lines;
        return true;
    };
    report.run();
    QVERIFY2(written.isEmpty(), qPrintable(written));
    QCOMPARE(lines, RowsPerCustomer);
    // The next run, over the rows read again, is a new moment and has the row.
    QVERIFY(hist.refresh());
    lines = 0;
    report.detail()->beforePrint = [&](ReportRun &) { return ++lines > 0; };
    report.run();
    QCOMPARE(lines, RowsPerCustomer + 1);
    hist.close();
    QSqlQuery q(other);
    QVERIFY(q.exec(QStringLiteral("DELETE FROM LOCARHIST WHERE ID = 99999")));
    TestDb::close(QStringLiteral("R2"));
}

QTEST_MAIN(TestReportTableSource)
#include "tst_ReportTableSource.moc"
