// The return payment window: its figures, the "Troco/Falta" line, and the
// confirmation that writes first and prints the ticket afterwards.
#include "base/Amount.h"
#include "cash/UnitFDQui.h"
#include "cash/UnitFecDia.h"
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

// Drives the TFormFecDev payment window over the desk's list. Its checks cover the figures, the
// validation of each box, and what each confirmation writes and prints.
class TestUnitFecDev : public QObject
{
    Q_OBJECT
    ReturnFixture db;
    // Filled in init by returnTwoCopies and handed to each window as its list. It is reset before
    // tearDown.
    std::unique_ptr<ReturnDesk> desk;

    // Enter is what commits a box: it formats the text, runs the box's check and moves the focus.
    // A test that only typed would check none of that.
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
            // A1 was rented on day 10 and comes back on day 13, with day 12 not charged: 2 days at
            // 200 cents, 400 cents. A2 was rented on day 13 and adds nothing.
            QVERIFY(desk->add(found.rental, 200, false));
        }
        // The window reads these shared values, not the desk: customer code 42, a balance of
        // -10,00, and the desk's 400 cents of fees turned into 4.0.
        ReturnCustomerCode = 42;
        ReturnCustomerBalance = -10;
        ReturnLateTotal = Amount::toDouble(desk->fees());
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL")));
        // An accented title, checked on the ticket to show it is printed as written.
        QVERIFY(db.addCopy(QStringLiteral("A1"), QStringLiteral("AÇÃO NA SELVA")));
        QVERIFY(db.addCopy(QStringLiteral("A2"), QStringLiteral("ALIEN")));
        QVERIFY(db.notCharged(QDate(2026, 7, 12)));
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, QDate(2026, 7, 10)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, QDate(2026, 7, 13)));
        // A debit of 10,00 gives customer 42 one account row before any confirmation. That is why
        // the untouched cases expect a LOCARCC count of 1.
        QVERIFY(db.addAccount(42, 10.0, 0.0));
        // The phone line and the closing message are read from files in the fixture's folder. The
        // message file ends with an empty line.
        QVERIFY(LineFile::save(db.dir->filePath(QStringLiteral("telefone.INI")), {QStringLiteral("(19) 3232-0000")}));
        QVERIFY(LineFile::save(db.dir->filePath(QStringLiteral("MensaDev.INI")), {QStringLiteral("OBRIGADO"), QString()}));
        QVERIFY(db.setTicket(QStringLiteral("Visualizar")));
        // The company name is a shared value that the ticket prints.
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
        // All columns are in cents. The line shows balance - late + discount + received. For
        // example -1000 - 400 + 0 + 2000 = 600 gives "Crédito" 6,00.
        QTest::addColumn<qint64>("balance"); // cents, all of them
        QTest::addColumn<qint64>("late");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("hint");
        const QString owes = QStringLiteral("Lançar falta C/C Cliente");
        const QString kept = QStringLiteral("Fica de crédito na C/C do Cliente: não é troco");
        // A negative result is "Falta" with the hint to book it as owed on the account. Exactly
        // zero is "Saldo" with no hint.
        QTest::newRow("nothing paid yet") << qint64(0) << qint64(400) << qint64(0) << qint64(0) << "Falta" << "-4,00" << owes;
        QTest::newRow("paid in full") << qint64(0) << qint64(400) << qint64(0) << qint64(400) << "Saldo" << "0,00" << "";
        QTest::newRow("discount and payment together") << qint64(-1000) << qint64(400) << qint64(200) << qint64(1200) << "Saldo" << "0,00" << "";
        QTest::newRow("paid more than owed") << qint64(-1000) << qint64(400) << qint64(0) << qint64(2000) << "Crédito" << "6,00" << kept;
        QTest::newRow("earlier credit") << qint64(1000) << qint64(400) << qint64(0) << qint64(0) << "Crédito" << "6,00" << kept;
        // Paying only the fees leaves the earlier debt of 10,00: -1000 - 400 + 400 = -1000.
        QTest::newRow("earlier debt left") << qint64(-1000) << qint64(400) << qint64(0) << qint64(400) << "Falta" << "-10,00" << owes;
    }

    // What the account holds after the bookings, the way they book it:
    // never change to hand back, since every cent received is booked.
    void balanceLine()
    {
        QFETCH(qint64, balance);
        QFETCH(qint64, late);
        QFETCH(qint64, discount);
        QFETCH(qint64, received);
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
        // The balance and the fees are shown as negatives: -10,00 plus -4,00 gives the total of
        // -14,00.
        QCOMPARE(pay.EditDebito->text(), QStringLiteral("-10,00"));
        QCOMPARE(pay.EditAtraso->text(), QStringLiteral("-4,00"));
        QCOMPARE(pay.EditTotal->text(), QStringLiteral("-14,00"));
        // The payment kind starts on button 1.
        QCOMPARE(pay.Forma->checkedId(), 1);
        QCOMPARE(pay.LabelTrocoFalta->text(), QStringLiteral("Falta"));
        // With nothing received, the line shows the whole -14,00 as owed.
        QCOMPARE(pay.LabelTrocoValor->text(), QStringLiteral("-14,00"));
    }

    // Fee 4,00 paid 4,00 in cash: the rows are committed before the one
    // question, and Yes shows the ticket twice.
    void paidInCash()
    {
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        // A discount of "0" is reformatted as "0,00" once Enter commits it.
        retype(pay.EditDesconto, QStringLiteral("0"));
        QCOMPARE(pay.EditDesconto->text(), QStringLiteral("0,00"));
        // Enter from the discount lands on the amount with its text selected.
        QCOMPARE(QApplication::focusWidget(), pay.EditRecebido);
        QTest::keyClicks(pay.EditRecebido, QStringLiteral("4"));
        QTest::keyClick(pay.EditRecebido, Qt::Key_Return);
        QCOMPARE(pay.EditRecebido->text(), QStringLiteral("4,00"));
        QCOMPARE(QApplication::focusWidget(), pay.BtnConfirmar);
        // -1000 - 400 + 0 + 400 = -1000. The earlier debt is still owed after the fees are paid.
        QCOMPARE(pay.LabelTrocoValor->text(), QStringLiteral("-10,00"));

        int rowsWhenAsked = -1;
        // The responder counts LOCARCC rows at the moment the question is asked. The 3 it finds
        // (the setup row plus two new ones) show that the rows are already written by then.
        Messages::setResponder([&](const Messages::Request &r) {
            db.messages << r.text;
            rowsWhenAsked = db.count(QStringLiteral("LOCARCC"));
            return QMessageBox::Yes;
        });
        // The return number on the ticket is expected to be the generator's next value.
        const qint64 number = CurrentGeneratorValue(QStringLiteral("FOTOS")) + 1;
        ViewerWatch watch;
        pay.BtnConfirmar->click();
        QCOMPARE(db.messages, QStringList{"           Imprimir Ticket de Locação?        "});
        QCOMPARE(rowsWhenAsked, 3);
        // Today's account rows: a debit of 4 for the fees and a credit of 4 from the amount
        // received.
        QCOMPARE(db.rows(QStringLiteral("SELECT DEBITO, CREDITO, HISTORICO FROM LOCARCC WHERE DATA = ? ORDER BY ID"),
                         {ReturnFixture::today()}),
                 (QStringList{"4|-|Atrasos", "-|4|Cred Ref Desconto"}));
        QCOMPARE(db.rows(QStringLiteral("SELECT AVISTA, DESCONTO, CLIENTE FROM LOCARCAIXA")), QStringList{"4|0|42"});
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, STATUS FROM LOCACAO ORDER BY CODIGO")),
                 (QStringList{"A1|Disponivel", "A2|Disponivel"}));
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 0);

        // Answering Yes shows the ticket twice, and both copies are identical.
        QCOMPARE(watch.shown.size(), 2);
        QCOMPARE(watch.shown.at(0), watch.shown.at(1));
        const QStringList ticket = watch.shown.at(0).split(QLatin1Char('\n'));
        QCOMPARE(ticket.at(1), QStringLiteral("                     Devolucao  N:%1").arg(number));
        QCOMPARE(ticket.at(2), QStringLiteral("Ziraroda:LOCADORA ESTRELA"));
        QCOMPARE(ticket.at(5), QStringLiteral("Telefone Ziraroda  :(19) 3232-0000"));
        QCOMPARE(StorePhone, QStringLiteral("(19) 3232-0000"));
        // The return date and time come from the fixture's fixed clock.
        QCOMPARE(ticket.at(7), QStringLiteral("Data Devolucao : 13/07/26/14:05:33"));
        QCOMPARE(ticket.mid(9, 2), (QStringList{" - AÇÃO NA SELVA", " - ALIEN"}));
        // The ticket lines give the 4,00 received, the cash kind, a blank line, the balance of
        // -10,00 left on the account, and the closing message.
        QCOMPARE(ticket.mid(13, 5), (QStringList{"Recebemos  R$  4,00", " Pago em Dinheiro", "",
                                                 "Saldo em C/Corrente:     -10,00", "OBRIGADO"}));
        // After a confirmation the desk's list is empty and the dialog ends as accepted.
        QVERIFY(desk->list().isEmpty());
        QCOMPARE(pay.result(), int(QDialog::Accepted));
    }

    void refusedAmounts_data()
    {
        QTest::addColumn<bool>("inReceived"); // typed in "Valor Recebido", else "Desconto"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The discount may not exceed the fees, 4,00 here. Letters, negatives and exponent forms
        // such as "1e308" are refused, even though that last one parses as a number.
        QTest::newRow("discount above the fees") << false << "4,01" << "O valor de \"Desconto\" passa do limite de 4,00.";
        QTest::newRow("discount in letters") << false << "abc" << "O valor de \"Desconto\" não é um número válido.";
        QTest::newRow("negative discount") << false << "-1" << "O valor de \"Desconto\" não pode ser negativo.";
        QTest::newRow("negative amount received") << true << "-4" << "O valor de \"Valor Recebido\" não pode ser negativo.";
        QTest::newRow("amount as an exponent") << true << "1e308" << "O valor de \"Valor Recebido\" não é um número válido.";
        // The received amount is also capped at the largest amount an Amount holds.
        QTest::newRow("amount past what an amount holds")
            << true << "100000000" << "O valor de \"Valor Recebido\" passa do limite de 99999999,99.";
    }

    // A box that holds no amount it may take is refused, naming it, when it
    // is left and at the confirmation, which then writes nothing.
    void refusedAmounts()
    {
        QFETCH(bool, inReceived);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        QLineEdit *box = inReceived ? pay.EditRecebido : pay.EditDesconto;
        retype(box, typed);
        // Leaving the box shows the message once and keeps the focus in the box.
        QCOMPARE(db.messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget(), box);
        db.messages.clear();
        // Confirming repeats the same message and leaves the window open. Only the setup rows
        // remain: one account row, no cash row, and two open rentals.
        pay.BtnConfirmar->click();
        QCOMPARE(db.messages, QStringList{message});
        QVERIFY(pay.isVisible());
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), 1);
        QCOMPARE(db.count(QStringLiteral("LOCARCAIXA")), 0);
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 2);
    }

    // Owing 4,00 of fees on no earlier balance and handing over 5,00: the
    // whole 5,00 is booked in cash and credited, so the 1,00 left over is
    // the customer's credit, not change. The line says so, and the ticket
    // and the day's cash report agree with it: 5,00 in the drawer, 1,00 on
    // the account.
    void moneyLeftOverStaysOnTheAccount()
    {
        // The account is emptied and the shared balance set to 0, so only the fees and the payment
        // affect the line.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM LOCARCC")));
        ReturnCustomerBalance = 0;
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        retype(pay.EditDesconto, QStringLiteral("0"));
        QTest::keyClicks(pay.EditRecebido, QStringLiteral("5"));
        QTest::keyClick(pay.EditRecebido, Qt::Key_Return);
        QCOMPARE(pay.LabelTrocoFalta->text(), QStringLiteral("Crédito"));
        // 0 - 400 + 0 + 500 = 100, shown as "1,00".
        QCOMPARE(pay.LabelTrocoValor->text(), QStringLiteral("1,00"));
        QCOMPARE(pay.LabelTrocoHint->text(), QStringLiteral("Fica de crédito na C/C do Cliente: não é troco"));

        ViewerWatch watch;
        pay.BtnConfirmar->click();
        // The account nets to 1: a credit of 5,00 against the debit of 4,00 for the fees.
        QCOMPARE(db.rows(QStringLiteral("SELECT SUM(CREDITO) - SUM(DEBITO) FROM LOCARCC WHERE CODIGO = 42")), QStringList{"1"});
        QCOMPARE(watch.shown.size(), 2);
        const QStringList ticket = watch.shown.at(0).split(QLatin1Char('\n'));
        QCOMPARE(ticket.mid(13, 4), (QStringList{"Recebemos  R$  5,00", " Pago em Dinheiro", "", "Saldo em C/Corrente:       1,00"}));

        QList<CashRow> rows;
        QString error;
        // The day's cash rows are loaded into the report's work table and the cash report is run
        // over them.
        QVERIFY2(LoadCashRows(db.logon->Logon(), ReturnFixture::today(), ReturnFixture::today(), &rows, &error), qPrintable(error));
        const std::unique_ptr<MemDataset> rela = NewCashWorkTable();
        QVERIFY2(FillCashWorkTable(*rela, rows, &error), qPrintable(error));
        TFormFDQui report(rela.get(), db.tabela->TabEmpresa);
        const QStringList lines = report.Run().lines();
        // The totals line: cash 5,00, nothing on account, 5,00 in all.
        QStringList totals;
        // The report's last line holds the totals, tab-separated. Each cell is trimmed before
        // comparing.
        for (const QString &c : lines.last().split(QLatin1Char('\t')))
            totals << c.trimmed();
        QCOMPARE(totals, (QStringList{"5,00", "0,00", "0,00", "0,00", "0,00", "0,00", "5,00", "0,00"}));
    }

    void ticketOutput_data()
    {
        QTest::addColumn<QString>("tipoCupom");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("tickets");
        const QStringList question{"           Imprimir Ticket de Locação?        "};
        // With TIPOCUPOM "N" the question is asked, and No prints nothing. With "S" no question is
        // asked and no ticket reaches the viewer.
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
        // Processes events for 30 ms, so anything posted by the click has run before the checks.
        QTest::qWait(30);
        QCOMPARE(db.messages, asked);
        QCOMPARE(watch.shown.size(), tickets);
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 0);
        // With nothing received, one row is added beside the setup row, and the return itself is
        // still written.
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), 2);
    }

    // A database failure writes nothing: the window stays open with its
    // list and may be confirmed again.
    void failureKeepsTheWindow()
    {
        // Every update of the copies table fails with the fixture's "forced failure" text.
        QVERIFY(db.failOn(QStringLiteral("LOCACAO"), QStringLiteral("UPDATE")));
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        pay.BtnConfirmar->click();
        QCOMPARE(db.messages.size(), 1);
        QVERIFY(db.messages.first().contains(QStringLiteral("forced failure")));
        QVERIFY(pay.isVisible());
        QVERIFY(pay.BtnConfirmar->isEnabled());
        // The list keeps both copies, and no row is written, so confirming again sends the same
        // return.
        QCOMPARE(desk->list().recordCount(), 2);
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), 1);
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 2);
    }

    // Another counter took A2 back meanwhile: nothing is written and the
    // return is left, to be taken again.
    void copyReturnedElsewhere()
    {
        // A2's open row is removed behind the desk's back, as another counter taking it back would
        // do.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM LOCARFIC WHERE CODIGO = ?"), {QStringLiteral("A2")}));
        TFormFecDev pay(desk->list());
        ReturnFixture::showActive(pay);
        // One message names A2. Unlike a database failure, the window closes, and both copies stay
        // rented with nothing booked.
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
        // Leaving by the return button closes the window without writing anything or showing any
        // message.
        pay.BtnRetornar->click();
        QVERIFY(!pay.isVisible());
        QCOMPARE(db.count(QStringLiteral("LOCARCC")), 1);
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 2);
        QCOMPARE(db.messages, QStringList());
    }
};

QTEST_MAIN(TestUnitFecDev)
#include "tst_UnitFecDev.moc"
