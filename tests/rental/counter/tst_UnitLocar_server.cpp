// The rental counter on a server that goes away: a rental or a payment on
// account whose connection drops as its commit goes is looked for and told
// as the database has it, never booked twice; a server killed under the
// checkout is told in Portuguese with the offer to connect again, and the
// next try, and a screen opened afterwards, work.
#include "CounterServer.h"
#include "RentalFixture.h"
#include "ReturnFixture.h"
#include "counter/RentalCheckout.h"
#include "counter/UnitFecha.h"
#include "counter/UnitLocar.h"
#include "data/MemDataset.h"
#include "database/UnitLogon.h"
#include "shell/SharedState.h"
#include "widgets/Input.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestUnitLocarServer : public QObject
{
    Q_OBJECT
    CounterServer counter{QStringLiteral("locar-lost")};
    RentalFixture store;

    // Customer 124 (no birthday to tell) with copy 000101 in the cart.
    void fillCart(TFormLocar &form)
    {
        ReturnFixture::showActive(form);
        retypeBox(form.Edit1, QStringLiteral("124"));
        QCOMPARE(form.Label5->text(), QStringLiteral("PEDRO SEM NASCIMENTO"));
        retypeBox(form.Edit2, QStringLiteral("000101"));
        QTest::keyClick(form.MaskEdit3, Qt::Key_Return);
        QTest::keyClick(form.BitBtn2, Qt::Key_Return);
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 1);
    }

    // A payment of 25,00 by customer 124 typed on the account tab.
    void fillPayment(TFormLocar &form)
    {
        ReturnFixture::showActive(form);
        form.PageControl1->setCurrentIndex(1);
        retypeBox(form.Edit7, QStringLiteral("124"));
        QCOMPARE(form.Label40->text(), QStringLiteral("PEDRO SEM NASCIMENTO"));
        form.Edit8->setText(QStringLiteral("25"));
        form.MaskEdit4->setText(QStringLiteral("11/03/24"));
        form.Edit9->setText(QStringLiteral("PARCELA"));
    }

    // "[F5]" and the checkout paid in cash; before sets up what happens
    // just before its confirm button is pressed.
    int confirm(TFormLocar &form, const std::function<void()> &before = {})
    {
        onModal<TFormFecha>([before](TFormFecha *f) {
            if (before)
                before();
            f->BitBtn3->click();
        });
        form.BitBtn5->click();
        return RentalControl;
    }

    int rowsOf(int control)
    {
        return store.count(QStringLiteral("LOCARHIST"), QStringLiteral("CONTROLE = ?"), {control})
            + store.count(QStringLiteral("LOCARCAIXA"), QStringLiteral("CONTROLE = ?"), {control})
            + store.count(QStringLiteral("LOCARFIC"), QStringLiteral("CONTROLE = ?"), {control});
    }

    void checkOffer() { counter.checkOffers(QStringLiteral(":. Locação de Filmes :.")); }

private slots:
    void initTestCase() { QVERIFY(counter.start()); }

    void init()
    {
        QVERIFY(store.setUpStore(counter.newDatabase()));
        QVERIFY(!store.logon->isEmbedded());
        QVERIFY(store.exec(QStringLiteral("UPDATE SETPROM SET PRINT = 'Visualizar', TIPOCUPOM = 'N', LFINAL = 0")));
        RentalCheckouts::set(&FechaCheckout::create);
        SelectedDependent.clear();
        counter.answer();
    }
    void cleanup()
    {
        RentalCheckouts::set({});
        store.tearDownStore();
    }

    void rentalWhoseAnswerIsLost_data() { CounterServer::addCuts(); }

    void rentalWhoseAnswerIsLost()
    {
        QFETCH(int, cut);
        QFETCH(bool, written);
        TFormLocar form(*store.tabela);
        fillCart(form);
        const int cuts = counter.relay->cuts();
        const int first = confirm(form, [&] { counter.relay->cutAtNextCommit(QString::fromLatin1(TLOGON::ConnectionName), TcpRelay::Cut(cut)); });
        QCOMPARE(counter.relay->cuts(), cuts + 1);
        checkOffer();
        QVERIFY2(counter.toldAny(QStringLiteral("gravação de: locação %1").arg(first)), qPrintable(counter.told()));
        if (written) {
            QVERIFY2(counter.toldAny(QStringLiteral("a gravação foi feita")), qPrintable(counter.told()));
            // Told as done: the ticket is offered, the screen closes.
            QVERIFY2(counter.toldAny(QStringLiteral("Imprimir Ticket de Locação?")), qPrintable(counter.told()));
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(store.tabela->TabLocPedido->recordCount(), 0);
            QCOMPARE(rowsOf(first), 3);
        } else {
            QVERIFY2(counter.toldAny(QStringLiteral("nada foi gravado")), qPrintable(counter.told()));
            QVERIFY(form.isVisible());
            QCOMPARE(rowsOf(first), 0);
            // The cart stayed: the next "[F5]" books it, once.
            QCOMPARE(store.tabela->TabLocPedido->recordCount(), 1);
            const int second = confirm(form);
            QVERIFY(second != first);
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(rowsOf(first), 0);
            QCOMPARE(rowsOf(second), 3);
        }
        QCOMPARE(store.count(QStringLiteral("LOCARHIST"), QStringLiteral("CODFILME = '000101'")), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 1);
        QCOMPARE(store.single(QStringLiteral("SELECT LOCACAO FROM LOCACAO WHERE CODIGO = '000101'")).toInt(), 6);
    }

    void paymentWhoseAnswerIsLost_data() { CounterServer::addCuts(); }

    void paymentWhoseAnswerIsLost()
    {
        QFETCH(int, cut);
        QFETCH(bool, written);
        TFormLocar form(*store.tabela);
        fillPayment(form);
        const int cuts = counter.relay->cuts();
        counter.relay->cutAtNextCommit(QString::fromLatin1(TLOGON::ConnectionName), TcpRelay::Cut(cut));
        form.BitBtn17->click();
        QCOMPARE(counter.relay->cuts(), cuts + 1);
        checkOffer();
        const QString credits = QStringLiteral("HISTORICO = 'PARCELA' AND CREDITO = 25 AND LANCAMENTO IS NOT NULL");
        if (written) {
            QVERIFY2(counter.toldAny(QStringLiteral("a gravação foi feita")), qPrintable(counter.told()));
            QVERIFY2(counter.toldAny(QStringLiteral("Imprimir Recibo ?")), qPrintable(counter.told()));
            QCOMPARE(form.Edit7->text(), QStringLiteral("0"));
        } else {
            QVERIFY2(counter.toldAny(QStringLiteral("nada foi gravado")), qPrintable(counter.told()));
            QCOMPARE(store.count(QStringLiteral("LOCARCC"), credits), 0);
            // The boxes kept what was typed: confirmed again, it is booked.
            QCOMPARE(form.Edit8->text(), QStringLiteral("25"));
            form.BitBtn17->click();
        }
        QCOMPARE(store.count(QStringLiteral("LOCARCC"), credits), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA"), QStringLiteral("DEVOLUCAO = 25")), 1);
        // Pressed once more with the boxes emptied, nothing more is booked.
        form.BitBtn17->click();
        QCOMPARE(store.count(QStringLiteral("LOCARCC"), credits), 1);
    }

    // The clerk declined to connect again, so the rental could not be
    // looked for: the next "[F5]" looks for it first. Found, it is the
    // rental done (its ticket offered, the screen closed, no second
    // checkout); not there, the cart goes to a checkout of its own.
    void rentalLeftUnsettledIsLookedForFirst_data() { CounterServer::addCuts(); }

    void rentalLeftUnsettledIsLookedForFirst()
    {
        QFETCH(int, cut);
        QFETCH(bool, written);
        TFormLocar form(*store.tabela);
        fillCart(form);
        counter.declines = 1;
        const int first = confirm(form, [&] { counter.relay->cutAtNextCommit(QString::fromLatin1(TLOGON::ConnectionName), TcpRelay::Cut(cut)); });
        QVERIFY2(counter.toldAny(QStringLiteral("Não foi possível conferir")), qPrintable(counter.told()));
        QVERIFY(!counter.toldAny(QStringLiteral("Imprimir Ticket de Locação?")));
        QVERIFY(form.isVisible());
        if (written) {
            form.BitBtn5->click();
            QVERIFY2(counter.toldAny(QStringLiteral("Conferido no banco de dados: a gravação foi feita")), qPrintable(counter.told()));
            QVERIFY2(counter.toldAny(QStringLiteral("Imprimir Ticket de Locação?")), qPrintable(counter.told()));
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(rowsOf(first), 3);
        } else {
            const int second = confirm(form);
            QVERIFY(!counter.toldAny(QStringLiteral("Conferido no banco de dados: a gravação foi feita")));
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(rowsOf(first), 0);
            QCOMPARE(rowsOf(second), 3);
        }
        QCOMPARE(store.count(QStringLiteral("LOCARHIST"), QStringLiteral("CODFILME = '000101'")), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 1);
    }

    // The clerk declined to connect again, so the payment could not be
    // looked for: the next confirmation looks for it first, finds it, and
    // books nothing more, whatever the boxes hold by then.
    void paymentLeftUnsettledIsLookedForFirst()
    {
        TFormLocar form(*store.tabela);
        fillPayment(form);
        counter.declines = 1;
        counter.relay->cutAtNextCommit(QString::fromLatin1(TLOGON::ConnectionName), TcpRelay::Cut::AfterAnswer);
        form.BitBtn17->click();
        QVERIFY2(counter.toldAny(QStringLiteral("Não foi possível conferir")), qPrintable(counter.told()));
        QVERIFY(!counter.toldAny(QStringLiteral("Imprimir Recibo ?")));
        form.Edit8->setText(QStringLiteral("30"));
        form.BitBtn17->click();
        QVERIFY2(counter.toldAny(QStringLiteral("Conferido no banco de dados: a gravação foi feita")), qPrintable(counter.told()));
        QVERIFY2(counter.toldAny(QStringLiteral("Imprimir Recibo ?")), qPrintable(counter.told()));
        QCOMPARE(store.count(QStringLiteral("LOCARCC"), QStringLiteral("HISTORICO = 'PARCELA'")), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARCC"), QStringLiteral("HISTORICO = 'PARCELA' AND CREDITO = 25")), 1);
        QCOMPARE(form.Edit8->text(), QStringLiteral("0"));
    }

    // Killed while the clerk is in the checkout: nothing is half written,
    // the clerk hears why, connects again once it is back, and "[F5]" then
    // books the rental.
    void serverKilledMidCheckout()
    {
        TFormLocar form(*store.tabela);
        fillCart(form);
        confirm(form, [&] { counter.killUntilOffered(); });
        checkOffer();
        QVERIFY2(counter.toldAny(QStringLiteral("nada foi gravado")), qPrintable(counter.told()));
        QVERIFY(form.isVisible());
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 0);
        // The server may hand out the number again: a number it drew for no
        // rental may have been lost with it.
        const int control = confirm(form);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(rowsOf(control), 3);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 1);
        QCOMPARE(store.single(QStringLiteral("SELECT STATUS FROM LOCACAO WHERE CODIGO = '000101'")).toString(), QStringLiteral("Locado"));
    }

    // The server went away and came back while no screen was open: the
    // rental screen opened from the menu (no reconnection before it) offers
    // to connect again and then works, its search included.
    void screenOpenedAfterTheServerCameBack()
    {
        counter.server.kill();
        QString output;
        QVERIFY2(counter.server.restart(&output), qPrintable(output));
        TFormLocar form(*store.tabela);
        checkOffer();
        QCOMPARE(counter.offers.size(), 1);
        fillCart(form);
        QVERIFY(store.tabela->TabCliente->active());
        const int control = confirm(form);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(rowsOf(control), 3);
    }
};

QTEST_MAIN(TestUnitLocarServer)
#include "tst_UnitLocar_server.moc"
