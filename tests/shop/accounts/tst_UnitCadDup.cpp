// The customer current-account screen as the operator works it: the code
// and Enter, the entry line, "F7/Con&firmar", the receipt after the
// booking, and the deletion of an entry behind the supervisor.
#include "AccountsStore.h"
#include "PseudoTerminal.h"
#include "accounts/UnitCadDup.h"
#include "accounts/UnitExcLan.h"
#include "files/LineFile.h"
#include "login/UnitAcessos.h"
#include "ports/PrinterPort.h"
#include "printing/UnitImprime.h"
#include "search/UnitBusca.h"
#include "shell/AppSettings.h"
#include "widgets/Input.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

const QString FillError = QStringLiteral("|     erro no preenchimento...     |");
const QString NotFound = QStringLiteral("         Cliente não Cadastrado            ");

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The customer taken by its code and Enter.
void takeCustomer(TFormCadDup &form, const QString &code)
{
    typeInto(form.Edit1, code);
    QTest::keyClick(form.Edit1, Qt::Key_Return);
}

// One entry typed on the entry line and confirmed with Enter on the button.
void typeEntry(TFormCadDup &form, const QString &history, const QString &dc, const QString &amount)
{
    typeInto(form.Edit2, history);
    form.ComboBox1->setFocus();
    QTest::keyClicks(form.ComboBox1, dc);
    typeInto(form.Edit3, amount);
    QTest::keyClick(form.Edit3, Qt::Key_Return);
    QVERIFY(form.BitBtn1->hasFocus());
    QTest::keyClick(form.BitBtn1, Qt::Key_Return);
}

// A column of the statement grid as shown.
QStringList column(TFormCadDup &form, int c)
{
    QStringList out;
    const QAbstractItemModel *m = form.DBGrid1->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, c)).toString();
    return out;
}

}

class TestUnitCadDup : public QObject
{
    Q_OBJECT
    AccountsStore store;
    QStringList &messages = store.messages;

private slots:
    void init()
    {
        QVERIFY(store.setUp());
        QVERIFY(store.addCustomer(7, QStringLiteral("MARIA APARECIDA DOS SANTOS")));
        QVERIFY(store.addCustomer(8, QStringLiteral("JOSE")));
        // Nothing goes to a printer unless a test asks.
        QVERIFY(store.exec(QStringLiteral("UPDATE SETPROM SET IMPRESSORA = '0'")));
    }
    void cleanup() { store.tearDown(); }

    // On an empty account a credit of 10 and a debit of 4: the statement
    // shows each with the balance after it, the last one the customer's
    // balance. Only the credit asks about a receipt and writes a cash row.
    void creditThenDebit()
    {
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        QVERIFY(form.Edit1->hasFocus());
        QCOMPARE(form.Label2->text(), QStringLiteral("Cliente"));
        takeCustomer(form, QStringLiteral("7"));
        QCOMPARE(form.Label2->text(), QStringLiteral("MARIA APARECIDA DOS SANTOS"));
        QVERIFY(form.MaskEdit1->hasFocus());
        QCOMPARE(form.MaskEdit1->text(), QStringLiteral("13/07/26"));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("C"));

        store.answer = QMessageBox::No;
        ViewerWatch watch;
        typeEntry(form, QStringLiteral("pagamento"), QStringLiteral("c"), QStringLiteral("10"));
        QCOMPARE(messages, QStringList{QStringLiteral("Imprimir Recibo ?")});
        QCOMPARE(store.requests.first().title, QStringLiteral("Confirme"));
        QCOMPARE(store.requests.first().defaultButton, QMessageBox::No);
        QVERIFY(form.Edit2->text().isEmpty());
        QVERIFY(form.Edit3->text().isEmpty());
        QVERIFY(form.MaskEdit1->hasFocus());

        messages.clear();
        typeEntry(form, QStringLiteral("ajuste"), QStringLiteral("d"), QStringLiteral("4"));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        QCOMPARE(column(form, 2), (QStringList{"PAGAMENTO", "AJUSTE"}));
        QCOMPARE(column(form, 4), (QStringList{"", "4,00"}));
        QCOMPARE(column(form, 5), (QStringList{"10,00", ""}));
        QCOMPARE(column(form, 6), (QStringList{"10,00", "6,00"}));
        QCOMPARE(store.balance(7), 6.0);
        QCOMPARE(store.rows(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, DEBITO, CREDITO FROM LOCARCC ORDER BY ID")),
                 (QStringList{"7|13/07/26|PAGAMENTO|-|10", "7|13/07/26|AJUSTE|4|-"}));
        QCOMPARE(store.rows(QStringLiteral("SELECT CLIENTE, DATA, DEVOLUCAO, AVISTA, CONTROLE FROM LOCARCAIXA")),
                 QStringList{"7|13/07/26|10|-|-"});
        QCOMPARE(watch.shown, QStringList());
    }

    void amountTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("booked"); // the credit written, empty for none
        QTest::newRow("point read as the comma") << "12.50" << "12.5";
        QTest::newRow("comma") << "12,5" << "12.5";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("negative") << "-5" << "";
        QTest::newRow("more decimals than cents") << "1,005" << "";
        QTest::newRow("zero") << "0,00" << "";
        QTest::newRow("nothing typed") << "" << "";
    }

    // An amount that is no amount writes nothing, and the entry line keeps
    // what was typed for the operator to mend.
    void amountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, booked);
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        takeCustomer(form, QStringLiteral("7"));
        store.answer = QMessageBox::No;
        form.Edit2->setText(QStringLiteral("PARCELA"));
        form.Edit3->setText(typed);
        form.BitBtn1->click();
        const QStringList written = store.rows(QStringLiteral("SELECT CREDITO FROM LOCARCC"));
        if (booked.isEmpty()) {
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().startsWith(FillError + QLatin1Char('\n')), qPrintable(messages.first()));
            QCOMPARE(written, QStringList());
            QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 0);
            QCOMPARE(form.Edit3->text(), typed);
            QCOMPARE(form.Edit2->text(), QStringLiteral("PARCELA"));
        } else {
            QCOMPARE(written, QStringList{booked});
            QCOMPARE(store.rows(QStringLiteral("SELECT DEVOLUCAO FROM LOCARCAIXA")), QStringList{booked});
        }
    }

    // A write the database refuses books nothing and prints nothing: the
    // question comes only after both rows are in.
    void refusedWritePrintsNoReceipt()
    {
        QVERIFY(store.failOn(QStringLiteral("LOCARCAIXA"), QStringLiteral("INSERT")));
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        takeCustomer(form, QStringLiteral("7"));
        store.answer = QMessageBox::Yes;
        ViewerWatch watch;
        form.Edit3->setText(QStringLiteral("25"));
        form.BitBtn1->click();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(FillError), qPrintable(messages.first()));
        QVERIFY(!messages.contains(QStringLiteral("Imprimir Recibo ?")));
        QCOMPARE(watch.shown, QStringList());
        QCOMPARE(store.count(QStringLiteral("LOCARCC")), 0);
        QCOMPARE(form.Edit3->text(), QStringLiteral("25"));
    }

    // The receipt printer on COM1: the 52 lines of the two copies, each
    // ending in CR LF, with this screen's customer, amount and day.
    void receiptToTheSerialLine()
    {
        PseudoTerminal com1;
        QString why;
        if (!com1.start(&why))
            QSKIP(qPrintable(why));
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("COM1=") + com1.portEnd()}));
        QVERIFY(store.exec(QStringLiteral("UPDATE SETPROM SET IMPRESSORA = '2'")));
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        takeCustomer(form, QStringLiteral("7"));
        store.answer = QMessageBox::Yes;
        form.Edit2->setText(QStringLiteral("PARCELA JULHO"));
        form.Edit3->setText(QStringLiteral("25,5"));
        form.BitBtn1->click();

        PaymentReceipt receipt = paymentReceiptHeader();
        receipt.customerName = QStringLiteral("MARIA APARECIDA DOS SANTOS");
        receipt.amount = 2550;
        receipt.description = QStringLiteral("PARCELA JULHO");
        receipt.dateText = QStringLiteral("13/07/26");
        const QStringList copy = paymentReceiptLines(receipt);
        QCOMPARE(copy.at(8), QStringLiteral("Valor R$ 25,50"));
        QByteArray sent;
        for (const QString &l : copy + copy)
            sent += PrinterPort::encodeLine(l);
        QCOMPARE(sent.count("\r\n"), 52);
        QCOMPARE(com1.read(sent.size()), sent);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 1);
    }

    void unknownCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("a code nobody has") << "999";
        QTest::newRow("an empty box") << "";
        QTest::newRow("0, with no customer 0") << "0";
    }

    // A code that names nobody: told, the focus back in the code box, and
    // nothing is booked for it, not even for the customer shown before.
    void unknownCode()
    {
        QFETCH(QString, code);
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        takeCustomer(form, QStringLiteral("7"));
        QVERIFY(form.MaskEdit1->hasFocus());
        messages.clear();
        takeCustomer(form, code);
        QCOMPARE(messages, QStringList{NotFound});
        QVERIFY(form.Edit1->hasFocus());
        QCOMPARE(form.Label2->text(), QStringLiteral("Cliente"));
        QCOMPARE(form.DBGrid1->model()->rowCount(), 0);
        messages.clear();
        form.Edit3->setText(QStringLiteral("10"));
        form.BitBtn1->click();
        QCOMPARE(messages, QStringList{NotFound});
        QCOMPARE(store.count(QStringLiteral("LOCARCC")), 0);
    }

    // Customer 0 is a customer like any other when the registry has one.
    void codeZeroIsLookedUp()
    {
        QVERIFY(store.addCustomer(0, QStringLiteral("CONSUMIDOR")));
        QVERIFY(store.addEntry(0, QDate(2026, 7, 1), 5.0, {}));
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        takeCustomer(form, QStringLiteral("0"));
        QCOMPARE(messages, QStringList());
        QCOMPARE(form.Label2->text(), QStringLiteral("CONSUMIDOR"));
        QCOMPARE(column(form, 6), QStringList{"-5,00"});
    }

    // The search: the code and, in "Historico", the customer's name as the
    // column takes it; leaving the code box brings the statement.
    void customerSearch()
    {
        QVERIFY(store.addEntry(7, QDate(2026, 7, 1), 30.0, {}));
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        whenModal<TFormBusca>([](TFormBusca *search) {
            QVERIFY(search->search().holderTyped(QStringLiteral("MARIA")));
            search->accept();
        });
        form.SpeedButton2->click();
        QCOMPARE(form.Edit1->text(), QStringLiteral("7"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("MARIA APARECIDA DOS "));
        QCOMPARE(form.focusWidget(), form.Edit1);
        // The offscreen platform gives the screen back no activation of its own.
        AccountsStore::showActive(form);
        QTest::keyClick(form.Edit1, Qt::Key_Return);
        QCOMPARE(column(form, 6), QStringList{"-30,00"});
    }

    void deleteEntry_data()
    {
        QTest::addColumn<bool>("chooseFirst");  // customer 7 looked up before
        QTest::addColumn<bool>("ownEntry");     // the number is 7's, else 8's
        QTest::addColumn<QStringList>("left");  // entries left, by history
        QTest::addColumn<int>("shownRows");     // statement rows afterwards
        QTest::newRow("the chosen customer's entry") << true << true << QStringList{"B7", "A8"} << 1;
        QTest::newRow("another customer's number, customer chosen") << true << false << QStringList{"A7", "B7", "A8"} << 2;
        QTest::newRow("no customer chosen yet") << false << false << QStringList{"A7", "B7"} << 0;
    }

    // One statement on the number, within the chosen customer's entries when
    // one is chosen; the supervisor confirms first.
    void deleteEntry()
    {
        QFETCH(bool, chooseFirst);
        QFETCH(bool, ownEntry);
        QFETCH(QStringList, left);
        QFETCH(int, shownRows);
        QVERIFY(store.addEntry(7, QDate(2026, 7, 1), 10.0, {}, QStringLiteral("A7")));
        const int seven = store.lastEntry();
        QVERIFY(store.addEntry(7, QDate(2026, 7, 2), {}, 4.0, QStringLiteral("B7")));
        QVERIFY(store.addEntry(8, QDate(2026, 7, 1), 3.0, {}, QStringLiteral("A8")));
        const int eight = store.lastEntry();
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        if (chooseFirst) {
            takeCustomer(form, QStringLiteral("7"));
            QCOMPARE(form.DBGrid1->model()->rowCount(), 2);
        }
        onModal<TFormAcessos>([](TFormAcessos *d) {
            d->EditNome->setText(AppSettings::initialAccountName());
            d->EditSenha->setText(AppSettings::initialAccountPassword());
            d->OkClick();
        });
        const int number = ownEntry ? seven : eight;
        onModal<TFormExcLan>([number](TFormExcLan *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral(".: Excluir lançamento :."));
            QCOMPARE(d->Edit1->text(), QStringLiteral("0"));
            d->Edit1->setText(QString::number(number));
            d->BitBtn1->click();
        });
        form.BitBtn3->click();
        QCOMPARE(messages, QStringList());
        QCOMPARE(store.rows(QStringLiteral("SELECT HISTORICO FROM LOCARCC ORDER BY ID")), left);
        QCOMPARE(form.DBGrid1->model()->rowCount(), shownRows);
    }

    // Without a supervisor nothing is deleted and the dialog never opens.
    void deleteRefusedWithoutSupervisor()
    {
        QVERIFY(store.addEntry(7, QDate(2026, 7, 1), 10.0, {}));
        TFormCadDup form(*store.tabela);
        AccountsStore::showActive(form);
        onModal<TFormAcessos>([](TFormAcessos *d) { d->BtnCancela->click(); });
        form.BitBtn3->click();
        QCOMPARE(messages, QStringList{QStringLiteral("     Usuario não autorizado      ")});
        QCOMPARE(store.count(QStringLiteral("LOCARCC")), 1);
    }
};

QTEST_MAIN(TestUnitCadDup)
#include "tst_UnitCadDup.moc"
