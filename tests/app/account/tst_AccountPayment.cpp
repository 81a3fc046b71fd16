// A payment on a customer's account without the window: the two rows it
// writes together or not at all, the customer it is taken for, and the
// receipt's two copies.
#include "account/AccountPayment.h"
#include "print/PrintBuffer.h"
#include "AccountsFixture.h"
#include "base/Clock.h"
#include "shell/SharedState.h"
#include "tools/UnitEmpresa.h"

#include <QTest>

class TestAccountPayment : public QObject
{
    Q_OBJECT
    AccountsFixture store;

    // Customer 123 owing 30,00 on rows of no date, on Monday 11 March 2024.
    bool setUpStore()
    {
        // The clock stays fixed at 10:00 for the whole test, and cleanup releases it by passing an
        // invalid QDateTime. The debit of 80 and credit of 50 give the -30,00 balance the tests
        // start from.
        if (!store.setUp(true))
            return false;
        Clock::setFixed(QDateTime(QDate(2024, 3, 11), QTime(10, 0)));
        return store.exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 123, 'MARIA DA SILVA')"))
            && store.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (1, 123, 80, 0)"))
            && store.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (2, 123, 0, 50)"));
    }

    // The fixture returns each row as one string. The expected values below show its columns
    // joined by '|'.
    QStringList rows(const QString &sql) { return store.rows(sql); }
    // Only rows with a DATA are listed. That leaves out the two undated setup rows, so a refused
    // payment shows as an empty list.
    QStringList accountRows() { return rows(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, DEBITO, CREDITO FROM LOCARCC WHERE DATA IS NOT NULL ORDER BY ID")); }
    QStringList cashRows()
    {
        return rows(QStringLiteral("SELECT DATA, CLIENTE, CONTROLE, AVISTA, TICKET, CARTAO, CDEBITO, FIADO, DEVOLUCAO, DESCONTO, ACRESCIMO "
                                   "FROM LOCARCAIXA ORDER BY ID"));
    }

    // Sets the company globals the receipt header reads. Cleanup passes an empty name, which
    // resets only the name and leaves address, city and state set.
    static void company(const QString &name)
    {
        CompanyName = name;
        CompanyAddress = QStringLiteral("RUA DAS ACACIAS, 1234 - JARDIM PRIMAVERA");
        CompanyCity = QStringLiteral("CAMPINAS");
        CompanyState = QStringLiteral("SP");
    }

private slots:
    void init() { QVERIFY(setUpStore()); }
    void cleanup()
    {
        company(QString());
        Clock::setFixed(QDateTime());
        store.tearDown();
    }

    // Both rows, and the account's balance moves by the amount.
    void paymentWritesBothRows()
    {
        AccountPaymentDesk desk(store.logon->Logon());
        // The lookup accepts the code with leading zeros: "000123" finds customer 123.
        QCOMPARE(desk.lookUp(QStringLiteral("000123")).status, AccountPaymentDesk::Status::Found);
        QCOMPARE(desk.customer()->name, QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(desk.balance()->text, QStringLiteral("    -30,00"));
        // The amount is text as typed, with "25" meaning 25,00. After booking, -30 + 25 reads
        // -5,00, and the receipt holds the amount in cents, 2500.
        const AccountPaymentDesk::Payment p = desk.pay(QStringLiteral("25"), QStringLiteral("12/03/24"), QStringLiteral("PARCELA MARCO"));
        QVERIFY2(p.booked, qPrintable(p.message));
        // The account row is a credit of 25 on the typed date, with the description as its
        // history.
        QCOMPARE(accountRows(), QStringList{"123|12/03/24|PARCELA MARCO|-|25"});
        // In LOCARCAIXA the payment lands in DEVOLUCAO, the ninth column listed, and every other
        // payment column is left empty.
        QCOMPARE(cashRows(), QStringList{"12/03/24|123|-|-|-|-|-|-|25|-|-"});
        QCOMPARE(desk.balance()->text, QStringLiteral("     -5,00"));
        QCOMPARE(p.receipt.customerName, QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(p.receipt.amount, qint64(2500));
    }

    void refusedWritesNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        const QString notFound = AccountPaymentDesk::notFoundMessage();
        const QString fill = AccountPaymentDesk::fillErrorMessage();
        // A code that names no customer, a code that is not a number, and code zero all give the
        // same not-found message, and pay then refuses.
        QTest::newRow("code not in the registry") << "999" << "25" << "12/03/24" << "" << notFound;
        QTest::newRow("code no number") << "ABC" << "25" << "12/03/24" << "" << notFound;
        QTest::newRow("no code") << "0" << "25" << "12/03/24" << "" << notFound;
        // The amount by the amount rule, its box named.
        QTest::newRow("amount unreadable") << "123" << "2x" << "12/03/24" << "" << "O valor de \"Valor Recebido\" não é um número válido.";
        QTest::newRow("amount empty") << "123" << "" << "12/03/24" << "" << "O valor de \"Valor Recebido\" não é um número válido.";
        QTest::newRow("negative amount") << "123" << "-25" << "12/03/24" << "" << "O valor de \"Valor Recebido\" não pode ser negativo.";
        // An exponent such as 1e308 is refused as unreadable, not as over the limit.
        QTest::newRow("an exponent") << "123" << "1e308" << "12/03/24" << "" << "O valor de \"Valor Recebido\" não é um número válido.";
        QTest::newRow("past an amount") << "123" << "100000000" << "12/03/24" << "" << "O valor de \"Valor Recebido\" passa do limite de 99999999,99.";
        QTest::newRow("more than cents") << "123" << "25,001" << "12/03/24" << "" << "O valor de \"Valor Recebido\" tem mais de 2 casas decimais.";
        // A date mask holding no digits and a description of 21 characters both give the generic
        // fill message.
        QTest::newRow("date blank") << "123" << "25" << "  /  /  " << "" << fill;
        QTest::newRow("description longer than its column") << "123" << "25" << "12/03/24" << QString(21, QLatin1Char('A')) << fill;
    }

    void refusedWritesNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(QString, description);
        QFETCH(QString, message);
        AccountPaymentDesk desk(store.logon->Logon());
        // The lookup result is ignored on purpose: whatever the lookup did, pay must refuse with
        // the row's message.
        desk.lookUp(code);
        const AccountPaymentDesk::Payment p = desk.pay(amount, date, description);
        QVERIFY(!p.booked);
        QCOMPARE(p.message, message);
        // Neither table gets a row, whatever the reason for refusal.
        QCOMPARE(accountRows(), QStringList());
        QCOMPARE(cashRows(), QStringList());
    }

    // A customer found before does not stay behind a code that names nobody.
    void lookUpForgetsTheCustomerBefore()
    {
        AccountPaymentDesk desk(store.logon->Logon());
        QCOMPARE(desk.lookUp(QStringLiteral("123")).status, AccountPaymentDesk::Status::Found);
        const AccountPaymentDesk::Lookup miss = desk.lookUp(QStringLiteral("999"));
        QCOMPARE(miss.status, AccountPaymentDesk::Status::NotFound);
        QCOMPARE(miss.message, QStringLiteral("  Cliente não Localizado   "));
        // After the miss, customer() is empty and pay books nothing, so customer 123, found
        // before, cannot be charged.
        QVERIFY(!desk.customer());
        QVERIFY(!desk.pay(QStringLiteral("10"), QStringLiteral("12/03/24"), QString()).booked);
        QCOMPARE(accountRows(), QStringList());
    }

    // The cash row failing takes the account row back with it.
    void oneTransaction()
    {
        // A trigger that raises a named exception makes every LOCARCAIXA insert fail. The account
        // row written before it must then be rolled back with it.
        QVERIFY(store.exec(QStringLiteral("CREATE EXCEPTION TEST_FAILURE 'forced failure'")));
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL FOR LOCARCAIXA BEFORE INSERT AS BEGIN EXCEPTION TEST_FAILURE; END")));
        QString error;
        // The booking function is called directly with customer, date, amount and description,
        // without going through the desk's checks.
        QVERIFY(!bookAccountPayment(store.logon->Logon(), {123, QDate(2024, 3, 12), 25, QStringLiteral("PARCELA")}, &error));
        QVERIFY2(error.contains(QStringLiteral("forced failure")), qPrintable(error));
        QCOMPARE(accountRows(), QStringList());
        QCOMPARE(cashRows(), QStringList());
    }

    void receipt_data()
    {
        QTest::addColumn<QString>("companyName");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("golden");
        // Every copy ends the same way: the amount, the acknowledgement, the description, the
        // date, a signature line, and blank lines.
        const QString tail = QStringLiteral("\n\nValor R$ 25,00\n\n\nRECEBEMOS O VALOR ACIMA, REFERENTE\nPARCELA MARCO\n\nData :12/03/24\n\n\n"
                                            "-------------------------\nZiraroda\n\n\n\n\n\n\n");
        // Each header line is cut to 30 characters: the company name, the address, and the Cliente
        // line, which keeps 20 characters of the name after "Cliente : ".
        QTest::newRow("long names are cut")
            << "VIDEO LOCADORA ESTRELA DO NORTE LTDA" << "(19) 3232-4545" << "MARIA APARECIDA DOS SANTOS SILVA"
            << QStringLiteral("RECIBO DE PAGAMENTO\n===================\nVIDEO LOCADORA ESTRELA DO NORT\n"
                              "RUA DAS ACACIAS, 1234 - JARDIM\nFone Ziraroda :(19) 3232-4545\nCAMPINAS - SP\n"
                              "Cliente : MARIA APARECIDA DOS ")
                   + tail;
        // With no phone saved, the phone line keeps its label and has nothing after the colon.
        QTest::newRow("no phone file")
            << "LOCADORA" << "" << "JOSE"
            << QStringLiteral("RECIBO DE PAGAMENTO\n===================\nLOCADORA\n"
                              "RUA DAS ACACIAS, 1234 - JARDIM\nFone Ziraroda :\nCAMPINAS - SP\nCliente : JOSE")
                   + tail;
    }

    // 26 lines a copy, two copies in the buffer.
    void receipt()
    {
        QFETCH(QString, companyName);
        QFETCH(QString, phone);
        QFETCH(QString, customer);
        QFETCH(QString, golden);
        company(companyName);
        QString error;
        // The phone is kept in a store file, which is written only when the row gives a phone.
        if (!phone.isEmpty())
            QVERIFY2(saveStorePhone(phone, &error), qPrintable(error));
        PaymentReceipt r = paymentReceiptHeader();
        r.customerName = customer;
        r.amount = 2500;
        r.description = QStringLiteral("PARCELA MARCO");
        r.dateText = QStringLiteral("12/03/24");
        const QStringList copy = golden.split(QLatin1Char('\n'));
        // The golden text splits into 26 lines, which is one copy.
        QCOMPARE(copy.size(), 26);
        QCOMPARE(paymentReceiptLines(r), copy);
        PrintBuffer buffer;
        buildPaymentReceipt(&buffer, r);
        // paymentReceiptLines gives one copy, while buildPaymentReceipt fills the buffer with two
        // identical copies back to back.
        QCOMPARE(buffer.lines(), copy + copy);
    }
};

QTEST_MAIN(TestAccountPayment)
#include "tst_AccountPayment.moc"
