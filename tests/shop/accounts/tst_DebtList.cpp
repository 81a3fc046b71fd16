// The debt list: every customer's LIMITE set to the account balance, the
// customers whose balance is not zero listed with a grand total, the list
// read in the transaction that set the figures, and two counters running
// it at once.
#include "AccountsStore.h"
#include "accounts/DebtList.h"
#include "accounts/UnitRelBaixa.h"
#include "accounts/UnitRelRBaiQui.h"
#include "data/Transaction.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {
const QString Header = QStringLiteral("CODIGO\tCLIENTE\tSALDO DEVEDOR");

// The lines of the list under its column titles.
QStringList body(const ReportPages &pages)
{
    const QStringList lines = pages.lines();
    const qsizetype at = lines.indexOf(Header);
    return at < 0 ? QStringList{QStringLiteral("<no header>")} : lines.mid(at + 1);
}
}

class TestDebtList : public QObject
{
    Q_OBJECT
    AccountsStore store;

    // The edge cases of the list, one customer each.
    bool addAccounts()
    {
        const QDate day(2026, 7, 1);
        return store.addCustomer(1, QStringLiteral("PAGOU TUDO")) && store.addEntry(1, day, 30.0, {})
            && store.addEntry(1, day, {}, 30.0) && store.addCustomer(2, QStringLiteral("COM CREDITO"))
            && store.addEntry(2, day, {}, 5.0) && store.addCustomer(3, QStringLiteral("DEVENDO"))
            && store.addEntry(3, day, 20.0, {}) && store.addEntry(3, day, {}, 7.5)
            // Cents that do not add up exactly in binary: still zero.
            && store.addCustomer(4, QStringLiteral("CENTAVOS")) && store.addEntry(4, day, 0.3, {})
            && store.addEntry(4, day, {}, 0.1) && store.addEntry(4, day, {}, 0.2)
            && store.addCustomer(5, QStringLiteral("SEM LANCAMENTOS"))
            // A figure left by an earlier run goes with this one.
            && store.exec(QStringLiteral("UPDATE CLIENTES SET LIMITE = 99 WHERE CODIGO = 5"))
            // An entry of a code no customer has counts nowhere.
            && store.addEntry(77, day, 50.0, {});
    }

    QStringList limits() { return store.rows(QStringLiteral("SELECT CODIGO, LIMITE FROM CLIENTES ORDER BY CODIGO")); }
    QStringList balances()
    {
        QStringList out;
        for (int code = 1; code <= 5; ++code)
            out << QStringLiteral("%1|%2").arg(code).arg(store.balance(code));
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(store.setUp());
        QVERIFY(addAccounts());
    }
    void cleanup() { store.tearDown(); }

    // The run that sets the figures and the report's first pages, together.
    void listAndFigures()
    {
        TTabela &t = *store.tabela;
        TFormRelRBaiQui form(t.TabCliente, t.TabEmpresa);
        ReportDocumentSink pages;
        QString error;
        QVERIFY2(DebtList::run(store.logon->Logon(), *t.TabCliente, form.QuickRep1(), pages, &error), qPrintable(error));
        const ReportDocument doc = pages.take();
        QCOMPARE(doc.lines().value(0), QStringLiteral("Contas a Receber - Relatório de clientes em débito"));
        QCOMPARE(body(doc), (QStringList{"2\tCOM CREDITO\t5,00", "3\tDEVENDO\t-12,50", "TOTAL GERAL\t-7,50"}));
        QCOMPARE(doc.pages[0].find(QStringLiteral("-7,50")).value(0).text, QStringLiteral("       -7,50"));
        QCOMPARE(limits(), (QStringList{"1|0", "2|5", "3|-12.5", "4|0", "5|0"}));
        QCOMPARE(limits(), balances());
        QCOMPARE(form.TotalCents(), 0); // zero again after the summary
        DebtList::end(*t.TabCliente);
        QVERIFY(!t.TabCliente->filtered());
    }

    void dialogOutput_data()
    {
        QTest::addColumn<bool>("printAtOnce");
        QTest::newRow("Video/Impressora") << false;
        QTest::newRow("Impressora") << true;
    }

    // The dialog as the menu opens it: "Video/Impressora" chosen, and the
    // report the output choice asks for; printing from the preview (a new
    // run) totals afresh.
    void dialogOutput()
    {
        QFETCH(bool, printAtOnce);
        TFormRelBaixa dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral(".: Listagem de Débito :."));
        QVERIFY(dialog.RadioVideo->isChecked());
        dialog.RadioImpressora->setChecked(printAtOnce);
        QList<QStringList> shown, printed;
        dialog.showReport = [&](ReportForm &form) {
            shown << body(form.Run()) << body(form.Run());
        };
        dialog.printReport = [&](ReportForm &form, QString *) {
            printed << body(form.Run());
            return true;
        };
        dialog.BitBtn1->click();
        const QStringList list{"2\tCOM CREDITO\t5,00", "3\tDEVENDO\t-12,50", "TOTAL GERAL\t-7,50"};
        const QList<QStringList> none;
        QCOMPARE(shown, printAtOnce ? none : (QList<QStringList>{list, list}));
        QCOMPARE(printed, printAtOnce ? QList<QStringList>{list} : none);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(limits(), balances());
    }

    // Another counter half way through a run of its own (figures raised row
    // by row, a payment booked) while this one runs: this run waits, starts
    // over on the other's commit, and both leave the balances as they are.
    void twoCountersAtOnce()
    {
        const QString path = store.logon->databaseName();
        const qint64 mine = TestDb::attachmentId(store.logon->Logon());
        std::atomic<int> stage = 0; // 1 the other holds its rows, 2 it committed after this one waited, -1 failed
        QString otherError;
        std::unique_ptr<QThread> other(QThread::create([&] {
            {
                QSqlDatabase holder = TestDb::open(path, QStringLiteral("other"));
                QSqlDatabase watch = TestDb::open(path, QStringLiteral("watch"));
                QSqlQuery q(holder);
                if (!holder.transaction() || !q.exec(QStringLiteral("UPDATE CLIENTES SET LIMITE = COALESCE(LIMITE, 0) + 1000"))
                    || !q.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, CREDITO) VALUES (GEN_ID(LOCARCC, 1), 3, "
                                              "DATE '2026-07-13', 2.5)"))) {
                    otherError = q.lastError().text();
                    stage = -1;
                } else {
                    stage = 1;
                    const bool waited = TestDb::waitsOnAnother(watch, mine);
                    if (!waited || !holder.commit()) {
                        otherError = waited ? holder.lastError().text() : QStringLiteral("this counter never waited");
                        holder.rollback();
                        stage = -1;
                    } else {
                        stage = 2;
                    }
                }
            }
            TestDb::close(QStringLiteral("other"));
            TestDb::close(QStringLiteral("watch"));
        }));
        other->start();
        const auto joined = qScopeGuard([&] { other->wait(); });
        QVERIFY(QTest::qWaitFor([&] { return stage != 0; }, 20000));
        QVERIFY2(stage == 1, qPrintable(otherError));

        const quint64 conflictsBefore = TransactionScope::conflictsMet();
        TTabela &t = *store.tabela;
        TFormRelRBaiQui form(t.TabCliente, t.TabEmpresa);
        ReportDocumentSink pages;
        QString error;
        QVERIFY2(DebtList::run(store.logon->Logon(), *t.TabCliente, form.QuickRep1(), pages, &error), qPrintable(error));
        QVERIFY(other->wait(30000));
        QVERIFY2(stage == 2, qPrintable(otherError));
        QVERIFY(TransactionScope::conflictsMet() > conflictsBefore);
        QCOMPARE(body(pages.take()), (QStringList{"2\tCOM CREDITO\t5,00", "3\tDEVENDO\t-10,00", "TOTAL GERAL\t-5,00"}));
        QCOMPARE(limits(), balances());
    }
};

QTEST_MAIN(TestDebtList)
#include "tst_DebtList.moc"
