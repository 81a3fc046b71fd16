// What the clerk can type wrong into each shop screen, one table per screen:
// letters in amounts and quantities, impossible dates, codes longer than
// their column, quotes and percent signs in names, characters the
// database's code page cannot keep, negative quantities and prices,
// amounts past any till. Each row says what the screen does with it: a
// message and not one row of the store changed, repaired the way the screen
// always repairs it, or stored exactly as typed (quotes and percent signs
// never change what a query does).
#include "ShopFixture.h"
#include "accounts/UnitCadDup.h"
#include "accounts/UnitRelEmi.h"
#include "cash/UnitAbrFec.h"
#include "cash/UnitFechaVenda.h"
#include "cash/UnitVenDia.h"
#include "data/MemDataset.h"
#include "payables/UnitCadDupX.h"
#include "payables/UnitFicMovX.h"
#include "payables/UnitRelPagarX.h"
#include "printing/ReportForm.h"
#include "sale/CouponSettings.h"
#include "sale/SaleCloser.h"
#include "sale/SaleDesk.h"
#include "sale/UnitFatura.h"
#include "sale/UnitFecVen.h"
#include "sale/UnitLcProd.h"
#include "stock/UnitFicMov.h"
#include "stock/UnitMovEst.h"
#include "stock/UnitProd.h"
#include "widgets/Input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Shows the window, asks for it to be activated and waits until it is the application's active
// window, returning false if that does not happen within the wait. Focus and key events only reach
// a widget whose window is active, so every test that types or compares the focus widget calls
// this first.
bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// Replaces whatever the box holds with text as a clerk would enter it: select-all plus Delete
// empties the box (the product screen, for instance, opens with CHOCOLATE in its name box), then
// the text arrives either as key presses or as one insertion. Empty text types nothing and leaves
// the box empty.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key events carry Latin-1 only: the rest comes as an input method would give it.
    bool latin1 = true;
    // The test is below 0x80, not the whole Latin-1 range: "12a" goes key by key, while "１２"
    // (full-width digits) or "ŁÓDŹ" has a character above it and goes through insert().
    for (QChar c : text)
        latin1 = latin1 && c.unicode() < 0x80;
    if (latin1)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

// One Return key press on w, used where the clerk would confirm a box and move on; the screens
// react to it, so messages may be recorded right after this call.
void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

// Texts no counter should take for what they look like.
const QString Quotes = QStringLiteral("D'AGUA \"100%\" _X_");
// Ó belongs to Windows-1252 but Ł, Ź and the snowman do not, so the first character a screen can
// name as refused is Ł, as the product-file and picker rows expect.
const QString Outside1252 = QStringLiteral("ŁÓDŹ ☃");
// Fifteen digits: one more than the 14 characters the sale screen's code message allows, and one
// less than the 16-character payable number cut to its column.
const QString Code15 = QStringLiteral("123456789012345");
// Seventeen nines, past every limit the messages state (99999999,99 for money, 9999999,999 for
// quantities); a nine-digit number box keeps 999999999 of it, as the reopen row shows.
const QString Enormous = QStringLiteral("99999999999999999");
// The reason the screens append after their own line ("** ... não foi gravado") when a text holds
// a character the database cannot keep.
const QString Unkept = QStringLiteral("O texto tem um caractere que o banco de dados não guarda "
                                      "(ele aceita as letras e sinais do português, código Windows-1252).");

}

// Each table-driven test drives one screen through the fixture db, which init and cleanup set up
// and tear down around every data row, so no row sees another's writes or messages.
class TestBadInput : public QObject
{
    Q_OBJECT
    ShopFixture db;

    // Every row of the tables the shop screens write, table by table.
    QStringList store()
    {
        // Rows are read in ID order so two snapshots of an unchanged store compare equal; each is
        // prefixed with its table's name so that a row gained in one table and lost in another
        // still shows as a difference.
        QStringList all;
        // Thirteen tables: the ones the shop screens exercised here write to, plus customers and
        // company.
        for (const char *table : {"PRODUTOS", "ESTFIC", "CONTCAIXA", "CONTDATA", "LOCARCC", "LOCARCAIXA", "PAGARQ", "PAGFIC",
                                  "RECARQ", "FATURA", "DESPLOJA", "EMPRESA", "CLIENTES"}) {
            const QString name = QLatin1String(table);
            // rows() returns each row as one string, so the whole store reduces to a list that
            // QCOMPARE can print when a row differs.
            for (const QString &row : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(name)))
                all << name + QLatin1Char(':') + row;
        }
        return all;
    }
    // Joins every message the fixture recorded, oldest first, with newlines; that is why expected
    // texts holding two messages contain "\n", as the account screen's "erro no preenchimento..."
    // line does.
    QString messages() const { return db.messages.join(QLatin1Char('\n')); }

private slots:
    // Runs before every data row: product 000001 CHOCOLATE with stock 10, cost 1,5 and price 3 as
    // the other rows rely on, customer 7 MARIA, and supplier 5 DISTRIBUIDORA SOL.
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.product(QStringLiteral("000001"), QStringLiteral("CHOCOLATE"), 2, 10, 1.5, 3.0));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, BLOQUEIO, LIMITE, PROMOCAO1, PROMOCAO2, PROMOCAO3) "
                                       "VALUES (GEN_ID(CLIENTE, 1), 7, 'MARIA', 'N', 100, 0, 0, 0)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(FORNECEDOR, 1), 5, 'DISTRIBUIDORA SOL')")));
        QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET IMPRESSORA = '0'")));
        // Every question a screen asks is answered No unless a test changes it, so "Imprimir
        // Recibo ?" prints nothing and "Deseja vender assim mesmo?" sells nothing.
        db.answer = QMessageBox::No;
    }
    // Clears the sale closings a row may have left before the fixture is torn down, so the next
    // row starts without them.
    void cleanup()
    {
        SaleClosings::set({});
        db.tearDown();
    }

    // Each pair follows QtTest's convention: the _data function fills the table and the test body
    // runs once per row with its columns fetched by name.
    void cashOpening_data();
    void cashOpening();
    void accountEntry_data();
    void accountEntry();
    void payableTitle_data();
    void payableTitle();
    void stockMovement_data();
    void stockMovement();
    void productFile_data();
    void productFile();
    void saleLine_data();
    void saleLine();
    void saleClosing_data();
    void saleClosing();
    void productPicker_data();
    void productPicker();
    void reportBoxes_data();
    void reportBoxes();
};

// "Abertura e Fechamento de Caixa": the date and float of a new cash desk,
// and the number of one to reopen. Every row is refused with nothing written.
void TestBadInput::cashOpening_data()
{
    // Every row is refused: opening rows expect the "Preencha" message, reopen rows expect either
    // nothing at all or the "nunca foi aberto" message, and the test checks the store unchanged in
    // every case.
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("reopen"); // empty: an opening
    QTest::addColumn<QString>("message");
    const QString fill = QStringLiteral("|        Preencha os Campos Data e Valor       |");
    QTest::newRow("letters in the float") << "02/04/24" << "12a" << "" << fill;
    QTest::newRow("negative float") << "02/04/24" << "-5" << "" << fill;
    QTest::newRow("enormous float") << "02/04/24" << Enormous << "" << fill;
    QTest::newRow("float in scientific notation") << "02/04/24" << "1e3" << "" << fill;
    QTest::newRow("full-width digits") << "02/04/24" << "１２" << "" << fill;
    QTest::newRow("31 February") << "31/02/24" << "10" << "" << fill;
    QTest::newRow("29 February of a common year") << "29/02/23" << "10" << "" << fill;
    QTest::newRow("month 13") << "01/13/24" << "10" << "" << fill;
    // The number box takes digits only, nine of them.
    QTest::newRow("reopen letters: nothing typed, nothing done") << "" << "" << "ABC" << "";
    // The nine-digit reopen box keeps the first nine of the seventeen nines, 999999999, and that
    // number is the one reported as never opened.
    QTest::newRow("reopen an enormous number") << "" << "" << Enormous
                                               << "|   Caixa 999999999 nunca foi aberto; nada foi reaberto   |";
    // The box drops the minus sign and keeps 1, so the message names cash desk 1.
    QTest::newRow("reopen a negative number: the sign is not taken") << "" << "" << "-1"
                                                                     << "|   Caixa 1 nunca foi aberto; nada foi reaberto   |";
}

// The opening path sets the texts directly, with no key events, so the date and float reach the
// confirmation exactly as written; the reopen path types into the number box so its digit filter
// applies, which is why "ABC" leaves it empty and nothing is said.
void TestBadInput::cashOpening()
{
    QFETCH(QString, date);
    QFETCH(QString, amount);
    QFETCH(QString, reopen);
    QFETCH(QString, message);
    // Snapshot taken before the form exists, so anything the form writes while built, used or
    // closed shows up in the comparison after the block.
    const QStringList before = store();
    {
        // The form is scoped so it is destroyed before messages and store are compared, catching
        // any write done on close.
        TFormAbrFec form;
        if (reopen.isEmpty()) {
            form.AbrirClick();
            form.EditData->setText(date);
            form.EditValor->setText(amount);
            form.ConfirmeClick();
        } else {
            QVERIFY(activate(&form));
            form.ReabrirClick();
            typeInto(form.EditReabrir, reopen);
            // The confirm button is enabled by hand so the click is made even when the screen
            // would keep it disabled over an empty box; the refusal must then come from the
            // confirmation itself.
            form.BtnConfirmar->setEnabled(true);
            form.ConfirmarClick();
        }
        // A refused opening or reopen must not close the dialog as accepted.
        QVERIFY(form.result() != QDialog::Accepted);
    }
    QCOMPARE(messages(), message);
    QCOMPARE(store(), before);
}

// "Conta Corrente": the customer's code, the history and the amount of an
// entry. A refused row writes nothing; a history is stored as typed, in
// capitals.
void TestBadInput::accountEntry_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // HISTORICO|DEBITO|CREDITO, empty: nothing written
    const QString fill = QStringLiteral("|     erro no preenchimento...     |\n");
    const QString notFound = QStringLiteral("         Cliente não Cadastrado            ");
    QTest::newRow("letters in the amount") << "7" << "PAGAMENTO" << "10a" << fill + "O valor de \"Valor\" não é um número válido." << "";
    QTest::newRow("negative amount") << "7" << "PAGAMENTO" << "-10" << fill + "O valor de \"Valor\" não pode ser negativo." << "";
    QTest::newRow("enormous amount") << "7" << "PAGAMENTO" << Enormous << fill + "O valor de \"Valor\" passa do limite de 99999999,99."
                                     << "";
    QTest::newRow("amount in scientific notation") << "7" << "PAGAMENTO" << "1e2" << fill + "O valor de \"Valor\" não é um número válido."
                                                   << "";
    QTest::newRow("letters for the customer") << "ABC" << "PAGAMENTO" << "10" << notFound + QLatin1Char('\n') + notFound << "";
    QTest::newRow("a code of 15 digits, cut to the box") << Code15 << "PAGAMENTO" << "10" << notFound + QLatin1Char('\n') + notFound << "";
    QTest::newRow("quotes and percent kept") << "7" << QStringLiteral("D'AGUA 10% _") << "10" << "Imprimir Recibo ?" << "D'AGUA 10% _|-|10";
    QTest::newRow("outside the code page") << "7" << QStringLiteral("ŁÓDŹ") << "10" << fill + Unkept << "";
}

// The customer's code is confirmed with Enter before anything else is typed, as the screen looks
// the customer up there and holds the clerk in that box if none is found.
void TestBadInput::accountEntry()
{
    QFETCH(QString, customer);
    QFETCH(QString, history);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    const QStringList before = store();
    TFormCadDup form(*db.tabela);
    QVERIFY(activate(&form));
    // Code15 is typed in full; the row name says the box cuts it, and either way no customer 7
    // results, so the "not found" path is taken.
    typeInto(form.Edit1, customer);
    enter(form.Edit1);
    // A message at this point can only come from the customer lookup. The button is still clicked
    // to show it refuses too, which is why "Cliente não Cadastrado" appears twice in the expected
    // text.
    if (!db.messages.isEmpty()) {
        // The clerk is held in the code box, and the button refuses too.
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        form.BitBtn1Click();
        QCOMPARE(messages(), message);
        QCOMPARE(store(), before);
        return;
    }
    typeInto(form.Edit2, history);
    // "C" puts the amount in CREDITO: the kept-quotes row stores D'AGUA 10% _|-|10, with DEBITO
    // empty and CREDITO 10.
    form.ComboBox1->setCurrentText(QStringLiteral("C"));
    typeInto(form.Edit3, amount);
    form.BitBtn1Click();
    QCOMPARE(messages(), message);
    // An accepted row compares only the account entries table, since accepting it changes the
    // store on purpose.
    if (stored.isEmpty())
        QCOMPARE(store(), before);
    else
        QCOMPARE(db.rows(QStringLiteral("SELECT HISTORICO, DEBITO, CREDITO FROM LOCARCC")), QStringList{stored});
}

// "Arquivo de Duplicatas": a payable title registered from its number.
void TestBadInput::payableTitle_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("issue");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("interest");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // DUPLICATA|VALOR|JUROS|OBS, empty: nothing written
    QTest::newRow("letters in the value") << "123" << "010324" << "310324" << "10a" << "" << ""
                                          << "O valor de \"Valor\" não é um número válido." << "";
    QTest::newRow("negative value") << "123" << "010324" << "310324" << "-10" << "" << "" << "O valor de \"Valor\" não pode ser negativo."
                                    << "";
    QTest::newRow("enormous value") << "123" << "010324" << "310324" << Enormous << "" << ""
                                    << "O valor de \"Valor\" passa do limite de 99999999,99." << "";
    QTest::newRow("letters in the interest") << "123" << "010324" << "310324" << "10" << "2x" << ""
                                             << "O valor de \"Juros\" não é um número válido." << "";
    QTest::newRow("31 February issued") << "123" << "310224" << "310324" << "10" << "" << ""
                                        << "A data de \"Emissao\" não é uma data válida." << "";
    QTest::newRow("due on day 00") << "123" << "010324" << "000324" << "10" << "" << ""
                                   << "A data de \"Vencimento\" não é uma data válida." << "";
    QTest::newRow("a number of 16 characters is cut to its column") << (Code15 + QStringLiteral("6")) << "010324" << "310324" << "10"
                                                                    << "" << "" << "" << (Code15 + QStringLiteral("|10|-|-"));
    QTest::newRow("quotes and percent kept") << QStringLiteral("12'3%") << "010324" << "310324" << "10" << ""
                                             << QStringLiteral("NOTA \"7\" 50%") << "" << QStringLiteral("12'3%|10|-|NOTA \"7\" 50%");
    QTest::newRow("outside the code page") << "123" << "010324" << "310324" << "10" << "" << Outside1252
                                           << QStringLiteral("** A duplicata não foi gravada\n") + Unkept << "";
}

// A payable title is opened by its number; an unknown number leads to a question, answered Yes
// here so the screen enters registering mode, which the test verifies.
void TestBadInput::payableTitle()
{
    QFETCH(QString, number);
    QFETCH(QString, issue);
    QFETCH(QString, due);
    QFETCH(QString, value);
    QFETCH(QString, interest);
    QFETCH(QString, note);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    const QStringList before = store();
    TFormCadDupX screen;
    QVERIFY(activate(&screen));
    // Set before the number is confirmed, as the question is asked then; with the init default No
    // the screen would not register.
    db.answer = QMessageBox::Yes;
    typeInto(screen.EditDuplicata, number);
    enter(screen.EditDuplicata);
    QVERIFY(screen.desk().registering());
    // The registering question and anything said while the number was checked are dropped, so only
    // what the fields and the confirmation tell is compared.
    db.messages.clear();
    typeInto(screen.EditCodigo, QStringLiteral("5"));
    enter(screen.EditCodigo);
    // Supplier 5 is looked up when its code is confirmed; finding its name proves the row reaches
    // the dates and amounts with a valid supplier.
    QCOMPARE(screen.EditFornecedor->text(), QStringLiteral("DISTRIBUIDORA SOL"));
    // Dates are typed as bare digits, the mask supplying the separators: "310224" reads as
    // 31/02/24, as the report rows' messages show.
    screen.MaskEmissao->setFocus();
    QTest::keyClicks(screen.MaskEmissao, issue);
    screen.MaskVencimento->setFocus();
    QTest::keyClicks(screen.MaskVencimento, due);
    typeInto(screen.EditValor, value);
    typeInto(screen.EditJuros, interest);
    typeInto(screen.EditObs, note);
    screen.ConfirmarClick();
    QCOMPARE(messages(), message);
    // An accepted row is checked on the payables table only; the 16-character number is stored as
    // its first 15, Code15|10|-|-, with interest and note empty.
    if (stored.isEmpty())
        QCOMPARE(store(), before);
    else
        QCOMPARE(db.rows(QStringLiteral("SELECT DUPLICATA, VALOR, JUROS, OBS FROM PAGARQ")), QStringList{stored});
}

// "Movimentação de Estoque": an entry of product 000001 (stock 10).
void TestBadInput::stockMovement_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // the movement HISTORICO|ENTRADA|VALOR and the stock, empty: nothing written
    // Told each time the code box is left (the focus goes back to it), five
    // times as the boxes below are typed into, and once more at "&Confirme".
    QTest::newRow("a code of 15 characters") << Code15 << "020424" << "NOTA" << "1" << ""
                                             << QStringList(6, QStringLiteral("        Produto Nao Localizado          ")).join(u'\n') << "";
    QTest::newRow("letters in the quantity") << "1" << "020424" << "NOTA" << "2a" << ""
                                             << "O valor de \"Quantidade\" não é um número válido." << "";
    QTest::newRow("negative quantity") << "1" << "020424" << "NOTA" << "-2" << "" << "O valor de \"Quantidade\" não pode ser negativo."
                                       << "";
    QTest::newRow("enormous quantity") << "1" << "020424" << "NOTA" << Enormous << ""
                                       << "O valor de \"Quantidade\" passa do limite de 9999999,999." << "";
    QTest::newRow("letters in the cost") << "1" << "020424" << "NOTA" << "2" << "1,5x" << "O valor de \"Custo\" não é um número válido."
                                         << "";
    QTest::newRow("negative cost") << "1" << "020424" << "NOTA" << "2" << "-1" << "O valor de \"Custo\" não pode ser negativo." << "";
    QTest::newRow("enormous cost") << "1" << "020424" << "NOTA" << "2" << Enormous
                                   << "O valor de \"Custo\" passa do limite de 99999999,99." << "";
    QTest::newRow("31 February") << "1" << "310224" << "NOTA" << "2" << "" << "A \"Data\" informada não é uma data válida." << "";
    QTest::newRow("quotes and percent kept") << "1" << "020424" << QStringLiteral("D'AGUA 10%") << "2" << "" << ""
                                             << QStringLiteral("D'AGUA 10%|2|-|12");
    QTest::newRow("outside the code page") << "1" << "020424" << QStringLiteral("ŁÓDŹ") << "2" << ""
                                           << QStringLiteral("** O movimento não foi gravado\n") + Unkept << "";
}

// The product code is confirmed first; when it is not found the focus returns to the code box each
// time it is left, so every later box and the confirmation repeat the same message, six in all for
// Code15.
void TestBadInput::stockMovement()
{
    QFETCH(QString, code);
    QFETCH(QString, date);
    QFETCH(QString, history);
    QFETCH(QString, quantity);
    QFETCH(QString, cost);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    const QStringList before = store();
    TFormMovEst form;
    QVERIFY(activate(&form));
    typeInto(form.Edit1, code);
    enter(form.Edit1);
    // The date box is selected before typing so the digits replace its current content instead of
    // being added to it.
    form.EditData->setFocus();
    form.EditData->selectAll();
    QTest::keyClicks(form.EditData, date);
    typeInto(form.EditHistorico, history);
    // The movement type is set directly to 1, the kind that adds the quantity to ENTRADA and to
    // the stock, as the stored row shows.
    form.EditTipo->setText(QStringLiteral("1"));
    typeInto(form.EditQuantidade, quantity);
    typeInto(form.EditCusto, cost);
    form.ConfirmeClick();
    QCOMPARE(messages(), message);
    // An accepted entry of 2 on a stock of 10 must leave one movement and stock 12, D'AGUA
    // 10%|2|-|12; the filter leaves out the movement whose history is "Estoque Inicial" so only
    // the one typed here is compared.
    if (stored.isEmpty())
        QCOMPARE(store(), before);
    else
        QCOMPARE(db.rows(QStringLiteral("SELECT F.HISTORICO, F.ENTRADA, F.VALOR, P.ESTGERAL FROM ESTFIC F "
                                        "JOIN PRODUTOS P ON P.CODIGO = F.CODIGO WHERE F.HISTORICO <> 'Estoque Inicial'")),
                 QStringList{stored});
}

// "Cadastro de Produto": the name, cost and price of product 000001 typed
// over and confirmed.
void TestBadInput::productFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // NOME|CUSTO|VALOR afterwards
    // A money box refuses, naming itself, what the amount rule does not
    // read, and the product keeps what it held (cost 1,5, price 3), not the
    // amount the typing passed through on the way (3, 1, 99999999).
    QTest::newRow("letters in the price") << "CHOCOLATE" << "1,5" << "3a" << "O valor de \"Venda \" não é um número válido."
                                          << "CHOCOLATE|1.5|3";
    QTest::newRow("a minus sign") << "CHOCOLATE" << "-1" << "-3"
                                  << "O valor de \"Custo\" não pode ser negativo.\nO valor de \"Venda \" não pode ser negativo."
                                  << "CHOCOLATE|1.5|3";
    QTest::newRow("enormous price") << "CHOCOLATE" << "1,5" << Enormous
                                    << "O valor de \"Venda \" passa do limite de 99999999,99." << "CHOCOLATE|1.5|3";
    QTest::newRow("quotes and percent kept") << QStringLiteral("D'AGUA \"100%\"") << "1,5" << "3" << ""
                                             << QStringLiteral("D'AGUA \"100%\"|1.5|3");
    QTest::newRow("outside the code page") << Outside1252 << "1,5" << "3"
                                           << QStringLiteral("** O registro não foi gravado\nO campo NOME não aceita o caractere "
                                                             "“Ł”: o banco de dados guarda só as letras e sinais do português.")
                                           << "CHOCOLATE|1.5|3";
}

// The form opens on product 000001, checked before typing, so every row edits that one product and
// the query after compares its single row.
void TestBadInput::productFile()
{
    QFETCH(QString, name);
    QFETCH(QString, cost);
    QFETCH(QString, price);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    {
        TFormProd form;
        QVERIFY(activate(&form));
        QCOMPARE(form.Edit1->text(), QStringLiteral("000001"));
        // The second data box is the name box; its content is cleared before the new name is
        // typed.
        typeInto(form.DataBoxes.at(1), name);
        typeInto(form.EditCusto, cost);
        typeInto(form.EditVenda, price);
        // As a click or Enter does, the focus reaches the button first.
        form.BtnConfirme->setFocus();
        form.ConfirmeClick();
        QCOMPARE(messages(), message);
        // Any edit the refused confirmation left open on the product table is cancelled, so the
        // comparison sees only what was really posted: CHOCOLATE|1.5|3 for every refused row.
        db.tabela->TabProd->cancel();
    }
    // Compared after the form is destroyed, so a write made as it closes would also be seen.
    QCOMPARE(db.rows(QStringLiteral("SELECT NOME, CUSTO, VALOR FROM PRODUTOS")), QStringList{stored});
}

// "Faturamento": a line rung up on an open cash desk. The lines are kept in
// memory until the closing, so "nothing written" is no line and the store
// untouched. A quantity that is no number becomes "1" when its box is left.
void TestBadInput::saleLine_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("value"); // empty: the product's price
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");  // quantity|value of the line, empty: none
    QTest::addColumn<QString>("boxes"); // the quantity and value boxes afterwards
    const QString tooBig = QStringLiteral("|    Quantidade ou valor grande demais para uma venda    |");
    QTest::newRow("letters in the quantity become 1") << "1" << "2a" << "" << "" << "1|3" << "1|";
    QTest::newRow("negative quantity") << "1" << "-2" << ""
                                       << "|    Quantidade inválida: a quantidade não pode ser negativa    |" << "" << "-2|3,00";
    QTest::newRow("enormous quantity") << "1" << Enormous << "" << tooBig << "" << Enormous + "|3,00";
    QTest::newRow("letters in the value become 0") << "1" << "1" << "3a" << "" << "" << "1|0";
    QTest::newRow("negative value") << "1" << "1" << "-3" << "O valor de \"Valor\" não pode ser negativo." << "" << "1|-3";
    QTest::newRow("enormous value") << "1" << "1" << Enormous << "O valor de \"Valor\" passa do limite de 99999999,99." << ""
                                    << "1|" + Enormous;
    QTest::newRow("a code of 15 characters") << Code15 << "1" << ""
                                             << "|    Código de produto inválido: até 14 letras e números, sem símbolos especiais    |"
                                             << "" << "1|";
    QTest::newRow("a quote in the code is looked up as typed") << "1'" << "1" << ""
                                                               << "      Produto não Localizado, Deseja vender assim mesmo?" << ""
                                                               << "1|";
}

// The coupon, operator, terminal and serial settings are globals the sale screen reads, so each
// row resets them before the form is built.
void TestBadInput::saleLine()
{
    QFETCH(QString, code);
    QFETCH(QString, quantity);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, line);
    QFETCH(QString, boxes);
    CouponValues = CouponSettings();
    OperatorMaster = QStringLiteral("N");
    TerminalNumber = 1;
    SerialEnabled = QStringLiteral("N");
    // Sets the cash desk numbers to 3, the cash the sale screen works on, before the snapshot so
    // this change is not counted as the screen's.
    QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3, NUMEDADOR = 3")));
    const QStringList before = store();
    TFormFatura form(*db.tabela);
    QVERIFY(activate(&form));
    // The code is confirmed first; a refused code, or one not found whose sell-anyway question
    // gets the default No, stops the row here with the quantity box still at 1 and the value box
    // empty.
    typeInto(form.EditCodigo, code);
    enter(form.EditCodigo);
    if (db.messages.isEmpty()) {
        // A quantity that is no number is only repaired when its box is left: "2a" becomes 1 and
        // the line is rung up as 1|3 at the product's price of 3.
        typeInto(form.EditQuant, quantity);
        // Leaving the quantity box is where it is repaired.
        form.EditValor->setFocus();
        if (!value.isEmpty())
            typeInto(form.EditValor, value);
        // Only a row with no message so far reaches the include button; its own refusals ("-2",
        // Enormous, a negative or enormous value) add no line and leave the boxes as typed, with
        // the value box showing the price 3,00 when none was typed.
        form.IncluirClick();
    }
    QCOMPARE(messages(), message);
    MemDataset &lines = *db.tabela->TabPedido;
    // With no line, the boxes must still show what was refused, e.g. -2|3,00, so the clerk can see
    // and correct it.
    if (line.isEmpty()) {
        QCOMPARE(lines.recordCount(), 0);
        QCOMPARE(form.EditQuant->text() + QLatin1Char('|') + form.EditValor->text(), boxes);
    } else {
        QCOMPARE(lines.recordCount(), 1);
        lines.first();
        // Quantity and value are read back as numbers, so 1 and 3.0 print as "1|3"; after an
        // inclusion the value box is expected empty, as "1|" shows.
        QCOMPARE(QStringLiteral("%1|%2").arg(lines.asDouble(QStringLiteral("Quantidade"))).arg(lines.asDouble(QStringLiteral("Valor"))), line);
        QCOMPARE(form.EditQuant->text() + QLatin1Char('|') + form.EditValor->text(), boxes);
    }
    // Lines stay in memory until the closing, so the store must be unchanged even when a line was
    // added.
    QCOMPARE(store(), before);
}

// "Fechar Venda": one line of 50,00 on open cash 3, closed in cash. A
// percent or a discount that is no number becomes 0 as its box is left;
// an amount given that is no number, or 0, becomes the net total at the
// confirmation. The rest keeps the window open with its reason and
// nothing written.
void TestBadInput::saleClosing_data()
{
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("discount"); // empty: as the percent left it
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("message");  // besides the coupon question
    QTest::addColumn<QString>("booked");   // RECARQ VALOR|FATURA VALOR|DESPLOJA VALOR, empty: nothing written
    const QString tooMuch = QStringLiteral("O valor de \"Desconto\" passa do limite de 50,00.");
    QTest::newRow("letters in the percent are not taken") << "1a" << "" << "50" << "" << "50|49.5|0.5";
    QTest::newRow("a minus sign in the percent is not taken") << "-10" << "" << "50" << "" << "50|45|5";
    QTest::newRow("percent above 100") << "150" << "" << "50" << tooMuch << "";
    QTest::newRow("letters in the discount") << "0" << "5a" << "50" << "O valor de \"Desconto\" não é um número válido." << "";
    QTest::newRow("negative discount") << "0" << "-5" << "50" << "O valor de \"Desconto\" não pode ser negativo." << "";
    QTest::newRow("discount above the sale") << "0" << "60" << "60" << tooMuch << "";
    QTest::newRow("enormous discount") << "0" << Enormous << "50" << tooMuch << "";
    // An amount given that does not read is no amount: booked as the net it
    // would be told as paid while the drawer is not.
    const QString given = QStringLiteral("O valor de \"Valor Entregue\" ");
    QTest::newRow("letters in the amount given") << "10" << "" << "abc" << given + QStringLiteral("não é um número válido.") << "";
    QTest::newRow("amount given 0 becomes the net total") << "0" << "5" << "0" << "" << "50|45|5";
    QTest::newRow("negative amount given") << "0" << "" << "-50" << given + QStringLiteral("não pode ser negativo.") << "";
    QTest::newRow("enormous amount given") << "0" << "" << Enormous << given + QStringLiteral("passa do limite de 99999999,99.") << "";
    QTest::newRow("amount given in scientific notation") << "0" << "" << "1e308" << given + QStringLiteral("não é um número válido.") << "";
    QTest::newRow("amount given short of the net") << "10" << "" << "40" << "|    Valor Entregue menor que o total da venda: faltam 5,00.    |" << "";
}

// Builds an open sale of one line, one CHOCOLATE at 50,00 on cash 3 opened with a float of 100,
// and passes it to the closing screen with the customers table indexed by code and open.
void TestBadInput::saleClosing()
{
    QFETCH(QString, percent);
    QFETCH(QString, discount);
    QFETCH(QString, given);
    QFETCH(QString, message);
    QFETCH(QString, booked);
    OperatorName = QStringLiteral("JOAO");
    TerminalNumber = 1;
    QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3, NUMEDADOR = 3")));
    QVERIFY(db.opening(3, 100));
    MemDataset &lines = *db.tabela->TabPedido;
    lines.createDataset();
    lines.insert();
    lines.setValue(QStringLiteral("Linha"), 1);
    lines.setValue(QStringLiteral("Codigo"), QStringLiteral("000001"));
    lines.setValue(QStringLiteral("Nome"), QStringLiteral("CHOCOLATE"));
    lines.setValue(QStringLiteral("Quantidade"), 1.0);
    lines.setValue(QStringLiteral("Valor"), 50.0);
    lines.setValue(QStringLiteral("Vendedor"), 1);
    lines.post();
    OpenSale sale;
    sale.lines = &lines;
    sale.cashNumber = 3;
    // Total in cents: 5000 is 50,00, the amount the percent, discount and amount given are checked
    // against.
    sale.totalCents = 5000;
    sale.totalText = QStringLiteral("50,00");
    db.tabela->TabCliente->setIndexFieldNames(QStringLiteral("CODIGO"));
    QVERIFY(db.tabela->TabCliente->open());
    const QStringList before = store();

    TFormFecVen form(sale, *db.tabela->TabCliente, db.logon->Logon());
    QVERIFY(activate(&form));
    // Each box refused holds the clerk, who gets no further.
    typeInto(form.EditPercent, percent);
    enter(form.EditPercent);
    if (db.messages.isEmpty()) {
        if (!discount.isEmpty())
            typeInto(form.EditDesconto, discount);
        // An empty discount column leaves the discount as the percent computed it; Enter is still
        // pressed so the discount box is checked.
        enter(form.EditDesconto);
    }
    if (db.messages.isEmpty()) {
        // The amount given is checked against the net: with 10% off the net is 45, so 40 is short
        // by 5,00 and refused with that figure.
        typeInto(form.EditEntregue, given);
        enter(form.EditEntregue);
    }
    if (db.messages.isEmpty())
        form.ConfirmarClick();
    // The coupon print question is asked on every confirmed closing, so it is removed before
    // comparing the rest.
    QStringList told = db.messages;
    told.removeAll(SaleClosing::printQuestion());
    QCOMPARE(told.join(QLatin1Char('\n')), message);
    // A refused row must leave the window open and the store as it was after the sale was
    // prepared.
    if (booked.isEmpty()) {
        QVERIFY(form.isVisible());
        QCOMPARE(store(), before);
    } else {
        // A booked row records 50 in RECARQ, the net in FATURA and the discount in DESPLOJA, or
        // "-" when no DESPLOJA row exists: "0" with discount 5 and amount 0 books 50|45|5.
        QCOMPARE(form.end(), SaleCloser::End::Booked);
        QCOMPARE(db.single(QStringLiteral("SELECT VALOR FROM RECARQ")).toString() + QLatin1Char('|')
                     + db.single(QStringLiteral("SELECT VALOR FROM FATURA")).toString() + QLatin1Char('|')
                     + (db.single(QStringLiteral("SELECT COUNT(*) FROM DESPLOJA")).toInt()
                            ? db.single(QStringLiteral("SELECT VALOR FROM DESPLOJA")).toString()
                            : QStringLiteral("-")),
                 booked);
    }
}

// "Localiza Produto pelo Nome": quotes, percent signs and underscores are
// letters of the name looked for, never patterns.
void TestBadInput::productPicker_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("message");
    // The list finds names that begin with what is typed.
    QTest::newRow("a quote") << "D'A" << QStringList{"D'AGUA"} << "";
    QTest::newRow("a percent sign") << "SUCO 100%" << QStringList{"SUCO 100% UVA"} << "";
    QTest::newRow("a lone percent sign") << "%" << QStringList{} << "";
    QTest::newRow("an underscore") << "CAPA_" << QStringList{"CAPA_DVD"} << "";
    QTest::newRow("a lone underscore") << "_" << QStringList{} << "";
    QTest::newRow("outside the code page: the list stays, and why") << Outside1252
                                                                    << QStringList{"CAPA_DVD", "CHOCOLATE", "D'AGUA", "DAGUA", "SUCO 100% UVA"}
                                                                    << QStringLiteral("O texto procurado tem o caractere “Ł”, que o "
                                                                                      "banco de dados não guarda.");
}

// Adds four products coded 000010 to 000013 ("0000%1" with 10 to 13) whose names hold a quote, a
// percent sign and an underscore, plus DAGUA, which a quote ignored would wrongly match.
void TestBadInput::productPicker()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(QString, message);
    int code = 10;
    for (const char *name : {"D'AGUA", "SUCO 100% UVA", "CAPA_DVD", "DAGUA"})
        QVERIFY(db.product(QStringLiteral("0000%1").arg(code++), QString::fromUtf8(name)));
    TFormLcPro picker(db.logon->Logon().connectionName(), *db.tabela->TabProd);
    QVERIFY(activate(&picker));
    typeInto(picker.EditNome, typed);
    // The filter is run once; names beginning with the typed text are listed, so "D'A" finds
    // D'AGUA but not DAGUA, and a lone "%" or "_" finds nothing, because no name begins with that
    // character.
    picker.FiltrarClick();
    QStringList shown;
    const QAbstractItemModel *m = picker.Grid->model();
    // Only columns whose header contains "Nome" are read, trimmed of padding, so the comparison
    // holds whatever other columns the grid shows.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().contains(QLatin1String("Nome"), Qt::CaseInsensitive))
                shown << m->data(m->index(r, c)).toString().trimmed();
    // For text outside the code page the list stays unfiltered: all five products, CHOCOLATE
    // included, in name order, with the message naming Ł.
    QCOMPARE(shown, found);
    QCOMPARE(messages(), message);
}

// The report dialogs: the period's dates and the number boxes. A refusal
// shows no report.
void TestBadInput::reportBoxes_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("dates"); // typed into the dialog's date boxes in order
    QTest::addColumn<QString>("number");    // typed into its number box, where it has one
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shown"); // the report comes up over what the box took
    const QString good = QStringLiteral("010324");
    const QString noCustomer = QStringLiteral("         Cliente não Cadastrado            ");
    QTest::newRow("stock card, 31 February") << "TFormFicMov" << QStringList{"310224", good} << "000001"
                                             << "Erro em uma das datas '31/02/24' não é uma data válida" << false;
    QTest::newRow("stock card, a code of 15") << "TFormFicMov" << QStringList{good, good} << Code15
                                              << "        Produto Nao Localizado          " << false;
    QTest::newRow("account listing, letters for the customer") << "TFormRelEmi" << QStringList{} << "ABC" << noCustomer << false;
    QTest::newRow("account listing, a code of 15") << "TFormRelEmi" << QStringList{} << Code15 << noCustomer << false;
    QTest::newRow("supplier ledger, day 00") << "TFormFicMovX" << QStringList{"000324", good} << "5"
                                             << "Erro em uma das datas '00/03/24' não é uma data válida" << false;
    QTest::newRow("supplier ledger, an enormous supplier cut to its box") << "TFormFicMovX" << QStringList{good, good} << Enormous << "" << true;
    QTest::newRow("payables by supplier, 29 February 2023") << "TFormRelPorCliX" << QStringList{"290223", good} << "5"
                                                            << "   verifique as datas...     " << false;
    QTest::newRow("sales of a cash number, letters") << "TFormVenDia" << QStringList{} << "ABC" << "'' não é um número inteiro válido"
                                                     << false;
    // The number boxes take the digits that fit them, no sign: the report is of the number shown.
    QTest::newRow("sales of a cash number, negative") << "TFormVenDia" << QStringList{} << "-1" << "" << true;
    QTest::newRow("cash closing, enormous") << "TFormFechavenda" << QStringList{} << Enormous << "" << true;
}

// The dialog is chosen by the row's screen name; "TFormRelPorCliX" builds the payables listing in
// its by-supplier kind, and any name not matched builds the cash closing dialog.
void TestBadInput::reportBoxes()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, dates);
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(bool, shown);
    std::unique_ptr<ReportDialog> dialog;
    QLineEdit *numberBox = nullptr;
    if (screen == QLatin1String("TFormFicMov")) {
        auto *d = new TFormFicMov;
        numberBox = d->EditCodigo;
        dialog.reset(d);
    } else if (screen == QLatin1String("TFormRelEmi")) {
        auto *d = new TFormRelEmi;
        numberBox = d->Edit1;
        dialog.reset(d);
    } else if (screen == QLatin1String("TFormFicMovX")) {
        auto *d = new TFormFicMovX;
        numberBox = d->EditCodigo;
        dialog.reset(d);
    } else if (screen == QLatin1String("TFormRelPorCliX")) {
        auto *d = new TFormRelPagarX(PayablesListingKind::BySupplier);
        numberBox = d->EditCodigo;
        dialog.reset(d);
    } else if (screen == QLatin1String("TFormVenDia")) {
        auto *d = new TFormVenDia;
        numberBox = d->EditCaixa;
        dialog.reset(d);
    } else {
        auto *d = new TFormFechavenda;
        numberBox = d->EditCaixa;
        dialog.reset(d);
    }
    bool reported = false;
    // Showing and printing are replaced by recorders, so no report window or printer is used and
    // the test only learns whether a report would have come up.
    dialog->showReport = [&reported](ReportForm &) { reported = true; };
    dialog->printReport = [&reported](ReportForm &, QString *) { return reported = true; };
    QVERIFY(activate(dialog.get()));
    // The dialog's mask edits are taken in the order it holds them, the first ones being its date
    // boxes; a row needs at least as many as the dates it types.
    const QList<MaskEdit *> boxes = dialog->findChildren<MaskEdit *>();
    QVERIFY(boxes.size() >= dates.size());
    for (int i = 0; i < dates.size(); ++i) {
        // Each date box is selected first so the typed digits replace the date it starts with.
        boxes.at(i)->setFocus();
        boxes.at(i)->selectAll();
        QTest::keyClicks(boxes.at(i), dates.at(i));
    }
    typeInto(numberBox, number);
    // Messages told while typing, such as a lookup when the focus leaves the number box, are
    // dropped, so only what the report button says is compared.
    db.messages.clear();
    dialog->BitBtn1Click();
    QCOMPARE(messages(), message);
    // A refused row must show no report; the rows that expect one show what the number box kept,
    // such as 1 for "-1" or the digits of Enormous that fit.
    QCOMPARE(reported, shown);
}

// Creates the application object the widgets need and runs every test function of TestBadInput
// with its data rows; the moc include is needed because the Q_OBJECT class is declared in this
// file.
QTEST_MAIN(TestBadInput)
#include "tst_bad_input.moc"
