// A whole day at the counter through the real screens, reached from the
// main window as the operator reaches them: the login, a customer and two
// copies registered, both rented with a discount on account through the
// checkout, a payment on account, one copy back late,
// a second rental cancelled, and the rental cash report; every row written
// and every ticket checked on the way.
#include "ScreenChecks.h"
#include "../rental/ReturnFixture.h"

#include "shell/AppSettings.h"
#include "files/LineFile.h"
#include "widgets/Input.h"
#include "base/Format.h"
#include "data/MemDataset.h"
#include "returns/ReturnDesk.h"
#include "RentalScreens.h"
#include "ShopScreens.h"
#include "shell/SharedState.h"
#include "login/UnSenha.h"
#include "login/UnitAcessos.h"
#include "returns/UnitCancel.h"
#include "catalog/UnitCliente.h"
#include "cash/UnitFDQui.h"
#include "returns/UnitFecDev.h"
#include "cash/UnitFecDia.h"
#include "counter/UnitFecha.h"
#include "catalog/UnitFilme.h"
#include "counter/UnitLocar.h"
#include "shell/UnitPrincipal.h"
#include "catalog/UnitTabLocar.h"
#include "returns/Unitdovolucao2.h"
#include "report/ReportDocument.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// Emits activated by hand, because setCurrentIndex alone only emits currentIndexChanged. With no
// item matching the prefix, the test failure is recorded but pick returns normally, so the caller
// carries on.
void pick(QComboBox *combo, const QString &startsWith)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(startsWith)) {
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            return;
        }
    QTest::qFail(qPrintable(QStringLiteral("no item %1").arg(startsWith)), __FILE__, __LINE__);
}

using ScreenChecks::OnScreen;

// For example, at(14, 16, 30) gives day 14 at 16:30, which is the time the return ticket prints as
// 16:30:00.
QDateTime at(int day, int hour, int minute = 0) { return QDateTime(QDate(2024, 3, day), QTime(hour, minute)); }

}

// init builds a fresh database and fixes the clock before each test function, and cleanup tears
// both down. The main window lives in shell from logIn until cleanup.
class TestCounterDay : public QObject
{
    Q_OBJECT
    ReturnFixture db;
    // Created by logIn. It is reset in cleanup only after every top-level window has been closed.
    std::unique_ptr<TForm1> shell;

    // A command of the main window, run as its menu entry runs it.
    void menu(const char *menuCaption, const char *entry)
    {
        QAction *a = shell->entry(QString::fromUtf8(menuCaption), QString::fromUtf8(entry));
        // QVERIFY2 leaves only menu, not its caller; the caller's later check of its driven flag
        // then fails as well.
        QVERIFY2(a, entry);
        a->trigger();
    }

    void logIn()
    {
        // Armed before TForm1::create, because the login screen comes up while create is running.
        whenModal<TFormProtecao>([](TFormProtecao *login) {
            login->EditNome->setText(AppSettings::initialAccountName());
            login->EditSenha->setText(AppSettings::initialAccountPassword());
            login->BtnConfitma->click();
        });
        QString error;
        shell = TForm1::create(&error);
        // create reports why it failed through error, which QVERIFY2 prints.
        QVERIFY2(shell, qPrintable(error));
        shell->show();
        QCOMPARE(OperatorName, AppSettings::initialAccountName());
    }

    void registerCustomer()
    {
        // driven proves the callback ran. Without it, a menu command that never opened the screen
        // would skip every check inside and pass.
        bool driven = false;
        onModal<TFormCliente>([&](TFormCliente *s) {
            OnScreen shown(s);
            db.answer = QMessageBox::Yes; // "Cliente Nao Cadastrado": register it
            retypeBox(s->EditCodigo, QStringLiteral("1"));
            // Retyping the code and answering Yes to register it must move the focus to the name
            // box.
            QCOMPARE(QApplication::focusWidget(), s->EditNome);
            QTest::keyClicks(s->EditNome, QStringLiteral("joana d'arc"));
            s->DataBoxes.at(1)->setFocus();
            QTest::keyClicks(s->DataBoxes.at(1), QStringLiteral("rua das flores, 12"));
            s->BtnConfirma->click();
            s->BtnRetornar->click();
            driven = true;
        });
        menu("&B-Cadastros", "&6-Cadastro de Clientes");
        QVERIFY(driven);
        // The name and address are typed in lower case but stored in upper case, and OPERADOR
        // holds the logged-in operator.
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, NOME, ENDERECO, OPERADOR FROM CLIENTES WHERE ID IS NOT NULL")),
                 QStringList{QStringLiteral("1|JOANA D'ARC|RUA DAS FLORES, 12|%1").arg(OperatorName)});
    }

    void registerPriceTable()
    {
        bool driven = false;
        onModal<TFormTabLocar>([&](TFormTabLocar *s) {
            OnScreen shown(s);
            s->BtnInserir->click();
            // Each value goes into whatever box has the focus, and Return moves on, so the order
            // matters. Code 1, name, price 3,5 and 1 day come back as 1|NORMAL|3.5|1.
            for (const char *text : {"1", "normal", "3,5", "1"}) {
                QWidget *box = QApplication::focusWidget();
                QTest::keyClicks(box, QLatin1String(text));
                QTest::keyClick(box, Qt::Key_Return);
            }
            s->BtnRetornar->click();
            driven = true;
        });
        menu("&B-Cadastros", "&5-Tabela de Preço Locação");
        QVERIFY(driven);
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, NOME, VALOR, DIA FROM LOCARTAB")), QStringList{"1|NORMAL|3.5|1"});
    }

    void registerCopies()
    {
        bool driven = false;
        onModal<TFormFilme>([&](TFormFilme *s) {
            OnScreen shown(s);
            db.answer = QMessageBox::Yes; // "Filme Nao Cadastrado"
            const QList<std::pair<QString, QString>> copies{{"DVD-1", "o auto da compadecida"}, {"DVD-2", "central do brasil"}};
            for (const auto &[code, name] : copies) {
                // Each loop registers one copy: its code, its name and the NORMAL price table.
                // VALOR is then stored as that table's code 1, with STATUS Disponivel and a zero
                // rental count.
                retypeBox(s->EditCodigo, code);
                s->EditNome->setFocus();
                QTest::keyClicks(s->EditNome, name);
                pick(s->ComboValor, QStringLiteral("NORMAL"));
                s->BtnConfirme->click();
            }
            s->BtnRetornar->click();
            driven = true;
        });
        menu("&B-Cadastros", "&1-Cadastro [Filmes/DVD/CD/Games]");
        QVERIFY(driven);
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, NOME, VALOR, STATUS, COALESCE(LOCACAO, 0) FROM LOCACAO ORDER BY CODIGO")),
                 (QStringList{"DVD-1|O AUTO DA COMPADECIDA|1|Disponivel|0", "DVD-2|CENTRAL DO BRASIL|1|Disponivel|0"}));
    }

    // The rental screen: the customer, the copies, "[F5]", and the checkout:
    // the discount typed, the kind picked, "Confirmar Locação e Imprimir
    // Ticket". The control number taken; each ticket shown lands in *tickets.
    int rent(const QStringList &codes, const QString &discount, int kind, QStringList *tickets)
    {
        // control stays 0 if the rental screen never ran, and the caller's first > 0 check catches
        // that.
        int control = 0;
        bool driven = false, paid = false;
        // Created before any screen opens, so it gathers every ticket shown during this rental,
        // checkout included.
        ViewerWatch viewer;
        onModal<TFormLocar>([&](TFormLocar *s) {
            OnScreen shown(s);
            retypeBox(s->Edit1, QStringLiteral("1"));
            QCOMPARE(s->Label5->text(), QStringLiteral("JOANA D'ARC"));
            for (const QString &code : codes) {
                retypeBox(s->Edit2, code);
                // Focus must land on MaskEdit3 after the copy code. Return there and then on
                // BitBtn2 adds the copy, which the record count check below confirms.
                QVERIFY(s->MaskEdit3->hasFocus());
                QTest::keyClick(s->MaskEdit3, Qt::Key_Return);
                QTest::keyClick(s->BitBtn2, Qt::Key_Return);
            }
            QCOMPARE(db.tabela->TabLocPedido->recordCount(), codes.size());
            // Armed before BitBtn5 opens the checkout, because the checkout is modal and the click
            // does not return until it closes.
            onModal<TFormFecha>([&](TFormFecha *f) {
                OnScreen shown(f);
                retypeBox(f->Edit2, discount);
                f->RadioGroup2->button(kind)->click();
                // One Yes answers both prompts, which gives the two identical tickets compared in
                // aWholeDay.
                db.answer = QMessageBox::Yes; // "Imprimir Ticket de Locação?", twice
                f->BitBtn3->click();
                paid = true;
            });
            s->BitBtn5->click();
            QVERIFY(paid);
            // RentalControl is read only after the checkout has closed the rental screen, which
            // the next check confirms.
            control = RentalControl;
            QVERIFY(!s->isVisible());
            driven = true;
        });
        // Picture 1 of the main window opens the rental screen; picture 2, used for the return,
        // opens the return screen.
        QAbstractButton *picture = shell->Figuras.at(1);
        picture->click();
        // rent returns a value, so QVERIFY cannot be used here; qFail records the failure and the
        // 0 control is still returned.
        if (!driven)
            QTest::qFail("the rental screen did not open", __FILE__, __LINE__);
        *tickets = viewer.shown;
        return control;
    }

    // The rental screen's account tab: a payment toward the customer's account, its receipt seen.
    QStringList payOnAccount(const QString &amount, const QString &description)
    {
        // Only the first shown text is returned. If nothing was shown, value(0) is empty and the
        // 52-line check fails.
        ViewerWatch receipts;
        bool driven = false;
        onModal<TFormLocar>([&](TFormLocar *s) {
            OnScreen shown(s);
            // Page 1 is the account tab, where Edit7 takes the customer code.
            s->PageControl1->setCurrentIndex(1);
            retypeBox(s->Edit7, QStringLiteral("1"));
            QCOMPARE(s->Label40->text(), QStringLiteral("JOANA D'ARC"));
            retypeBox(s->Edit8, amount);
            // The date comes from the fixed Clock, so the receipt prints the test's day.
            s->MaskEdit4->setText(Format::formatDate(Clock::today()));
            s->Edit9->setFocus();
            QTest::keyClicks(s->Edit9, description);
            db.answer = QMessageBox::Yes; // "Imprimir Recibo ?"
            s->BitBtn17->click();
            s->BitBtn1->click();
            driven = true;
        });
        shell->Figuras.at(1)->click();
        if (!driven)
            QTest::qFail("the rental screen did not open", __FILE__, __LINE__);
        return receipts.shown.value(0).split(QLatin1Char('\n'));
    }

private slots:
    // init runs before each test function. The clock is fixed at day 11, 09:00, which the ticket
    // prints as Hora:09:00:00. The two INI files supply the phone line printed on every ticket and
    // the late fee of 2,00 per day.
    void init()
    {
        QVERIFY(db.setUp());
        registerRentalScreens();
        registerShopScreens();
        Clock::setFixed(at(11, 9));
        QVERIFY(LineFile::save(db.dir->filePath(QStringLiteral("telefone.INI")), {QStringLiteral("(19) 3232-0000")}));
        QVERIFY(LineFile::save(db.dir->filePath(QStringLiteral("atraso.INI")), {QStringLiteral("2,00")}));
    }
    void cleanup()
    {
        // Screens still open after a failure are closed first, so none outlives the main window or
        // the database.
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget *w : all)
            w->close();
        shell.reset();
        db.tearDown();
    }

    void aWholeDay()
    {
        logIn();
        QVERIFY(db.setTicket(QStringLiteral("Visualizar")));
        registerCustomer();
        registerPriceTable();
        registerCopies();

        // Monday 11/03/24: both copies out, due on Tuesday (the price table's
        // one day), 7,00 less 1,00 on account.
        QStringList rentalTickets;
        // Kind 4 puts the rental on account. Two copies at 3,50 make 7,00, less the 1,00 discount,
        // which gives the 6,00 debit and FIADO 6 with no AVISTA.
        const int first = rent({QStringLiteral("DVD-1"), QStringLiteral("DVD-2")}, QStringLiteral("1"), 4, &rentalTickets);
        QVERIFY(first > 0);
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, DATA, DEBITO, CREDITO, HISTORICO FROM LOCARCC ORDER BY ID")),
                 QStringList{"1|11/03/24|6|-|Debito"});
        QCOMPARE(db.rows(QStringLiteral("SELECT DATA, AVISTA, FIADO, DESCONTO, ACRESCIMO, CLIENTE, CONTROLE FROM LOCARCAIXA ORDER BY ID")),
                 QStringList{QStringLiteral("11/03/24|-|6|1|0|1|%1").arg(first)});
        QCOMPARE(rentalTickets.size(), 2); // one copy for each Yes
        QCOMPARE(rentalTickets.value(1), rentalTickets.value(0));
        const QString rule(39, u'-');
        // The control is zero-padded to six digits by arg(first, 6, 10, '0'), so 42 prints as
        // 000042. The due date is the next day, from the table's one day.
        QCOMPARE(rentalTickets.value(0).split(QLatin1Char('\n')),
                 (QStringList{"",
                              "          Cupom de Locacao",
                              QStringLiteral("                   Locacao N: %1").arg(first, 6, 10, QLatin1Char('0')),
                              "Ziraroda:NOME DA LOCADORA",
                              "Endereco:ENDERECO DA LOCADORA",
                              "Cidade  :CIDADE - UF",
                              "Telefone Ziraroda  :(19) 3232-0000",
                              "Cliente : 000001 - JOANA D'ARC",
                              "Locacao : 11/03/24  Hora:09:00:00",
                              rule,
                              "DVD-1 - O AUTO DA COMPADECIDA",
                              "Data p/Devolucao 12/03/24",
                              "                                  3,50",
                              "DVD-2 - CENTRAL DO BRASIL",
                              "Data p/Devolucao 12/03/24",
                              "                                  3,50",
                              rule,
                              "                                  7,00",
                              "",
                              "Forma de Pagamento: ",
                              "  A Pagar",
                              "  Desc(-) 1,00 cres(+) 0,00 Rec 6,00",
                              "Saldo em C/Corrente:      -6,00",
                              "",
                              rule,
                              " Ass. Cliente",
                              "",
                              ""}));
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, CONTROLE, CLIENTE, DATA, DTLOCACAO, VALOR FROM LOCARFIC ORDER BY CODIGO")),
                 (QStringList{QStringLiteral("DVD-1|%1|1|11/03/24|12/03/24|3.5").arg(first),
                              QStringLiteral("DVD-2|%1|1|11/03/24|12/03/24|3.5").arg(first)}));
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, CODFILME, DATA, CONTROLE FROM LOCARHIST ORDER BY CODFILME")),
                 (QStringList{QStringLiteral("1|DVD-1|11/03/24|%1").arg(first), QStringLiteral("1|DVD-2|11/03/24|%1").arg(first)}));
        // Each copy is now Locado and its rental count has gone from 0 to 1.
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, STATUS, LOCACAO FROM LOCACAO ORDER BY CODIGO")),
                 (QStringList{"DVD-1|Locado|1", "DVD-2|Locado|1"}));

        // Part of the account paid at the counter, the receipt in two copies.
        QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET IMPRESSORA = '0'")));
        const QStringList receipt = payOnAccount(QStringLiteral("5"), QStringLiteral("pagamento parcial"));
        // 52 lines are two identical copies of 26 lines each.
        QCOMPARE(receipt.size(), 52);
        QCOMPARE(receipt.mid(26), receipt.mid(0, 26));
        QCOMPARE(receipt.value(0), QStringLiteral("RECIBO DE PAGAMENTO"));
        QCOMPARE(receipt.value(4), QStringLiteral("Fone Ziraroda :(19) 3232-0000"));
        QCOMPARE(receipt.value(6), QStringLiteral("Cliente : JOANA D'ARC"));
        QCOMPARE(receipt.value(8), QStringLiteral("Valor R$ 5,00"));
        QCOMPARE(receipt.value(12), QStringLiteral("PAGAMENTO PARCIAL"));
        QCOMPARE(receipt.value(14), QStringLiteral("Data :11/03/24"));
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, DATA, DEBITO, CREDITO, HISTORICO FROM LOCARCC ORDER BY ID")),
                 (QStringList{"1|11/03/24|6|-|Debito", "1|11/03/24|-|5|PAGAMENTO PARCIAL"}));
        // The payment is a cash row of its own, with DEVOLUCAO 5 and no control number.
        QCOMPARE(db.rows(QStringLiteral("SELECT DATA, FIADO, DEVOLUCAO, CLIENTE, CONTROLE FROM LOCARCAIXA ORDER BY ID")),
                 (QStringList{QStringLiteral("11/03/24|6|-|1|%1").arg(first), "11/03/24|-|5|1|-"}));
        // 6,00 owed, 5,00 paid: 1,00 still owed.
        QCOMPARE(db.rows(QStringLiteral("SELECT SUM(CREDITO) - SUM(DEBITO) FROM LOCARCC WHERE CODIGO = 1")), QStringList{"-1"});

        // Thursday 14/03/24: DVD-1 back two days late at 2,00 a day, 4,00 received in cash.
        Clock::setFixed(at(14, 16, 30));
        // The watch is reset right after the return ticket is read, so later tickets go only to
        // the next rental's own watch.
        std::optional<ViewerWatch> tickets(std::in_place); // the return's tickets only
        bool returned = false;
        // Due on day 12 and back on day 14 makes two late days at 2,00, which is the 4,00 shown as
        // -4,00. The payment screen is armed before BtnConfirma opens it.
        onModal<TFormDevolucao2>([&](TFormDevolucao2 *s) {
            OnScreen shown(s);
            db.answer = QMessageBox::Yes; // "Confirma essa devolução ?"
            retypeBox(s->EditCodigo, QStringLiteral("DVD-1"));
            QCOMPARE(s->desk().list().recordCount(), 1);
            onModal<TFormFecDev>([&](TFormFecDev *pay) {
                OnScreen shown(pay);
                QCOMPARE(pay->EditAtraso->text(), QStringLiteral("-4,00"));
                retypeBox(pay->EditDesconto, QStringLiteral("0"));
                QTest::keyClicks(pay->EditRecebido, QStringLiteral("4"));
                QTest::keyClick(pay->EditRecebido, Qt::Key_Return);
                db.answer = QMessageBox::Yes; // "Imprimir Ticket de Locação?"
                pay->BtnConfirmar->click();
                returned = true;
            });
            s->BtnConfirma->click();
        });
        shell->Figuras.at(2)->click();
        QVERIFY(returned);
        // The late fee is debited and the 4,00 received is credited, so the balance stays at
        // -1,00.
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, DATA, DEBITO, CREDITO, HISTORICO FROM LOCARCC WHERE DATA = ? ORDER BY ID"),
                         {QDate(2024, 3, 14)}),
                 (QStringList{"1|14/03/24|4|-|Atrasos", "1|14/03/24|-|4|Cred Ref Desconto"}));
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO FROM LOCARFIC")), QStringList{"DVD-2"});
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, STATUS FROM LOCACAO ORDER BY CODIGO")), (QStringList{"DVD-1|Disponivel", "DVD-2|Locado"}));
        QVERIFY(!tickets->shown.isEmpty());
        const QStringList returnTicket = tickets->shown.first().split(QLatin1Char('\n'));
        tickets.reset();
        QCOMPARE(returnTicket.value(0), QStringLiteral("          Cupom de Devolucao"));
        QVERIFY(returnTicket.value(1).startsWith(QStringLiteral("                     Devolucao  N:")));
        QCOMPARE(returnTicket.value(5), QStringLiteral("Telefone Ziraroda  :(19) 3232-0000"));
        QCOMPARE(returnTicket.value(6), QStringLiteral("Cliente JOANA D'ARC"));
        QCOMPARE(returnTicket.value(7), QStringLiteral("Data Devolucao : 14/03/24/16:30:00"));
        QCOMPARE(returnTicket.value(9), QStringLiteral(" - O AUTO DA COMPADECIDA"));
        QCOMPARE(returnTicket.mid(12, 4), (QStringList{"Recebemos  R$  4,00", " Pago em Dinheiro", "", "Saldo em C/Corrente:      -1,00"}));

        // A second rental of DVD-1, cancelled by a supervisor.
        QStringList secondTickets;
        // Kind 0 with no discount is paid in cash: AVISTA 3.5, no FIADO, and the account balance
        // on the ticket is unchanged at -1,00.
        const int second = rent({QStringLiteral("DVD-1")}, QStringLiteral("0"), 0, &secondTickets);
        QVERIFY(second > first);
        QCOMPARE(db.rows(QStringLiteral("SELECT AVISTA, FIADO, DESCONTO, CLIENTE FROM LOCARCAIXA WHERE CONTROLE = ?"), {second}),
                 QStringList{"3.5|-|0|1"});
        QCOMPARE(secondTickets.size(), 2);
        QCOMPARE(secondTickets.value(0).split(QLatin1Char('\n')).mid(16, 4),
                 (QStringList{"Forma de Pagamento: ", "  Pago em Dinheiro", "  ", "Saldo em C/Corrente:      -1,00"}));
        bool cancelled = false;
        // The access check opens first, and the cancel screen opens only after BtnOk, so that
        // screen is armed inside this callback.
        onModal<TFormAcessos>([&](TFormAcessos *confirm) {
            OnScreen shown(confirm);
            confirm->EditNome->setText(AppSettings::initialAccountName());
            confirm->EditSenha->setText(AppSettings::initialAccountPassword());
            onModal<TFormCancel>([&](TFormCancel *c) {
                OnScreen shown(c);
                retypeBox(c->EditNumero, QString::number(second));
                c->BtnLocalizar->click();
                QCOMPARE(c->LabelCliente->text(), QStringLiteral("JOANA D'ARC"));
                QCOMPARE(c->ListBox1->count(), 1);
                // Cleared so that the compare below sees only the message raised by confirming the
                // cancellation.
                db.messages.clear();
                c->BtnConfirma->click();
                QCOMPARE(db.messages, QStringList{RentalCancellation::cancelledMessage()});
                c->BtnRetornar->click();
                cancelled = true;
            });
            confirm->BtnOk->click();
        });
        menu("&A-Locação", "&5-Cancelamento de Locação");
        QVERIFY(cancelled);
        // Cancelling removes the second rental's copy, history and cash rows. DVD-1 is Disponivel
        // again, but its rental count stays 1, and the account balance is untouched.
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, CONTROLE FROM LOCARFIC")), QStringList{QStringLiteral("DVD-2|%1").arg(first)});
        QCOMPARE(db.rows(QStringLiteral("SELECT COUNT(*) FROM LOCARHIST WHERE CONTROLE = ?"), {second}), QStringList{"0"});
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, STATUS, LOCACAO FROM LOCACAO ORDER BY CODIGO")),
                 (QStringList{"DVD-1|Disponivel|1", "DVD-2|Locado|1"}));
        QCOMPARE(db.rows(QStringLiteral("SELECT COUNT(*) FROM LOCARCAIXA WHERE CONTROLE = ?"), {second}), QStringList{"0"});
        QCOMPARE(db.rows(QStringLiteral("SELECT SUM(CREDITO) - SUM(DEBITO) FROM LOCARCC WHERE CODIGO = 1")), QStringList{"-1"});

        // The rental cash report of the week.
        QStringList report;
        onModal<TFormFecDia>([&](TFormFecDia *d) {
            OnScreen shown(d);
            d->MaskEdit1->setText(QStringLiteral("11/03/24"));
            d->MaskEdit2->setText(QStringLiteral("17/03/24"));
            // Replaced so that the report's lines are captured instead of being shown on screen.
            d->showReport = [&](TFormFDQui &form) { report = form.Run().lines(); };
            d->BitBtn1->click();
            d->close();
        });
        menu("&C-Relatorios", "&2-Relatório/Fechamento do Caixa");
        // indexOf gives -1 when no header is found, so requiring a value above 0 catches that
        // case. On failure the whole report is printed.
        const int header = int(report.indexOf(QRegularExpression(QStringLiteral("^Controle\t.*"))));
        QVERIFY2(header > 0, qPrintable(report.join(QLatin1Char('\n'))));
        // The cancelled rental's cash row is gone; the first one's is on account.
        QCOMPARE(report.mid(header + 1), (QStringList{"0\t11/03/24\t1\t0,00\t0,00\t0,00\t0,00\t0,00\t5,00\t5,00\t0,00",
                                                     "0\t14/03/24\t1\t4,00\t0,00\t0,00\t0,00\t0,00\t0,00\t4,00\t0,00",
                                                     QStringLiteral("%1\t11/03/24\t1\t0,00\t0,00\t0,00\t0,00\t6,00\t0,00\t6,00\t1,00").arg(first),
                                                     "4,00\t0,00\t0,00\t0,00\t6,00\t5,00\t15,00\t1,00"}));
    }
};

QTEST_MAIN(TestCounterDay)
#include "tst_counter_day.moc"
