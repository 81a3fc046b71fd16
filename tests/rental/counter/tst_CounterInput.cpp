// Bad input at the counter screens, a table per screen: letters in amounts
// and codes, impossible dates, codes longer than the database keeps,
// quotes and percent signs in names, characters outside the database's
// code page, negative amounts. Each is told in a box (or the box itself
// shows what it took), and nothing of it reaches the database; a name with
// quotes or a percent sign is stored exactly as typed.
#include "base/Amount.h"
#include "catalog/CodeTableEditor.h"
#include "widgets/Input.h"
#include "data/MemDataset.h"
#include "returns/ReturnDesk.h"
#include "shell/SharedState.h"
#include "TitlesFixture.h"
#include "returns/UnitCancel.h"
#include "catalog/UnitCliente.h"
#include "returns/UnitFecDev.h"
#include "catalog/UnitFilme.h"
#include "catalog/UnitGenero.h"
#include "counter/UnitLocar.h"
#include "catalog/UnitTabLocar.h"
#include "catalog/UnitTabdata.h"
#include "returns/Unitdovolucao2.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

// Outside Windows-1252: a Greek letter, a Polish one and a character of
// two UTF-16 units.
const QString Omega = QString(QChar(0x03A9));
const QString Polish = QString(QChar(0x0141));
const QString Emoji = QString::fromUtf8("\xF0\x9F\x8E\xAC");

// keyClicks types only ASCII: other text goes in as pasted.
void paste(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

bool ascii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; });
}

void enter(QLineEdit *edit, const QString &text)
{
    if (!ascii(text))
        paste(edit, text);
    else
        retypeBox(edit, text);
}

}

class TestCounterInput : public QObject
{
    Q_OBJECT
    TitlesFixture db;

    // Every row of every table a counter screen writes, as text: equal
    // before and after means nothing was written.
    QStringList store()
    {
        QStringList all;
        for (const char *table : {"CLIENTES", "LOCACAO", "LOCARFIC", "LOCARHIST", "LOCARCC", "LOCARCAIXA", "RESERVA",
                                  "LOCARTAB", "LOCARTIP", "GENERO", "LOCARDATA"})
            all << QLatin1String(table) << db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        return all;
    }

    static void commonColumns()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // the box shown; empty for none
        QTest::addColumn<QString>("shown");   // what the edit holds afterwards; null when it does not matter
    }

    void checkMessage(const QString &message)
    {
        if (message.isEmpty())
            QVERIFY2(db.messages.isEmpty(), qPrintable(db.messages.join(QLatin1Char('\n'))));
        else
            QVERIFY2(db.messages.size() == 1 && db.messages.first().contains(message), qPrintable(db.messages.join(QLatin1Char('\n'))));
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        OperatorName = QStringLiteral("MARIA");
        QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (GEN_ID(LOCARTAB, 1), 1, 'LANCAMENTO', 3.5, 2)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS, LOCACAO) "
                                       "VALUES (GEN_ID(LOCACAO, 1), 'A1', 'ALIEN', 1, 'Disponivel', 3)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS, LOCACAO) "
                                       "VALUES (GEN_ID(LOCACAO, 1), 'B1', 'BATMAN', 1, 'Locado', 1)")));
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL")));
        QVERIFY(db.rentOut(600, QStringLiteral("B1"), 42, ReturnFixture::today().addDays(-2)));
        QVERIFY(db.addHistory(600, 42, QStringLiteral("B1")));
        QVERIFY(db.addCash(600, 42, 0, 3.5));
        QVERIFY(db.addAccount(42, 3.5, 0));
    }
    void cleanup() { db.tearDown(); }

    // The rental screen: the customer code, the copy code, the due date, the
    // price a supervisor types and the rental date.
    void rental_data()
    {
        QTest::addColumn<QString>("field");
        commonColumns();
        const QString noCustomer = QStringLiteral("Cliente não Localizado");
        const QString noCopy = QStringLiteral("Produto não Localizado");
        const QString fill = QStringLiteral("Erro no preenchimento");
        const QString price = QStringLiteral("O valor de \"Valor da locação\"");
        const QString codePage = QStringLiteral("caractere que o banco de dados não guarda");
        QTest::newRow("customer in letters") << "customer" << "4A" << "" << "0";
        QTest::newRow("customer with a quote") << "customer" << "42'" << "" << "0";
        QTest::newRow("customer past a whole number") << "customer" << "99999999999999" << "" << "0";
        QTest::newRow("negative customer") << "customer" << "-42" << noCustomer << "-000042";
        QTest::newRow("copy of 15 characters") << "copy" << "A12345678901234" << noCopy << "A1234567890123";
        QTest::newRow("copy with quote and percent") << "copy" << "A1'%" << noCopy << QString();
        QTest::newRow("copy outside the code page") << "copy" << "A" + Omega << codePage << QString();
        QTest::newRow("copy of two-unit character") << "copy" << Emoji << codePage << QString();
        QTest::newRow("due 31 February") << "due" << "31/02/24" << fill << QString();
        QTest::newRow("due half typed") << "due" << "12/0" << fill << QString();
        // "[F3]" with the price field still open, or the field left by Enter:
        // either way the copy keeps its table price and nothing enters the cart.
        QTest::newRow("price in letters") << "price" << "3,5O" << price << "3,50";
        QTest::newRow("negative price") << "price" << "-3" << price << "3,50";
        QTest::newRow("price in letters, field left") << "price-left" << "3,5O" << price << "3,50";
        QTest::newRow("rental date 30 February") << "date" << "30/02/26" << "30/02/26" << QString();
    }

    void rental()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TFormLocar form(*db.tabela);
        ReturnFixture::showActive(form);
        QStringList before = store();
        const int fotos = db.single(QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")).toInt();
        if (field == QLatin1String("customer")) {
            enter(form.Edit1, typed);
            checkMessage(message);
            QCOMPARE(form.Edit1->text(), shown);
            QVERIFY(!form.desk().customer());
        } else {
            enter(form.Edit1, QStringLiteral("42"));
            QVERIFY(form.desk().customer());
            db.messages.clear();
            if (field == QLatin1String("copy")) {
                enter(form.Edit2, typed);
                checkMessage(message);
                if (!shown.isNull())
                    QCOMPARE(form.Edit2->text(), shown);
            } else {
                retypeBox(form.Edit2, QStringLiteral("A1"));
                QVERIFY(form.desk().copy());
                db.messages.clear();
                if (field == QLatin1String("due")) {
                    form.MaskEdit3->setText(typed);
                } else if (field.startsWith(QLatin1String("price"))) {
                    // As after a supervisor's "[F4] Alterar valor".
                    form.Edit3->setEnabled(true);
                    form.Edit3->setFocus();
                    form.Edit3->selectAll();
                    QTest::keyClicks(form.Edit3, typed);
                    if (field == QLatin1String("price-left"))
                        QTest::keyClick(form.Edit3, Qt::Key_Return);
                } else {
                    form.MaskEdit2->setText(typed);
                }
                if (field != QLatin1String("price-left"))
                    form.BitBtn2->click();
                if (!shown.isNull())
                    QCOMPARE(form.Edit3->text(), shown);
                if (field == QLatin1String("date")) {
                    QVERIFY(db.messages.isEmpty());
                    QCOMPARE(db.tabela->TabLocPedido->recordCount(), 1);
                    before = store(); // the copy in the cart has moved the promotion counters
                    form.BitBtn5->click();
                    QCOMPARE(db.messages.size(), 1);
                    QVERIFY2(db.messages.first().contains(message), qPrintable(db.messages.first()));
                    QVERIFY(form.isVisible());
                } else {
                    checkMessage(message);
                    QCOMPARE(db.tabela->TabLocPedido->recordCount(), 0);
                }
            }
        }
        QCOMPARE(store(), before);
        // Only a confirmation draws a control number, spent or not.
        QCOMPARE(db.single(QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")).toInt(), fotos + (field == QLatin1String("date")));
    }

    // The rental screen's account tab: a payment toward customer 42's account.
    void accountPayment_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message"); // empty: booked
        const QString fill = QStringLiteral("erro no preenchimento");
        QTest::newRow("amount in letters") << "1O,00" << "11/03/24" << "PAGAMENTO" << "O valor de \"Valor Recebido\" não é um número válido.";
        QTest::newRow("negative amount") << "-10" << "11/03/24" << "PAGAMENTO" << "O valor de \"Valor Recebido\" não pode ser negativo.";
        // Twice this would leave an account no sum can read.
        QTest::newRow("amount as an exponent") << "1e308" << "11/03/24" << "PAGAMENTO" << "O valor de \"Valor Recebido\" não é um número válido.";
        QTest::newRow("date 31 February") << "10" << "31/02/24" << "PAGAMENTO" << fill;
        // The box keeps the 20 characters the column holds.
        QTest::newRow("description longer than kept") << "10" << "11/03/24" << "PAGAMENTO DE MARCO DE 2024" << "";
        QTest::newRow("description outside the code page") << "10" << "11/03/24" << "PAGO " + Omega << QStringLiteral("caractere que o banco de dados não guarda");
        QTest::newRow("quotes and percent are a description") << "10" << "11/03/24" << "'50%' \"PAGO\"" << "";
    }

    void accountPayment()
    {
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(QString, description);
        QFETCH(QString, message);
        TFormLocar form(*db.tabela);
        ReturnFixture::showActive(form);
        form.PageControl1->setCurrentIndex(1);
        retypeBox(form.Edit7, QStringLiteral("42"));
        QCOMPARE(form.Label40->text(), QStringLiteral("FULANO DE TAL"));
        db.messages.clear();
        const QStringList before = store();
        enter(form.Edit8, amount);
        form.MaskEdit4->setText(date);
        enter(form.Edit9, description);
        db.answer = QMessageBox::No; // "Imprimir Recibo ?"
        form.BitBtn17->click();
        if (message.isEmpty()) {
            QCOMPARE(db.messages, QStringList{QStringLiteral("Imprimir Recibo ?")});
            QCOMPARE(db.rows(QStringLiteral("SELECT HISTORICO, CREDITO FROM LOCARCC WHERE CREDITO > 0")), QStringList{description.left(20) + "|10"});
            QCOMPARE(db.rows(QStringLiteral("SELECT DEVOLUCAO, CLIENTE FROM LOCARCAIXA WHERE CONTROLE IS NULL")), QStringList{"10|42"});
            return;
        }
        checkMessage(message);
        QCOMPARE(store(), before);
    }

    // The return screen: the copy code and the fee per day.
    void returnScreen_data()
    {
        QTest::addColumn<QString>("field");
        commonColumns();
        const QString notRented = ReturnDesk::notRentedMessage().trimmed();
        const QString codePage = QStringLiteral("caractere que o banco de dados não guarda");
        // The box keeps 14 characters; it is emptied after each look-up.
        QTest::newRow("copy of 15 characters") << "copy" << "B12345678901234" << notRented << "";
        QTest::newRow("copy with quote and percent") << "copy" << "B1'%" << notRented << QString();
        QTest::newRow("copy outside the code page") << "copy" << Polish + "1" << codePage << QString();
        QTest::newRow("copy of two-unit character") << "copy" << Emoji << codePage << QString();
        // A fee that is no amount is told, naming its box, and charges nothing.
        QTest::newRow("fee in letters") << "fee" << "2,OO" << "O valor de \"Taxa de Atraso\" não é um número válido." << "2,OO";
        QTest::newRow("fee no store charges") << "fee" << "999999999,99" << "O valor de \"Taxa de Atraso\" passa do limite de 99999999,99."
                                              << "999999999,99";
    }

    void returnScreen()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        const QStringList before = store();
        if (field == QLatin1String("copy")) {
            enter(screen.EditCodigo, typed);
            checkMessage(message);
            if (!shown.isNull())
                QCOMPARE(screen.EditCodigo->text(), shown);
            QCOMPARE(screen.desk().list().recordCount(), 0);
        } else {
            retypeBox(screen.EditTaxa, typed);
            checkMessage(message);
            QCOMPARE(QApplication::focusWidget(), screen.EditTaxa);
            QVERIFY(!QFile::exists(lateFeeFile())); // a refused fee is not kept for the next opening
            db.messages.clear();
            db.answer = QMessageBox::Yes;
            screen.EditCodigo->setText(QStringLiteral("B1"));
            screen.BtnLocalizar->click();
            checkMessage(message);
            QCOMPARE(screen.desk().list().recordCount(), 0);
            QCOMPARE(screen.EditTaxa->text(), shown);
            QCOMPARE(screen.desk().fees(), qint64(0));
        }
        QCOMPARE(store(), before);
    }

    // The return payment: the discount and the amount received.
    void returnPayment_data()
    {
        QTest::addColumn<QString>("field");
        commonColumns();
        QTest::newRow("discount in letters") << "discount" << "1,5O" << "O valor de \"Desconto\" não é um número válido." << "1,5O";
        QTest::newRow("received in letters") << "received" << "abc" << "O valor de \"Valor Recebido\" não é um número válido." << "ABC";
        QTest::newRow("negative discount") << "discount" << "-2" << "O valor de \"Desconto\" não pode ser negativo." << "-2";
        QTest::newRow("negative amount received") << "received" << "-4" << "O valor de \"Valor Recebido\" não pode ser negativo." << "-4";
    }

    void returnPayment()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        ReturnDesk desk(db.logon->Logon());
        const ReturnDesk::Lookup found = desk.lookUp(QStringLiteral("B1"));
        QCOMPARE(found.status, ReturnDesk::Status::Found);
        QVERIFY(desk.add(found.rental, 200, false));
        ReturnCustomerCode = 42;
        ReturnCustomerBalance = -3.5;
        ReturnLateTotal = Amount::toDouble(desk.fees());
        QVERIFY(ReturnLateTotal > 0);
        TFormFecDev pay(desk.list());
        ReturnFixture::showActive(pay);
        QLineEdit *edit = field == QLatin1String("discount") ? pay.EditDesconto : pay.EditRecebido;
        retypeBox(edit, typed);
        QCOMPARE(edit->text(), shown);
        checkMessage(message);
        db.messages.clear();
        const QStringList before = store();
        pay.BtnConfirmar->click();
        checkMessage(message);
        QVERIFY(pay.isVisible());
        QCOMPARE(store(), before);
    }

    // The cancellation: the rental's number.
    void cancellation_data()
    {
        commonColumns();
        const QString notFound = RentalCancellation::notFoundMessage();
        QTest::newRow("letters are refused by the box") << "6a0" << notFound << "60";
        QTest::newRow("15 digits") << "600000000000000" << notFound << "600000000000000";
        QTest::newRow("a minus sign is refused by the box") << "-600" << "" << "600";
    }

    void cancellation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        TFormCancel form;
        ReturnFixture::showActive(form);
        const QStringList before = store();
        form.EditNumero->setFocus();
        QTest::keyClicks(form.EditNumero, typed);
        QCOMPARE(form.EditNumero->text(), shown);
        if (!message.isEmpty()) {
            form.BtnConfirma->click();
            checkMessage(message);
            QCOMPARE(store(), before);
        } else {
            // The number the box holds is a real rental's: it is the one cancelled.
            form.BtnConfirma->click();
            checkMessage(RentalCancellation::cancelledMessage());
            QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 0);
        }
    }

    // The customer registry: the name, the credit limit and the birth date
    // of customer 42.
    void customerRegistry_data()
    {
        QTest::addColumn<int>("box"); // in DataBoxes; -1 for the credit limit
        commonColumns();
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored"); // the column afterwards, "-" for none
        const QString codePage = QStringLiteral("não aceita o caractere");
        QTest::newRow("quotes and percent are a name") << 0 << "d'ávila \"100%\"" << "" << "D'ÁVILA \"100%\"" << "NOME" << "D'ÁVILA \"100%\"";
        QTest::newRow("name outside the code page") << 0 << "J" + Omega + "SE" << codePage << QString() << "NOME" << "FULANO DE TAL";
        QTest::newRow("name of two-unit character") << 0 << "ANA " + Emoji << codePage << QString() << "NOME" << "FULANO DE TAL";
        // The limit is money: what the amount rule does not read is refused,
        // naming the box, which shows the limit the customer has (none), and
        // none of the "1" typed on the way is stored.
        QTest::newRow("limit in letters") << -1 << "1OO" << "O valor de \"Limite crédito\" não é um número válido." << ""
                                          << "CAPITAL" << "-";
        QTest::newRow("birth 31 February") << 11 << "310280" << "não é um valor válido" << QString() << "NASC" << "-";
    }

    void customerRegistry()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        TFormCliente screen;
        ReturnFixture::showActive(screen);
        retypeBox(screen.EditCodigo, QStringLiteral("42"));
        QCOMPARE(screen.EditNome->text(), QStringLiteral("FULANO DE TAL"));
        db.messages.clear();
        const QStringList before = store();
        QLineEdit *edit = box < 0 ? screen.EditLimite : screen.DataBoxes.at(box);
        enter(edit, typed);
        // As a click does, the focus reaches the button first.
        screen.BtnConfirma->setFocus();
        screen.BtnConfirma->click();
        if (!shown.isNull())
            QCOMPARE(edit->text(), shown);
        QVERIFY2(!db.messages.isEmpty() == !message.isEmpty() && (message.isEmpty() || db.messages.first().contains(message)),
                 qPrintable(db.messages.join(QLatin1Char('\n'))));
        QCOMPARE(db.rows(QStringLiteral("SELECT %1 FROM CLIENTES WHERE CODIGO = 42").arg(column)), QStringList{stored});
        if (!message.isEmpty())
            QCOMPARE(store().mid(2), before.mid(2)); // no other table touched
    }

    // The title registry: the code and the title's name.
    void titleRegistry_data()
    {
        QTest::addColumn<QString>("box");
        commonColumns();
        QTest::addColumn<QString>("stored"); // NOME of A1 afterwards
        const QString codePage = QStringLiteral("não aceita o caractere");
        // The box keeps 14 characters; "Nao" to the question leaves them in it.
        QTest::newRow("code of 15 characters") << "code" << "A12345678901234" << "Filme Nao Cadastrado" << "A1234567890123" << "ALIEN";
        QTest::newRow("code outside the code page") << "code" << "A" + Omega << "Filme Nao Cadastrado" << QString() << "ALIEN";
        QTest::newRow("quotes and percent are a name") << "name" << "o 'resgate' 100%" << "" << "O 'RESGATE' 100%" << "O 'RESGATE' 100%";
        QTest::newRow("name outside the code page") << "name" << "ALIEN " + Polish << codePage << QString() << "ALIEN";
    }

    void titleRegistry()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        TFormFilme screen;
        ReturnFixture::showActive(screen);
        retypeBox(screen.EditCodigo, QStringLiteral("A1"));
        QCOMPARE(screen.EditNome->text(), QStringLiteral("ALIEN"));
        db.messages.clear();
        const QStringList before = store();
        db.answer = QMessageBox::No; // "Cadastra?"
        if (box == QLatin1String("code")) {
            enter(screen.EditCodigo, typed);
            if (!shown.isNull())
                QCOMPARE(screen.EditCodigo->text(), shown);
        } else {
            enter(screen.EditNome, typed);
            screen.BtnConfirme->click();
            if (!shown.isNull())
                QCOMPARE(screen.EditNome->text(), shown);
        }
        checkMessage(message);
        QCOMPARE(db.single(QStringLiteral("SELECT NOME FROM LOCACAO WHERE CODIGO = 'A1'")).toString(), stored);
        if (stored == QLatin1String("ALIEN"))
            QCOMPARE(store(), before);
    }

    // The code tables: a new row typed box by box and confirmed.
    void codeTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // the new row; empty for none
        const QString codePage = QStringLiteral("não aceita o caractere");
        const QString notValid = QStringLiteral("não é um valor válido");
        // A value a box refuses is told, naming the box, and the box goes
        // back to what the new row holds (nothing); a confirmation stores
        // what the boxes show, and nothing of the keys typed on the way to
        // the refused text ("2,5", "3,33", "5", "2,50").
        QTest::newRow("price in letters") << "LOCARTAB" << QStringList{"5", "SEMANAL", "2,5O", "7"}
                                          << "O valor de \"Valor\" não é um número válido." << "5|SEMANAL|-|7";
        QTest::newRow("price of more than cents") << "LOCARTAB" << QStringList{"5", "SEMANAL", "3,333", "7"}
                                                  << "O valor de \"Valor\" tem mais de 2 casas decimais." << "5|SEMANAL|-|7";
        // A row without its code is refused at the confirmation, after the box.
        QTest::newRow("code in letters") << "LOCARTAB" << QStringList{"5A", "SEMANAL", "2,50", "7"} << notValid << "";
        QTest::newRow("negative price") << "LOCARTAB" << QStringList{"5", "SEMANAL", "-2,50", "7"}
                                        << "O valor de \"Valor\" não pode ser negativo." << "5|SEMANAL|-|7";
        QTest::newRow("negative days") << "LOCARTAB" << QStringList{"5", "SEMANAL", "2,50", "-7"} << "não é um valor válido para Dias"
                                       << "5|SEMANAL|2.5|-";
        QTest::newRow("price table outside the code page") << "LOCARTAB" << QStringList{"5", "SEM" + Omega, "2,50", "7"} << codePage << "";
        QTest::newRow("genre outside the code page") << "GENERO" << QStringList{"4", "DRAM" + Polish} << codePage << "";
        QTest::newRow("genre with quotes and percent") << "GENERO" << QStringList{"4", "'50%' OFF"} << "" << "4|'50%' OFF";
        // A day not charged is nothing without its date: the row is not stored.
        QTest::newRow("day 31 February") << "LOCARDATA" << QStringList{"310224", "FERIADO"} << notValid << "";
        QTest::newRow("day 99/99/99") << "LOCARDATA" << QStringList{"999999", "FERIADO"} << notValid << "";
        QTest::newRow("no date") << "LOCARDATA" << QStringList{"", "FERIADO"} << "\"Data\" precisa ser preenchido" << "";
    }

    void codeTables()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        std::unique_ptr<CodeTableEditor> screen;
        if (table == QLatin1String("LOCARTAB"))
            screen.reset(new TFormTabLocar);
        else if (table == QLatin1String("GENERO"))
            screen.reset(new TFormGenero);
        else
            screen.reset(new TFormTabData);
        ReturnFixture::showActive(*screen);
        const QString columns = table == QLatin1String("LOCARTAB") ? QStringLiteral("CODIGO, NOME, VALOR, DIA")
                                : table == QLatin1String("GENERO") ? QStringLiteral("CODIGO, GENERO")
                                                                   : QStringLiteral("DATA, NOME");
        const QString rowsSql = QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(columns, table);
        const QStringList rowsBefore = db.rows(rowsSql);
        const QStringList before = store();
        screen->BtnInserir->click();
        for (const QString &text : std::as_const(boxes)) {
            QWidget *box = QApplication::focusWidget();
            if (auto *edit = qobject_cast<QLineEdit *>(box); edit && !ascii(text))
                edit->insert(text);
            else
                QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        }
        screen->BtnConfirmar->click();
        if (message.isEmpty())
            QVERIFY2(db.messages.isEmpty(), qPrintable(db.messages.join(QLatin1Char('\n'))));
        else
            QVERIFY2(!db.messages.isEmpty() && db.messages.first().contains(message), qPrintable(db.messages.join(QLatin1Char('\n'))));
        QStringList added = db.rows(rowsSql);
        for (const QString &row : rowsBefore)
            QVERIFY(added.removeOne(row));
        QCOMPARE(added, stored.isEmpty() ? QStringList() : QStringList{stored});
        if (stored.isEmpty())
            QCOMPARE(store(), before);
    }
};

QTEST_MAIN(TestCounterInput)
#include "tst_CounterInput.moc"
