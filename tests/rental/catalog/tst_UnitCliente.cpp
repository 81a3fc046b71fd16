/*
 * Drives the customer registry screen through its widgets against the accounts fixture. The
 * fixture supplies the answer to each question and records every message shown. Each test inserts
 * its customers with the helpers, opens a fresh screen, types or clicks, then checks the widgets,
 * the stored CLIENTES row and the recorded messages. init fixes the operator name and seeds the
 * code left on closing with a marker, so a test can tell whether closing wrote it. The picture
 * dialog is replaced through the screen's choosePicture hook, and photo files land in the images
 * folder that init creates.
 */
#include "AccountsFixture.h"
#include "catalog/CustomerRegistry.h"
#include "files/DataFolder.h"
#include "files/Jpeg.h"
#include "registry/RegistryCodeBox.h"
#include "RentalScreens.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "data/TableDataset.h"
#include "search/UnitBusca.h"
#include "catalog/UnitCliente.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

// The customer registry: the code box finding, registering and leaving, the
// CPF/CNPJ check, the account figures and the photo of the customer on
// screen, and what the registry leaves behind when it closes.
class TestUnitCliente : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // Inserts a customer with a generated ID and an operator other than the one init sets, so a
    // test can see whether a save rewrote OPERADOR. An empty cnpj is stored as NULL, not as an
    // empty string.
    bool addCustomer(int code, const QString &name, const QString &cnpj = QString())
    {
        return db.exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CNPJ, OPERADOR) VALUES (GEN_ID(CLIENTE, 1), ?, ?, ?, 'JOSE')"),
                       {code, name, cnpj.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cnpj)});
    }
    QVariant stored(const QString &column, int code)
    {
        // The column name is pasted into the SQL text, so only the fixed column names these tests
        // use are passed in.
        return db.single(QStringLiteral("SELECT %1 FROM CLIENTES WHERE CODIGO = ?").arg(column), {code});
    }
    int count() { return db.single(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(); }

    std::unique_ptr<TFormCliente> open()
    {
        // The screen is shown and made active because the tests check QApplication::focusWidget,
        // which follows the active window. A failed activation only warns, leaving the later focus
        // checks to report it.
        auto screen = std::make_unique<TFormCliente>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        if (!QTest::qWaitForWindowActive(screen.get()))
            qWarning("the registry did not become active");
        return screen;
    }
    static void typeInto(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        // Typed text replaces the selection. With nothing to type, Delete clears the selection
        // instead, and Return then runs the box's Enter handling in both cases.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A picture of size whose left half is red and right half blue.
    static QString pictureFile(const QTemporaryDir &dir, const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The two coloured halves let a test sample one pixel on each side to check that the
        // stored photo keeps left and right in place after resizing.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        const QString path = dir.filePath(name);
        image.save(path, "PNG");
        return path;
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // The photo tests write into and list the images folder, so it must exist before the
        // screen opens.
        QVERIFY(QDir().mkpath(DataFolder::imagesPath()));
        OperatorName = QStringLiteral("MARIA");
        // No customer code looks like this marker, so a test that still sees it knows closing did
        // not write a code.
        SelectedCustomerCode = QStringLiteral("untouched");
    }
    void cleanup() { db.tearDown(); }

    void emptyTable();
    void codeBox_data();
    void codeBox();
    void newCustomerTypedFromItsCode();
    void confirmaRecordsTheOperator();
    void twoCountersRegisteringTheSameNewCode();
    void document_data();
    void document();
    void figuresFollowTheCustomerOnScreen();
    void storedSize_data();
    void storedSize();
    void captureStoresThePhotoUnderTheCode();
    void failedCaptureKeepsTheOldPhoto();
    void excluirAsks_data();
    void excluirAsks();
    void localizarShowsTheCustomerFound();
    void closingLeavesTheCustomerCode();
    void opensFromTheMenuEntry();
};

void TestUnitCliente::emptyTable()
{
    auto screen = open();
    QCOMPARE(screen->windowTitle(), QStringLiteral(".:  Cadastro de Cliente  :."));
    QCOMPARE(screen->Abas->tabText(0), QStringLiteral("| Cadastro de Cliente |"));
    QCOMPARE(screen->Abas->tabText(1), QStringLiteral("| Dependentes |"));
    // On an empty table the code box shows zeros, and the figures show a zero balance and no
    // films, each right-aligned in a fixed width.
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000000"));
    QCOMPARE(screen->LabelSaldo->text(), QStringLiteral("      0,00"));
    QCOMPARE(screen->LabelFilmes->text(), QStringLiteral("         0"));
    screen->BtnNovo->click();
    // With no rows, Novo proposes code 1 padded to six digits and focuses the code box. It stores
    // nothing, as the row count shows.
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000001"));
    QCOMPARE(QApplication::focusWidget(), screen->EditCodigo);
    QCOMPARE(count(), 0);
    screen->BtnRetornar->click();
    QVERIFY(!screen->isVisible());
    // Leaving with no customer on screen writes an empty code over init's marker and closes the
    // customer dataset.
    QCOMPARE(SelectedCustomerCode, QString());
    QVERIFY(!Tabela()->TabCliente->active());
    QVERIFY(db.messages.isEmpty());
}

void TestUnitCliente::codeBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("yes");        // the answer to "Cliente Nao Cadastrado"
    QTest::addColumn<QString>("shown");   // the code box afterwards
    QTest::addColumn<QString>("name");    // the name box afterwards
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("customers");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    // Only an unknown code asks this question, titled Cadastra? with No as the default button.
    const QStringList asked{QStringLiteral("Cliente Nao Cadastrado")};
    QTest::newRow("a known code") << "12" << false << "000012" << "DOZE" << false << 2 << none;
    // Sim stores the new code at once, so the table grows to three rows and the name box is empty.
    QTest::newRow("unknown, Sim") << "40" << true << "000040" << "" << false << 3 << asked;
    // Nao empties the code box, while the name box keeps the customer shown before, the first by
    // code.
    QTest::newRow("unknown, Nao") << "40" << false << "" << "TRES" << false << 2 << asked;
    // An empty box or one holding letters closes the screen without asking, leaving the code of
    // the customer on screen.
    QTest::newRow("empty closes") << "" << false << "" << "TRES" << true << 2 << none;
    QTest::newRow("letters close") << "abc" << false << "abc" << "TRES" << true << 2 << none;
    // Zero and a decimal are not registered and ask nothing; the box shows 0.
    QTest::newRow("zero is no code") << "0" << false << "0" << "TRES" << false << 2 << none;
    QTest::newRow("not a whole code") << "1,5" << false << "0" << "TRES" << false << 2 << none;
}

void TestUnitCliente::codeBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, yes);
    QFETCH(QString, shown);
    QFETCH(QString, name);
    QFETCH(bool, closed);
    QFETCH(int, customers);
    QFETCH(QStringList, messages);
    QVERIFY(addCustomer(3, QStringLiteral("TRES")));
    QVERIFY(addCustomer(12, QStringLiteral("DOZE")));
    auto screen = open();
    db.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    typeInto(screen->EditCodigo, typed);
    QCOMPARE(db.messages, messages);
    if (!messages.isEmpty()) {
        QCOMPARE(db.requests.first().title, QStringLiteral("Cadastra?"));
        QCOMPARE(db.requests.first().defaultButton, QMessageBox::No);
    }
    QCOMPARE(screen->isVisible(), !closed);
    QCOMPARE(count(), customers);
    if (closed) {
        QCOMPARE(SelectedCustomerCode, QStringLiteral("3"));
        QVERIFY(!Tabela()->TabCliente->active());
        return;
    }
    QCOMPARE(screen->EditCodigo->text(), shown);
    QCOMPARE(screen->EditNome->text(), name);
    // Only a found or newly registered customer leaves six padded digits in the box, and only then
    // does the focus move to the name box.
    const bool onACustomer = shown.size() == 6;
    QCOMPARE(QApplication::focusWidget(), onACustomer ? screen->EditNome : screen->EditCodigo);

    // With no code in the box nothing is saved.
    if (!onACustomer) {
        db.messages.clear();
        screen->BtnConfirma->click();
        QStringList missing;
        // Confirma with an empty box or 0 complains of a missing code. Customer 3 must keep its
        // original operator, showing that no save touched the row.
        if (shown.isEmpty() || shown == QStringLiteral("0"))
            missing << QStringLiteral("|         Falta Codigo do Cliente...          |");
        QCOMPARE(db.messages, missing);
        QVERIFY(stored(QStringLiteral("OPERADOR"), 3).toString() == QStringLiteral("JOSE"));
    }
}

void TestUnitCliente::newCustomerTypedFromItsCode()
{
    QVERIFY(addCustomer(3, QStringLiteral("TRES")));
    auto screen = open();
    db.answer = QMessageBox::Yes;
    typeInto(screen->EditCodigo, QStringLiteral("8"));
    // Stored at once, with only its code (and its ID).
    QVERIFY(stored(QStringLiteral("ID"), 8).toInt() > 0);
    QVERIFY(stored(QStringLiteral("NOME"), 8).isNull());
    QVERIFY(stored(QStringLiteral("OPERADOR"), 8).isNull());
    QCOMPARE(screen->LabelSaldo->text(), QStringLiteral("      0,00"));
    QCOMPARE(screen->LabelFilmes->text(), QStringLiteral("         0"));

    // Enter walks the boxes of the first tab to "Confirma / Alterar", and Enter there saves.
    const QStringList typed{"ana maria", "rua a, 1", "centro", "ilheus", "ba", "45650-000", "", "Mg-12.345",
                            "7133", "7399", "7322", "150380", "Ana@Correio.com", "jose", "rita", "s"};
    // The list must match the Enter path one to one, so a box added to DataBoxes fails here before
    // the loop types into the wrong box.
    QCOMPARE(typed.size(), screen->DataBoxes.size());
    for (int i = 0; i < typed.size(); ++i) {
        QCOMPARE(QApplication::focusWidget(), screen->DataBoxes.at(i));
        QTest::keyClicks(screen->DataBoxes.at(i), typed.at(i));
        QTest::keyClick(screen->DataBoxes.at(i), Qt::Key_Return);
    }
    QCOMPARE(QApplication::focusWidget(), screen->BtnConfirma);
    // Neither the reason nor the credit limit are on the Enter path; they are typed by hand.
    screen->MemoMotivo->setPlainText(QStringLiteral("Cheque devolvido"));
    screen->EditLimite->setFocus();
    QTest::keyClicks(screen->EditLimite, QStringLiteral("250.5"));
    screen->Abas->setCurrentIndex(1);
    // The second dependent box on the other tab is stored as DEPEN2, upper-cased.
    QTest::keyClicks(screen->Dependentes.at(1), QStringLiteral("pedro"));
    screen->BtnConfirma->setFocus();
    QTest::keyClick(screen->BtnConfirma, Qt::Key_Return);
    // The save shows exactly one message, and afterwards the operator box shows the operator init
    // set.
    QCOMPARE(db.messages.size(), 1);
    QCOMPARE(stored(QStringLiteral("NOME"), 8).toString(), QStringLiteral("ANA MARIA"));
    QCOMPARE(stored(QStringLiteral("RG"), 8).toString(), QStringLiteral("Mg-12.345"));
    QCOMPARE(stored(QStringLiteral("EMAIL"), 8).toString(), QStringLiteral("ana@correio.com"));
    QCOMPARE(stored(QStringLiteral("NASC"), 8).toDate(), QDate(1980, 3, 15));
    QCOMPARE(stored(QStringLiteral("BLOQUEIO"), 8).toString(), QStringLiteral("S"));
    QCOMPARE(stored(QStringLiteral("OBS"), 8).toString(), QStringLiteral("Cheque devolvido"));
    QCOMPARE(stored(QStringLiteral("CAPITAL"), 8).toDouble(), 250.5);
    QCOMPARE(stored(QStringLiteral("DEPEN2"), 8).toString(), QStringLiteral("PEDRO"));
    QCOMPARE(stored(QStringLiteral("OPERADOR"), 8).toString(), QStringLiteral("MARIA"));
    QCOMPARE(screen->EditOperador->text(), QStringLiteral("MARIA"));
}

void TestUnitCliente::confirmaRecordsTheOperator()
{
    QVERIFY(addCustomer(3, QStringLiteral("TRES")));
    QVERIFY(addCustomer(4, QStringLiteral("QUATRO")));
    auto screen = open();
    QCOMPARE(screen->EditOperador->text(), QStringLiteral("JOSE"));
    // Alterar puts the focus on the address box, the first box to edit.
    screen->BtnAlterar->click();
    QCOMPARE(QApplication::focusWidget(), screen->EditEndereco);
    QTest::keyClicks(screen->EditEndereco, QStringLiteral("rua b"));
    screen->BtnConfirma->click();
    QCOMPARE(stored(QStringLiteral("ENDERECO"), 3).toString(), QStringLiteral("RUA B"));
    // The address is stored upper-cased, and OPERADOR is overwritten with the current operator.
    QCOMPARE(stored(QStringLiteral("OPERADOR"), 3).toString(), QStringLiteral("MARIA"));
    // Saved with nothing typed, the row still records who confirmed it.
    screen->BtnProximo->click();
    screen->BtnConfirma->click();
    QCOMPARE(stored(QStringLiteral("OPERADOR"), 4).toString(), QStringLiteral("MARIA"));
    QVERIFY(db.messages.isEmpty());
}

// Two counters press "Novo" on the same table and are both offered 000004;
// the other registers it first. This one is told, gets no second row with
// the code, and what it saves afterwards leaves the other's customer alone.
void TestUnitCliente::twoCountersRegisteringTheSameNewCode()
{
    QVERIFY(addCustomer(3, QStringLiteral("TRES")));
    auto screen = open();
    screen->BtnNovo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000004"));

    // The other counter works through a second named connection to the same database.
    TestDb::open(db.logon->databaseName(), QStringLiteral("other"));
    {
        // The dataset lives only in this block, so it is gone before its connection is closed
        // below.
        TableDataset other(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), QStringLiteral("other"));
        other.setIndexFieldNames(QStringLiteral("CODIGO"));
        QVERIFY(other.open());
        other.last();
        // The other counter reaches its proposal the same way, last code plus one, so both
        // counters arrive at 4.
        QCOMPARE(other.asInt(QStringLiteral("CODIGO")) + 1, 4); // the other counter's own proposal
        QString error;
        QCOMPARE(RegistryCodeBox::registerCode(other, QStringLiteral("CODIGO"), 4,
                                               [](Dataset &row) { row.setValue(QStringLiteral("NOME"), QStringLiteral("DO OUTRO BALCAO")); },
                                               true, &error),
                 RegistryCodeBox::Registration::Registered);
    }
    TestDb::close(QStringLiteral("other"));

    db.answer = QMessageBox::Yes;
    QTest::keyClick(screen->EditCodigo, Qt::Key_Return); // leaves the box holding 000004
    // Whatever the screen does with Enter and the Yes answer, code 4 still has exactly one row and
    // the table two.
    QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 4")).toInt(), 1);
    QCOMPARE(count(), 2);
    // Either the box found the other's customer, or it was told the code is
    // taken and holds no code.
    const QString shown = screen->EditCodigo->text();
    if (shown == QStringLiteral("000004")) {
        QCOMPARE(screen->EditNome->text(), QStringLiteral("DO OUTRO BALCAO"));
    } else {
        QCOMPARE(shown, QString());
        QCOMPARE(db.messages.last(), QStringLiteral("Este código acabou de ser cadastrado em outro terminal."));
        QCOMPARE(QApplication::focusWidget(), screen->EditCodigo);
    }
    // Confirma afterwards must neither rename the other counter's customer nor touch customer 3.
    screen->BtnConfirma->click();
    QCOMPARE(stored(QStringLiteral("NOME"), 4).toString(), QStringLiteral("DO OUTRO BALCAO"));
    QCOMPARE(stored(QStringLiteral("NOME"), 3).toString(), QStringLiteral("TRES"));
    QCOMPARE(db.single(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 4")).toInt(), 1);
    QCOMPARE(count(), 2);
}

void TestUnitCliente::document_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");     // what the box and the row hold afterwards
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("focusBack");
    // The expected messages keep the screen's own spelling and padding, since they are compared
    // exactly.
    const QString invalid = QStringLiteral("|     Erro no preencimento ou CPF/CNPJ Invalido..     |");
    QTest::newRow("CPF as written") << "529.982.247-25" << "529.982.247-25" << QStringList() << false;
    // Bare digits are formatted: eleven into the CPF mask, fourteen into the CNPJ mask, and commas
    // are read as separators too.
    QTest::newRow("CPF bare") << "52998224725" << "529.982.247-25" << QStringList() << false;
    QTest::newRow("CNPJ bare") << "11222333000181" << "11.222.333/0001-81" << QStringList() << false;
    QTest::newRow("CNPJ with commas") << "11,222,333/0001,81" << "11.222.333/0001-81" << QStringList() << false;
    // Wrong check digits are still formatted and kept, but the message appears and the focus stays
    // in the box.
    QTest::newRow("wrong check digits") << "52998224700" << "529.982.247-00" << QStringList{invalid} << true;
    // Ten digits fit neither length, so the text is kept unformatted, with the shorter message.
    QTest::newRow("ten digits") << "5299822472" << "5299822472"
                                << QStringList{QStringLiteral("|     Erro no preencimento..     |")} << true;
    // A document held by another customer is cleared from the box. When it is also invalid, both
    // messages appear, the invalid one first.
    QTest::newRow("another customer's") << "39053344705" << ""
                                        << QStringList{QStringLiteral("|       CPF/CNPJ ja Cadastrado no sistema...       |")} << true;
    QTest::newRow("wrong and another's") << "390.533.447-00" << ""
                                         << QStringList{invalid, QStringLiteral("|       CPF/CNPJ ja Cadastrado no sistema...       |")}
                                         << true;
    // The customer's own document does not count as a duplicate of itself, so it is accepted.
    QTest::newRow("its own") << "11144477735" << "111.444.777-35" << QStringList() << false;
}

void TestUnitCliente::document()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QStringList, messages);
    QFETCH(bool, focusBack);
    // The screen opens on customer 3, whose CNPJ the typed value replaces. Customers 5 and 6 hold
    // the documents that the duplicate rows collide with.
    QVERIFY(addCustomer(3, QStringLiteral("TRES"), QStringLiteral("111.444.777-35")));
    QVERIFY(addCustomer(5, QStringLiteral("CINCO"), QStringLiteral("390.533.447-05")));
    QVERIFY(addCustomer(6, QStringLiteral("SEIS"), QStringLiteral("390.533.447-00")));
    auto screen = open();
    QLineEdit *cpf = screen->EditCnpj;
    // Leaving the code box sends the focus to the name box.
    screen->EditNome->setFocus();
    cpf->setFocus();
    cpf->selectAll();
    QTest::keyClick(cpf, Qt::Key_Delete);
    QTest::keyClicks(cpf, typed);
    QTest::keyClick(cpf, Qt::Key_Return);
    QCOMPARE(db.messages, messages);
    QCOMPARE(cpf->text(), kept);
    // On success, Enter moves on to the next box of the Enter path.
    QCOMPARE(QApplication::focusWidget(), focusBack ? cpf : screen->DataBoxes.at(7));
    screen->BtnConfirma->click();
    // Whatever the box keeps, even an invalid or empty value, is what Confirma stores for customer
    // 3.
    QCOMPARE(stored(QStringLiteral("CNPJ"), 3).toString(), kept);
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000003"));
}

void TestUnitCliente::figuresFollowTheCustomerOnScreen()
{
    QVERIFY(addCustomer(12, QStringLiteral("DOZE")));
    QVERIFY(addCustomer(13, QStringLiteral("TREZE")));
    // Customer 12 owes 80 and paid 50. The balance is credit minus debit, 50 - 80 = -30, shown as
    // -30,00, and the three LOCARFIC rows give 3 films.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (GEN_ID(LOCARCC, 1), 12, 80, 0)")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (GEN_ID(LOCARCC, 1), 12, 0, 50)")));
    for (int i = 1; i <= 3; ++i)
        QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE) VALUES (GEN_ID(LOCARFIC, 1), ?, '12')"), {i}));
    // Left by a customer 14 who was deleted: they are the figures of code 14.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (GEN_ID(LOCARCC, 1), 14, 0, 5)")));
    auto screen = open();
    QCOMPARE(screen->LabelSaldo->text(), QStringLiteral("    -30,00"));
    QCOMPARE(screen->LabelFilmes->text(), QStringLiteral("         3"));
    screen->BtnProximo->click();
    QCOMPARE(screen->LabelSaldo->text(), QStringLiteral("      0,00"));
    QCOMPARE(screen->LabelFilmes->text(), QStringLiteral("         0"));
    screen->BtnNovo->click();
    // Novo proposes 14, one past the last code, and at once shows the 5,00 credit already stored
    // under that code.
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000014"));
    QCOMPARE(screen->LabelSaldo->text(), QStringLiteral("      5,00"));
    // Typing a known code brings its figures back.
    typeInto(screen->EditCodigo, QStringLiteral("12"));
    QCOMPARE(screen->LabelSaldo->text(), QStringLiteral("    -30,00"));
    QCOMPARE(screen->LabelFilmes->text(), QStringLiteral("         3"));
}

void TestUnitCliente::storedSize_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("stored");
    // The expected sizes divide both sides by a rounded whole ratio. For 1000x750, 1000/120 is
    // about 8.33, rounded to 8, and 750/8 = 93.75 rounds to 94.
    QTest::newRow("landscape") << QSize(1000, 750) << QSize(120, 94);
    // A taller picture is fitted by its height to 160: 3000/160 = 18.75 rounds to 19, and 2000/19
    // is about 105.
    QTest::newRow("tall, by its height") << QSize(2000, 3000) << QSize(105, 160);
    QTest::newRow("ratio 1,5 rounds to 2") << QSize(180, 170) << QSize(120, 85);
    // A picture no wider than 120 is stored unchanged, even when far taller than 160.
    QTest::newRow("narrow kept, however tall") << QSize(100, 400) << QSize(100, 400);
    QTest::newRow("exactly 120 wide") << QSize(120, 300) << QSize(120, 300);
}

void TestUnitCliente::storedSize()
{
    QFETCH(QSize, source);
    QFETCH(QSize, stored);
    QCOMPARE(CustomerPhoto::storedSize(source), stored);
}

void TestUnitCliente::captureStoresThePhotoUnderTheCode()
{
    QVERIFY(addCustomer(12, QStringLiteral("DOZE")));
    QVERIFY(addCustomer(13, QStringLiteral("TREZE")));
    QTemporaryDir pictures;
    auto screen = open();
    QVERIFY(screen->Foto->pixmap().isNull());
    // The hook hands back a file path in place of a dialog. The 1000x750 source is stored as
    // 120x94.
    screen->choosePicture = [&] { return pictureFile(pictures, QStringLiteral("camera.png"), QSize(1000, 750)); };
    screen->BtnCaptura->click();
    // The file name is C followed by the six-digit code of the customer on screen, here customer
    // 12.
    const QString file = DataFolder::imagesPath() + QStringLiteral("/C000012.jpg");
    QFile bytes(file);
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    QVERIFY(Jpeg::isJpeg(bytes.readAll()));
    const QImage photo = Jpeg::read(file);
    QCOMPARE(photo.size(), QSize(120, 94));
    // Pixel 20 lies in the red left half and pixel 100 in the blue right half of a 120-wide image,
    // so the colours show both halves kept their order.
    QVERIFY(qRed(photo.pixel(20, 47)) > 200 && qBlue(photo.pixel(100, 47)) > 200);
    QCOMPARE(screen->Foto->pixmap().size(), QSize(120, 94));
    QCOMPARE(QDir(DataFolder::imagesPath()).entryList(QDir::Files), QStringList{QStringLiteral("C000012.jpg")});

    // The photo follows the customer on screen.
    screen->BtnProximo->click();
    // Customer 13 has no photo file, so the label is cleared rather than still showing customer
    // 12's photo.
    QVERIFY(screen->Foto->pixmap().isNull());
    typeInto(screen->EditCodigo, QStringLiteral("12"));
    QCOMPARE(screen->Foto->pixmap().size(), QSize(120, 94));
    // Cancelling the picture dialog changes nothing.
    screen->choosePicture = [] { return QString(); };
    screen->BtnCaptura->click();
    QCOMPARE(Jpeg::read(file).size(), QSize(120, 94));
    QVERIFY(db.messages.isEmpty());
}

void TestUnitCliente::failedCaptureKeepsTheOldPhoto()
{
    QVERIFY(addCustomer(12, QStringLiteral("DOZE")));
    QTemporaryDir pictures;
    const QString file = DataFolder::imagesPath() + QStringLiteral("/C000012.jpg");
    QVERIFY(Jpeg::write(QImage(pictureFile(pictures, QStringLiteral("old.png"), QSize(100, 400))), file));
    // The old file's bytes are read once so that each failed capture can be compared with them
    // exactly.
    const QByteArray old = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    auto screen = open();
    QCOMPARE(screen->Foto->pixmap().height(), 160); // shown proportionally within the box
    QFile broken(pictures.filePath(QStringLiteral("broken.jpg")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8\xFF\xE0 not a picture after all");
    broken.close();
    // Both a .jpg file holding no picture and a path that does not exist must fail without a
    // message. Each leaves the file's bytes and the shown photo in place.
    for (const QString &chosen : {broken.fileName(), pictures.filePath(QStringLiteral("missing.png"))}) {
        screen->choosePicture = [chosen] { return chosen; };
        screen->BtnCaptura->click();
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QVERIFY(!screen->Foto->pixmap().isNull());
    }
    QVERIFY(db.messages.isEmpty());
}

void TestUnitCliente::excluirAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Sim") << true << 1 << "000004";
    QTest::newRow("Nao") << false << 2 << "000003";
}

void TestUnitCliente::excluirAsks()
{
    QFETCH(bool, yes);
    QFETCH(int, left);
    QFETCH(QString, shown);
    QVERIFY(addCustomer(3, QStringLiteral("TRES")));
    QVERIFY(addCustomer(4, QStringLiteral("QUATRO")));
    // Only customer 4 has a rental, so the films figure tells which customer the screen shows
    // after the answer.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE) VALUES (GEN_ID(LOCARFIC, 1), '1', '4')")));
    auto screen = open();
    db.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    screen->BtnExcluir->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("Deseja Excluir Este Registro ?")});
    QCOMPARE(db.requests.first().title, QStringLiteral("Excluir"));
    QCOMPARE(db.requests.first().defaultButton, QMessageBox::No);
    // Sim deletes customer 3 and shows the next row, 4, with its rental. Nao keeps both rows and
    // stays on 3.
    QCOMPARE(count(), left);
    QCOMPARE(screen->EditCodigo->text(), shown);
    QCOMPARE(screen->LabelFilmes->text(), yes ? QStringLiteral("         1") : QStringLiteral("         0"));
}

void TestUnitCliente::localizarShowsTheCustomerFound()
{
    QVERIFY(addCustomer(3, QStringLiteral("ZETA")));
    QVERIFY(addCustomer(4, QStringLiteral("ALFA")));
    QVERIFY(addCustomer(5, QStringLiteral("MEIO")));
    // Only customer 4 has a rental, so the films figure confirms the found customer's figures were
    // loaded.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE) VALUES (GEN_ID(LOCARFIC, 1), '1', '4')")));
    auto screen = open();
    // The callback acts on the search dialog: it types part of a name into the holder search and
    // accepts.
    whenModal<TFormBusca>([](TFormBusca *search) {
        search->search().holderTyped(QStringLiteral("ALF"));
        search->accept();
    });
    screen->BtnLocalizar->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000004"));
    QCOMPARE(screen->EditNome->text(), QStringLiteral("ALFA"));
    QCOMPARE(screen->LabelFilmes->text(), QStringLiteral("         1"));
    // Walking goes on in code order.
    screen->BtnProximo->click();
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000005"));
}

void TestUnitCliente::closingLeavesTheCustomerCode()
{
    QVERIFY(addCustomer(3, QStringLiteral("TRES")));
    QVERIFY(addCustomer(12, QStringLiteral("DOZE")));
    {
        auto screen = open();
        // Ultimo moves to the last code, 12, so the code left behind is that customer's.
        screen->BtnUltimo->click();
        // Typed and left by the window's frame: written as any close writes it.
        QTest::keyClicks(screen->EditNome, QStringLiteral(" FILHO"));
        // Closing by the frame saves the edited name and leaves the code without zero padding.
        screen->close();
        QCOMPARE(SelectedCustomerCode, QStringLiteral("12"));
        QVERIFY(!Tabela()->TabCliente->active());
        // Whoever opened the registry reopens the rows; freeing it leaves them open.
        QVERIFY(Tabela()->TabCliente->open());
    }
    // The screen is destroyed at the end of the block, and the rows the caller reopened must still
    // be open after that.
    QVERIFY(Tabela()->TabCliente->active());
    // The appended text is stored onto the existing name, upper-cased.
    QCOMPARE(stored(QStringLiteral("NOME"), 12).toString(), QStringLiteral("DOZE FILHO"));
    Tabela()->TabCliente->close();

    // A row the database refuses keeps "Retornar" from closing; the frame still does.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE CLIENTES ADD CONSTRAINT CLIENTE_RECUSADO CHECK (BAIRRO <> 'RECUSADO')")));
    auto screen = open();
    QLineEdit *bairro = screen->DataBoxes.at(2);
    bairro->setFocus();
    QTest::keyClicks(bairro, QStringLiteral("recusado"));
    // The refused save shows one message and keeps the screen open.
    screen->BtnRetornar->click();
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().startsWith(QStringLiteral("** O registro não foi gravado")), qPrintable(db.messages.first()));
    QVERIFY(screen->isVisible());
    // Closing by the frame shows a second message but still closes. The refused value is not
    // stored, and the code of customer 3 is left.
    screen->close();
    QVERIFY(!screen->isVisible());
    QCOMPARE(db.messages.size(), 2);
    QVERIFY(stored(QStringLiteral("BAIRRO"), 3).isNull());
    QCOMPARE(SelectedCustomerCode, QStringLiteral("3"));
}

void TestUnitCliente::opensFromTheMenuEntry()
{
    // The registry must be registered under its class name before Screens::open can create it.
    registerRentalScreens();
    QVERIFY(addCustomer(7, QStringLiteral("SETE")));
    QString title, code;
    // The callback runs on the modal registry: it records what the screen shows, then presses
    // Retornar so that open returns.
    whenModal<TFormCliente>([&](TFormCliente *screen) {
        title = screen->windowTitle();
        code = screen->EditCodigo->text();
        screen->BtnRetornar->click();
    });
    QVERIFY(Screens::open(QStringLiteral("TFormCliente"), nullptr));
    QCOMPARE(title, QStringLiteral(".:  Cadastro de Cliente  :."));
    QCOMPARE(code, QStringLiteral("000007"));
    // Opened from the menu too, leaving with Retornar writes the code of the customer on screen
    // without zero padding.
    QCOMPARE(SelectedCustomerCode, QStringLiteral("7"));
}

QTEST_MAIN(TestUnitCliente)
#include "tst_UnitCliente.moc"
