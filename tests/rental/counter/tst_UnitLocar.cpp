// The rental screen as the operator drives it: codes typed and Enter, the
// function keys, the notices, the checkout it opens and what is left after.
#include "account/AccountPayment.h"
#include "files/DataFolder.h"
#include "widgets/Input.h"
#include "data/MemDataset.h"
#include "counter/RentalCheckout.h"
#include "counter/RentalDesk.h"
#include "RentalFixture.h"
#include "ReturnFixture.h"
#include "shell/SharedState.h"
#include "counter/UnitAnirv.h"
#include "search/UnitBusca.h"
#include "reports/UnitHistQui.h"
#include "counter/UnitLocar.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

void press(QWidget *w, Qt::Key key) { QTest::keyClick(w, key); }

// A function key as typed: the application-wide handlers take it at the window.
void functionKey(QWidget *w, Qt::Key key) { QTest::keyClick(w->window()->windowHandle(), key); }

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A checkout that answers as told and counts how often it was opened.
class ScriptedCheckout : public RentalCheckout
{
public:
    explicit ScriptedCheckout(std::function<bool(const RentalSummary &, QWidget *)> answer) : m_answer(std::move(answer)) {}
    bool take(const RentalSummary &rental, QWidget *parent) override { return m_answer(rental, parent); }

private:
    std::function<bool(const RentalSummary &, QWidget *)> m_answer;
};

}

class TestUnitLocar : public QObject
{
    Q_OBJECT
    RentalFixture store;
    QStringList &messages = store.messages;
    int taken = 0;
    RentalSummary summary;

    void useCheckout(std::function<bool(const RentalSummary &, QWidget *)> answer)
    {
        RentalCheckouts::set([this, answer] {
            return std::make_unique<ScriptedCheckout>([this, answer](const RentalSummary &s, QWidget *parent) {
                ++taken;
                summary = s;
                return answer(s, parent);
            });
        });
    }

    // Customer 123 taken by its code and Enter, the birthday notice closed.
    void takeCustomer(TFormLocar &form)
    {
        int notices = 0;
        whenModal<TFormAniv>([&notices](TFormAniv *notice) {
            ++notices;
            QCOMPARE(notice->LabelCliente->text(), QStringLiteral("Cliente: MARIA DA SILVA"));
            notice->BitBtn1->click();
        });
        typeInto(form.Edit1, QStringLiteral("123"));
        press(form.Edit1, Qt::Key_Return);
        QCOMPARE(notices, 1);
        // The offscreen platform gives the screen back no activation of its own.
        QVERIFY(activate(&form));
    }

    // A copy by its code, Enter to the due date, Enter to "[F3] Incluir", Enter on it.
    void addCopy(TFormLocar &form, const QString &code)
    {
        typeInto(form.Edit2, code);
        press(form.Edit2, Qt::Key_Return);
        QVERIFY(form.MaskEdit3->hasFocus());
        press(form.MaskEdit3, Qt::Key_Return);
        QVERIFY(form.BitBtn2->hasFocus());
        press(form.BitBtn2, Qt::Key_Return);
    }

private slots:
    void init()
    {
        QVERIFY(store.setUpStore());
        taken = 0;
        summary = RentalSummary();
    }
    void cleanup()
    {
        RentalCheckouts::set({});
        store.tearDownStore();
    }

    void rentalFromTheKeyboard()
    {
        useCheckout([](const RentalSummary &, QWidget *) { return true; });
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        QVERIFY(form.Edit1->hasFocus());
        QVERIFY(!form.Edit2->isEnabled());
        takeCustomer(form);
        QCOMPARE(form.Edit1->text(), QStringLiteral("000123"));
        QCOMPARE(form.Label5->text(), QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(form.Label26->text(), QStringLiteral("    -30,00"));
        QCOMPARE(form.Label27->text(), QStringLiteral("         1"));
        QCOMPARE(form.ListBox1->count(), 3);
        QCOMPARE(form.ListBox1->item(2)->text(), QStringLiteral("08/03/24    09/03/24    CIDADE DE DEUS"));
        QVERIFY(form.Edit2->hasFocus());

        typeInto(form.Edit2, QStringLiteral("000101"));
        press(form.Edit2, Qt::Key_Return);
        // Price and due date as soon as the copy is found.
        QCOMPARE(form.Label9->text(), QStringLiteral("O PODEROSO CHEFAO"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("3,50"));
        QCOMPARE(form.MaskEdit3->text(), QStringLiteral("13/03/24"));
        press(form.MaskEdit3, Qt::Key_Return);
        press(form.BitBtn2, Qt::Key_Return);
        QVERIFY(form.Edit2->hasFocus());
        QVERIFY(form.Edit2->text().isEmpty());
        addCopy(form, QStringLiteral("000102"));
        QVERIFY(messages.contains(RentalDesk::rentedBeforeMessage()));
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 2);
        QCOMPARE(form.Label11->text(), QStringLiteral("        9,00"));
        // The cart belongs to this customer now.
        QVERIFY(!form.Edit1->isEnabled());
        QVERIFY(!form.SpeedButton1->isEnabled());

        messages.clear();
        functionKey(&form, Qt::Key_F5);
        QCOMPARE(messages, QStringList());
        QCOMPARE(taken, 1);
        QCOMPARE(summary.customerCodeText, QStringLiteral("000123"));
        QCOMPARE(summary.customerName, QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(summary.balanceText, QStringLiteral("    -30,00"));
        QCOMPARE(summary.totalText, QStringLiteral("        9,00"));
        QCOMPARE(summary.rentalDate, RentalFixture::today());
        QCOMPARE(summary.control, RentalControl);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(store.count(QStringLiteral("LOCARFIC"), QStringLiteral("CONTROLE = ? AND CLIENTE = '123'"), {RentalControl}), 2);
        QCOMPARE(store.count(QStringLiteral("LOCARHIST"), QStringLiteral("CONTROLE = ?"), {RentalControl}), 2);
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 0);
    }

    void cancelledCheckoutWritesNothingAndKeepsTheCart()
    {
        useCheckout([](const RentalSummary &, QWidget *) { return false; });
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        takeCustomer(form);
        addCopy(form, QStringLiteral("000101"));
        const int before = store.single(QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")).toInt();
        messages.clear();
        form.BitBtn5->click();
        QCOMPARE(taken, 1);
        QCOMPARE(messages, QStringList{QStringLiteral("  Locação não Realizada  ")});
        QVERIFY(form.isVisible());
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARFIC"), QStringLiteral("CODIGO = '000101'")), 1); // the row of another customer only
        QCOMPARE(store.single(QStringLiteral("SELECT STATUS FROM LOCACAO WHERE CODIGO = '000101'")).toString(), QStringLiteral("Disponivel"));
        // The control number is spent all the same.
        QCOMPARE(store.single(QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")).toInt(), before + 1);
    }

    // The keys act on the rental screen only while it is the active window:
    // "[F5]" typed in the checkout's own dialog starts no second checkout.
    void keysDoNothingInTheDialogsItOpens()
    {
        useCheckout([this](const RentalSummary &, QWidget *parent) {
            QDialog payment(parent);
            whenModal<QDialog>([](QDialog *d) {
                QVERIFY(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
                functionKey(d, Qt::Key_F5);
                functionKey(d, Qt::Key_F3);
                d->reject();
            });
            payment.exec();
            return false;
        });
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        takeCustomer(form);
        addCopy(form, QStringLiteral("000101"));
        functionKey(&form, Qt::Key_F5);
        QCOMPARE(taken, 1);
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 1);
    }

    // A blocked customer typed after an accepted one: the name goes, the
    // focus comes back to the code, and "[F3]" and "[F5]" refuse.
    void blockedCustomerLeavesNoName()
    {
        useCheckout([](const RentalSummary &, QWidget *) { return true; });
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        takeCustomer(form);
        form.Edit2->clear(); // leaving a "0" there opens the title search
        messages.clear();
        typeInto(form.Edit1, QStringLiteral("7"));
        press(form.Edit1, Qt::Key_Return);
        QCOMPARE(messages, QStringList{RentalDesk::blockedMessage()});
        QCOMPARE(form.Edit1->text(), QStringLiteral("000007"));
        QCOMPARE(form.Label5->text(), QStringLiteral("[]"));
        QVERIFY(form.Label26->text().isEmpty());
        QVERIFY(form.Edit1->hasFocus());
        // Nothing can be looked up or added without a customer who may rent.
        for (QWidget *w : std::initializer_list<QWidget *>{form.Edit2, form.SpeedButton2, form.MaskEdit3, form.BitBtn2, form.SpeedButton3})
            QVERIFY(!w->isEnabled());
        messages.clear();
        functionKey(&form, Qt::Key_F3);
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 0);
        form.BitBtn5->click();
        QCOMPARE(messages, QStringList{RentalDesk::chooseCustomerFirstMessage()});
        QCOMPARE(taken, 0);
        QCOMPARE(store.counters(7), (QList<int>{0, 0, 0}));
    }

    // A customer picked in the search goes through the same checks at once.
    void customerSearchRunsTheChecks()
    {
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        const auto pick = [](const QString &name) {
            whenModal<TFormBusca>([name](TFormBusca *search) {
                QVERIFY(search->search().holderTyped(name));
                search->accept();
            });
        };
        pick(QStringLiteral("JOSE"));
        functionKey(&form, Qt::Key_F9);
        QCOMPARE(messages, QStringList{RentalDesk::blockedMessage()});
        QCOMPARE(form.Edit1->text(), QStringLiteral("000007"));
        QCOMPARE(form.Label5->text(), QStringLiteral("[]"));
        QVERIFY(!form.desk().customer());

        QVERIFY(activate(&form));
        pick(QStringLiteral("PEDRO"));
        functionKey(&form, Qt::Key_F9);
        QCOMPARE(form.Edit1->text(), QStringLiteral("000124"));
        QCOMPARE(form.Label5->text(), QStringLiteral("PEDRO SEM NASCIMENTO"));
        QCOMPARE(form.Label26->text(), QStringLiteral("    -10,00"));
        QCOMPARE(form.ListBox1->item(0)->text(), RentalDesk::searchHeader());
        QCOMPARE(messages.size(), 1);
    }

    // The history button previews the customer's history with its customer line.
    void historyOfTheCustomer()
    {
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        takeCustomer(form);
        QString line;
        int rows = -1;
        form.showHistory = [&](ReportForm &report) {
            line = static_cast<TFormHistQui &>(report).Cliente();
            rows = store.tabela->TabLocarHist->recordCount();
        };
        form.BitBtn6->click();
        QCOMPARE(line, QStringLiteral("000123 - MARIA DA SILVA"));
        QCOMPARE(rows, 1);
        QVERIFY(!store.tabela->TabLocarHist->filtered());
    }

    // "[F7]" answered Yes takes the row out and frees the customer again; No keeps it.
    void removingTheLastRowFreesTheCustomer()
    {
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        takeCustomer(form);
        addCopy(form, QStringLiteral("000101"));
        QCOMPARE(store.counters(123), (QList<int>{1, 5, 8}));
        store.answer = QMessageBox::No;
        functionKey(&form, Qt::Key_F7);
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 1);
        QCOMPARE(store.requests.last().title, QStringLiteral("Excluir"));
        QCOMPARE(store.requests.last().defaultButton, QMessageBox::No);
        store.answer = QMessageBox::Yes;
        functionKey(&form, Qt::Key_F7);
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 0);
        QCOMPARE(form.Label11->text(), QStringLiteral("        0,00"));
        QCOMPARE(store.counters(123), (QList<int>{0, 4, 7}));
        QVERIFY(form.Edit1->isEnabled());
    }

    // The account tab as the operator works it: the code and Enter, the
    // amount, date and description, each with Enter, then the button.
    void accountPaymentFromTheKeyboard()
    {
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        form.PageControl1->setCurrentIndex(1);
        form.Edit7->setFocus();
        QCOMPARE(form.Edit7->text(), QStringLiteral("0"));
        QTest::keyClicks(form.Edit7, QStringLiteral("123"));
        press(form.Edit7, Qt::Key_Return);
        QCOMPARE(form.Label40->text(), QStringLiteral("MARIA DA SILVA"));
        QCOMPARE(form.Label41->text(), QStringLiteral("    -30,00"));
        QVERIFY(form.Edit8->hasFocus());
        typeInto(form.Edit8, QStringLiteral("12.5"));
        press(form.Edit8, Qt::Key_Return);
        QVERIFY(form.MaskEdit4->hasFocus());
        form.MaskEdit4->setText(QStringLiteral("12/03/24"));
        press(form.MaskEdit4, Qt::Key_Return);
        QTest::keyClicks(form.Edit9, QStringLiteral("parcela"));
        press(form.Edit9, Qt::Key_Return);
        QVERIFY(form.BitBtn17->hasFocus());
        store.answer = QMessageBox::No;
        messages.clear();
        press(form.BitBtn17, Qt::Key_Return);

        QCOMPARE(messages, QStringList{QStringLiteral("Imprimir Recibo ?")});
        QCOMPARE(store.requests.first().title, QStringLiteral("Confirme"));
        QCOMPARE(store.requests.first().defaultButton, QMessageBox::No);
        QCOMPARE(store.rows(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, CREDITO FROM LOCARCC WHERE DATA IS NOT NULL")),
                 QStringList{"123|12/03/24|PARCELA|12.5"});
        QCOMPARE(store.rows(QStringLiteral("SELECT CLIENTE, DATA, DEVOLUCAO, CONTROLE FROM LOCARCAIXA")), QStringList{"123|12/03/24|12.5|-"});
        QCOMPARE(SaldoContaCorrente(store.logon->Logon(), 123)->text, QStringLiteral("    -17,50"));
        // Ready for the next payment, with nothing of this one left.
        for (QLineEdit *e : {form.Edit7, form.Edit8})
            QCOMPARE(e->text(), QStringLiteral("0"));
        QVERIFY(form.MaskEdit4->isBlank());
        QVERIFY(form.Edit9->text().isEmpty());
        QVERIFY(form.Label40->text().isEmpty());
        QVERIFY(form.isVisible());
    }

    // A code that names nobody takes no payment, even with a customer's
    // name still on the tab from the look-up before.
    void accountPaymentForAnUnknownCode()
    {
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        form.PageControl1->setCurrentIndex(1);
        typeInto(form.Edit7, QStringLiteral("123"));
        press(form.Edit7, Qt::Key_Return);
        QCOMPARE(form.Label40->text(), QStringLiteral("MARIA DA SILVA"));
        form.Edit8->setText(QStringLiteral("25"));
        form.MaskEdit4->setText(QStringLiteral("12/03/24"));
        // Another code typed over it and the button pressed at once.
        form.Edit7->setText(QStringLiteral("999"));
        messages.clear();
        form.BitBtn17->click();
        QCOMPARE(messages, QStringList{QStringLiteral("  Cliente não Localizado   ")});
        QVERIFY(form.Label40->text().isEmpty());
        messages.clear();
        form.BitBtn17->click();
        QCOMPARE(messages, QStringList{QStringLiteral("  Cliente não Localizado   ")});
        QCOMPARE(store.count(QStringLiteral("LOCARCC")), 3);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 0);
        QCOMPARE(form.Edit7->text(), QStringLiteral("999"));
    }

    // "F9" on the account tab: the customer picked, a blocked one too (a
    // payment is no rental); the dependant the rental tab chose stays its own.
    void accountCustomerSearch()
    {
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        form.PageControl1->setCurrentIndex(1);
        SelectedDependent = QStringLiteral("Dep.:ANA");
        whenModal<TFormBusca>([](TFormBusca *search) {
            QVERIFY(search->search().holderTyped(QStringLiteral("JOSE")));
            search->accept();
        });
        form.SpeedButton4->click();
        QCOMPARE(messages, QStringList());
        QCOMPARE(form.Edit7->text(), QStringLiteral("7"));
        QCOMPARE(form.Label40->text(), QStringLiteral("JOSE BLOQUEADO"));
        QCOMPARE(form.Label41->text(), QStringLiteral("      0,00"));
        QCOMPARE(form.focusWidget(), form.Edit8);
        QCOMPARE(SelectedDependent, QStringLiteral("Dep.:ANA"));
        SelectedDependent.clear();
    }

    // The receipt goes out after the commit: a printer that fails shows it
    // in the viewer, and the payment stays booked once.
    void receiptPrintFailureAfterCommit()
    {
        QVERIFY(store.exec(QStringLiteral("UPDATE SETPROM SET IMPRESSORA = '5'")));
        QPrinter broken(QPrinter::HighResolution);
        broken.setOutputFormat(QPrinter::PdfFormat);
        broken.setOutputFileName(store.dir->filePath(QStringLiteral("no/such/folder/recibo.pdf")));
        TFormLocar form(*store.tabela);
        form.receiptPrinter = &broken;
        QVERIFY(activate(&form));
        form.PageControl1->setCurrentIndex(1);
        typeInto(form.Edit7, QStringLiteral("124"));
        press(form.Edit7, Qt::Key_Return);
        form.Edit8->setText(QStringLiteral("10"));
        form.MaskEdit4->setText(QStringLiteral("11/03/24"));
        store.answer = QMessageBox::Yes;
        messages.clear();
        ViewerWatch watch;
        form.BitBtn17->click();
        QCOMPARE(watch.shown.size(), 1);
        const QStringList shown = watch.shown.first().split(QLatin1Char('\n'));
        QCOMPARE(shown.size(), 52);
        QCOMPARE(shown.at(6), QStringLiteral("Cliente : PEDRO SEM NASCIMENTO"));
        QCOMPARE(shown.at(26), QStringLiteral("RECIBO DE PAGAMENTO"));
        QCOMPARE(messages.size(), 2); // the question, then why the printer did not print
        form.BitBtn17->click();
        QCOMPARE(store.count(QStringLiteral("LOCARCC"), QStringLiteral("CODIGO = 124 AND CREDITO = 10")), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 1);
        QCOMPARE(watch.shown.size(), 1);
    }

    void coverOnlyFromThePicturesFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file"); // in the data folder
        QTest::addColumn<bool>("shown");
        QTest::newRow("the copy's cover") << "000101" << "imagens/000101.jpg" << true;
        QTest::newRow("a path out of the pictures folder") << "../capa" << "CAPA.jpg" << false;
        QTest::newRow("a folder below it") << "sub/capa" << "imagens/SUB/CAPA.jpg" << false;
    }

    // The cover is the typed code's file in the pictures folder, and only
    // there: a code naming a path elsewhere shows nothing from it.
    void coverOnlyFromThePicturesFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(bool, shown);
        const QString path = DataFolder::file(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QImage picture(40, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(path, "JPG"));
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        takeCustomer(form);
        typeInto(form.Edit2, typed);
        press(form.Edit2, Qt::Key_Return);
        QCOMPARE(!form.Image1->pixmap().isNull(), shown);
    }
};

QTEST_MAIN(TestUnitLocar)
#include "tst_UnitLocar.moc"
