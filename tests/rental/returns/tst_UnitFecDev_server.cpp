// The return and the cancellation on a server that goes away: a return
// whose connection drops as its commit goes is looked for (by the token of
// its account rows, or by the open rentals it deletes) and told as the
// database has it; a server killed under the return payment, under the
// return screen or the cancellation is told with the offer to connect
// again, and the next action works.
#include "CounterServer.h"
#include "ReturnFixture.h"
#include "data/MemDataset.h"
#include "database/UnitLogon.h"
#include "returns/ReturnDesk.h"
#include "returns/UnitCancel.h"
#include "returns/UnitFecDev.h"
#include "returns/Unitdovolucao2.h"
#include "shell/SharedState.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

class TestUnitFecDevServer : public QObject
{
    Q_OBJECT
    CounterServer counter{QStringLiteral("fecdev-lost")};
    ReturnFixture db;
    std::unique_ptr<ReturnDesk> desk;

    // The list of the return screen with the copies named, and its hand-over.
    void listed(const QStringList &codes)
    {
        for (const QString &code : codes) {
            const ReturnDesk::Lookup found = desk->lookUp(code);
            QCOMPARE(found.status, ReturnDesk::Status::Found);
            QVERIFY(desk->add(found.rental, 2.0, false));
        }
        ReturnCustomerCode = 42;
        ReturnCustomerBalance = -10;
        ReturnLateTotal = desk->fees();
    }

private slots:
    void initTestCase() { QVERIFY(counter.start()); }

    void init()
    {
        QVERIFY(db.setUp(counter.newDatabase()));
        QVERIFY(!db.logon->isEmbedded());
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL")));
        QVERIFY(db.addCopy(QStringLiteral("A1"), QStringLiteral("AÇÃO NA SELVA")));
        QVERIFY(db.addCopy(QStringLiteral("A2"), QStringLiteral("ALIEN")));
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, QDate(2026, 7, 11)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, QDate(2026, 7, 13)));
        QVERIFY(db.addHistory(500, 42, QStringLiteral("A1")));
        QVERIFY(db.addHistory(500, 42, QStringLiteral("A2")));
        QVERIFY(db.addCash(500, 42, 7.0, 0.0));
        QVERIFY(db.addAccount(42, 10.0, 0.0));
        QVERIFY(db.setTicket(QStringLiteral("Visualizar")));
        desk = std::make_unique<ReturnDesk>(db.logon->Logon());
        counter.answer();
    }
    void cleanup()
    {
        desk.reset();
        db.tearDown();
    }

    void returnWhoseAnswerIsLost_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("received");
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("accountRows"); // of the return, once written
        const int after = int(TcpRelay::Cut::AfterAnswer), before = int(TcpRelay::Cut::BeforeServer);
        // A1 is two days late at 2,00: the late fees and the amount paid
        // come with account rows and their token.
        QTest::newRow("fees paid, the server committed it") << QStringList{"A1", "A2"} << "4" << after << true << 2;
        QTest::newRow("fees paid, the commit never reached it") << QStringList{"A1", "A2"} << "4" << before << false << 2;
        // A2 is due today: no money, only the open rental deleted.
        QTest::newRow("nothing to pay, committed") << QStringList{"A2"} << "0" << after << true << 0;
        QTest::newRow("nothing to pay, never reached it") << QStringList{"A2"} << "0" << before << false << 0;
    }

    void returnWhoseAnswerIsLost()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, received);
        QFETCH(int, cut);
        QFETCH(bool, written);
        QFETCH(int, accountRows);
        listed(codes);
        const int open = db.count(QStringLiteral("LOCARFIC"));
        const int account = db.count(QStringLiteral("LOCARCC"));
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        retypeBox(pay.EditRecebido, received);
        const int cuts = counter.relay->cuts();
        counter.relay->cutAtNextCommit(QString::fromLatin1(TLOGON::ConnectionName), TcpRelay::Cut(cut));
        pay.BtnConfirmar->click();
        QCOMPARE(counter.relay->cuts(), cuts + 1);
        counter.checkOffers(QStringLiteral("Pagamento Devolução"));
        QVERIFY2(counter.toldAny(QStringLiteral("gravação de: devolução")), qPrintable(counter.told()));
        if (written) {
            QVERIFY2(counter.toldAny(QStringLiteral("a gravação foi feita")), qPrintable(counter.told()));
            QVERIFY2(counter.toldAny(QStringLiteral("Imprimir Ticket de Locação?")), qPrintable(counter.told()));
            QCOMPARE(pay.result(), int(QDialog::Accepted));
            QVERIFY(desk->list().isEmpty());
        } else {
            QVERIFY2(counter.toldAny(QStringLiteral("nada foi gravado")), qPrintable(counter.told()));
            QVERIFY(pay.isVisible() && pay.BtnConfirmar->isEnabled());
            QCOMPARE(db.count(QStringLiteral("LOCARFIC")), open);
            QCOMPARE(db.count(QStringLiteral("LOCARCC")), account);
            // Confirmed again, it is written once.
            pay.BtnConfirmar->click();
            QCOMPARE(pay.result(), int(QDialog::Accepted));
        }
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), open - int(codes.size()));
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), account + accountRows);
        QCOMPARE(db.single(QStringLiteral("SELECT COUNT(DISTINCT LANCAMENTO) FROM LOCARCC WHERE LANCAMENTO IS NOT NULL")).toInt(),
                 accountRows ? 1 : 0);
        QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM LOCACAO WHERE STATUS = 'Disponivel'")).toInt(), int(codes.size()));
    }

    // The clerk declined to connect again, so the return could not be
    // looked for: the next confirmation looks for it first. Found, it is
    // the return done, its ticket offered; not there, it is booked once.
    void returnLeftUnsettledIsLookedForFirst_data() { CounterServer::addCuts(); }

    void returnLeftUnsettledIsLookedForFirst()
    {
        QFETCH(int, cut);
        QFETCH(bool, written);
        listed({QStringLiteral("A1"), QStringLiteral("A2")});
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        retypeBox(pay.EditRecebido, QStringLiteral("4"));
        counter.declines = 1;
        counter.relay->cutAtNextCommit(QString::fromLatin1(TLOGON::ConnectionName), TcpRelay::Cut(cut));
        pay.BtnConfirmar->click();
        QVERIFY2(counter.toldAny(QStringLiteral("Não foi possível conferir")), qPrintable(counter.told()));
        QVERIFY(!counter.toldAny(QStringLiteral("Imprimir Ticket de Locação?")));
        QVERIFY(pay.isVisible() && pay.BtnConfirmar->isEnabled());
        pay.BtnConfirmar->click();
        QVERIFY2(counter.toldAny(QStringLiteral("Conferido no banco de dados: a gravação foi feita")) == written, qPrintable(counter.told()));
        QVERIFY2(counter.toldAny(QStringLiteral("Imprimir Ticket de Locação?")), qPrintable(counter.told()));
        QCOMPARE(pay.result(), int(QDialog::Accepted));
        QVERIFY(desk->list().isEmpty());
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 0);
        QCOMPARE(db.rows(QStringLiteral("SELECT DEBITO, CREDITO, HISTORICO FROM LOCARCC WHERE DATA = ? ORDER BY ID"),
                         {ReturnFixture::today()}),
                 (QStringList{"4|-|Atrasos", "-|4|Cred Ref Desconto"}));
    }

    // Killed while the clerk is in the return payment: nothing is written,
    // the clerk connects again once it is back and confirms the return.
    void serverKilledMidReturn()
    {
        listed({QStringLiteral("A1"), QStringLiteral("A2")});
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        retypeBox(pay.EditRecebido, QStringLiteral("4"));
        counter.killUntilOffered();
        pay.BtnConfirmar->click();
        counter.checkOffers(QStringLiteral("Pagamento Devolução"));
        QVERIFY2(counter.toldAny(QStringLiteral("nada foi gravado")), qPrintable(counter.told()));
        QVERIFY(pay.isVisible() && pay.BtnConfirmar->isEnabled());
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 2);
        pay.BtnConfirmar->click();
        QCOMPARE(pay.result(), int(QDialog::Accepted));
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 0);
        QCOMPARE(db.rows(QStringLiteral("SELECT DEBITO, CREDITO, HISTORICO FROM LOCARCC WHERE DATA = ? ORDER BY ID"),
                         {ReturnFixture::today()}),
                 (QStringList{"4|-|Atrasos", "-|4|Cred Ref Desconto"}));
    }

    // The server went away and came back before the return screen opened
    // from the menu: it offers to connect again and then finds the copies.
    void returnScreenOpenedAfterTheServerCameBack()
    {
        counter.server.kill();
        QString output;
        QVERIFY2(counter.server.restart(&output), qPrintable(output));
        TFormDevolucao2 screen;
        QCOMPARE(counter.offers.size(), 1);
        counter.checkOffers(QStringLiteral("Locação de Filmes"));
        ReturnFixture::showActive(screen);
        QVERIFY(!counter.toldAny(QStringLiteral("Nada será gravado")));
        retypeBox(screen.EditCodigo, QStringLiteral("A1"));
        QCOMPARE(screen.EditCliente->text(), QStringLiteral("000042"));
        QCOMPARE(screen.LabelNome->text(), QStringLiteral("FULANO DE TAL"));
        QCOMPARE(screen.EditPoder->text().trimmed(), QStringLiteral("2"));
    }

    // Killed under the cancellation screen: the look-up offers to connect
    // again, and once connected the rental is found and cancelled.
    void serverKilledUnderTheCancellation()
    {
        TFormCancel screen;
        ReturnFixture::showActive(screen);
        screen.EditNumero->setText(QStringLiteral("500"));
        counter.killUntilOffered();
        screen.BtnLocalizar->click();
        counter.checkOffers(QStringLiteral("Cancelamento de Locação"));
        screen.BtnLocalizar->click();
        QCOMPARE(screen.ListBox1->count(), 2);
        QCOMPARE(screen.LabelCliente->text(), QStringLiteral("FULANO DE TAL"));
        screen.BtnConfirma->click();
        QVERIFY2(counter.toldAny(RentalCancellation::cancelledMessage()), qPrintable(counter.told()));
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 0);
        QCOMPARE(db.count(QStringLiteral("LOCARHIST")), 0);
        QCOMPARE(db.count(QStringLiteral("LOCARCAIXA")), 0);
    }
};

QTEST_MAIN(TestUnitFecDevServer)
#include "tst_UnitFecDev_server.moc"
