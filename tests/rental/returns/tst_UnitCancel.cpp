// Cancelling a rental by its control number: what is freed, deleted and
// credited back, in one transaction, and the window around it.
#include "counter/RentalPayment.h"
#include "data/Transaction.h"
#include "ReturnFixture.h"
#include "returns/UnitCancel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

// Drives RentalCancellation directly and through the TFormCancel window against the fixture's
// database, which is rebuilt for each test.
class TestUnitCancel : public QObject
{
    Q_OBJECT
    ReturnFixture db;

    // The third column is the copy's count, which the cancellation lowers by one for each copy it
    // frees.
    QStringList copies() { return db.rows(QStringLiteral("SELECT CODIGO, STATUS, LOCACAO FROM LOCACAO ORDER BY CODIGO")); }
    // Rows come in insertion order by ID, so the credit a cancellation writes appears after any
    // rows booked before it.
    QStringList account()
    {
        return db.rows(QStringLiteral("SELECT CODIGO, DATA, DEBITO, CREDITO, HISTORICO FROM LOCARCC ORDER BY ID"));
    }
    // Rental 512 of customer 42: copies A1 and A2, paid in cash and on
    // account; rental 600 of customer 43 must be left alone.
    void rental512(double onAccount)
    {
        // All three copies start as "Locado" with a count of 5, so a freed copy is seen as
        // "Disponivel" with a count of 4.
        for (const char *code : {"A1", "A2", "B1"})
            QVERIFY(db.addCopy(QLatin1String(code), QStringLiteral("FILME ") + QLatin1String(code), QStringLiteral("Locado"), 5));
        for (const char *code : {"A1", "A2"}) {
            QVERIFY(db.rentOut(512, QLatin1String(code), 42, QDate(2026, 7, 15)));
            QVERIFY(db.addHistory(512, 42, QLatin1String(code)));
        }
        // The second amount is the part booked on account, which is the amount a cancellation
        // credits back.
        QVERIFY(db.addCash(512, 42, 7.0 - onAccount, onAccount));
        // Rental 600 of customer 43 shares every table with rental 512. It is there to show that
        // the cancellation selects rows by control number only.
        QVERIFY(db.rentOut(600, QStringLiteral("B1"), 43, QDate(2026, 7, 15)));
        QVERIFY(db.addHistory(600, 43, QStringLiteral("B1")));
        QVERIFY(db.addCash(600, 43, 3.0, 0.0));
    }
    void rental600Untouched()
    {
        // Each of the three tables must end up holding exactly the rows of rental 600.
        QCOMPARE(db.rows(QStringLiteral("SELECT CONTROLE FROM LOCARFIC")), QStringList{"600"});
        QCOMPARE(db.rows(QStringLiteral("SELECT CONTROLE FROM LOCARHIST")), QStringList{"600"});
        QCOMPARE(db.rows(QStringLiteral("SELECT CONTROLE FROM LOCARCAIXA")), QStringList{"600"});
    }
    // Returns the outcome for the test to compare. The error text is printed only on a failure, to
    // explain a broken comparison.
    RentalCancellation::Outcome cancel(int control)
    {
        QString error;
        // The date passed in is the one written on the credit row, as DATA.
        const RentalCancellation::Outcome o = RentalCancellation::cancel(db.logon->Logon(), control, ReturnFixture::today(), &error);
        if (o == RentalCancellation::Outcome::Failed)
            qWarning("%s", qPrintable(error));
        return o;
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL")));
        QVERIFY(db.addCustomer(43, QStringLiteral("BELTRANO")));
    }
    void cleanup() { db.tearDown(); }

    void controlNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("number"); // -1 for none
        // Only plain digits are accepted, with spaces around them allowed. "0512" is refused, so
        // it cannot be taken for rental 512.
        QTest::newRow("512") << "512" << 512;
        QTest::newRow("spaces around") << " 512 " << 512;
        QTest::newRow("leading zero") << "0512" << -1;
        QTest::newRow("plus sign") << "+512" << -1;
        QTest::newRow("letters") << "51A" << -1;
        QTest::newRow("blank") << "  " << -1;
    }

    void controlNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, number);
        const std::optional<int> n = RentalCancellation::controlNumber(typed);
        // value_or(-1) turns "no number" into the -1 of the data column.
        QCOMPARE(n.value_or(-1), number);
    }

    void cancelled_data()
    {
        QTest::addColumn<double>("onAccount");
        QTest::addColumn<QStringList>("account");
        QTest::newRow("paid in cash") << 0.0 << QStringList();
        // A rental paid fully in cash writes nothing to the account. The 7,50 booked on account
        // comes back as a single credit to customer 42.
        QTest::newRow("7,50 on account") << 7.5 << QStringList{"42|13/07/26|-|7.5|Cancelamento de Loca"};
    }

    // Both copies free with their count lowered, every row of the rental
    // gone, what it put on account credited back to its customer.
    void cancelled()
    {
        QFETCH(double, onAccount);
        QFETCH(QStringList, account);
        rental512(onAccount);
        QCOMPARE(cancel(512), RentalCancellation::Outcome::Cancelled);
        // Both copies of rental 512 become available again with their counts lowered from 5 to 4,
        // while B1 keeps its state and count.
        QCOMPARE(copies(), (QStringList{"A1|Disponivel|4", "A2|Disponivel|4", "B1|Locado|5"}));
        rental600Untouched();
        QCOMPARE(this->account(), account);
    }

    // One copy already back: only the other is freed and counted down; every
    // history row and the cash row still go.
    void oneCopyAlreadyBack()
    {
        rental512(0);
        // A1 is made to look already returned: its open row is removed and its status is set back
        // to available.
        QVERIFY(db.exec(QStringLiteral("DELETE FROM LOCARFIC WHERE CODIGO = ?"), {QStringLiteral("A1")}));
        QVERIFY(db.exec(QStringLiteral("UPDATE LOCACAO SET STATUS = 'Disponivel' WHERE CODIGO = ?"), {QStringLiteral("A1")}));
        QCOMPARE(cancel(512), RentalCancellation::Outcome::Cancelled);
        // A1 keeps its count of 5: only a copy that still has an open row is freed and counted
        // down.
        QCOMPARE(copies(), (QStringList{"A1|Disponivel|5", "A2|Disponivel|4", "B1|Locado|5"}));
        rental600Untouched();
    }

    // The credit goes to the customer the cash row was written for.
    void creditToTheCashRowsCustomer()
    {
        // The copy has no history row and no other customer is involved. The credit of 3,00 has to
        // come from the cash row of rental 700 alone.
        QVERIFY(db.addCopy(QStringLiteral("A1"), QStringLiteral("FILME A1")));
        QVERIFY(db.rentOut(700, QStringLiteral("A1"), 42, QDate(2026, 7, 15)));
        QVERIFY(db.addCash(700, 42, 0.0, 3.0));
        QCOMPARE(cancel(700), RentalCancellation::Outcome::Cancelled);
        QCOMPARE(account(), QStringList{"42|13/07/26|-|3|Cancelamento de Loca"});
    }

    void otherReceiptsGoBackWithTheirMoney_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("account"); // DEBITO|CREDITO|HISTORICO, the rental's then the cancellation's
        // For cash, the checkout credits the 5,00 of other receipts, and the cancellation takes it
        // back with a debit of 5,00, for a net of 0.
        QTest::newRow("paid in cash") << int(RentalPaymentKind::Cash)
                                      << QStringList{"-|5|Cred C/Corrente", "5|-|Cancelamento de Loca"};
        // On account, the checkout credits 5,00 and debits 12,00, that is the 7,00 rental plus
        // 5,00. The cancellation credits back 7,00, giving 5 - 12 + 7 = 0.
        QTest::newRow("on account") << int(RentalPaymentKind::OnAccount)
                                    << QStringList{"-|5|Cred C/Corrente", "12|-|Debito", "-|7|Cancelamento de Loca"};
    }

    // A rental of 7,00 with 5,00 of other receipts, booked as the checkout
    // books it, then cancelled: its cash row goes, and with it the money of
    // the other receipts, so the credit they bought goes too. The journal
    // holds nothing of the rental and the account is where it was.
    void otherReceiptsGoBackWithTheirMoney()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, account);
        QVERIFY(db.addCopy(QStringLiteral("A1"), QStringLiteral("FILME A1")));
        QVERIFY(db.rentOut(800, QStringLiteral("A1"), 42, QDate(2026, 7, 15), 7.0));
        QVERIFY(db.addHistory(800, 42, QStringLiteral("A1")));
        RentalSummary s;
        s.control = 800;
        s.customerCode = 42;
        s.rentalDate = ReturnFixture::today();
        // Amounts here are in cents: a total of 7,00 and other receipts of 5,00.
        s.total = 700;
        RentalPayment payment(s);
        QVERIFY(payment.setOther(500));
        payment.setKind(kind);
        const QSqlDatabase connection = db.logon->Logon();
        QString error;
        // The rows are booked inside a transaction, through the same writeRows that the checkout
        // uses.
        QVERIFY2(TransactionScope::run(connection, [&] { return payment.writeRows(connection, &error); }), qPrintable(error));

        QCOMPARE(cancel(800), RentalCancellation::Outcome::Cancelled);
        QCOMPARE(db.rows(QStringLiteral("SELECT DEBITO, CREDITO, HISTORICO FROM LOCARCC ORDER BY ID")), account);
        // The checks cover both the rows themselves and the customer's net balance, which must
        // return to 0.
        QCOMPARE(db.rows(QStringLiteral("SELECT COALESCE(SUM(CREDITO), 0) - COALESCE(SUM(DEBITO), 0) FROM LOCARCC WHERE CODIGO = 42")),
                 QStringList{"0"});
        // The rental's cash row is gone, leaving no cash row at all.
        QCOMPARE(db.count(QStringLiteral("LOCARCAIXA")), 0);
    }

    void unknownNumberWritesNothing()
    {
        rental512(7.5);
        // 513 matches no rental. Copies, open rows (two for 512 and one for 600) and the account
        // are all left as they were set up.
        QCOMPARE(cancel(513), RentalCancellation::Outcome::NotFound);
        QCOMPARE(copies(), (QStringList{"A1|Locado|5", "A2|Locado|5", "B1|Locado|5"}));
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 3);
        QCOMPARE(account(), QStringList());
    }

    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        // The fixture makes the given kind of statement on that table fail with this engine text.
        QTest::addColumn<QString>("reason"); // what the engine says
        QTest::addColumn<QString>("told");   // what the operator reads
        const QString forced = QStringLiteral("forced failure");
        // Another counter's change met at every attempt: the clear words, not the engine's.
        const QString conflict = QStringLiteral("update conflicts with concurrent update");
        const QString again = QStringLiteral("Outro terminal alterou os mesmos dados");
        QTest::newRow("history rows") << "LOCARHIST" << "DELETE" << forced << forced;
        QTest::newRow("cash rows") << "LOCARCAIXA" << "DELETE" << forced << forced;
        QTest::newRow("credit") << "LOCARCC" << "INSERT" << forced << forced;
        // When the conflict is met at every attempt, the operator reads the terminal message
        // instead of the engine's conflict text.
        QTest::newRow("conflict to the last attempt, cash rows") << "LOCARCAIXA" << "DELETE" << conflict << again;
    }

    void failureLeavesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, told);
        // Setup: three open rows, three history rows and two cash rows. After the failure every
        // count must read the same, and no credit row may be left behind.
        rental512(7.5);
        QVERIFY(db.failOn(table, kind, reason));
        QString error;
        QCOMPARE(RentalCancellation::cancel(db.logon->Logon(), 512, ReturnFixture::today(), &error),
                 RentalCancellation::Outcome::Failed);
        // The message only has to contain the expected text, so context may be added around it.
        QVERIFY2(error.contains(told), qPrintable(error));
        QCOMPARE(copies(), (QStringList{"A1|Locado|5", "A2|Locado|5", "B1|Locado|5"}));
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 3);
        QCOMPARE(db.count(QStringLiteral("LOCARHIST")), 3);
        QCOMPARE(db.count(QStringLiteral("LOCARCAIXA")), 2);
        QCOMPARE(account(), QStringList());
    }

    void locate()
    {
        rental512(0);
        TFormCancel form;
        // Before any look-up, the date label holds a placeholder.
        QCOMPARE(form.LabelData->text(), QStringLiteral("**/**/**"));
        form.EditNumero->setText(QStringLiteral("512"));
        form.BtnLocalizar->click();
        QCOMPARE(form.LabelData->text(), QStringLiteral("08/07/26"));
        QCOMPARE(form.LabelCliente->text(), QStringLiteral("FULANO DE TAL"));
        QCOMPARE(form.ListBox1->count(), 2);
        // The list shows one line per copy: a date, then the title.
        QCOMPARE(form.ListBox1->item(0)->text(), QStringLiteral("08/07/26  -  FILME A1"));
        // A successful look-up shows no message at all.
        QCOMPARE(db.messages, QStringList());
    }

    // 0512 is not rental 512: nothing listed, nothing cancelled.
    void leadingZero()
    {
        rental512(0);
        TFormCancel form;
        form.EditNumero->setText(QStringLiteral("0512"));
        // "0512" is refused at the look-up, and the list and customer label stay empty.
        form.BtnLocalizar->click();
        QCOMPARE(form.ListBox1->count(), 0);
        QCOMPARE(form.LabelCliente->text(), QString());
        // Confirming refuses the same number again, with the same not-found message. Nothing is
        // deleted, and the button stays enabled for another try.
        form.BtnConfirma->click();
        QCOMPARE(db.messages, (QStringList{RentalCancellation::notFoundMessage(), RentalCancellation::notFoundMessage()}));
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 3);
        QVERIFY(form.BtnConfirma->isEnabled());
    }

    // One cancellation per opening: a second number cannot be confirmed.
    void oneCancellationPerOpening()
    {
        rental512(0);
        TFormCancel form;
        form.EditNumero->setText(QStringLiteral("512"));
        // Confirming needs no look-up first: the typed number is cancelled straight away.
        form.BtnConfirma->click();
        QCOMPARE(db.messages, QStringList{RentalCancellation::cancelledMessage()});
        QCOMPARE(form.EditNumero->text(), QString());
        // After the cancellation the number box is cleared and the confirm button is disabled. The
        // click below therefore cannot cancel rental 600.
        QVERIFY(!form.BtnConfirma->isEnabled());
        form.EditNumero->setText(QStringLiteral("600"));
        form.BtnConfirma->click();
        rental600Untouched();
    }
};

QTEST_MAIN(TestUnitCancel)
#include "tst_UnitCancel.moc"
