// "Fechar Venda" as the operator works it: the Enter chain, the kind list,
// the customer by code or search, the refusals that keep the window open
// with nothing written, the print question and the coupon in the viewer
// once the sale is committed.
#include "ShopFixture.h"
#include "base/Amount.h"
#include "data/MemDataset.h"
#include "print/PrintBuffer.h"
#include "printing/UnitVisao.h"
#include "sale/SaleBooking.h"
#include "sale/SaleDesk.h"
#include "sale/UnitFecVen.h"
#include "search/UnitBusca.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

const QString NotFound = QStringLiteral("|      Cliente não Localizado...        |");

}

class TestUnitFecVen : public QObject
{
    Q_OBJECT
    ShopFixture db;

    // A sale of quantity x price on cash 3, the desk's coupon counter at 16.
    OpenSale openSale(double quantity = 1, double price = 50.0)
    {
        MemDataset &lines = *db.tabela->TabPedido;
        lines.createDataset();
        lines.insert();
        lines.setValue(QStringLiteral("Linha"), 1);
        lines.setValue(QStringLiteral("Codigo"), QStringLiteral("000200"));
        lines.setValue(QStringLiteral("Nome"), QStringLiteral("QUEIJO"));
        lines.setValue(QStringLiteral("Quantidade"), quantity);
        lines.setValue(QStringLiteral("Valor"), price);
        lines.setValue(QStringLiteral("Vendedor"), 1);
        lines.post();
        OpenSale sale;
        sale.lines = &lines;
        sale.cashNumber = 3;
        sale.totalCents = SaleDesk::lineCents(quantity, Amount::fromDouble(price));
        sale.totalText = Amount::text(sale.totalCents);
        return sale;
    }

    bool customer(int code, const QString &name, double capital = 0)
    {
        return db.exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CAPITAL) VALUES (GEN_ID(CLIENTE, 1), ?, ?, ?)"),
                       {code, name, capital});
    }
    int written()
    {
        int n = 0;
        for (const char *table : {"RECARQ", "FATURA", "ESTFIC", "DESPLOJA", "LOCARCC"})
            n += db.single(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
        return n;
    }
    std::unique_ptr<TFormFecVen> form(const OpenSale &sale)
    {
        auto f = std::make_unique<TFormFecVen>(sale, *db.tabela->TabCliente, db.logon->Logon());
        if (!activate(f.get()))
            QTest::qFail("the closing did not show", __FILE__, __LINE__);
        return f;
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        db.answer = QMessageBox::Yes;
        OperatorName = QStringLiteral("JOAO");
        TerminalNumber = 1;
        QVERIFY(customer(5, QStringLiteral("ANA")));
        QVERIFY(customer(12, QStringLiteral("MARIA"), 100));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, DEBITO, HISTORICO) VALUES (GEN_ID(LOCARCC, 1), 12, ?, 80, 'Debito')"),
                        {db.today}));
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3, NUMEDADOR = 3")));
        QVERIFY(db.opening(3, 100));
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTDATA SET NUMERADOR = 16 WHERE CAIXA = 3")));
        QVERIFY(db.product(QStringLiteral("000200"), QStringLiteral("QUEIJO"), 1, 10));
        db.tabela->TabCliente->setIndexFieldNames(QStringLiteral("CODIGO"));
        QVERIFY(db.tabela->TabCliente->open());
    }
    void cleanup() { db.tearDown(); }

    // Opening values, then Enter from the kind to the button, each box
    // selected as it is entered, the figures as each box is left.
    void enterChain()
    {
        auto f = form(openSale());
        QCOMPARE(f->windowTitle(), QStringLiteral("Fechar Venda"));
        QVERIFY(f->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("0-Venda a Vista"));
        QCOMPARE(f->EditCodigo->text(), QStringLiteral("5"));
        QCOMPARE(f->LabelCliente->text(), QStringLiteral("Consumidor"));
        QCOMPARE(f->LabelSaldo->text(), QStringLiteral("      0,00"));
        QCOMPARE(f->LabelValor->text(), QStringLiteral("50,00"));
        QCOMPARE(f->LabelSubTotal->text(), QStringLiteral("       50,00"));
        QCOMPARE(f->LabelTroco->text(), QStringLiteral("Troco"));
        QCOMPARE(f->DisplayTroco->text(), QStringLiteral("        0,00"));
        QCOMPARE(QApplication::focusWidget(), f->ComboBox1);

        QTest::keyClick(f->ComboBox1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->EditPercent);
        QCOMPARE(f->EditPercent->selectedText(), QStringLiteral("0"));
        QTest::keyClicks(f->EditPercent, QStringLiteral("10"));
        QTest::keyClick(f->EditPercent, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->EditDesconto);
        QCOMPARE(f->EditDesconto->selectedText(), QStringLiteral("5,00"));
        QCOMPARE(f->LabelSubTotal->text(), QStringLiteral("       45,00"));
        QTest::keyClick(f->EditDesconto, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->EditEntregue);
        QCOMPARE(f->EditEntregue->selectedText(), QStringLiteral("0,00"));
        QTest::keyClicks(f->EditEntregue, QStringLiteral("50.5"));
        QTest::keyClick(f->EditEntregue, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->BtnConfirmar);
        QCOMPARE(f->EditEntregue->text(), QStringLiteral("50,50"));
        QCOMPARE(f->LabelTroco->text(), QStringLiteral("Troco"));
        QCOMPARE(f->DisplayTroco->text(), QStringLiteral("        5,50"));
        f->AlterarClick();
        QCOMPARE(QApplication::focusWidget(), f->EditEntregue);
        typeInto(f->EditEntregue, QStringLiteral("40"));
        QTest::keyClick(f->EditEntregue, Qt::Key_Return);
        QCOMPARE(f->LabelTroco->text(), QStringLiteral("Falta"));
        QCOMPARE(f->DisplayTroco->text(), QStringLiteral("       -5,00"));
        QVERIFY(db.messages.isEmpty());
    }

    // The list chooses by the arrows only; a typed letter or digit changes nothing.
    void kindListIgnoresTyping()
    {
        auto f = form(openSale());
        for (const char *typed : {"3", "C", "5", "v"})
            QTest::keyClicks(f->ComboBox1, QString::fromLatin1(typed));
        QCOMPARE(f->ComboBox1->currentIndex(), 0);
        QTest::keyClick(f->ComboBox1, Qt::Key_Down);
        QCOMPARE(f->ComboBox1->currentText(), QStringLiteral("5-Venda Cartão "));
        QTest::keyClick(f->ComboBox1, Qt::Key_Down);
        QCOMPARE(f->closing().kind(), SaleKind::OnAccount);
        // Left with the account chosen: on to the customer.
        QTest::keyClick(f->ComboBox1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->EditCodigo);
    }

    void customerCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("found") << "0012" << "12" << "Cliente: MARIA" << "     80,00" << QStringList{};
        QTest::newRow("not found") << "77" << "77" << "Consumidor" << "      0,00" << QStringList{NotFound};
    }
    void customerCode()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        auto f = form(openSale());
        typeInto(f->EditCodigo, typed);
        QTest::keyClick(f->EditCodigo, Qt::Key_Return);
        QTEST(f->EditCodigo->text(), "code");
        QTEST(f->LabelCliente->text(), "label");
        QTEST(f->LabelSaldo->text(), "balance");
        QCOMPARE(db.messages, messages);
        QCOMPARE(QApplication::focusWidget(), messages.isEmpty() ? static_cast<QWidget *>(f->EditDesconto) : f->EditCodigo);
    }

    // An empty code runs the search; the code comes back formatted and the
    // focus to the code box.
    void emptyCodeSearches()
    {
        auto f = form(openSale());
        whenModal<TFormBusca>([](TFormBusca *search) {
            QVERIFY(search->search().holderTyped(QStringLiteral("MARIA")));
            search->accept();
        });
        typeInto(f->EditCodigo, QString());
        QTest::keyClick(f->EditCodigo, Qt::Key_Return);
        QCOMPARE(f->EditCodigo->text(), QStringLiteral("000012"));
        QCOMPARE(f->LabelCliente->text(), QStringLiteral("Cliente: MARIA"));
        QCOMPARE(f->LabelSaldo->text(), QStringLiteral("     80,00"));
        // The offscreen platform gives the window back no activation of its own.
        QCOMPARE(f->focusWidget(), f->EditCodigo);
        QVERIFY(f->closing().customerLookedUp());
    }

    // Refusals before anything is asked: the window stays open with the
    // reason, nothing written.
    void refusals_data()
    {
        QTest::addColumn<QString>("code");   // typed and left; empty: the starting code untouched
        QTest::addColumn<QString>("message");
        QTest::newRow("on account, starting code never looked up") << "" << SaleBookingText::noCustomer();
        QTest::newRow("on account, the consumer") << "0" << SaleBookingText::noCustomer();
        QTest::newRow("past the credit limit") << "12" << SaleBookingText::creditLimit();
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        auto f = form(openSale(1, 30.0));
        f->ComboBox1->setCurrentIndex(2);
        if (!code.isEmpty()) {
            typeInto(f->EditCodigo, code);
            QTest::keyClick(f->EditCodigo, Qt::Key_Return);
        }
        db.messages.clear();
        f->BtnConfirmar->click();
        QCOMPARE(db.messages, QStringList{message});
        QVERIFY(f->isVisible());
        QCOMPARE(f->end(), SaleCloser::End::Returned);
        QCOMPARE(written(), 1); // the entry the customer owes
    }

    // Only "&Retornar" gives the sale up; Escape and the close box go back
    // to the sale screen with it kept, nothing written.
    void leftWithoutReturn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the close box") << "close";
    }
    void leftWithoutReturn()
    {
        QFETCH(QString, way);
        auto f = form(openSale());
        if (way == QLatin1String("escape"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            f->close();
        QVERIFY(!f->isVisible());
        QCOMPARE(f->end(), SaleCloser::End::Kept);
        QCOMPARE(written(), 1);
        QVERIFY(db.messages.isEmpty());
    }

    // The amount given of a cash sale: what does not read, or falls short
    // of the net, is refused naming the box, the focus back in it and
    // nothing written; "0" is the net received.
    void amountGiven_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: booked
        QTest::addColumn<QString>("received"); // the coupon's "Recebido" when booked
        QTest::newRow("short") << "5" << "|    Valor Entregue menor que o total da venda: faltam 1,50.    |" << "";
        QTest::newRow("a cent short") << "6,49" << "|    Valor Entregue menor que o total da venda: faltam 0,01.    |" << "";
        QTest::newRow("1e308") << "1e308" << Amount::message(Amount::parse(QStringLiteral("1e308")), QStringLiteral("Valor Entregue")) << "";
        QTest::newRow("past any amount") << "99999999999" << Amount::message(Amount::parse(QStringLiteral("99999999999")), QStringLiteral("Valor Entregue")) << "";
        QTest::newRow("0 is the net") << "0" << "" << "6,50";
        QTest::newRow("the net") << "6,50" << "" << "6,50";
        QTest::newRow("more, with change") << "10" << "" << "10,00";
    }
    void amountGiven()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, received);
        if (!refusal.isEmpty())
            db.answer = QMessageBox::No; // a sale booked by mistake shows no coupon to wait on
        auto f = form(openSale(1, 6.5));
        typeInto(f->EditEntregue, typed);
        QTest::keyClick(f->EditEntregue, Qt::Key_Return);
        QStringList coupon;
        if (refusal.isEmpty())
            whenModal<TFormVisao>([&coupon](TFormVisao *viewer) {
                coupon = viewer->impvorim->toPlainText().split(QLatin1Char('\n'));
                viewer->close();
            });
        db.messages.clear();
        f->BtnConfirmar->click();
        if (!refusal.isEmpty()) {
            QCOMPARE(db.messages, QStringList{refusal});
            QVERIFY(f->isVisible());
            QCOMPARE(QApplication::focusWidget(), f->EditEntregue);
            QCOMPARE(f->EditEntregue->selectedText(), f->EditEntregue->text());
            QCOMPARE(written(), 1);
            return;
        }
        QCOMPARE(db.messages, QStringList{SaleClosing::printQuestion()});
        QCOMPARE(f->end(), SaleCloser::End::Booked);
        const QString line = QStringLiteral("Recebido").leftJustified(27) + received.rightJustified(12);
        QVERIFY2(coupon.contains(line), qPrintable(coupon.join(QLatin1Char('\n'))));
        QCOMPARE(db.rows(QStringLiteral("SELECT VALOR FROM FATURA")), QStringList{"6.5"});
    }

    // A sale whose customer was not looked up here is the consumer's in
    // every row it writes, whatever code the box started at.
    void consumerUnlessLookedUp_data()
    {
        QTest::addColumn<int>("kind");      // the list's row
        QTest::addColumn<QString>("typed"); // typed and left; "-" the starting code untouched
        QTest::addColumn<QString>("receivable");
        QTest::addColumn<QString>("exit");
        QTest::newRow("cash, the starting code") << 0 << "-" << "0|Consumidor" << "Cli: 0   Valor: 50|0";
        QTest::newRow("card, the starting code") << 1 << "-" << "0|Consumidor" << "Cli: 0   Valor: 50|0";
        QTest::newRow("cash, typed and looked up") << 0 << "5" << "5|Cliente: ANA" << "Cli: 5   Valor: 50|5";
        QTest::newRow("on account, looked up") << 2 << "5" << "5|Cliente: ANA" << "Cli: 5   Valor: 50|5";
    }
    void consumerUnlessLookedUp()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        db.answer = QMessageBox::No;
        auto f = form(openSale());
        f->ComboBox1->setCurrentIndex(kind);
        if (typed != QLatin1String("-")) {
            typeInto(f->EditCodigo, typed);
            QTest::keyClick(f->EditCodigo, Qt::Key_Return);
        }
        f->BtnConfirmar->click();
        QCOMPARE(f->end(), SaleCloser::End::Booked);
        QTEST(db.rows(QStringLiteral("SELECT CODIGO, NOME FROM RECARQ")).value(0), "receivable");
        QTEST(db.rows(QStringLiteral("SELECT HISTORICO, CLIENTE FROM ESTFIC")).value(0), "exit");
    }

    // A code typed over a customer looked up is no longer that customer:
    // the label and the sale are the consumer's until it is looked up.
    void codeTypedOverTheCustomer()
    {
        db.answer = QMessageBox::No;
        auto f = form(openSale());
        typeInto(f->EditCodigo, QStringLiteral("12"));
        QTest::keyClick(f->EditCodigo, Qt::Key_Return);
        QCOMPARE(f->LabelCliente->text(), QStringLiteral("Cliente: MARIA"));
        typeInto(f->EditCodigo, QStringLiteral("5"));
        QCOMPARE(f->LabelCliente->text(), QStringLiteral("Consumidor"));
        f->BtnConfirmar->click();
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, NOME FROM RECARQ")), QStringList{"0|Consumidor"});
    }

    void returnWritesNothing()
    {
        auto f = form(openSale());
        f->BtnRetornar->click();
        QVERIFY(!f->isVisible());
        QCOMPARE(f->end(), SaleCloser::End::Returned);
        QCOMPARE(written(), 1);
        QVERIFY(db.messages.isEmpty());
    }

    // The question comes before the booking; No books and shows nothing.
    void noCouponAsked()
    {
        db.answer = QMessageBox::No;
        auto f = form(openSale());
        f->BtnConfirmar->click();
        QCOMPARE(db.messages, QStringList{SaleClosing::printQuestion()});
        QCOMPARE(db.requests.at(0).title, QStringLiteral("Imprimir"));
        QCOMPARE(f->end(), SaleCloser::End::Booked);
        QVERIFY(!f->isVisible());
        QVERIFY(f->couponLines().isEmpty());
        QCOMPARE(db.rows(QStringLiteral("SELECT DUPLICATA, VALOR FROM RECARQ")), QStringList{"0-0300017|50"});
    }

    // Yes: the coupon of the committed numbers in the viewer.
    void couponInViewer()
    {
        auto f = form(openSale());
        typeInto(f->EditPercent, QStringLiteral("10"));
        QTest::keyClick(f->EditPercent, Qt::Key_Return);
        QString shown;
        int inDatabase = -1;
        whenModal<TFormVisao>([&](TFormVisao *viewer) {
            shown = viewer->impvorim->toPlainText();
            inDatabase = db.single(QStringLiteral("SELECT COUNT(*) FROM FATURA")).toInt();
            viewer->close();
        });
        f->BtnConfirmar->click();
        QCOMPARE(f->end(), SaleCloser::End::Booked);
        QCOMPARE(inDatabase, 1);
        QVERIFY2(shown.contains(QStringLiteral("Term:  1   Cx:03 - Cupom Num:00017")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("Total c/desconto                  45,00")));
        QVERIFY(shown.contains(QStringLiteral("Recebido                          45,00")));
        QCOMPARE(f->couponLines().join(QLatin1Char('\n')), shown);
        QCOMPARE(db.rows(QStringLiteral("SELECT VALOR FROM FATURA")), QStringList{"45"});
    }

    // The desk closed on another counter: told, nothing written, the sale kept.
    void deskChanged()
    {
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 4")));
        auto f = form(openSale());
        f->BtnConfirmar->click();
        QCOMPARE(db.messages.value(1), SaleBookingText::deskChanged());
        QCOMPARE(f->end(), SaleCloser::End::Kept);
        QVERIFY(!f->isVisible());
        QCOMPARE(written(), 1);
    }
};

QTEST_MAIN(TestUnitFecVen)
#include "tst_UnitFecVen.moc"
