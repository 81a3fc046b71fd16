// A whole day at the shop counter through the real screens, reached from
// the main window as the operator reaches them: the login, a cash desk
// opened with a float, two products registered (one with its first stock,
// one sold by weight), three sales rung up by code, through the product
// picker and from a scale label and handed to the closing, a payment on a
// customer's account with its receipt, stock entered and removed, the
// sales of the cash number, the stock card and the stock balance, the cash
// desk closed and its closing printed in its three forms, and a payable
// title registered, settled and listed. After each step every row of the
// tables the shop writes is compared with the whole state that step leaves.
#include "ScreenChecks.h"
#include "../rental/ReturnFixture.h"

#include "ShopScreens.h"
#include "RentalScreens.h"
#include "accounts/UnitCadDup.h"
#include "cash/UnitAbrFec.h"
#include "cash/UnitFechaVenda.h"
#include "cash/UnitModVen.h"
#include "cash/UnitVenDia.h"
#include "files/LineFile.h"
#include "login/UnSenha.h"
#include "login/UnitAcessos.h"
#include "payables/UnitCadDupX.h"
#include "payables/UnitRelPagarX.h"
#include "report/ReportDocument.h"
#include "sale/PollTimer.h"
#include "sale/SaleCloser.h"
#include "sale/UnitFatura.h"
#include "sale/UnitFecVen.h"
#include "sale/UnitLcProd.h"
#include "shell/AppSettings.h"
#include "shell/SharedState.h"
#include "shell/UnitPrincipal.h"
#include "stock/UnitEstIni.h"
#include "stock/UnitFicMov.h"
#include "stock/UnitImpRap.h"
#include "stock/UnitMovEst.h"
#include "stock/UnitProd.h"
#include "widgets/Input.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using ScreenChecks::OnScreen;

// What the operator types into a box, replacing what it held, without Enter.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Focus first, so the screen's own focus handlers run as they would for the operator.
    edit->setFocus();
    // Select all, then Delete, then real keystrokes: the old text goes and the new text passes
    // through the box's key handling and masks as typed text does. An empty text leaves the box
    // cleared.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// A window the operator comes back to after a dialog over it closed.
void backTo(QWidget *w)
{
    // The window is made active and waited for, because later key clicks and focus checks act on
    // the active window; without this, Enter or a function key could reach the dialog that was
    // just closed.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Return both moves focus between boxes and confirms on these screens, so each step of the day
// presses it where the operator would.
void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
// The key goes to the window's native window rather than to a widget, so a function key reaches
// the screen's own shortcuts wherever the focus sits, just as F5, F6, F7, F8 and F9 are pressed on
// a real screen.
void functionKey(QWidget *w, Qt::Key key) { QTest::keyClick(w->window()->windowHandle(), key); }

// The tables a day at the shop writes, each row as its columns that are not
// null, "NAME=value" (numbers in their shortest form, dates dd/mm/yy).
const QStringList Watched{"EMPRESA", "CONTCAIXA", "CONTDATA", "RECARQ",  "FATURA",  "DESPLOJA",
                          "ESTFIC",  "PRODUTOS",  "LOCARCC",  "LOCARCAIXA", "PAGARQ", "PAGFIC"};
using Tables = QMap<QString, QStringList>;

// One column value turned into the text used in the table dumps. Dates become two-digit-year
// day/month/year; doubles are written with up to 15 significant digits, so 12.5 stays 12.5 and
// 90/26 becomes 3.46153846153846. Every other type takes QVariant's own text.
QString cell(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yy"));
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// A coupon, receipt or report as lines, its trailing blank lines left out.
QStringList trimmedLines(QStringList lines)
{
    // Only the tail is trimmed: blank lines inside the text, such as those in a receipt, are kept.
    // Lines with nothing but spaces also count as blank here.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

}

// Drives the program through its windows on a fixture database. The expected map starts as the
// state after login, and each step edits only the rows it changes before checkTables compares the
// lot. Because the steps share this map, they must run in the order written.
class TestShopDay : public QObject
{
    Q_OBJECT
    ReturnFixture db;
    // Owns the main window. cleanup resets it before the fixture database is torn down.
    std::unique_ptr<TForm1> shell;
    Tables expected; // what every watched table holds after the step just done

    // Dumps every watched table through a fresh query on the fixture's connection. Each row
    // becomes one line of "NAME=value" pairs joined by spaces, with null columns left out, so a
    // column the code never writes does not appear in the expected rows.
    Tables snapshot()
    {
        Tables out;
        for (const QString &table : Watched) {
            QSqlQuery q(db.logon->Logon());
            // Rows are compared by position, so each table needs a fixed order. The ID column is
            // used for that, and EMPRESA is ordered by its first column instead.
            const QString order = table == QLatin1String("EMPRESA") ? QStringLiteral("1") : QStringLiteral("ID");
            // A failed SELECT becomes a single "<error>" row rather than an abort, so the
            // difference report names the table and the database's message.
            if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order))) {
                out[table] << QStringLiteral("<error> ") + q.lastError().text();
                continue;
            }
            QStringList &rows = out[table];
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i) {
                    if (q.value(i).isNull())
                        continue;
                    // The token a booking is found by is drawn at random: only that it is there.
                    const QString name = q.record().fieldName(i);
                    // LANCAMENTO is replaced by a star, so the check covers only that the column
                    // is not null, whatever random token it holds.
                    cols << name + QLatin1Char('=') + (name == QLatin1String("LANCAMENTO") ? QStringLiteral("*") : cell(q.value(i)));
                }
                rows << cols.join(QLatin1Char(' '));
            }
        }
        return out;
    }

    // Every watched table as the step should have left it, table by table.
    void checkTables(const char *step)
    {
        // Collects every table that differs before failing, so one failure shows all the tables a
        // step got wrong, each with what it holds and what it should hold.
        const Tables now = snapshot();
        QStringList why;
        for (const QString &table : Watched) {
            const QStringList &is = now.value(table);
            const QStringList &should = expected.value(table);
            if (is != should)
                why << QStringLiteral("%1 holds:\n  %2\ninstead of:\n  %3")
                           .arg(table, is.join(QStringLiteral("\n  ")), should.join(QStringLiteral("\n  ")));
        }
        if (!why.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("after %1, ").arg(QString::fromUtf8(step)) + why.join(QLatin1Char('\n'))), __FILE__, __LINE__);
    }

    // A command of the main window, run as its menu entry runs it.
    void menu(const char *menuCaption, const char *entry)
    {
        // Finds the action by its menu caption and entry text exactly as shown, accelerator
        // ampersands included. QVERIFY2 makes a missing entry fail with the entry text.
        QAction *a = shell->entry(QString::fromUtf8(menuCaption), QString::fromUtf8(entry));
        QVERIFY2(a, entry);
        a->trigger();
    }

    // The shop menu from the main window's picture, and one of its buttons;
    // act runs on the screen that button opens. "&9-Retornar" closes the menu.
    template <typename Screen>
    bool fromShopMenu(int button, std::function<void(Screen *)> act)
    {
        // Reports whether the screen was reached and act ran. The caller wraps it in QVERIFY,
        // because a QVERIFY inside this bool function could not return.
        bool driven = false;
        // The handlers are set up outermost first, before the click that opens each screen. The
        // click on picture 4 opens the shop menu, the handler clicks the chosen button and the
        // screen's handler runs act on it. Button 8 then closes the menu so picture 4's click can
        // come back.
        onModal<TFormModVen>([&, button, act](TFormModVen *m) {
            OnScreen shown(m);
            onModal<Screen>([&, act](Screen *s) {
                OnScreen shown(s);
                act(s);
                driven = true;
            });
            // Buttons are taken by index: button n is the menu entry numbered n+1, and index 8 is
            // the return entry.
            m->Buttons.at(button)->click();
            m->Buttons.at(8)->click();
        });
        shell->Figuras.at(4)->click();
        return driven;
    }

    void logIn()
    {
        // The login dialog appears while TForm1::create runs, so its answer has to be in place
        // before create is called. It uses the initial account from the settings.
        whenModal<TFormProtecao>([](TFormProtecao *login) {
            login->EditNome->setText(AppSettings::initialAccountName());
            login->EditSenha->setText(AppSettings::initialAccountPassword());
            login->BtnConfitma->click();
        });
        QString error;
        // create returns null on failure and fills error, which then becomes the failure message.
        shell = TForm1::create(&error);
        QVERIFY2(shell, qPrintable(error));
        shell->show();
        // The global operator name shows that the login went through with the account that was
        // typed.
        QCOMPARE(OperatorName, AppSettings::initialAccountName());
    }

    // "&2-Abrir e Fechar Baixa", after a supervisor's name and password.
    void cashDesk(const std::function<void(TFormAbrFec *)> &act)
    {
        // Button 1 of the shop menu asks for a name and password before it opens the cash desk
        // screen. The supervisor's handler therefore sets up the cash desk screen's handler before
        // it clicks OK, which opens that screen.
        bool driven = false;
        onModal<TFormModVen>([&](TFormModVen *m) {
            OnScreen shown(m);
            onModal<TFormAcessos>([&](TFormAcessos *confirm) {
                OnScreen shown(confirm);
                confirm->EditNome->setText(AppSettings::initialAccountName());
                confirm->EditSenha->setText(AppSettings::initialAccountPassword());
                onModal<TFormAbrFec>([&](TFormAbrFec *s) {
                    OnScreen shown(s);
                    act(s);
                    driven = true;
                });
                confirm->BtnOk->click();
            });
            m->Buttons.at(1)->click();
            m->Buttons.at(8)->click();
        });
        shell->Figuras.at(4)->click();
        // QVERIFY is allowed here because cashDesk returns void, unlike fromShopMenu.
        QVERIFY(driven);
    }

    // A product typed on the product file: its code (an unknown one is
    // registered at once), its name, unit, cost and price; "&Confirme"
    // hands it to the initial stock.
    void registerProduct(TFormProd *s, const QString &code, const QString &name, const QString &unit, const QString &cost,
                         const QString &price, const QString &stock)
    {
        // Each product starts from the product screen itself being active, including the second
        // product after the initial stock dialog has closed.
        backTo(s);
        // A Yes answer is set for the "not found, register?" question that Enter on an unknown
        // code asks.
        db.answer = QMessageBox::Yes; // "Produto nao Localizado, Cadastra?"
        typeInto(s->Edit1, code);
        // The messages are cleared just before Enter, so if no product number is handed out, the
        // failure shows only this lookup's messages and the code box text.
        db.messages.clear();
        enter(s->Edit1);
        // A nonzero newProductId shows that the screen is registering a new product.
        QVERIFY2(s->newProductId() != 0, qPrintable(db.messages.join(QLatin1Char('\n')) + QStringLiteral(" box ") + s->Edit1->text()));
        typeInto(s->DataBoxes.at(1), name);
        typeInto(s->DataBoxes.at(2), unit);
        typeInto(s->EditCusto, cost);
        typeInto(s->EditVenda, price);
        bool given = false;
        // The initial stock dialog opens from the confirm click, so its handler is set up before
        // that click. It types the stock and confirms, and the flag shows that it was reached.
        onModal<TFormEstIni>([&](TFormEstIni *initial) {
            OnScreen shown(initial);
            typeInto(initial->EditEstoque, stock);
            initial->BtnConfirme->click();
            given = true;
        });
        s->BtnConfirme->click();
        QVERIFY(given);
        // After the confirm, newProductId is back to zero, so the screen is no longer registering
        // and the next code typed is a fresh lookup.
        QCOMPARE(s->newProductId(), 0);
    }

    // A code typed and the box left with Enter, then the quantity and Enter.
    static void ringUp(TFormFatura *s, const QString &code, const QString &quantity)
    {
        // Enter on the code box looks up the product and Enter on the quantity adds the line.
        // Quantities take a decimal comma, as in "0,5".
        typeInto(s->EditCodigo, code);
        enter(s->EditCodigo);
        typeInto(s->EditQuant, quantity);
        enter(s->EditQuant);
    }

    // F5 on the sale screen and "Fechar Venda": the kind (0 cash, 1 card,
    // 2 on account, as far down the list), the customer of a sale on
    // account, the discount value and the amount given; the change shown is
    // checked and "&Confirmar" books the sale. The coupon it showed.
    QStringList closeSale(TFormFatura *sale, int kind, const QString &customer, const QString &discount, const QString &given,
                          const QString &change)
    {
        // The closing dialog is driven from its handler. Its checks are QCOMPAREs inside a void
        // lambda, so a failing one only leaves the lambda and booked stays false. This function
        // returns the coupon, so it reports through qFail instead of QCOMPARE.
        QStringList coupon;
        bool booked = false;
        // Captures the text the viewer shows while the sale is closed, so the printed coupon can
        // be compared with the lines the dialog built.
        ViewerWatch viewer;
        onModal<TFormFecVen>([&](TFormFecVen *f) {
            OnScreen shown(f);
            f->ComboBox1->setFocus();
            // The kind is chosen by pressing Down kind times from the first entry: 0 is cash, 1 is
            // card and 2 is on account.
            for (int i = 0; i < kind; ++i)
                QTest::keyClick(f->ComboBox1, Qt::Key_Down);
            enter(f->ComboBox1);
            // The focus path depends on the kind. An account sale moves on to the customer code
            // box, while cash and card move to the percent box, which is passed with a bare Enter.
            // Either way the path ends in the discount box.
            if (!customer.isEmpty()) {
                QCOMPARE(QApplication::focusWidget(), f->EditCodigo);
                typeInto(f->EditCodigo, customer);
                enter(f->EditCodigo);
            } else {
                QCOMPARE(QApplication::focusWidget(), f->EditPercent);
                enter(f->EditPercent);
            }
            QCOMPARE(QApplication::focusWidget(), f->EditDesconto);
            typeInto(f->EditDesconto, discount);
            enter(f->EditDesconto);
            typeInto(f->EditEntregue, given);
            enter(f->EditEntregue);
            // The change is the amount given less the total after discount. In the first sale,
            // 30,00 given for 25,00 gives 5,00.
            QCOMPARE(f->DisplayTroco->text(), change);
            QCOMPARE(QApplication::focusWidget(), f->BtnConfirmar);
            // Yes answers the print question, so the coupon goes to the viewer. The clear just
            // before the click makes the compare see only this question.
            db.answer = QMessageBox::Yes; // "Imprimir Cupom?"
            db.messages.clear();
            f->BtnConfirmar->click();
            QCOMPARE(db.messages, QStringList{QStringLiteral("           Imprimir Cupom?        ")});
            // The closer has to report the sale as booked and not cancelled before its coupon
            // lines are read.
            QCOMPARE(f->end(), SaleCloser::End::Booked);
            coupon = f->couponLines();
            booked = true;
        });
        // F5 on the sale screen opens the closing dialog. Everything in the handler above runs
        // before this call returns.
        functionKey(sale, Qt::Key_F5);
        if (!booked)
            QTest::qFail("the sale was not closed", __FILE__, __LINE__);
        else if (viewer.shown.value(0).split(QLatin1Char('\n')) != coupon)
            QTest::qFail("the viewer did not show the coupon", __FILE__, __LINE__);
        backTo(sale);
        // Once a sale is booked, the sale screen must have no lines left, so the next sale starts
        // empty.
        if (sale->desk().lineCount() != 0)
            QTest::qFail("the sale screen kept the lines", __FILE__, __LINE__);
        return coupon;
    }

    // The head of every coupon of the day: the store, the customer label,
    // the terminal, cash and coupon numbers, the time, the column heads.
    static QStringList couponHead(const QString &customer, int number, const QString &time)
    {
        // Thirty-nine equals signs mark off the column heads. The coupon number is padded to five
        // digits with zeros, so 3 prints as "00003".
        const QString rule(39, u'=');
        return {"CUPOM NAO FISCAL", "MERCADINHO ESTRELA", "RUA DAS FLORES, 10", "CAMPINAS  -  SP",
                "CNPJ 11.222.333/0001-81 Fone:(19) 3232-0000", customer,
                QStringLiteral("Term:  1   Cx:01 - Cupom Num:%1").arg(number, 5, 10, QLatin1Char('0')),
                QStringLiteral("02/04/24 - %1").arg(time), rule, "Descricao      Valor    Qtdes     Total", rule};
    }
    static QStringList couponFoot(const QString &kindWord)
    {
        // The payment word is padded with spaces to 27 characters, and two rules of 39 dashes
        // close the coupon.
        const QString rule(39, u'-');
        return {kindWord.leftJustified(27, u' '), "Op.: DRAVUNE", rule, rule};
    }

    // The sale screen from the shop menu; sell rings the sale up and closes it.
    bool saleScreen(const std::function<void(TFormFatura *)> &sell)
    {
        // Button 0 of the shop menu opens the sale screen. F9 is pressed on the screen once sell
        // has rung up and closed the sale.
        return fromShopMenu<TFormFatura>(0, [&](TFormFatura *s) {
            sell(s);
            functionKey(s, Qt::Key_F9);
        });
    }

    // A report dialog's confirm button, the report's text read from the
    // form it shows.
    static QStringList reportOf(ReportDialog *d)
    {
        // The dialog's showReport hook is replaced, so the report is run and its lines are kept
        // instead of being shown. If the click never calls the hook, the result is empty.
        QStringList lines;
        d->showReport = [&](ReportForm &form) { lines = form.Run().lines(); };
        d->BitBtn1->click();
        return lines;
    }

private slots:
    void init()
    {
        // Each test gets a fresh fixture database. The rental and shop screens are registered on
        // top of it, so the main window's menus and pictures can open them.
        QVERIFY(db.setUp());
        registerRentalScreens();
        registerShopScreens();
        // Tuesday 02/04/24, the shop opening at nine.
        Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(9, 0)));
        // The phone number file sits in the fixture's folder. The coupons and the receipt print
        // the number from it.
        QVERIFY(LineFile::save(db.dir->filePath(QStringLiteral("telefone.INI")), {QStringLiteral("(19) 3232-0000")}));
        // The company's name, address, city, state and tax number appear in every coupon, receipt
        // and report header checked below.
        QVERIFY(db.exec(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'MERCADINHO ESTRELA', ENDERECO = 'RUA DAS FLORES, 10', "
                                       "CIDADE = 'CAMPINAS', ESTADO = 'SP', CNPJ = '11.222.333/0001-81'")));
        // Customer 5 is the one the third sale and the payment on account refer to. Supplier 7 is
        // the one the payable title refers to.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CAPITAL) VALUES (GEN_ID(CLIENTE, 1), 5, 'MARIA DAS DORES', 300)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(FORNECEDOR, 1), 7, 'DISTRIBUIDORA SOL')")));
        // IMPRESSORA and PRINT are set so that coupons, receipts and reports reach the viewer,
        // where they can be captured and compared.
        QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET IMPRESSORA = '0', PRINT = 'Visualizar'")));
        SerialEnabled = QStringLiteral("N");
    }
    void cleanup()
    {
        // The sale closings list is emptied and every top-level window is closed. The main window
        // is then released before the database goes, so no screen outlives its connection.
        SaleClosings::set({});
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget *w : all)
            w->close();
        shell.reset();
        db.tearDown();
    }

    void aWholeDay()
    {
        // Login must come first, because every later step is reached through the main window it
        // creates.
        logIn();
        // This baseline is what every watched table holds after login. Each step below changes
        // only the rows that step writes.
        expected = snapshot();

        // The cash desk opened with 100,00 in the drawer.
        cashDesk([&](TFormAbrFec *s) {
            // The desk starts closed. Opening it pre-fills the fixed day's date and takes the
            // float typed in.
            QCOMPARE(s->LabelEstado->text(), QStringLiteral("Caixa Fechado"));
            s->BtnAbrir->click();
            QCOMPARE(s->EditData->text(), QStringLiteral("02/04/24"));
            typeInto(s->EditValor, QStringLiteral("100"));
            db.messages.clear();
            s->BtnConfirme->click();
            QCOMPARE(db.messages, QStringList{QStringLiteral("|             Foi Aberto Novo Caixa             |")});
        });
        // After opening, the cash register row has CAIXA=1, the desk open. Closing it later sets 0
        // and counts a second change in MUDANCAS.
        expected[QStringLiteral("CONTCAIXA")] = QStringList{QStringLiteral("ID=1 CAIXA=1 NUMEDADOR=1 MUDANCAS=1")};
        expected[QStringLiteral("CONTDATA")] = QStringList{QStringLiteral("ID=1 CAIXA=1 DATA=02/04/24 ABERTURA=100")};
        checkTables("the opening");

        // Coffee by the packet with 20 in stock, cheese by the kilo with 5.
        QVERIFY(fromShopMenu<TFormProd>(4, [&](TFormProd *s) {
            // Each code is padded to six digits, and names and units are upper-cased on storage.
            // Each product gets an "Estoque Inicial" stock row with its quantity as ENTRADA.
            registerProduct(s, QStringLiteral("1"), QStringLiteral("cafe torrado 500g"), QStringLiteral("pc"), QStringLiteral("8"),
                            QStringLiteral("12,5"), QStringLiteral("20"));
            registerProduct(s, QStringLiteral("2"), QStringLiteral("queijo minas"), QStringLiteral("kg"), QStringLiteral("25"),
                            QStringLiteral("40"), QStringLiteral("5"));
            // The product screen is left by its return button, which closes it.
            s->BtnRetornar->click();
        }));
        expected[QStringLiteral("PRODUTOS")] = QStringList{"ID=1 CODIGO=000001 NOME=CAFE TORRADO 500G VALOR=12.5 UNIDADE=PC CUSTO=8 ESTGERAL=20 "
                                                           "ESTMOV=20",
                                                           "ID=2 CODIGO=000002 NOME=QUEIJO MINAS VALOR=40 UNIDADE=KG CUSTO=25 ESTGERAL=5 ESTMOV=5"};
        expected[QStringLiteral("ESTFIC")] = QStringList{"ID=1 CODIGO=000001 DATA=02/04/24 HISTORICO=Estoque Inicial ENTRADA=20",
                                                         "ID=2 CODIGO=000002 DATA=02/04/24 HISTORICO=Estoque Inicial ENTRADA=5"};
        checkTables("the products");

        // The first sale: two packets by code, paid in cash with 30,00.
        QStringList coupon;
        QVERIFY(saleScreen([&](TFormFatura *s) {
            QCOMPARE(s->LabelCaixa->text(), QStringLiteral("[Cx N. 000001]"));
            ringUp(s, QStringLiteral("1"), QStringLiteral("2"));
            // The total is 2 × 12,50 = 25,00, right-aligned in twelve characters.
            QCOMPARE(s->LabelTotal->text(), QStringLiteral("       25,00"));
            coupon = closeSale(s, 0, QString(), QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("        5,00"));
        }));
        QCOMPARE(trimmedLines(coupon), (couponHead(QStringLiteral("Consumidor"), 1, QStringLiteral("09:00:00"))
                                           + QStringList{"CAFE TORRADO 500G", "                12,50    2,000    25,00",
                                                         QString(39, u'-'), "Total                             25,00",
                                                         "Recebido                          30,00"}
                                           + couponFoot(QStringLiteral("DINHEIRO"))));
        // Sale 100001: cash 1, coupon 1, cash kind "0"; the customer code box
        // starts on the first customer, never looked up: the sale is the
        // consumer's, code 0 in every row.
        const QString empresa = QStringLiteral("EMPRESA=MERCADINHO ESTRELA ENDERECO=RUA DAS FLORES, 10 CIDADE=CAMPINAS ESTADO=SP "
                                               "CNPJ=11.222.333/0001-81 IESTADUAL= NUMERADOR=%1 FISCAL=N VENDA=%2 CANHOTO=N IMPSIMPLES=N");
        // NUMERADOR, the coupon counter, is now 1. VENDA stays at 30 until the stock entry changes
        // the markup.
        expected[QStringLiteral("EMPRESA")] = QStringList{empresa.arg(1).arg(30)};
        expected[QStringLiteral("CONTDATA")] = QStringList{QStringLiteral("ID=1 CAIXA=1 DATA=02/04/24 ABERTURA=100 NUMERADOR=1")};
        // The duplicate starts with the kind, 0 for cash, and ends with the sale number 100001.
        // The card sale later starts with 5 and the account sale with 3.
        expected[QStringLiteral("RECARQ")] << "ID=1 DUPLICATA=0-0100001 CODIGO=0 EMISSAO=02/04/24 VENCIMENTO=02/04/24 BAIXA=02/04/24 VALOR=25 "
                                              "NOME=Consumidor NFISCAL=100001 VENDEDOR=1 CAIXA=1";
        expected[QStringLiteral("FATURA")] << "ID=1 NOTA=100001 DATA=02/04/24 CLIENTE=Consumidor VALOR=25 VENDEDOR=1 CAIXA=1 LANCAMENTO=*";
        expected[QStringLiteral("ESTFIC")] << "ID=3 CODIGO=000001 DATA=02/04/24 HISTORICO=Cli: 0   Valor: 12,5 SAIDA=2 NFISCAL=100001 "
                                              "VENDEDOR=1 VALOR=12.5 CLIENTE=0 CAIXA=1 TOTAL=25";
        // Only the coffee row changes: 20 − 2 = 18, in both stock columns.
        expected[QStringLiteral("PRODUTOS")][0].replace(QStringLiteral("ESTGERAL=20 ESTMOV=20"), QStringLiteral("ESTGERAL=18 ESTMOV=18"));
        checkTables("the first sale");

        // The second: a packet found by name through the picker and 1,25 kg
        // of cheese from a scale label (50,00 printed on it), by card.
        QVERIFY(saleScreen([&](TFormFatura *s) {
            // F6 opens the product picker. Filtering by name finds the coffee, and Enter on the
            // grid picks it, which leaves its code in the sale's code box.
            onModal<TFormLcPro>([&](TFormLcPro *picker) {
                OnScreen shown(picker);
                picker->EditNome->setText(QStringLiteral("CAFE"));
                QCOMPARE(picker->LabelLinha->text(), QStringLiteral("000001 - CAFE TORRADO 500G"));
                picker->FiltrarClick();
                enter(picker->Grid);
            });
            functionKey(s, Qt::Key_F6);
            backTo(s);
            QCOMPARE(s->EditCodigo->text(), QStringLiteral("000001"));
            enter(s->EditCodigo);
            typeInto(s->EditQuant, QStringLiteral("1"));
            enter(s->EditQuant);
            backTo(s);
            s->EditCodigo->setFocus();
            // The scale label is put straight into the code box, and the screen's poll timer is
            // fired by hand instead of Enter. That runs the same path the timer takes on its own,
            // with no wait.
            s->EditCodigo->setText(QStringLiteral("2000002050000"));
            s->timer().fire();
            // The total is 12,50 for one packet plus 1,25 kg × 40,00 = 50,00, so 62,50.
            QCOMPARE(s->LabelTotal->text(), QStringLiteral("       62,50"));
            // Kind 1 is card. The exact amount is given, so the change is 0,00.
            coupon = closeSale(s, 1, QString(), QStringLiteral("0"), QStringLiteral("62,50"), QStringLiteral("        0,00"));
        }));
        QCOMPARE(trimmedLines(coupon), (couponHead(QStringLiteral("Consumidor"), 2, QStringLiteral("09:00:00"))
                                           + QStringList{"CAFE TORRADO 500G", "                12,50    1,000    12,50",
                                                         "QUEIJO MINAS", "                40,00    1,250    50,00",
                                                         QString(39, u'-'), "Total                             62,50",
                                                         "Recebido                          62,50"}
                                           + couponFoot(QStringLiteral("C. DEBITO"))));
        expected[QStringLiteral("EMPRESA")] = QStringList{empresa.arg(2).arg(30)};
        expected[QStringLiteral("CONTDATA")] = QStringList{QStringLiteral("ID=1 CAIXA=1 DATA=02/04/24 ABERTURA=100 NUMERADOR=2")};
        expected[QStringLiteral("RECARQ")] << "ID=2 DUPLICATA=5-0100002 CODIGO=0 EMISSAO=02/04/24 VENCIMENTO=02/04/24 BAIXA=02/04/24 VALOR=62.5 "
                                              "NOME=Consumidor NFISCAL=100002 VENDEDOR=1 CAIXA=1";
        expected[QStringLiteral("FATURA")] << "ID=2 NOTA=100002 DATA=02/04/24 CLIENTE=Consumidor VALOR=62.5 VENDEDOR=1 CAIXA=1 LANCAMENTO=*";
        expected[QStringLiteral("ESTFIC")] << "ID=4 CODIGO=000001 DATA=02/04/24 HISTORICO=Cli: 0   Valor: 12,5 SAIDA=1 NFISCAL=100002 "
                                              "VENDEDOR=1 VALOR=12.5 CLIENTE=0 CAIXA=1 TOTAL=12.5"
                                           << "ID=5 CODIGO=000002 DATA=02/04/24 HISTORICO=Cli: 0   Valor: 40 SAIDA=1.25 NFISCAL=100002 "
                                              "VENDEDOR=1 VALOR=40 CLIENTE=0 CAIXA=1 TOTAL=50";
        // Stock goes from 18 to 17 for coffee and from 5 − 1,25 = 3,75 for cheese.
        expected[QStringLiteral("PRODUTOS")] = QStringList{"ID=1 CODIGO=000001 NOME=CAFE TORRADO 500G VALOR=12.5 UNIDADE=PC CUSTO=8 ESTGERAL=17 "
                                                           "ESTMOV=17",
                                                           "ID=2 CODIGO=000002 NOME=QUEIJO MINAS VALOR=40 UNIDADE=KG CUSTO=25 ESTGERAL=3.75 "
                                                           "ESTMOV=3.75"};
        checkTables("the second sale");

        // The third: a packet and half a kilo of cheese by code, on the
        // customer's account less 2,50.
        QVERIFY(saleScreen([&](TFormFatura *s) {
            ringUp(s, QStringLiteral("1"), QStringLiteral("1"));
            ringUp(s, QStringLiteral("2"), QStringLiteral("0,5"));
            // The total is 12,50 + 0,5 × 40,00 = 32,50.
            QCOMPARE(s->LabelTotal->text(), QStringLiteral("       32,50"));
            // Kind 2 with customer 5, less 2,50, nothing given: 30,00 goes to the customer's
            // account and the change is 0,00.
            coupon = closeSale(s, 2, QStringLiteral("5"), QStringLiteral("2,5"), QStringLiteral("0"), QStringLiteral("        0,00"));
        }));
        QCOMPARE(trimmedLines(coupon), (couponHead(QStringLiteral("Cliente: MARIA DAS DORES"), 3, QStringLiteral("09:00:00"))
                                           + QStringList{"CAFE TORRADO 500G", "                12,50    1,000    12,50",
                                                         "QUEIJO MINAS", "                40,00    0,500    20,00",
                                                         QString(39, u'-'), "Total                             32,50",
                                                         "DESCONTO                           2,50",
                                                         "                           ------------",
                                                         "Total c/desconto                  30,00",
                                                         "Recebido                          30,00"}
                                           + couponFoot(QStringLiteral("REC.DIVERSOS"))));
        // The discount booked under the sale counter as it was; the account
        // debited with what the customer owes after the discount.
        expected[QStringLiteral("EMPRESA")] = QStringList{empresa.arg(3).arg(30)};
        expected[QStringLiteral("CONTDATA")] = QStringList{QStringLiteral("ID=1 CAIXA=1 DATA=02/04/24 ABERTURA=100 NUMERADOR=3")};
        // The discount is booked as a shop expense under the coupon counter as it stood before
        // this sale, 2.
        expected[QStringLiteral("DESPLOJA")] = QStringList{"ID=1 DATA=02/04/24 HISTORICO=Desconto Compra / Cupom 2 VALOR=2.5 CAIXA=1"};
        // RECARQ and the coupon keep the gross 32,50. FATURA and the customer's ledger record the
        // 30,00 after discount.
        expected[QStringLiteral("RECARQ")] << "ID=3 DUPLICATA=3-0100003 CODIGO=5 EMISSAO=02/04/24 VENCIMENTO=02/04/24 BAIXA=02/04/24 VALOR=32.5 "
                                              "NOME=Cliente: MARIA DAS DORES NFISCAL=100003 VENDEDOR=1 CAIXA=1";
        expected[QStringLiteral("FATURA")] << "ID=3 NOTA=100003 DATA=02/04/24 CLIENTE=Cliente: MARIA DAS DORES VALOR=30 VENDEDOR=1 CAIXA=1 LANCAMENTO=*";
        expected[QStringLiteral("ESTFIC")] << "ID=6 CODIGO=000001 DATA=02/04/24 HISTORICO=Cli: 5   Valor: 12,5 SAIDA=1 NFISCAL=100003 "
                                              "VENDEDOR=1 VALOR=12.5 CLIENTE=5 CAIXA=1 TOTAL=12.5"
                                           << "ID=7 CODIGO=000002 DATA=02/04/24 HISTORICO=Cli: 5   Valor: 40 SAIDA=0.5 NFISCAL=100003 "
                                              "VENDEDOR=1 VALOR=40 CLIENTE=5 CAIXA=1 TOTAL=20";
        // Stock goes to 17 − 1 = 16 packets and 3,75 − 0,5 = 3,25 kg.
        expected[QStringLiteral("PRODUTOS")] = QStringList{"ID=1 CODIGO=000001 NOME=CAFE TORRADO 500G VALOR=12.5 UNIDADE=PC CUSTO=8 ESTGERAL=16 "
                                                           "ESTMOV=16",
                                                           "ID=2 CODIGO=000002 NOME=QUEIJO MINAS VALOR=40 UNIDADE=KG CUSTO=25 ESTGERAL=3.25 "
                                                           "ESTMOV=3.25"};
        expected[QStringLiteral("LOCARCC")] = QStringList{"ID=1 CODIGO=5 DATA=02/04/24 HISTORICO=Debito DEBITO=30"};
        checkTables("the third sale");

        // A payment of 20,00 on the customer's account, its receipt seen.
        {
            ViewerWatch receipts;
            bool driven = false;
            // The account screen opens from a menu entry, so its handler is set up before the
            // entry is triggered.
            onModal<TFormCadDup>([&](TFormCadDup *s) {
                OnScreen shown(s);
                typeInto(s->Edit1, QStringLiteral("5"));
                enter(s->Edit1);
                QCOMPARE(s->Label2->text(), QStringLiteral("MARIA DAS DORES"));
                typeInto(s->Edit2, QStringLiteral("pagamento"));
                s->ComboBox1->setFocus();
                // Typing a letter on the combo box selects the entry the box matches to it, as a
                // key press on a closed combo does.
                QTest::keyClicks(s->ComboBox1, QStringLiteral("c"));
                typeInto(s->Edit3, QStringLiteral("20"));
                enter(s->Edit3);
                db.answer = QMessageBox::Yes; // "Imprimir Recibo ?"
                db.messages.clear();
                // Enter on the first button books the payment and asks about the receipt. Yes
                // sends the receipt to the viewer.
                enter(s->BitBtn1);
                QCOMPARE(db.messages, QStringList{QStringLiteral("Imprimir Recibo ?")});
                s->BitBtn2->click();
                driven = true;
            });
            menu("&E-C. Receber", "&1-Contas a Receber (Arquivos)");
            QVERIFY(driven);
            QCOMPARE(receipts.shown.size(), 1);
            // Kept in a member so the compare can run after this block.
            receiptLines = trimmedLines(receipts.shown.value(0).split(QLatin1Char('\n')));
        }
        // Two copies of the receipt, 26 lines each.
        const QStringList copy{"RECIBO DE PAGAMENTO", "===================", "MERCADINHO ESTRELA", "RUA DAS FLORES, 10",
                               "Fone Ziraroda :(19) 3232-0000", "CAMPINAS - SP", "Cliente : MARIA DAS DORES", "",
                               "Valor R$ 20,00", "", "", "RECEBEMOS O VALOR ACIMA, REFERENTE", "PAGAMENTO", "",
                               "Data :02/04/24", "", "", "-------------------------", "Ziraroda"};
        // The copy is 19 lines. With the 7 blank lines that follow the first copy, each copy takes
        // 26 lines, and the receipt's trailing blanks were trimmed.
        QCOMPARE(receiptLines, copy + QStringList(7, QString()) + copy);
        // The payment enters the ledger upper-cased as a credit and is also recorded as 20
        // received in the rental cash table.
        expected[QStringLiteral("LOCARCC")] << "ID=2 CODIGO=5 DATA=02/04/24 HISTORICO=PAGAMENTO CREDITO=20";
        expected[QStringLiteral("LOCARCAIXA")] = QStringList{"ID=1 DATA=02/04/24 DEVOLUCAO=20 CLIENTE=5"};
        checkTables("the payment on account");

        // At eleven the supplier's delivery: ten packets at 9,00 with the
        // company's markup of 40%; half a kilo of cheese thrown away.
        Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(11, 0)));
        QVERIFY(fromShopMenu<TFormMovEst>(5, [&](TFormMovEst *s) {
            // Keys are typed into boxes still empty on this screen. The box for the first product
            // already holds the company's markup of 30.
            QTest::keyClicks(s->Edit1, QStringLiteral("1"));
            enter(s->Edit1);
            QCOMPARE(s->LabelNome->text(), QStringLiteral("CAFE TORRADO 500G"));
            QTest::keyClicks(s->EditData, QStringLiteral("020424"));
            enter(s->EditData);
            QTest::keyClicks(s->EditHistorico, QStringLiteral("compra sol"));
            enter(s->EditHistorico);
            QTest::keyClicks(s->EditNota, QStringLiteral("4711"));
            enter(s->EditNota);
            QTest::keyClicks(s->EditTipo, QStringLiteral("1"));
            enter(s->EditTipo);
            QTest::keyClicks(s->EditQuantidade, QStringLiteral("10"));
            enter(s->EditQuantidade);
            QCOMPARE(s->EditMarkup->text(), QStringLiteral("30"));
            typeInto(s->EditMarkup, QStringLiteral("40"));
            typeInto(s->EditCusto, QStringLiteral("9"));
            enter(s->EditCusto);
            // The sale price is the cost plus the markup: 9 × 1,40 = 12,6.
            QCOMPARE(s->EditVenda->text(), QStringLiteral("12,6"));
            db.messages.clear();
            s->BtnConfirme->click();
            QVERIFY2(db.messages.isEmpty(), qPrintable(db.messages.join(QLatin1Char('\n'))));

            // On the second movement, history and note still hold the first movement's text, so
            // they are replaced with typeInto rather than appended to. The note is cleared, so the
            // removal has no note number.
            s->Edit1->setFocus();
            QTest::keyClicks(s->Edit1, QStringLiteral("2"));
            enter(s->Edit1);
            QCOMPARE(s->LabelNome->text(), QStringLiteral("QUEIJO MINAS"));
            QTest::keyClicks(s->EditData, QStringLiteral("020424"));
            enter(s->EditData);
            typeInto(s->EditHistorico, QStringLiteral("vencido"));
            enter(s->EditHistorico);
            typeInto(s->EditNota, QString());
            enter(s->EditNota);
            // Type 0 books the movement as SAIDA and type 1, above, as ENTRADA, as the expected
            // stock rows show.
            QTest::keyClicks(s->EditTipo, QStringLiteral("0"));
            enter(s->EditTipo);
            QTest::keyClicks(s->EditQuantidade, QStringLiteral("0,5"));
            enter(s->EditQuantidade);
            s->BtnConfirme->click();
            // No message box is expected for either movement, and any that appears is shown in the
            // failure.
            QVERIFY2(db.messages.isEmpty(), qPrintable(db.messages.join(QLatin1Char('\n'))));
            s->BtnRetornar->click();
        }));
        // The markup kept by the company; the average cost of the entry
        // over the stock shown (16 packets, the initial stock leaving the
        // average empty): (10 x 9 + 0 x 16) / 26.
        expected[QStringLiteral("EMPRESA")] = QStringList{empresa.arg(3).arg(40)};
        expected[QStringLiteral("ESTFIC")] << "ID=8 CODIGO=000001 DATA=02/04/24 HISTORICO=COMPRA SOL ENTRADA=10 NFISCAL=4711 VALOR=9"
                                           << "ID=9 CODIGO=000002 DATA=02/04/24 HISTORICO=VENCIDO SAIDA=0.5 VALOR=25";
        expected[QStringLiteral("PRODUTOS")] = QStringList{"ID=1 CODIGO=000001 NOME=CAFE TORRADO 500G VALOR=12.6 UNIDADE=PC CUSTO=9 "
                                                           "MEDIO=3.46153846153846 ESTGERAL=26 ESTMOV=26",
                                                           "ID=2 CODIGO=000002 NOME=QUEIJO MINAS VALOR=40 UNIDADE=KG CUSTO=25 ESTGERAL=2.75 "
                                                           "ESTMOV=2.75"};
        checkTables("the stock movements");

        // The sales of cash 1, the coffee's stock card, the stock balance.
        QStringList sales, card, balance;
        // Button 3 is the cash number's sales report, button 6 the stock card and button 7 the
        // stock balance. Each report is read through reportOf, and the dialogs with a second
        // button are left by it.
        QVERIFY(fromShopMenu<TFormVenDia>(3, [&](TFormVenDia *d) {
            typeInto(d->EditCaixa, QStringLiteral("1"));
            sales = reportOf(d);
            d->BitBtn2->click();
        }));
        QVERIFY(fromShopMenu<TFormFicMov>(6, [&](TFormFicMov *d) {
            typeInto(d->EditCodigo, QStringLiteral("1"));
            enter(d->EditCodigo);
            // The period boxes are set directly, so no typing goes through their masks.
            d->Periodo.from->setText(QStringLiteral("01/04/24"));
            d->Periodo.to->setText(QStringLiteral("02/04/24"));
            card = reportOf(d);
            d->BitBtn2->click();
        }));
        QVERIFY(fromShopMenu<TFormImpRap>(7, [&](TFormImpRap *d) { balance = reportOf(d); }));
        const QStringList shopHead{"EMPRESA\tMERCADINHO ESTRELA\tDATA\t02/04/24 11:00:00", "ENDEREÇO\tRUA DAS FLORES, 10", "CIDADE\tCAMPINAS",
                                   "ESTADO\tSP", "CNPJ\t11.222.333/0001-81"};
        // The sales report lists each FATURA row at its net value: 25,00 + 62,50 + 30,00 = 117,50.
        QCOMPARE(sales, (QStringList{"RELATÓRIO DE VENDA", "EMPRESA\tMERCADINHO ESTRELA", "ENDEREÇO\tRUA DAS FLORES, 10",
                                     "CIDADE\tCAMPINAS - SP", "CNPJ\t11.222.333/0001-81", "Caixa de Numero.:1",
                                     "NOTA\tDATA\tCLIENTE\tVENDEDOR\tVALOR", "100001\t02/04/24\tConsumidor\t1\t25,00",
                                     "100002\t02/04/24\tConsumidor\t1\t62,50", "100003\t02/04/24\tCliente: MARIA DAS DORES\t1\t30,00",
                                     "Total\t117,50"}));
        // The card runs a balance after each movement: 20, 18, 17, 16, then 26 after the entry of
        // 10.
        QCOMPARE(card, (QStringList{"Controle de Estoque - Ficha de Movimento"} + shopHead
                           + QStringList{"PRODUTO  : CAFE TORRADO 500G", "Data\tHistorico\tEntrada\tSaida\tEstoque",
                                         "02/04/24\tNF:0 Estoque Inicial\t20,0\t0,0\t20,0",
                                         "02/04/24\tNF:100001 Cli: 0   Valor: 12,5\t0,0\t2,0\t18,0",
                                         "02/04/24\tNF:100002 Cli: 0   Valor: 12,5\t0,0\t1,0\t17,0",
                                         "02/04/24\tNF:100003 Cli: 5   Valor: 12,5\t0,0\t1,0\t16,0",
                                         "02/04/24\tNF:4711 COMPRA SOL\t10,0\t0,0\t26,0"}));
        // The stock value is current stock times sale price: 26 × 12,60 = 327,60 and 2,75 × 40,00
        // = 110,00, for 437,60.
        QCOMPARE(balance, (QStringList{"Controle de Estoque - Estoque"} + shopHead
                              + QStringList{"CODIGO\tPRODUTO\tFORNECEDOR\tATUAL\tVENDA\tTOTAL", "GRUPO/FAMILIA: 0",
                                            "000001\tCAFE TORRADO 500G\t\t26\t12,60\t327,60", "000002\tQUEIJO MINAS\t\t2,75\t40,00\t110,00",
                                            "TOTAL\t437,60", "TOTAL GERAL\t437,60"}));
        // Reports only read, so every table must still be as the stock movements left it.
        checkTables("the stock reports");

        // Evening: the cash desk closed, its closing in the three forms.
        Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(19, 0)));
        // Closing needs the same supervisor check as opening. Afterwards the label shows the desk
        // closed again.
        cashDesk([&](TFormAbrFec *s) {
            db.messages.clear();
            s->BtnFechar->click();
            QCOMPARE(db.messages, QStringList{QStringLiteral("|             O Caixa foi Fechado             |")});
            QCOMPARE(s->LabelEstado->text(), QStringLiteral("Caixa Fechado"));
            s->BtnRetornar->click();
        });
        expected[QStringLiteral("CONTCAIXA")] = QStringList{QStringLiteral("ID=1 CAIXA=0 NUMEDADOR=1 MUDANCAS=2")};
        checkTables("the closing of the cash desk");
        QStringList closing40, closing80, closingText;
        // Button 2 prints the closing. The 40-column and 80-column forms go through reportOf. The
        // text form goes through the showText hook, set before its click so its lines are
        // captured.
        QVERIFY(fromShopMenu<TFormFechavenda>(2, [&](TFormFechavenda *d) {
            typeInto(d->EditCaixa, QStringLiteral("1"));
            d->Rel40->setChecked(true);
            closing40 = reportOf(d);
            d->Rel80->setChecked(true);
            closing80 = reportOf(d);
            d->RelTexto->setChecked(true);
            d->showText = [&](const QStringList &lines) { closingText = lines; };
            d->BitBtn1->click();
            d->BitBtn2->click();
        }));
        // What the sales wrote, by kind at their gross value, less the
        // discount booked, with the morning's float.
        const QStringList closingHead{"EMPRESA\tMERCADINHO ESTRELA", "ENDEREÇO\tRUA DAS FLORES, 10", "CIDADE\tCAMPINAS - SP",
                                      "CNPJ\t11.222.333/0001-81", "Caixa...:0000001 Data..:02/04/24"};
        // The gross sales are 25,00 + 62,50 + 32,50 = 120,00. Less the 2,50 discount this gives
        // 117,50, and with the 100,00 float 217,50.
        QCOMPARE(closing40, (QStringList{"Fechamento do Caixa - Não Fiscal", "EMP.\tMERCADINHO ESTRELA", "END.\tRUA DAS FLORES, 10",
                                         "CID.\tCAMPINAS - SP", "CNPJ\t11.222.333/0001-81", "Caixa...:0000001 Data..:02/04/24",
                                         "Contas a receber", "Total\t0,00", "Despesas no Caixa", "Desconto Compra / Cupom 2\t2,50",
                                         "Total\t2,50", "Resumo", "Total a Vista\t25,00", "Total C Débito\t62,50",
                                         "Total em Carnet\t32,50", "Total em Cheque-pre\t0,00", "Total em C. Crédito\t0,00",
                                         "Total da Venda\t120,00", "Total Rec C/Receber\t0,00", "Total Despesas Gerais\t2,50",
                                         "Total Geral\t117,50", "P/ Dep. (Avista+Cobrança-Despesas - Carnet)", "Total\t87,50",
                                         "Reserva de Caixa\t100,00", "Total com Reserva\t217,50"}));
        // The 80-column form prints quantities to one decimal, so 1,25 kg shows as 1,3 while its
        // total stays 50,00.
        QCOMPARE(closing80, (QStringList{"Fechamento do Caixa - Não Fiscal"} + closingHead
                                + QStringList{"NOTA\tCOD PRODUTO\tPRODUTO\tVend\tQUANT\tVLR UNIT.\tVLR TOTAL",
                                              "100001\t000001\tCAFE TORRADO 500G\t1\t2,0\t12,50\t25,00",
                                              "100002\t000001\tCAFE TORRADO 500G\t1\t1,0\t12,50\t12,50",
                                              "100002\t000002\tQUEIJO MINAS\t1\t1,3\t40,00\t50,00",
                                              "100003\t000001\tCAFE TORRADO 500G\t1\t1,0\t12,50\t12,50",
                                              "100003\t000002\tQUEIJO MINAS\t1\t0,5\t40,00\t20,00", "Total\t120,00",
                                              "Despesas no Caixa", "02/04/24\tDesconto Compra / Cupom 2\t2,50", "Total\t2,50",
                                              "Contas a receber", "Total\t0,00", "Resumo", "Total a Vista\t25,00",
                                              "Total C. Débito\t62,50", "Total em Carnet\t32,50", "Total em Cheque-pre\t0,00",
                                              "Total em Cartao\t0,00", "Total da Venda\t120,00", "Total Rec C/Receber\t0,00",
                                              "Total Despesas Gerais\t2,50", "Total Geral\t117,50",
                                              "P/Dep. (Avista+Cobrança-Despesas - Carnet)", "Total\t87,50", "Valor da Reserva\t100,00",
                                              "Total com Reserva\t217,50"}));
        const QString rule38(38, u'-');
        QCOMPARE(trimmedLines(closingText),
                 (QStringList{"FECHAMENTO DO CAIXA - NAO FISCAL", "MERCADINHO ESTRELA", "RUA DAS FLORES, 10", "CAMPINAS - SP",
                              "Cx.:0000001 Data..:02/04/24 Ter.:", QString(40, u'-'),
                              "Total a Vista                  25,00", "Total a C. Debito              62,50",
                              "Total em Carnet                32,50", "Total em Cheques-pre            0,00",
                              "Total em Cartao Credito         0,00", "                        ------------",
                              "Total da Venda                120,00", "", "RUA DAS FLORES, 10", "Despesas Gerais", rule38,
                              "Historico                 Valor", rule38, "Desconto Compra / Cupom 2         2,50", rule38,
                              "Total das Despesas                2,50", "", "Duplicata   Vencimento   Valor", rule38, rule38,
                              "                                0,00", " ", "Reserva do Caixa              100,00",
                              "Total C/Reser.de Caixa        217,50", "", "P/Dep(Av.+Cobr.-Desp.-Carnet)",
                              "Total                          87,50"}));
        checkTables("the closing reports");

        // A supplier's title of 350,00 registered, settled the same day, listed.
        {
            bool driven = false;
            // The title screen opens from the payables menu, so its handler is set up before the
            // entry is triggered. Yes answers the question asked when the title number is not
            // found.
            onModal<TFormCadDupX>([&](TFormCadDupX *s) {
                OnScreen shown(s);
                db.answer = QMessageBox::Yes; // not found: register it
                typeInto(s->EditDuplicata, QStringLiteral("4711"));
                enter(s->EditDuplicata);
                // registering() is true while a new title is being typed, and false once F7 has
                // saved it.
                QVERIFY(s->desk().registering());
                typeInto(s->EditCodigo, QStringLiteral("7"));
                enter(s->EditCodigo);
                QCOMPARE(s->EditFornecedor->text(), QStringLiteral("DISTRIBUIDORA SOL"));
                enter(s->EditFornecedor);
                QTest::keyClicks(s->MaskEmissao, QStringLiteral("020424"));
                enter(s->MaskEmissao);
                QTest::keyClicks(s->MaskVencimento, QStringLiteral("300424"));
                enter(s->MaskVencimento);
                typeInto(s->EditValor, QStringLiteral("350"));
                typeInto(s->EditObs, QStringLiteral("cafe"));
                functionKey(s, Qt::Key_F7);
                QVERIFY(!s->desk().registering());
                // The tables are checked inside the dialog, between the save and the settlement,
                // so the new title is seen on its own. The title's DC=D row is written when the
                // title is saved.
                expected[QStringLiteral("PAGARQ")] = QStringList{"ID=1 DUPLICATA=4711 CODIGO=7 EMISSAO=02/04/24 VENCIMENTO=30/04/24 "
                                                                 "VALOR=350 NOME=DISTRIBUIDORA SOL OBS=CAFE"};
                expected[QStringLiteral("PAGFIC")] = QStringList{"ID=1 DUPLICATA=4711 CODIGO=7 DATA=02/04/24 VALOR=350 DC=D VENCIMENTO=30/04/24"};
                checkTables("the title registered");

                // Typing the number again loads the saved title, showing its value with two
                // decimals. F6 then starts the settlement with the focus on the settlement date.
                typeInto(s->EditDuplicata, QStringLiteral("4711"));
                enter(s->EditDuplicata);
                QCOMPARE(s->EditValor->text(), QStringLiteral("350,00"));
                functionKey(s, Qt::Key_F6);
                QVERIFY(s->MaskBaixa->hasFocus());
                QTest::keyClicks(s->MaskBaixa, QStringLiteral("020424"));
                s->ComboTipos->setFocus();
                // The first payment type is chosen, and it is stored as TIPO=1. F7 saves the
                // settlement, which adds a DC=C row for the same value, and F8 follows.
                s->ComboTipos->setCurrentIndex(0);
                enter(s->ComboTipos);
                functionKey(s, Qt::Key_F7);
                functionKey(s, Qt::Key_F8);
                driven = true;
            });
            menu("&F-C. Pagar", "&1-Cad/Bai/Alt de Titulos");
            QVERIFY(driven);
        }
        expected[QStringLiteral("PAGARQ")] = QStringList{"ID=1 DUPLICATA=4711 CODIGO=7 EMISSAO=02/04/24 VENCIMENTO=30/04/24 "
                                                         "BAIXA=02/04/24 VALOR=350 TIPO=1 NOME=DISTRIBUIDORA SOL OBS=CAFE"};
        expected[QStringLiteral("PAGFIC")] = QStringList{"ID=1 DUPLICATA=4711 CODIGO=7 DATA=02/04/24 VALOR=350 DC=D VENCIMENTO=30/04/24",
                                                         "ID=2 DUPLICATA=4711 CODIGO=7 DATA=02/04/24 VALOR=350 DC=C VENCIMENTO=30/04/24"};
        checkTables("the title settled");
        QStringList settled;
        {
            bool driven = false;
            // The period covers both the issue and the settlement of the title. The listing's
            // stamp shows the clock at nineteen hours.
            onModal<TFormRelPagarX>([&](TFormRelPagarX *d) {
                OnScreen shown(d);
                d->MaskEdit1->setText(QStringLiteral("01/04/24"));
                d->MaskEdit2->setText(QStringLiteral("30/04/24"));
                settled = reportOf(d);
                d->BitBtn2->click();
                driven = true;
            });
            menu("&F-C. Pagar", "&4-Listagem de Titulos Baixados");
            QVERIFY(driven);
        }
        // The listing groups titles by settlement date, with a day total and then a grand total:
        // 350,00 with no interest.
        QCOMPARE(settled, (QStringList{"Contas a Pagar - Relatório de Baixa", "EMPRESA\tMERCADINHO ESTRELA\tDATA\t02/04/24 19:00:00",
                                       "PERIODO\t01/04/24 A 30/04/24\tPágina\t1",
                                       "TITULO\tCODIGO\tFORNECEDOR\tEMISSÃO\tVENCIMENTO\tBAIXA\tVALOR\tJUROS\tTIPO",
                                       "DATA DA BAIXA\t02/04/24",
                                       "4711\t7\tDISTRIBUIDORA SOL\t02/04/24\t30/04/24\t02/04/24\t350,00\t0,00\t1",
                                       "TOTAL DO DIA\t350,00\t0,00", "TOTAL GERAL\t350,00\t0,00"}));
        // Listing only reads, so the tables must still match the settled title.
        checkTables("the payables listing");
    }

private:
    // Holds the receipt lines captured inside the payment block.
    QStringList receiptLines;
};

// Builds the application object and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(TestShopDay)
#include "tst_shop_day.moc"
