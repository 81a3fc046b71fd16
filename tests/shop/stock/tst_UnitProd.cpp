/*
 * Tests the product screen TFormProd, which works on the shared TabProd dataset. Its
 * RegistryCodeBox pads, finds or registers codes. An unknown code asks a question and, on Yes,
 * inserts a row and marks it as the new product, whose id newProductId() returns until another row
 * is reached or the product is confirmed. Confirming a new product opens TFormEstIni, answered
 * through whenModal, which stores the product, its stock and an initial ESTFIC movement together.
 * MovementDesk, SaleDesk, StockBefore, SelectStockCard and LoadCashClosing are used to show that a
 * deleted code's old movements do not reach a product registered again under it.
 */
#include "../app/AccountsFixture.h"
#include "base/Clock.h"
#include "data/TableDataset.h"
#include "registry/RegistryCodeBox.h"
#include "shell/SharedState.h"
#include "cash/CashClosing.h"
#include "sale/SaleDesk.h"
#include "stock/MovementDesk.h"
#include "stock/ProductFile.h"
#include "stock/UnitFicMov.h"
#include "stock/UnitEstIni.h"
#include "stock/UnitProd.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TestUnitProd : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    QSqlDatabase conn() { return db.logon->Logon(); }
    // The dataset the screen moves through; the tests read its current row.
    TableDataset *rows() { return db.tabela->TabProd; }
    // Every product added here has stock 5 and no cost, price or average.
    void addProduct(const QString &code, const QString &name = QStringLiteral("PRODUTO"))
    {
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, ESTGERAL) VALUES (GEN_ID(PRODUTOS, 1), ?, ?, 5)"),
                        {code, name}));
    }
    // All codes in code order, as stored, spaces included.
    QStringList codes() { return db.rows(QStringLiteral("SELECT CODIGO FROM PRODUTOS ORDER BY CODIGO")); }
    // Types text into the code box and leaves it, as Enter does.
    RegistryCodeBox::Outcome leaveWith(TFormProd &form, const QString &text)
    {
        form.Edit1->setText(text);
        // Calling lookUp directly returns the outcome the tests compare, without key events.
        return form.Code->lookUp();
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // Every question gets Yes unless a test sets another answer.
        db.answer = QMessageBox::Yes;
        Clock::setFixed(QDateTime(QDate(2024, 3, 14), QTime(9, 0)));
    }
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        db.tearDown();
    }

    // What the code box stores for what is typed, and the question an
    // unknown code asks; Yes registers it at once and moves on.
    void codeRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Numbers shorter than six digits are padded to six.
        QTest::newRow("a short number is padded") << "7" << "000007";
        QTest::newRow("text in capitals, not padded") << "ab-1" << "AB-1";
        QTest::newRow("two digits") << "12" << "000012";
        // Seven digits are longer than the padding and stay as typed.
        QTest::newRow("seven digits kept") << "1234567" << "1234567";
        // 0789123456789 does not fit in 32 bits, so it is kept as text with its leading zero.
        QTest::newRow("beyond 32 bits keeps its digits") << "0789123456789" << "0789123456789";
        // 1234567890 fits in 32 bits (at most 2147483647), so the code becomes that number and its
        // three leading zeros go.
        QTest::newRow("a 32-bit number loses its zeros") << "0001234567890" << "1234567890";
    }
    void codeRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TFormProd form;
        // Not found leads to the question, titled Aviso with Yes preselected, and then to
        // registration. The box shows the stored code, and the new row's ID is TabProd's current
        // row.
        QCOMPARE(leaveWith(form, typed), RegistryCodeBox::Outcome::Registered);
        QCOMPARE(db.messages, QStringList{QStringLiteral("Produto nao Localizado, Cadastra?")});
        QCOMPARE(db.requests.first().title, QStringLiteral("Aviso"));
        QCOMPARE(db.requests.first().defaultButton, QMessageBox::Yes);
        QCOMPARE(codes(), QStringList{stored});
        QCOMPARE(form.Edit1->text(), stored);
        QCOMPARE(form.newProductId(), rows()->asInt(QStringLiteral("ID")));
        // Cloning is possible only while a product is new.
        QVERIFY(form.BtnClonar->isEnabled());
        // The same code typed again finds it and asks nothing.
        db.messages.clear();
        // The lowercase text finds the capitalised code, because the typed text is capitalised
        // before the search.
        QCOMPARE(leaveWith(form, typed.toLower()), RegistryCodeBox::Outcome::Found);
        QVERIFY(db.messages.isEmpty());
    }

    // No to the question gives the box back the current product's code
    // (an empty box would close the screen); nothing is registered.
    void declinedCodeShowsTheCurrentProduct()
    {
        addProduct(QStringLiteral("000001"));
        TFormProd form;
        db.answer = QMessageBox::No;
        // No leaves the box with the current product's code, 000001.
        QCOMPARE(leaveWith(form, QStringLiteral("99")), RegistryCodeBox::Outcome::Declined);
        QCOMPARE(form.Edit1->text(), QStringLiteral("000001"));
        QCOMPARE(codes(), QStringList{QStringLiteral("000001")});
        QVERIFY(form.result() != QDialog::Accepted);
    }

    void automaticCode_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("registered");
        // The largest code read as a number is 10 (XYZ is skipped), plus one. The box shows 11
        // unpadded, and lookUp pads it to 000011 and asks to register.
        QTest::newRow("largest number plus one") << QStringList{"000010", "XYZ", "000009"} << "11" << "000011";
        QTest::newRow("no number at all") << QStringList{"XYZ"} << "1" << "000001";
        QTest::newRow("empty table") << QStringList{} << "1" << "000001";
        // The 13-digit code counts as no number, so the proposal is 123 + 1 = 124.
        QTest::newRow("beyond 32 bits is no number") << QStringList{"0789123456789", "000123"} << "124" << "000124";
    }
    void automaticCode()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, proposed);
        QFETCH(QString, registered);
        for (const QString &c : existing)
            addProduct(c);
        TFormProd form;
        form.BtnAutomatico->click();
        QCOMPARE(form.Edit1->text(), proposed);
        // The proposed code is still unknown, so leaving the box asks and registers.
        QCOMPARE(form.Code->lookUp(), RegistryCodeBox::Outcome::Registered);
        QCOMPARE(db.messages, QStringList{QStringLiteral("Produto nao Localizado, Cadastra?")});
        QVERIFY(codes().contains(registered));
    }

    void margin_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("cost");
        QTest::addColumn<QString>("shown");
        // (price − cost) / cost with one decimal and a comma: (12 − 10) / 10 = 20,0% and (7,5 −
        // 10) / 10 = −25,0%.
        QTest::newRow("12 over 10") << QVariant(12.0) << QVariant(10.0) << "20,0%";
        QTest::newRow("15 over 10") << QVariant(15.0) << QVariant(10.0) << "50,0%";
        QTest::newRow("below cost") << QVariant(7.5) << QVariant(10.0) << "-25,0%";
        // A zero or missing cost, or a missing price, gives the text 0.0%.
        QTest::newRow("cost 0") << QVariant(12.0) << QVariant(0.0) << "0.0%";
        QTest::newRow("no cost") << QVariant(12.0) << QVariant(QMetaType::fromType<double>()) << "0.0%";
        QTest::newRow("no price") << QVariant(QMetaType::fromType<double>()) << QVariant(10.0) << "0.0%";
    }
    void margin()
    {
        QFETCH(QVariant, price);
        QFETCH(QVariant, cost);
        QFETCH(QString, shown);
        QCOMPARE(ProductFile::marginText(price, cost), shown);
    }

    // Deleting a product takes its own movements with it, in one
    // transaction; the exits of past sales stay, and other products'
    // movements are untouched.
    void deleteTakesOnlyTheProductsOwnMovements()
    {
        addProduct(QStringLiteral("000001"));
        addProduct(QStringLiteral("000002"));
        // Each row has ENTRADA 1; CAIXA is null for every row except VENDA, which carries cash 3.
        const QString row = QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, HISTORICO, ENTRADA, CAIXA) VALUES (GEN_ID(ESTFIC, 1), ?, ?, 1, ?)");
        const QVariant noCash(QMetaType::fromType<int>());
        QVERIFY(db.exec(row, {QStringLiteral("000001"), QStringLiteral("COMPRA"), noCash}));
        // A trailing space after 000001 still makes this that product's movement, so it is
        // deleted.
        QVERIFY(db.exec(row, {QStringLiteral("000001 "), QStringLiteral("AJUSTE"), noCash}));
        QVERIFY(db.exec(row, {QStringLiteral("000001"), QStringLiteral("VENDA"), 3}));
        QVERIFY(db.exec(row, {QStringLiteral("000002"), QStringLiteral("OUTRO"), noCash}));
        // 0000011 begins with 000001 but is another code, so it stays.
        QVERIFY(db.exec(row, {QStringLiteral("0000011"), QStringLiteral("PARECIDO"), noCash}));
        TFormProd form;
        QCOMPARE(rows()->text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
        // The question has No preselected. The fixture's Yes deletes 000001 with COMPRA and AJUSTE
        // but keeps VENDA, which has a cash number, and the screen moves on to 000002.
        form.BtnExcluir->click();
        QCOMPARE(db.messages, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
        QCOMPARE(db.requests.first().defaultButton, QMessageBox::No);
        QCOMPARE(codes(), QStringList{QStringLiteral("000002")});
        QCOMPARE(db.rows(QStringLiteral("SELECT HISTORICO FROM ESTFIC ORDER BY ID")),
                 (QStringList{QStringLiteral("VENDA"), QStringLiteral("OUTRO"), QStringLiteral("PARECIDO")}));
        QCOMPARE(form.Edit1->text(), QStringLiteral("000002"));

        // No keeps everything.
        db.answer = QMessageBox::No;
        // No to the question deletes nothing.
        form.BtnExcluir->click();
        QCOMPARE(codes(), QStringList{QStringLiteral("000002")});
    }

    // A product registered again under the code of one deleted ("Automatico"
    // proposes it once the highest is gone) starts with none of the old
    // one's movements: not in its stock on hand, the sale screen's check,
    // its average cost or its stock card; the past closing keeps the old
    // sale as it was sold.
    void aCodeRegisteredAgainStartsAfresh()
    {
        addProduct(QStringLiteral("000122"));
        addProduct(QStringLiteral("000123"), QStringLiteral("CAFE ANTIGO"));
        // Its initial stock, and three sold at cash 3 for 7,50.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) "
                                       "VALUES (GEN_ID(ESTFIC, 1), '000123', '2024-03-01', 'Estoque Inicial', 3)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, VALOR, TOTAL, CAIXA) "
                                       "VALUES (GEN_ID(ESTFIC, 1), '000123', '2024-03-02', 'Cli: 0   Valor: 2,5', 3, 300001, 2.5, 7.5, 3)")));

        TFormProd form;
        // Deleting 000123 removes its initial entry; the sale row stays because it has a cash
        // number.
        QCOMPARE(leaveWith(form, QStringLiteral("123")), RegistryCodeBox::Outcome::Found);
        form.BtnExcluir->click();
        QCOMPARE(codes(), QStringList{QStringLiteral("000122")});
        // With 000123 gone the largest code is 122, so the proposal is 123.
        form.BtnAutomatico->click();
        QCOMPARE(form.Edit1->text(), QStringLiteral("123"));
        QCOMPARE(form.Code->lookUp(), RegistryCodeBox::Outcome::Registered);
        // whenModal is set up before the click that opens TFormEstIni, and gives the new product
        // an initial stock of 5.
        whenModal<TFormEstIni>([](TFormEstIni *dialog) {
            dialog->EditEstoque->setText(QStringLiteral("5"));
            dialog->BtnConfirme->click();
        });
        form.BtnConfirme->click();
        // 000122 keeps the 5 that addProduct gave it.
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, ESTGERAL FROM PRODUTOS ORDER BY CODIGO")),
                 (QStringList{QStringLiteral("000122|5"), QStringLiteral("000123|5")}));

        MovementDesk desk(conn());
        QString error, message;
        QVERIFY(desk.lookUp(QStringLiteral("123"), &error));
        QVERIFY(desk.product());
        // 5000 thousandths is only the new initial 5; counting the old sale of 3 that stayed would
        // have made it 2000.
        QCOMPARE(desk.product()->onHandMilli, qint64(5000));
        SaleDesk sale(*db.tabela, conn());
        // The sale screen's stock check gives the same 5000.
        QCOMPARE(sale.stockLeft(QStringLiteral("000123"), &error), std::optional<qint64>(5000));
        // An entry of 5 at 8,00 over its own stock of 5 and no average yet.
        const MovementDesk::Typed entry{.code = QStringLiteral("000123"), .date = QStringLiteral("14/03/24"), .history = QString(),
                                        .invoice = QString(), .kind = QStringLiteral("1"), .quantity = QStringLiteral("5"),
                                        .cost = QStringLiteral("8"), .price = QString(), .validity = QStringLiteral("  /  /  ")};
        // Average (5 × 0 + 5 × 8) / 10 = 4: the existing 5 count at no average and the new 5 at 8.
        // Stock becomes 5 + 5 = 10.
        QVERIFY2(desk.book(entry, &message, nullptr), qPrintable(message));
        QCOMPARE(db.rows(QStringLiteral("SELECT ESTGERAL, MEDIO FROM PRODUTOS WHERE CODIGO = '000123'")), QStringList{QStringLiteral("10|4")});

        double before = -1;
        // Stock before 15/03 is 5 + 5 = 10, without the old sale.
        QVERIFY(StockBefore(conn(), QStringLiteral("000123"), QDate(2024, 3, 15), &before, &error));
        QCOMPARE(before, 10.0);
        // The March card lists the new initial stock and the entry with its empty history, not the
        // old movements of 1 and 2 March.
        SelectStockCard(*db.tabela->TabEstFic, QStringLiteral("000123"), QDate(2024, 3, 1), QDate(2024, 3, 31));
        QVERIFY(db.tabela->TabEstFic->open());
        QStringList card;
        for (db.tabela->TabEstFic->first(); !db.tabela->TabEstFic->eof(); db.tabela->TabEstFic->next())
            card << db.tabela->TabEstFic->text(QStringLiteral("HISTORICO"));
        QCOMPARE(card, (QStringList{QStringLiteral("Estoque Inicial"), QString()}));
        db.tabela->TabEstFic->close();

        CashClosing closing;
        // Cash 3's closing still has the old sale: 3 units, 750 cents, named by its history text.
        QVERIFY(LoadCashClosing(conn(), 3, true, &closing, &error));
        QCOMPARE(closing.items.size(), 1);
        QCOMPARE(closing.items.first().quantidade, 3.0);
        QCOMPARE(closing.items.first().total, qint64(750));
        QCOMPARE(closing.items.first().produto, QStringLiteral("Cli: 0   Valor: 2,5"));
    }

    // The initial stock goes to the product just registered only: moving
    // to another row ends "new", so "&Confirme" there just saves that row.
    void initialStockOnlyForTheNewProduct()
    {
        addProduct(QStringLiteral("000001"), QStringLiteral("ANTIGO"));
        TFormProd form;
        // Registers 000005 as the new product while 000001 is still there.
        QCOMPARE(leaveWith(form, QStringLiteral("5")), RegistryCodeBox::Outcome::Registered);
        QVERIFY(form.newProductId() != 0);
        // Moving to the first row ends the new state: the id is 0 and cloning is disabled.
        form.BtnPrimeiro->click();
        QCOMPARE(form.newProductId(), 0);
        QVERIFY(!form.BtnClonar->isEnabled());
        QCOMPARE(rows()->text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
        // Confirming on 000001 just saves it; 000005 keeps an empty name and stock and gets no
        // movement.
        form.BtnConfirme->click(); // no dialog opens: nothing modal to answer
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, NOME, ESTGERAL FROM PRODUTOS ORDER BY CODIGO")),
                 (QStringList{QStringLiteral("000001|ANTIGO|5"), QStringLiteral("000005|-|-")}));
        QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM ESTFIC")).toInt(), 0);
    }

    // "&Confirme" of the new product opens the initial stock, which stores
    // what was typed, the stock and its first movement together; a stock
    // that is no number is told and nothing is written.
    void initialStockStoresTheProductWithItsStock()
    {
        TFormProd form;
        QCOMPARE(leaveWith(form, QStringLiteral("8")), RegistryCodeBox::Outcome::Registered);
        // The name is typed into the dataset row before confirming, to show that the stored row
        // keeps it.
        QVERIFY(rows()->edit());
        rows()->setValue(QStringLiteral("NOME"), QStringLiteral("CAFE"));
        QStringList shown;
        whenModal<TFormEstIni>([&](TFormEstIni *dialog) {
            // 1x is refused with a message and the dialog stays for the second try; shown takes
            // the messages while still inside the dialog. 12.5 with a point is then accepted.
            dialog->EditEstoque->setText(QStringLiteral("1x"));
            dialog->BtnConfirme->click();
            shown = db.messages;
            dialog->EditEstoque->setText(QStringLiteral("12.5"));
            dialog->BtnConfirme->click();
        });
        form.BtnConfirme->click();
        QCOMPARE(shown.last(), QStringLiteral("    valor tem quer ser numerico      "));
        // After the store the product is no longer new.
        QCOMPARE(form.newProductId(), 0);
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, NOME, ESTGERAL FROM PRODUTOS")), QStringList{QStringLiteral("000008|CAFE|12.5")});
        // The initial movement carries the fixed clock's date and 12,5 as its entry.
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, DATA, HISTORICO, ENTRADA FROM ESTFIC")),
                 QStringList{QStringLiteral("000008|14/03/24|Estoque Inicial|12.5")});
        // SelectedProductCode is left at the stored code.
        QCOMPARE(SelectedProductCode, QStringLiteral("000008"));
    }

    // The clone copies another product's data onto the new one; a source
    // that is no product copies nothing. Both keep the product new.
    void cloneCopiesFromAnotherProduct()
    {
        // Source AB-1 has every cloned column set and ESTGERAL empty.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, REFERENCIA, UNIDADE, MINIMO, CUSTO, VALOR, CLASSE) "
                                       "VALUES (GEN_ID(PRODUTOS, 1), 'AB-1', 'ORIGEM', 'REF', 'KG', 3, 4.5, 6.75, 2)")));
        TFormProd form;
        QCOMPARE(leaveWith(form, QStringLiteral("9")), RegistryCodeBox::Outcome::Registered);
        QString answer = QStringLiteral("NADA");
        QList<Messages::Request> asked;
        // The responder stands in for the question dialog: it records each request and writes
        // answer into the request's answer field.
        Messages::setResponder([&](const Messages::Request &r) {
            asked << r;
            if (r.answer)
                *r.answer = answer;
            return QMessageBox::Ok;
        });
        // NADA is no product, so nothing is copied and the name stays empty.
        form.BtnClonar->click();
        QCOMPARE(db.rows(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = '000009'")), QStringList{QStringLiteral("-")});
        answer = QStringLiteral(" AB-1 ");
        // The answer is trimmed, so " AB-1 " finds AB-1. Name, reference, unit, minimum, cost,
        // price and class are copied; ESTGERAL is not.
        form.BtnClonar->click();
        // One question per click, with the same title and text both times.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first().title, QStringLiteral("Clonar Codigo"));
        QCOMPARE(asked.first().text, QStringLiteral("Digiteo Codigo a ser clonado.."));
        QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, NOME, REFERENCIA, UNIDADE, MINIMO, CUSTO, VALOR, CLASSE, ESTGERAL "
                                        "FROM PRODUTOS ORDER BY ID")),
                 (QStringList{QStringLiteral("AB-1|ORIGEM|REF|KG|3|4.5|6.75|2|-"), QStringLiteral("000009|ORIGEM|REF|KG|3|4.5|6.75|2|-")}));
        // Cloning keeps the row new.
        QCOMPARE(form.newProductId(), rows()->asInt(QStringLiteral("ID")));
    }

    // Two counters typing one new code make one product: the later one is told.
    void twoCountersRegisterOneCode()
    {
        const QString path = db.logon->databaseName();
        {
            // A second connection gets its own TableDataset on PRODUTOS, opened before this screen
            // registers 77.
            QSqlDatabase other = TestDb::open(path, QStringLiteral("otherCounter"));
            TableDataset otherRows(QStringLiteral("TabProd"), QStringLiteral("PRODUTOS"), QStringLiteral("otherCounter"));
            QVERIFY(otherRows.open()); // opened before this counter registers
            TFormProd form;
            QCOMPARE(leaveWith(form, QStringLiteral("77")), RegistryCodeBox::Outcome::Registered);
            // Registering 000077 through it afterwards returns Taken instead of adding a second
            // row.
            QCOMPARE(RegistryCodeBox::registerCode(otherRows, QStringLiteral("CODIGO"), QStringLiteral("000077"), {}, true, nullptr),
                     RegistryCodeBox::Registration::Taken);
            otherRows.close();
        }
        // other and otherRows have left scope before the connection is removed, so nothing still
        // uses it.
        TestDb::close(QStringLiteral("otherCounter"));
        QCOMPARE(codes(), QStringList{QStringLiteral("000077")});
    }

    // Opening deletes the rows left without a code.
    void blankCodesArePurged()
    {
        // A code of two spaces and a NULL code both count as blank.
        addProduct(QStringLiteral("  "));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, NOME) VALUES (GEN_ID(PRODUTOS, 1), 'SEM CODIGO')")));
        addProduct(QStringLiteral("000003"));
        // Opening removes both blank rows and shows the one remaining product.
        TFormProd form;
        QCOMPARE(codes(), QStringList{QStringLiteral("000003")});
        QCOMPARE(form.Edit1->text(), QStringLiteral("000003"));
    }

    // A blank code anywhere in the code order is found by the first row
    // read: it sorts before every code, and only the blank rows go.
    void blankCodeBehindNoneIsKept_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("no blank code") << QStringList{"000002", "000001"} << QStringList{"000001", "000002"};
        // A code of spaces only is blank and sorts first, so the first row read finds it.
        QTest::newRow("a blank code of spaces") << QStringList{"000002", "   "} << QStringList{"000002"};
        // With only a blank row, the table ends empty and the box blank.
        QTest::newRow("only a blank code") << QStringList{""} << QStringList{};
        // A leading space before a digit is not blank; the box shows the code trimmed, as 7.
        QTest::newRow("a code that begins with a space stays") << QStringList{" 7", "000001"} << QStringList{" 7", "000001"};
    }
    void blankCodeBehindNoneIsKept()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, kept);
        for (const QString &c : existing)
            addProduct(c);
        TFormProd form;
        QCOMPARE(codes(), kept);
        QCOMPARE(form.Edit1->text(), kept.value(0).trimmed());
        // Purging asks nothing.
        QVERIFY(db.messages.isEmpty());
    }

    // The product count does not hold the window back: it fills in once
    // the window shows, and again after a product is registered.
    void productCountFillsIn()
    {
        for (const QString &c : {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")})
            addProduct(c);
        TFormProd form;
        // Empty until the window shows; QTRY_COMPARE then waits for it to fill in.
        QCOMPARE(form.LabelContagem->text(), QString());
        form.show();
        // The count is padded to three digits.
        QTRY_COMPARE(form.LabelContagem->text(), QStringLiteral("Prod Cadastrado.: 003"));
        QCOMPARE(leaveWith(form, QStringLiteral("9")), RegistryCodeBox::Outcome::Registered);
        // Registering refreshes the count to 4.
        QTRY_COMPARE(form.LabelContagem->text(), QStringLiteral("Prod Cadastrado.: 004"));
    }

    // Beside the supplier's code, the supplier's name (cut at the lookup's
    // 30 characters); nothing for a code no supplier has.
    void supplierNameBesideItsCode()
    {
        QVERIFY(db.exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(FORNECEDOR, 1), 5, ?)"),
                        {QStringLiteral("DISTRIBUIDORA SOL DE MINAS GERAIS LTDA")}));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, FORNECEDOR) VALUES (GEN_ID(PRODUTOS, 1), '000001', 'A', 5)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, FORNECEDOR) VALUES (GEN_ID(PRODUTOS, 1), '000002', 'B', 8)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME) VALUES (GEN_ID(PRODUTOS, 1), '000003', 'C')")));
        TFormProd form;
        // Supplier 5's name cut to its first 30 characters.
        QCOMPARE(form.LabelFornecedor->text(), QStringLiteral("DISTRIBUIDORA SOL DE MINAS GER"));
        form.BtnProximo->click();
        QCOMPARE(form.Edit1->text(), QStringLiteral("000002"));
        // Supplier code 8 has no supplier row, so the label is empty.
        QCOMPARE(form.LabelFornecedor->text(), QString());
        form.BtnProximo->click();
        // A product with no supplier code also leaves the label empty.
        QCOMPARE(form.LabelFornecedor->text(), QString());
        form.BtnPrimeiro->click();
        // Going back to the first row shows the name again, so the label follows each row.
        QCOMPARE(form.LabelFornecedor->text(), QStringLiteral("DISTRIBUIDORA SOL DE MINAS GER"));
    }
};

QTEST_MAIN(TestUnitProd)
#include "tst_UnitProd.moc"
