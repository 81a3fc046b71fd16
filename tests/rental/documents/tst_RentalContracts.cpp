// The 40-column contract: the document re-flowed by characters, the
// printout's lines and font in the viewer, and a missing document.
#include "ContractsFixture.h"
#include "print/PrintBuffer.h"
#include "printing/UnitVisao.h"

#include <QTest>
#include <functional>

namespace {
// Whether run opened a window (each one shown is closed at once).
bool opensAWindow(const std::function<void()> &run)
{
    // The flag and the timer are captured by reference in the lambda, so both must outlive run()
    // and the wait below; the timer stops when it is destroyed at return.
    bool anyWindow = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            anyWindow = true;
            w->close();
        }
    });
    // Every 20 ms the timer looks for a modal widget, which catches a dialog that run() opens and
    // blocks in, since its loop lets the timer fire; closing it lets run() return instead of
    // hanging the test.
    watch.start(20);
    run();
    // Gives the timer about three more ticks to catch a window shown just as run() returned.
    QTest::qWait(60);
    return anyWindow;
}
}

// Each *_data slot fills rows for the slot of the same name, which reads them with QFETCH.
class TestRentalContracts : public QObject
{
    Q_OBJECT
private slots:
    void reflow_data();
    void reflow();
    void printout40_data();
    void printout40();
    void missingDocumentShowsOnlyTheError();
    void noContractWithoutItsCustomer_data();
    void noContractWithoutItsCustomer();
};

void TestRentalContracts::reflow_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QStringList>("lines"); // at 10 columns
    QTest::newRow("short paragraph") << QStringList{"Contrato"} << QStringList{"Contrato"};
    // "um dois" is 7 wide, and adding " tres" would make 12, over 10, so the break falls before
    // "tres"; "tres quatro" would be 11, so "quatro" goes alone.
    QTest::newRow("breaks at the last space that fits") << QStringList{"um dois tres quatro"}
                                                        << QStringList{"um dois", "tres", "quatro"};
    // "0123456789" fills the 10 columns exactly, so the space after it is the break and is not
    // carried over.
    QTest::newRow("exactly the width") << QStringList{"0123456789 abc"} << QStringList{"0123456789", "abc"};
    // With no space to break at, the word is cut hard at 10: "abcdefghij", then "klmnop".
    QTest::newRow("a word longer than a line is cut") << QStringList{"abcdefghijklmnop"} << QStringList{"abcdefghij", "klmnop"};
    QTest::newRow("empty paragraphs stay") << QStringList{"a", "", "b"} << QStringList{"a", "", "b"};
    // Spaces inside a line stay as typed ("um    dois" is exactly 10); only those at the break are
    // dropped.
    QTest::newRow("spaces at a break left out") << QStringList{"um    dois   tres"} << QStringList{"um    dois", "tres"};
    // Five spaces plus "abcde" fill the 10 columns, so the indent stays on the first line with
    // text.
    QTest::newRow("an indent is no line of its own") << QStringList{"     abcdefghijkl"} << QStringList{"     abcde", "fghijkl"};
    // A paragraph of spaces only still gives an empty line rather than none.
    QTest::newRow("trailing spaces dropped") << QStringList{"abc      ", "   "} << QStringList{"abc", ""};
}

void TestRentalContracts::reflow()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QStringList, lines);
    QCOMPARE(RentalContracts::reflow(paragraphs, 10), lines);
}

void TestRentalContracts::printout40_data()
{
    // The value goes into SETPROM.PORTA; with a port name the viewer is expected at 7 points, with
    // a number at that number.
    QTest::addColumn<QString>("porta");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("a port name") << "LPT1" << 7;
    QTest::newRow("a size") << "9" << 9;
}

void TestRentalContracts::printout40()
{
    QFETCH(QString, porta);
    QFETCH(int, fontSize);
    ContractsFixture f;
    QVERIFY(f.setUpStore());
    QVERIFY(f.exec(QStringLiteral("UPDATE SETPROM SET PORTA = ?"), {porta}));
    // Written by an older installation: Windows-1252, CR LF.
    QVERIFY(f.writeFile(RentalContracts::contract40Path(),
                        "CONTRATO DE LOCA\xc7\xc3O\r\n\r\nO locat\xe1rio devolve os t\xedtulos na data combinada, "
                        "sob pena de multa por dia.\r\n"));
    // Another customer is current: the printout is of the code it is given.
    f.tabela->TabCliente->open();
    // Checked, so the cursor really moved off the printed customer before the call.
    QVERIFY(f.tabela->TabCliente->locate(QStringLiteral("CODIGO"), 3));

    QPushButton button;
    QStringList shown;
    int shownFont = 0;
    bool disabledMeanwhile = false;
    // When the viewer comes up modally, its lines and font are copied and the button's state read
    // while it is open, then it is closed so PrintContract40 can return.
    whenModal<TFormVisao>([&](TFormVisao *viewer) {
        shown = viewer->impvorim->lines();
        shownFont = viewer->impvorim->fontSize();
        disabledMeanwhile = !button.isEnabled();
        viewer->close();
    });
    QVERIFY(PrintContract40(ContractsFixture::Code, nullptr, &button));
    // The document comes last, its blank paragraph kept; its long paragraph breaks after "data" at
    // 38 columns, since " combinada," would bring it to 49, over 40.
    QCOMPARE(shown, (QStringList{"RECIBO DE PAGAMENTO",
                                 "LOCADORA ESTRELA DO NORTE E DO",
                                 "AVENIDA PRESIDENTE VARGAS, 150",
                                 "ILHÉUS - BA",
                                 "Cliente : ",
                                 "MARIA APARECIDA",
                                 "RUA SÃO JOÃO, 450",
                                 "ILHÉUS  BA",
                                 "Dependentes: ",
                                 "DEPENDENTE UM",
                                 "DEPENDENTE DOIS",
                                 "DEPENDENTE TRES",
                                 "DEPENDENTE QUATRO",
                                 "",
                                 "CONTRATO DE LOCAÇÃO",
                                 "",
                                 "O locatário devolve os títulos na data",
                                 "combinada, sob pena de multa por dia."}));
    QCOMPARE(shownFont, fontSize);
    QVERIFY(disabledMeanwhile);
    QVERIFY(button.isEnabled());
    // The success path tells the operator nothing.
    QVERIFY(f.messages.isEmpty());
}

void TestRentalContracts::missingDocumentShowsOnlyTheError()
{
    ContractsFixture f;
    QVERIFY(f.setUpStore());
    QPushButton button;
    // The inner check is on the return value; the outer one shows the viewer never opened, since
    // no contract file was written in this test.
    QVERIFY(!opensAWindow([&] { QVERIFY(!PrintContract40(ContractsFixture::Code, nullptr, &button)); }));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.value(0).contains(QStringLiteral("contrato40.doc")), qPrintable(f.messages.value(0)));
    QVERIFY(button.isEnabled()); // enabled again, not left off until the registry reopens
}

void TestRentalContracts::noContractWithoutItsCustomer_data()
{
    QTest::addColumn<bool>("a4");
    QTest::addColumn<bool>("unreadable"); // the customers cannot be read, or the code is of no customer
    QTest::addColumn<QString>("told");
    // 99 is a code with no customer; the message shows it padded to six digits, 000099.
    QTest::newRow("40 columns, a code of no customer") << false << false << "o cliente 000099 não foi encontrado";
    QTest::newRow("40 columns, customers unreadable") << false << true << "os dados do cliente não puderam ser lidos";
    QTest::newRow("A4, a code of no customer") << true << false << "o cliente 000099 não foi encontrado";
    QTest::newRow("A4, customers unreadable") << true << true << "os dados do cliente não puderam ser lidos";
}

// A contract with blank customer data would go out made to nobody: nothing
// is shown, the operator is told why, the button works again.
void TestRentalContracts::noContractWithoutItsCustomer()
{
    QFETCH(bool, a4);
    QFETCH(bool, unreadable);
    QFETCH(QString, told);
    ContractsFixture f;
    QVERIFY(f.setUpStore());
    QVERIFY(f.writeFile(RentalContracts::contract40Path(), "CONTRATO\r\n"));
    if (unreadable) {
        f.tabela->TabCliente->close();
        QVERIFY(f.exec(QStringLiteral("DROP TABLE CLIENTES")));
    }
    QPushButton button;
    // With CLIENTES dropped even the fixture's own customer cannot be read, so that code is used;
    // otherwise 99 tests a missing customer.
    const int code = unreadable ? ContractsFixture::Code : 99;
    // The ternary picks which print function gets the same arguments, so the same rows cover both
    // the 40-column and the A4 contract.
    QVERIFY(!opensAWindow([&] { QVERIFY(!(a4 ? PrintContractA4 : PrintContract40)(code, nullptr, &button)); }));
    QCOMPARE(f.messages.size(), 1);
    QVERIFY2(f.messages.first().contains(told), qPrintable(f.messages.first()));
    QVERIFY(button.isEnabled());
}

// Creates the application object the widgets and modal checks need, then runs each private slot in
// turn.
QTEST_MAIN(TestRentalContracts)
#include "tst_RentalContracts.moc"
