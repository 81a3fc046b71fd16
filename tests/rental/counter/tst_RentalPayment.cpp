// The payment of a rental apart from its window: the rows each way of
// paying writes, the credit limit on account, and the rental ticket.
#include "account/AccountFigures.h"
#include "base/Amount.h"
#include "data/MemDataset.h"
#include "RentalFixture.h"
#include "counter/RentalPayment.h"
#include "data/Transaction.h"

#include "TestDb.h"

#include <QScopeGuard>
#include <QTest>

class TestRentalPayment : public QObject
{
    Q_OBJECT
    RentalFixture store;

    // Customer 123 (balance -30,00) renting the two copies 000101 and 000102
    // for 10,00 under control number 512.
    RentalSummary rental()
    {
        MemDataset &cart = *store.tabela->TabLocPedido;
        cart.createDataset();
        cart.open();
        const struct { const char *code; const char *title; QDate due; double price; } rows[] = {
            {"000101", "O PODEROSO CHEFAO", QDate(2024, 3, 13), 4.5},
            {"000102", "CENTRAL DO BRASIL ED", QDate(2024, 3, 12), 5.5},
        }; // the cart holds the price as the double of its cents
        for (const auto &r : rows) {
            cart.insert();
            cart.setValue(QStringLiteral("CODIGO"), QLatin1String(r.code));
            cart.setValue(QStringLiteral("FILME"), QLatin1String(r.title));
            cart.setValue(QStringLiteral("DEVOLUCAO"), r.due);
            cart.setValue(QStringLiteral("TABELA"), r.price);
            cart.post();
        }
        RentalSummary s = RentalFixture::summaryOf123(1000);
        s.cart = &cart;
        return s;
    }
    bool write(RentalPayment &payment)
    {
        QString error;
        const bool ok = TransactionScope::run(store.logon->Logon(), [&] { return payment.writeRows(store.logon->Logon(), &error); });
        if (!ok)
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return ok;
    }

private slots:
    void init() { QVERIFY(store.setUpStore()); }
    void cleanup() { store.tearDownStore(); }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("cash");    // AVISTA|TICKET|CARTAO|CDEBITO|FIADO|DESCONTO|ACRESCIMO|CLIENTE|CONTROLE|DATA
        QTest::addColumn<QStringList>("account"); // this rental's LOCARCC rows
        const QString day = QStringLiteral("11/03/24");
        const QString credit = QStringLiteral("-|5|Cred C/Corrente|") + day;
        QTest::newRow("cash") << 0 << QStringList{"13|-|-|-|-|2|5|123|512|" + day} << QStringList{credit};
        QTest::newRow("ticket") << 1 << QStringList{"-|13|-|-|-|2|5|123|512|" + day} << QStringList{credit};
        QTest::newRow("credit card") << 2 << QStringList{"-|-|13|-|-|2|5|123|512|" + day} << QStringList{credit};
        QTest::newRow("debit card") << 3 << QStringList{"-|-|-|13|-|2|5|123|512|" + day} << QStringList{credit};
        QTest::newRow("on account")
            << 4 << QStringList{"-|-|-|-|13|2|5|123|512|" + day} << QStringList{credit, "13|-|Debito|" + day};
    }

    // 10,00 less 2,00 plus 5,00: 13,00 goes in the kind's column, the 5,00
    // is credited to the account and, on account, the 13,00 debited.
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, cash);
        QFETCH(QStringList, account);
        RentalPayment payment(rental());
        QVERIFY(payment.setDiscount(200));
        QVERIFY(payment.setOther(500));
        payment.setKind(kind);
        QCOMPARE(payment.received(), qint64(1300));
        QVERIFY(write(payment));
        QCOMPARE(store.rows(QStringLiteral("SELECT AVISTA, TICKET, CARTAO, CDEBITO, FIADO, DESCONTO, ACRESCIMO, CLIENTE, CONTROLE, "
                                     "DATA FROM LOCARCAIXA")),
                 cash);
        QCOMPARE(store.rows(QStringLiteral("SELECT DEBITO, CREDITO, HISTORICO, DATA FROM LOCARCC WHERE HISTORICO IS NOT NULL ORDER BY ID")), account);
    }

    // Nothing but the cash row when nothing else was received.
    void plainCashRental()
    {
        RentalPayment payment(rental());
        QVERIFY(write(payment));
        QCOMPARE(store.rows(QStringLiteral("SELECT AVISTA, DESCONTO, ACRESCIMO FROM LOCARCAIXA")), QStringList{"10|0|0"});
        QCOMPARE(store.count(QStringLiteral("LOCARCC")), 3);
        QCOMPARE(payment.adjustmentText(), QString());
    }

    void creditLimit_data()
    {
        QTest::addColumn<double>("capital");
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("owing 95, renting 10 past 100") << 100.0 << 95.0 << 0.0 << 10.0 << 4 << false;
        QTest::newRow("credit 50, renting 120: debt 70") << 100.0 << 0.0 << 50.0 << 120.0 << 4 << true;
        QTest::newRow("debt reaching the limit exactly") << 100.0 << 90.0 << 0.0 << 10.0 << 4 << true;
        QTest::newRow("limit 0 is none") << 0.0 << 950.0 << 0.0 << 10.0 << 4 << true;
        QTest::newRow("past the limit, paid in cash") << 100.0 << 95.0 << 0.0 << 10.0 << 0 << true;
    }

    // The balance is the account's, read at the confirmation: the fixture's
    // rows of customer 123 (-30,00) are replaced by the case's. The booking
    // comes to the same verdict inside its transaction, and past the limit
    // writes nothing.
    void creditLimit()
    {
        QFETCH(double, capital);
        QFETCH(double, debit);
        QFETCH(double, credit);
        QFETCH(double, value);
        QFETCH(int, kind);
        QFETCH(bool, allowed);
        QVERIFY(store.exec(QStringLiteral("DELETE FROM LOCARCC WHERE CODIGO = ?"), {123}));
        QVERIFY(store.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (10, 123, ?, ?)"), {debit, credit}));
        QVERIFY(store.exec(QStringLiteral("UPDATE CLIENTES SET CAPITAL = ? WHERE CODIGO = 123"), {capital}));
        RentalSummary s = rental();
        s.total = Amount::fromDouble(value);
        s.balance = 100000; // what the screen showed earlier does not count
        RentalPayment payment(s);
        payment.setKind(kind);
        QString error;
        const std::optional<bool> verdict = payment.allowed(store.logon->Logon(), &error);
        QVERIFY2(verdict, qPrintable(error));
        QCOMPARE(*verdict, allowed);

        const QSqlDatabase db = store.logon->Logon();
        const bool booked = TransactionScope::run(db, [&] { return payment.writeRows(db, &error); });
        QCOMPARE(booked, allowed);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), allowed ? 1 : 0);
        if (!allowed)
            QCOMPARE(error, CreditLimit::message());
    }

    void twoCountersOnOneLimit_data()
    {
        QTest::addColumn<bool>("together");
        QTest::newRow("the second after the first committed") << false;
        QTest::newRow("the second's transaction began before the first committed") << true;
    }

    // Two rentals of 7,00 on account against a limit of 10,00, both passing
    // the checkout's look at the account, booked at two counters (two
    // connections): only one is booked, however their transactions meet;
    // the other is refused with the limit's message and writes nothing.
    // When the second began before the first committed it read the account
    // from before the first's debit, and only the lock on the customer's row
    // makes it read again.
    void twoCountersOnOneLimit()
    {
        QFETCH(bool, together);
        const QSqlDatabase a = store.logon->Logon();
        QVERIFY(store.exec(QStringLiteral("DELETE FROM LOCARCC WHERE CODIGO = 123")));
        QVERIFY(store.exec(QStringLiteral("UPDATE CLIENTES SET CAPITAL = 10 WHERE CODIGO = 123")));
        const auto closeB = qScopeGuard([] { TestDb::close(QStringLiteral("counterB")); }); // after b is gone
        const QSqlDatabase b = TestDb::open(store.logon->databaseName(), QStringLiteral("counterB"));
        QVERIFY(b.isOpen());

        RentalSummary s = rental();
        s.total = 700;
        RentalPayment first(s), second(s);
        for (RentalPayment *p : {&first, &second}) {
            p->setKind(RentalPaymentKind::OnAccount);
            QString error;
            QCOMPARE(p->allowed(p == &first ? a : b, &error), std::optional<bool>(true));
        }
        const auto bookFirst = [&] {
            QString error;
            const bool ok = TransactionScope::run(a, [&] { return first.writeRows(a, &error); });
            if (!ok)
                qWarning("%s", qPrintable(error));
            return ok;
        };
        if (!together)
            QVERIFY(bookFirst());
        bool firstBooked = !together;
        QString error;
        int attempts = 0;
        const bool secondBooked = TransactionScope::run(b, [&] {
            ++attempts;
            // The second counter's transaction is open: the first books now.
            if (together && !firstBooked)
                firstBooked = bookFirst();
            return second.writeRows(b, &error);
        });
        QVERIFY(firstBooked);
        QVERIFY(!secondBooked);
        QCOMPARE(error, CreditLimit::message());
        QCOMPARE(attempts, together ? 2 : 1); // started over after the first's lock
        QCOMPARE(store.rows(QStringLiteral("SELECT DEBITO, HISTORICO FROM LOCARCC WHERE CODIGO = 123")), QStringList{"7|Debito"});
        QCOMPARE(store.rows(QStringLiteral("SELECT FIADO FROM LOCARCAIXA")), QStringList{"7"});
    }

    // What each box may take: a discount up to the value it discounts,
    // other receipts up to what keeps the total received an amount.
    void boxLimits()
    {
        RentalPayment payment(rental());
        QCOMPARE(payment.maxDiscount(), qint64(1000));
        QVERIFY(payment.setDiscount(1000));
        QVERIFY(!payment.setDiscount(1001));
        QVERIFY(!payment.setDiscount(-1));
        QCOMPARE(payment.discount(), qint64(1000));
        QVERIFY(payment.setOther(Amount::MaxCents - 1000));
        QVERIFY(!payment.setOther(Amount::MaxCents - 999));
        QVERIFY(!payment.setOther(-1));
        QCOMPARE(payment.received(), Amount::MaxCents - 1000);
    }

    // The titles come from the copies, the balance is the one after the
    // rental's own rows.
    void ticketOfTheRowsWritten()
    {
        QVERIFY(store.exec(QStringLiteral("UPDATE CLIENTES SET CAPITAL = 0 WHERE CODIGO = 123")));
        RentalPayment payment(rental());
        QVERIFY(payment.setDiscount(200));
        QVERIFY(payment.setOther(500));
        payment.setKind(RentalPaymentKind::OnAccount);
        QVERIFY(write(payment));
        const RentalTicket t = payment.ticket(QTime(10, 15, 7), QStringLiteral("3232-0000"));
        QCOMPARE(t.copies.size(), 2);
        QCOMPARE(t.copies.at(1).title, QStringLiteral("CENTRAL DO BRASIL EDICAO ESPECIAL"));
        QCOMPARE(t.copies.at(1).due, QDate(2024, 3, 12));
        QCOMPARE(t.balanceText, QStringLiteral("    -38,00")); // -30 + 5 - 13
        QCOMPARE(t.kindText, QStringLiteral("A Pagar"));
        QCOMPARE(t.adjustment, QStringLiteral("Desc(-) 2,00 cres(+) 5,00 Rec 13,00"));
        QCOMPARE(t.customerCodeText, QStringLiteral("000123"));
        QCOMPARE(t.rentalDateText, QStringLiteral("11/03/24"));
        QCOMPARE(t.control, 512);
    }

    void goldenTicket()
    {
        RentalTicket t;
        t.control = 512;
        t.companyName = QStringLiteral("LOCADORA ESTRELA DO NORTE E DO SUL LTDA");
        t.companyAddress = QStringLiteral("RUA DAS FLORES, 100");
        t.companyCity = QStringLiteral("CAMPINAS");
        t.companyState = QStringLiteral("SP");
        t.storePhone = QStringLiteral("(19) 3232-0000");
        t.customerCodeText = QStringLiteral("000123");
        t.customerName = QStringLiteral("MARIA DA SILVA SAURO DE ALMEIDA");
        t.rentalDateText = QStringLiteral("11/03/24");
        t.time = QTime(10, 15, 7);
        t.copies = {{QStringLiteral("000101"), QStringLiteral("O PODEROSO CHEFAO"), QDate(2024, 3, 13), 450},
                    {QStringLiteral("000102"), QStringLiteral("CENTRAL DO BRASIL EDICAO ESPECIAL DO DIRETOR"), QDate(2024, 3, 12), 550}};
        t.kindText = QStringLiteral("Pago em Dinheiro");
        t.adjustment = QStringLiteral("Desc(-) 2,00 cres(+) 5,00 Rec 13,00");
        t.balanceText = QStringLiteral("    -25,00");
        t.dependent = QStringLiteral("Dep.:JOAO");
        t.messages = {QStringLiteral("OBRIGADO"), QStringLiteral("VOLTE SEMPRE")};
        t.endLines = 4; // LFINAL 3
        const QString rule(39, QLatin1Char('-'));
        const QStringList expected{
            "",
            "          Cupom de Locacao",
            "                   Locacao N: 000512",
            "Ziraroda:LOCADORA ESTRELA DO NORTE E DO",
            "Endereco:RUA DAS FLORES, 100",
            "Cidade  :CAMPINAS - SP",
            "Telefone Ziraroda  :(19) 3232-0000",
            "Cliente : 000123 - MARIA DA SILVA SAURO",
            "Locacao : 11/03/24  Hora:10:15:07",
            rule,
            "000101 - O PODEROSO CHEFAO",
            "Data p/Devolucao 13/03/24",
            "                                  4,50",
            "000102 - CENTRAL DO BRASIL EDICAO ESPEC",
            "Data p/Devolucao 12/03/24",
            "                                  5,50",
            rule,
            "                                 10,00",
            "",
            "Forma de Pagamento: ",
            "  Pago em Dinheiro",
            "  Desc(-) 2,00 cres(+) 5,00 Rec 13,00",
            "Saldo em C/Corrente:     -25,00",
            "",
            rule,
            " Ass. Cliente",
            " Dep.:JOAO",
            "",
            "OBRIGADO",
            "VOLTE SEMPRE",
            "", "", "", "",
        };
        QCOMPARE(rentalTicketLines(t), expected);
        for (const QString &line : expected)
            QVERIFY2(line.size() <= 39, qPrintable(line));

        // Without a dependant the line is left out, not printed empty.
        t.dependent.clear();
        const QStringList lines = rentalTicketLines(t);
        QCOMPARE(lines.size(), expected.size() - 1);
        QCOMPARE(lines.mid(25, 3), (QStringList{" Ass. Cliente", "", "OBRIGADO"}));
    }
};

QTEST_MAIN(TestRentalPayment)
#include "tst_RentalPayment.moc"
