// The return payment window: its figures, the "Troco/Falta" line, and the
// confirmation that writes first and prints the ticket afterwards.
#include "files/LineFile.h"
#include "data/MemDataset.h"
#include "returns/ReturnDesk.h"
#include "ReturnFixture.h"
#include "shell/SharedState.h"
#include "returns/UnitFecDev.h"
#include "returns/Unitdovolucao2.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

class TestUnitFecDev : public QObject
{
    Q_OBJECT
    ReturnFixture db;
    std::unique_ptr<ReturnDesk> desk;

    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // The return screen's list with A1 (two days late at 2,00) and A2, and
    // its hand-over.
    void returnTwoCopies()
    {
        for (const char *code : {"A1", "A2"}) {
            const ReturnDesk::Lookup found = desk->lookUp(QLatin1String(code));
            QCOMPARE(found.status, ReturnDesk::Status::Found);
            QVERIFY(desk->add(found.rental, 2.0, false));
        }
        ReturnCustomerCode = 42;
        ReturnCustomerBalance = -10;
        ReturnLateTotal = desk->fees();
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL")));
        QVERIFY(db.addCopy(QStringLiteral("A1"), QStringLiteral("AÇÃO NA SELVA")));
        QVERIFY(db.addCopy(QStringLiteral("A2"), QStringLiteral("ALIEN")));
        QVERIFY(db.notCharged(QDate(2026, 7, 12)));
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, QDate(2026, 7, 10)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, QDate(2026, 7, 13)));
        QVERIFY(db.addAccount(42, 10.0, 0.0));
        QVERIFY(LineFile::save(db.dir->filePath(QStringLiteral("telefone.INI")), {QStringLiteral("(19) 3232-0000")}));
        QVERIFY(LineFile::save(db.dir->filePath(QStringLiteral("MensaDev.INI")), {QStringLiteral("OBRIGADO"), QString()}));
        QVERIFY(db.setTicket(QStringLiteral("Visualizar")));
        CompanyName = QStringLiteral("LOCADORA ESTRELA");
        desk = std::make_unique<ReturnDesk>(db.logon->Logon());
        returnTwoCopies();
    }
    void cleanup()
    {
        desk.reset();
        db.tearDown();
    }

    void balanceLine_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("late");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("received");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("hint");
        const QString owes = QStringLiteral("Lançar falta C/C Cliente");
        QTest::newRow("nothing paid yet") << 0.0 << 4.0 << 0.0 << 0.0 << "Falta" << "-4,00" << owes;
        QTest::newRow("paid in full") << 0.0 << 4.0 << 0.0 << 4.0 << "Troco" << "0,00" << "";
        QTest::newRow("discount and payment together") << -10.0 << 4.0 << 2.0 << 12.0 << "Troco" << "0,00" << "";
        QTest::newRow("paid more than owed") << -10.0 << 4.0 << 0.0 << 20.0 << "Troco" << "6,00" << "";
        QTest::newRow("earlier debt left") << -10.0 << 4.0 << 0.0 << 4.0 << "Falta" << "-10,00" << owes;
    }

    // What the account holds after the bookings, the way they book it.
    void balanceLine()
    {
        QFETCH(double, balance);
        QFETCH(double, late);
        QFETCH(double, discount);
        QFETCH(double, received);
        QFETCH(QString, caption);
        QFETCH(QString, amount);
        QFETCH(QString, hint);
        const ReturnBalanceLine line = returnBalanceLine(balance, late, discount, received);
        QCOMPARE(line.caption, caption);
        QCOMPARE(line.amount, amount);
        QCOMPARE(line.hint, hint);
    }

    void opening()
    {
        TFormFecDev pay(desk->list());
        QCOMPARE(pay.windowTitle(), QStringLiteral(".: Pagamento Devolução :."));
        QCOMPARE(pay.LabelCliente->text(), QStringLiteral("Cliente FULANO DE TAL"));
        QCOMPARE(pay.EditDebito->text(), QStringLiteral("-10,00"));
        QCOMPARE(pay.EditAtraso->text(), QStringLiteral("-4,00"));
        QCOMPARE(pay.EditTotal->text(), QStringLiteral("-14,00"));
        QCOMPARE(pay.Forma->checkedId(), 1);
        QCOMPARE(pay.LabelTrocoFalta->text(), QStringLiteral("Falta"));
        QCOMPARE(pay.LabelTrocoValor->text(), QStringLiteral("-14,00"));
    }

    // Fee 4,00 paid 4,00 in cash: the rows are committed before the one
    // question, and Yes shows the ticket twice.
    void paidInCash()
    {
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        retype(pay.EditDesconto, QStringLiteral("abc"));
        QCOMPARE(pay.EditDesconto->text(), QStringLiteral("0,00"));
        // Enter from the discount lands on the amount with its text selected.
        QCOMPARE(QApplication::focusWidget(), pay.EditRecebido);
        QTest::keyClicks(pay.EditRecebido, QStringLiteral("4"));
        QTest::keyClick(pay.EditRecebido, Qt::Key_Return);
        QCOMPARE(pay.EditRecebido->text(), QStringLiteral("4,00"));
        QCOMPARE(QApplication::focusWidget(), pay.BtnConfirmar);
        QCOMPARE(pay.LabelTrocoValor->text(), QStringLiteral("-10,00"));

        int rowsWhenAsked = -1;
        Messages::setResponder([&](const Messages::Request &r) {
            db.messages << r.text;
            rowsWhenAsked = db.count(QStringLiteral("LOCARCC"));
            return QMessageBox::Yes;
        });
        const qint64 number = CurrentGeneratorValue(QStringLiteral("FOTOS")) + 1;
        ViewerWatch watch;
        pay.BtnConfirmar->click();
        QCOMPARE(db.messages, QStringList{"           Imprimir Ticket de Locação?        "});
        QCOMPARE(rowsWhenAsked, 3);
        QCOMPARE(db.rows(QStringLiteral("SELECT DEBITO, CREDITO, HISTORICO FROM LOCARCC WHERE DATA = ? ORDER BY ID"),
                         {ReturnFixture::today()}),
                 (QStringList{"4|-|Atrasos", "-|4|Cred Ref Desconto"}));
        QCOMPARE(db.rows(QStringLiteral("SELECT AVISTA, DESCONTO, CLIENTE FROM LOCARCAIXA")), QStringList{"4|0|42"});
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, STATUS FROM LOCACAO ORDER BY CODIGO")),
                 (QStringList{"A1|Disponivel", "A2|Disponivel"}));
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 0);

        QCOMPARE(watch.shown.size(), 2);
        QCOMPARE(watch.shown.at(0), watch.shown.at(1));
        const QStringList ticket = watch.shown.at(0).split(QLatin1Char('\n'));
        QCOMPARE(ticket.at(1), QStringLiteral("                     Devolucao  N:%1").arg(number));
        QCOMPARE(ticket.at(2), QStringLiteral("Ziraroda:LOCADORA ESTRELA"));
        QCOMPARE(ticket.at(5), QStringLiteral("Telefone Ziraroda  :(19) 3232-0000"));
        QCOMPARE(StorePhone, QStringLiteral("(19) 3232-0000"));
        QCOMPARE(ticket.at(7), QStringLiteral("Data Devolucao : 13/07/26/14:05:33"));
        QCOMPARE(ticket.mid(9, 2), (QStringList{" - AÇÃO NA SELVA", " - ALIEN"}));
        QCOMPARE(ticket.mid(13, 5), (QStringList{"Recebemos  R$  4,00", " Pago em Dinheiro", "",
                                                 "Saldo em C/Corrente:     -10,00", "OBRIGADO"}));
        QVERIFY(desk->list().isEmpty());
        QCOMPARE(pay.result(), int(QDialog::Accepted));
    }

    void ticketOutput_data()
    {
        QTest::addColumn<QString>("tipoCupom");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("tickets");
        const QStringList question{"           Imprimir Ticket de Locação?        "};
        QTest::newRow("answered No") << "N" << QMessageBox::No << question << 0;
        QTest::newRow("TIPOCUPOM S") << "S" << QMessageBox::Yes << QStringList() << 0;
    }

    // Whether or not a ticket goes out, the return is written.
    void ticketOutput()
    {
        QFETCH(QString, tipoCupom);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QStringList, asked);
        QFETCH(int, tickets);
        QVERIFY(db.setTicket(QStringLiteral("Visualizar"), tipoCupom));
        db.answer = answer;
        TFormFecDev pay(desk->list());
        ViewerWatch watch;
        pay.BtnConfirmar->click();
        QTest::qWait(30);
        QCOMPARE(db.messages, asked);
        QCOMPARE(watch.shown.size(), tickets);
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 0);
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), 2);
    }

    // A database failure writes nothing: the window stays open with its
    // list and may be confirmed again.
    void failureKeepsTheWindow()
    {
        QVERIFY(db.failOn(QStringLiteral("LOCACAO"), QStringLiteral("UPDATE")));
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        pay.BtnConfirmar->click();
        QCOMPARE(db.messages.size(), 1);
        QVERIFY(db.messages.first().contains(QStringLiteral("forced failure")));
        QVERIFY(pay.isVisible());
        QVERIFY(pay.BtnConfirmar->isEnabled());
        QCOMPARE(desk->list().recordCount(), 2);
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), 1);
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 2);
    }

    // Another counter took A2 back meanwhile: nothing is written and the
    // return is left, to be taken again.
    void copyReturnedElsewhere()
    {
        QVERIFY(db.exec(QStringLiteral("DELETE FROM LOCARFIC WHERE CODIGO = ?"), {QStringLiteral("A2")}));
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        pay.BtnConfirmar->click();
        QCOMPARE(db.messages.size(), 1);
        QVERIFY(db.messages.first().contains(QStringLiteral("A2")));
        QVERIFY(!pay.isVisible());
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), 1);
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, STATUS FROM LOCACAO ORDER BY CODIGO")),
                 (QStringList{"A1|Locado", "A2|Locado"}));
    }

    void leavingWritesNothing()
    {
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        pay.BtnRetornar->click();
        QVERIFY(!pay.isVisible());
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), 1);
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 2);
        QCOMPARE(db.messages, QStringList());
    }
};

QTEST_MAIN(TestUnitFecDev)
#include "tst_UnitFecDev.moc"
