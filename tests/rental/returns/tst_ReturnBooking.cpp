// The return payment's writes, in one transaction, and its ticket.
#include "base/Amount.h"
#include "returns/ReturnBooking.h"
#include "ReturnFixture.h"
#include "database/UnitTabela.h"

#include <QTest>

// Each test gets a fresh ReturnFixture from init, with customer 42 holding two rented copies, A1
// and A2. A test books a return with bookReturn, then reads back the account, cash, copy and
// open-rental tables as rows of fields joined by "|".
class TestReturnBooking : public QObject
{
    Q_OBJECT
    ReturnFixture db;
    // Open-rental row ids returned by rentOut in init. A return names the row it closes by this
    // id.
    int a1 = 0, a2 = 0;

    // Amounts in reais, as the tables read best.
    ReturnPayment payment(double late, double discount, double received, int kind = 1) const
    {
        ReturnPayment p;
        p.customer = 42;
        p.lateTotal = Amount::fromDouble(late);
        p.discount = Amount::fromDouble(discount);
        p.received = Amount::fromDouble(received);
        p.kind = kind;
        p.date = ReturnFixture::today();
        // The payment returns only copy A1, by its row a1. Tests that return A2 as well append it.
        p.copies = {{QStringLiteral("A1"), a1}};
        return p;
    }
    // Account movements in insertion order: customer, date, debit, credit and history text.
    QStringList account() { return db.rows(QStringLiteral("SELECT CODIGO, DATA, DEBITO, CREDITO, HISTORICO FROM LOCARCC ORDER BY ID")); }
    QStringList cash()
    {
        return db.rows(QStringLiteral("SELECT DATA, AVISTA, TICKET, CARTAO, CDEBITO, FIADO, DESCONTO, CLIENTE, CONTROLE "
                                      "FROM LOCARCAIXA ORDER BY ID"));
    }
    QStringList copies() { return db.rows(QStringLiteral("SELECT CODIGO, STATUS, LOCACAO FROM LOCACAO ORDER BY CODIGO")); }
    QStringList open() { return db.rows(QStringLiteral("SELECT ID, CODIGO, CLIENTE FROM LOCARFIC ORDER BY ID")); }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL")));
        QVERIFY(db.addCopy(QStringLiteral("A1"), QStringLiteral("O PODEROSO CHEFAO PARTE II - EDICAO ESPE"), QStringLiteral("Locado"), 3));
        QVERIFY(db.addCopy(QStringLiteral("A2"), QStringLiteral("ALIEN"), QStringLiteral("Locado"), 1));
        a1 = db.rentOut(500, QStringLiteral("A1"), 42, QDate(2026, 7, 10));
        a2 = db.rentOut(500, QStringLiteral("A2"), 42, QDate(2026, 7, 10));
        // A zero id means rentOut did not create the open-rental row.
        QVERIFY(a1 && a2);
    }
    void cleanup() { db.tearDown(); }

    void bookings_data()
    {
        QTest::addColumn<double>("late");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("received");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("account");
        QTest::addColumn<QStringList>("cash");
        QTest::addColumn<QString>("paymentText");
        QTest::addColumn<QString>("balance");
        // With no fee and nothing received, no account or cash row is written.
        QTest::newRow("no fee, nothing received") << 0.0 << 0.0 << 0.0 << 1 << QStringList() << QStringList()
                                                  << "Pago em Dinheiro" << "      0,00";
        // With no discount, one credit equals the amount received. The cash row puts the 4 in the
        // AVISTA column for kind 1.
        QTest::newRow("fee 4 paid 4 in cash")
            << 4.0 << 0.0 << 4.0 << 1 << QStringList{"42|13/07/26|4|-|Atrasos", "42|13/07/26|-|4|Cred Ref Desconto"}
            << QStringList{"13/07/26|4|-|-|-|-|0|42|-"} << "Pago em Dinheiro" << "      0,00";
        // Kind 4 puts the amount in the CDEBITO column. The payment text shows fee minus received:
        // 4,00 - 1,00 = 3,00. The balance is the same -3,00, right-aligned to ten characters.
        QTest::newRow("fee 4 paid 1 by debit card")
            << 4.0 << 0.0 << 1.0 << 4 << QStringList{"42|13/07/26|4|-|Atrasos", "42|13/07/26|-|1|Cred Ref Desconto"}
            << QStringList{"13/07/26|-|-|-|1|-|0|42|-"} << "Deb em C/C R$ 3,00" << "     -3,00";
        // Nothing received writes no cash row. returnPaymentText ignores the discount, so it shows
        // 4,00, while the balance counts it: -4 + 2 = -2,00.
        QTest::newRow("fee 4, discount 2, paid 0")
            << 4.0 << 2.0 << 0.0 << 1 << QStringList{"42|13/07/26|4|-|Atrasos", "42|13/07/26|-|2|Cred Ref Desconto"}
            << QStringList() << "Deb em C/C R$ 4,00" << "     -2,00";
        QTest::newRow("the whole fee off") << 4.0 << 4.0 << 0.0 << 1
                                           << QStringList{"42|13/07/26|4|-|Atrasos", "42|13/07/26|-|4|Cred Ref Desconto"}
                                           << QStringList() << "Deb em C/C R$ 4,00" << "      0,00";
        // Discount and amount received are credited as separate rows. Kind 2 puts the 3 in the
        // TICKET column and the discount in DESCONTO. Payment text 4 - 3 = 1,00. Balance -4 + 1 +
        // 3 = 0,00.
        QTest::newRow("fee 4, discount 1, paid 3 by ticket")
            << 4.0 << 1.0 << 3.0 << 2
            << QStringList{"42|13/07/26|4|-|Atrasos", "42|13/07/26|-|1|Cred Ref Desconto", "42|13/07/26|-|3|Cred Ref Desconto"}
            << QStringList{"13/07/26|-|3|-|-|-|1|42|-"} << "Deb em C/C R$ 1,00" << "      0,00";
        // Only a negative fee per day gives one; the two debits cancel out.
        QTest::newRow("negative late total")
            << -2.0 << 0.0 << 0.0 << 1 << QStringList{"42|13/07/26|-2|-|Atrasos", "42|13/07/26|2|-|Deb ref Atraso"}
            << QStringList() << "Pago em Dinheiro" << "      0,00";
    }

    void bookings()
    {
        QFETCH(double, late);
        QFETCH(double, discount);
        QFETCH(double, received);
        QFETCH(int, kind);
        QFETCH(QStringList, account);
        QFETCH(QStringList, cash);
        QFETCH(QString, paymentText);
        QFETCH(QString, balance);
        // booked.number is drawn from the FOTOS generator, so it must be one past the value read
        // before the booking.
        const qint64 before = CurrentGeneratorValue(QStringLiteral("FOTOS"));
        ReturnBooked booked;
        QString error;
        QCOMPARE(bookReturn(db.logon->Logon(), payment(late, discount, received, kind), &booked, &error), ReturnOutcome::Booked);
        QCOMPARE(this->account(), account);
        QCOMPARE(this->cash(), cash);
        QCOMPARE(returnPaymentText(kind, Amount::fromDouble(late), Amount::fromDouble(received)), paymentText);
        QCOMPARE(booked.balanceText, balance);
        QCOMPARE(booked.number, before + 1);
        QCOMPARE(booked.customerName, QStringLiteral("FULANO DE TAL"));
        // A1 becomes Disponivel and its rental count stays 3. A2, not in the payment, stays
        // Locado.
        QCOMPARE(copies(), (QStringList{"A1|Disponivel|3", "A2|Locado|1"}));
        // Only A2's open-rental row is left.
        QCOMPARE(open(), QStringList{QStringLiteral("%1|A2|42").arg(a2)});
    }

    void twoCopies()
    {
        ReturnPayment p = payment(0, 0, 0);
        p.copies.append({QStringLiteral("A2"), a2});
        ReturnBooked booked;
        QString error;
        QCOMPARE(bookReturn(db.logon->Logon(), p, &booked, &error), ReturnOutcome::Booked);
        // Titles come back in the order the copies were given.
        QCOMPARE(booked.titles, (QStringList{"O PODEROSO CHEFAO PARTE II - EDICAO ESPE", "ALIEN"}));
        QCOMPARE(copies(), (QStringList{"A1|Disponivel|3", "A2|Disponivel|1"}));
        QCOMPARE(open(), QStringList());
    }

    // The row picked on the return screen goes, not another customer's row
    // of the same copy.
    void onlyThePickedRowIsDeleted()
    {
        QVERIFY(db.addCustomer(43, QStringLiteral("BELTRANO")));
        // Customer 43 now also has an open row for A1, which must survive the return of a1.
        const int other = db.rentOut(400, QStringLiteral("A1"), 43, QDate(2026, 7, 1));
        ReturnPayment p = payment(0, 0, 0);
        ReturnBooked booked;
        QString error;
        QCOMPARE(bookReturn(db.logon->Logon(), p, &booked, &error), ReturnOutcome::Booked);
        QCOMPARE(open(), (QStringList{QStringLiteral("%1|A2|42").arg(a2), QStringLiteral("%1|A1|43").arg(other)}));
    }

    // Another counter took the copy back after it was looked up here: the
    // whole return is refused and nothing of it is written.
    void copyReturnedElsewhere()
    {
        // Removing A2's row makes it look as if another counter already took A2 back.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM LOCARFIC WHERE ID = ?"), {a2}));
        ReturnPayment p = payment(4, 0, 4);
        p.copies.append({QStringLiteral("A2"), a2});
        ReturnBooked booked;
        QString error;
        QCOMPARE(bookReturn(db.logon->Logon(), p, &booked, &error), ReturnOutcome::CopyGone);
        // The refusal names the copy that is gone.
        QVERIFY2(error.contains(QStringLiteral("A2")), qPrintable(error));
        QCOMPARE(account(), QStringList());
        QCOMPARE(cash(), QStringList());
        QCOMPARE(copies(), (QStringList{"A1|Locado|3", "A2|Locado|1"}));
        // A1's row is still there although A1 came first in the payment, so no part of the return
        // was kept.
        QCOMPARE(open(), QStringList{QStringLiteral("%1|A1|42").arg(a1)});
    }

    void refusedAmounts_data()
    {
        QTest::addColumn<double>("late");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("received");
        QTest::addColumn<QString>("message");
        // A discount may not exceed the late total (3,50 here, 0,00 in the next row).
        QTest::newRow("discount above the fee") << 3.5 << 100.0 << 0.0 << "O valor de \"Desconto\" passa do limite de 3,50.";
        QTest::newRow("a discount without a fee") << 0.0 << 0.01 << 0.0 << "O valor de \"Desconto\" passa do limite de 0,00.";
        QTest::newRow("negative discount") << 4.0 << -1.0 << 4.0 << "O valor de \"Desconto\" não pode ser negativo.";
        QTest::newRow("negative amount received") << 4.0 << 0.0 << -4.0 << "O valor de \"Valor Recebido\" não pode ser negativo.";
        // The amount received is capped at 99999999,99.
        QTest::newRow("amount received past an amount")
            << 4.0 << 0.0 << 1e12 << "O valor de \"Valor Recebido\" passa do limite de 99999999,99.";
    }

    // Amounts no return books, whoever hands them over: nothing is written,
    // not even a number drawn.
    void refusedAmounts()
    {
        QFETCH(double, late);
        QFETCH(double, discount);
        QFETCH(double, received);
        QFETCH(QString, message);
        const qint64 before = CurrentGeneratorValue(QStringLiteral("FOTOS"));
        ReturnBooked booked;
        QString error;
        QCOMPARE(bookReturn(db.logon->Logon(), payment(late, discount, received), &booked, &error), ReturnOutcome::Failed);
        QCOMPARE(error, message);
        QCOMPARE(account(), QStringList());
        QCOMPARE(cash(), QStringList());
        QCOMPARE(open().size(), 2);
        // The generator is unchanged, so a refused return draws no number.
        QCOMPARE(CurrentGeneratorValue(QStringLiteral("FOTOS")), before);
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // what the engine says
        QTest::addColumn<QString>("told");   // what the operator reads
        const QString forced = QStringLiteral("forced failure");
        // Another counter's change met at every attempt: the clear words, not the engine's.
        const QString conflict = QStringLiteral("update conflicts with concurrent update");
        const QString again = QStringLiteral("Outro terminal alterou os mesmos dados");
        QTest::newRow("cash row") << "LOCARCAIXA" << "INSERT" << forced << forced;
        QTest::newRow("open-rental row") << "LOCARFIC" << "DELETE" << forced << forced;
        QTest::newRow("copy status") << "LOCACAO" << "UPDATE" << forced << forced;
        QTest::newRow("conflict to the last attempt, open-rental row") << "LOCARFIC" << "DELETE" << conflict << again;
    }

    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, told);
        // failOn makes statements of that kind on that table fail with the given reason.
        QVERIFY(db.failOn(table, kind, reason));
        // A two-copy payment with a fee, a discount and an amount received, so the failure comes
        // with account, cash, copy and open-rental writes pending.
        ReturnPayment p = payment(4, 1, 3);
        p.copies.append({QStringLiteral("A2"), a2});
        ReturnBooked booked;
        QString error;
        QCOMPARE(bookReturn(db.logon->Logon(), p, &booked, &error), ReturnOutcome::Failed);
        // Only containment is checked, since the message may wrap the reason in more text.
        QVERIFY2(error.contains(told), qPrintable(error));
        QCOMPARE(account(), QStringList());
        QCOMPARE(cash(), QStringList());
        QCOMPARE(copies(), (QStringList{"A1|Locado|3", "A2|Locado|1"}));
        QCOMPARE(open().size(), 2);
    }

    void ticket_data()
    {
        QTest::addColumn<double>("received");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("endLines");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("paid, with messages")
            << 4.0 << QStringList{"OBRIGADO", "VOLTE SEMPRE"} << 1
            << QStringList{"Recebemos  R$  4,00", " Pago em Dinheiro", "", "Saldo em C/Corrente:      -6,00", "OBRIGADO",
                           "VOLTE SEMPRE", ""};
        // With nothing received, no "Recebemos" or payment line appears, and the ticket ends in
        // the four blank lines asked for.
        QTest::newRow("nothing received") << 0.0 << QStringList() << 4 << QStringList{"", "", "", ""};
    }

    void ticket()
    {
        QFETCH(double, received);
        QFETCH(QStringList, messages);
        QFETCH(int, endLines);
        QFETCH(QStringList, tail);
        ReturnTicket t;
        t.number = 512;
        // The name is longer than the ticket keeps: after "Ziraroda:" only its first 30 characters
        // are printed.
        t.companyName = QStringLiteral("LOCADORA ESTRELA DO NORTE E FILMES RAROS");
        t.companyAddress = QStringLiteral("RUA DAS FLORES, 123");
        t.companyCity = QStringLiteral("CAMPINAS");
        t.companyState = QStringLiteral("SP");
        t.storePhone = QStringLiteral("(19) 3232-0000");
        t.customerName = QStringLiteral("FULANO DE TAL");
        t.moment = ReturnFixture::now();
        // Each title is printed after " - " and cut to its first 38 characters, as the first one
        // shows.
        t.titles = {QStringLiteral("O PODEROSO CHEFAO PARTE II - EDICAO ESPE"), QStringLiteral("ALIEN")};
        t.received = Amount::fromDouble(received);
        t.receivedText = QStringLiteral("4,00");
        t.paymentText = QStringLiteral("Pago em Dinheiro");
        t.balanceText = QStringLiteral("     -6,00");
        t.messages = messages;
        t.endLines = endLines;
        // The ticket's separator line is 40 dashes.
        const QString rule(40, QLatin1Char('-'));
        const QStringList head{
            "          Cupom de Devolucao",
            "                     Devolucao  N:512",
            "Ziraroda:LOCADORA ESTRELA DO NORTE E FI",
            "Endereco:RUA DAS FLORES, 123",
            "Cidade  :CAMPINAS - SP",
            "Telefone Ziraroda  :(19) 3232-0000",
            "Cliente FULANO DE TAL",
            "Data Devolucao : 13/07/26/14:05:33",
            rule,
            " - O PODEROSO CHEFAO PARTE II - EDICAO ES",
            " - ALIEN",
            rule,
            "",
        };
        // The fixed head comes first, then the tail, which depends on the amount received, the
        // messages and endLines.
        QCOMPARE(returnTicketLines(t), head + tail);
    }
};

QTEST_MAIN(TestReturnBooking)
#include "tst_ReturnBooking.moc"
