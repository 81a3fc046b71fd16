/*
 * Tests the address-label dialog TFormMalaDir. A combo entry picks the customers: 0 is all, 1 is a
 * birth month and 2 is a customer code, with the value typed in Edit3. Confirming fills
 * TabBalancete with the chosen customers and hands a report to the replaceable showReport hook.
 * Edit1 and Edit2 hold the label layout, kept as lines of AddressLabels::file(). Each test builds
 * a fixture and points the data folder at it before it creates the dialog.
 */
#include "files/LineFile.h"
#include "data/MemDataset.h"
#include "RentalReportsFixture.h"
#include "documents/UnitMalaDir.h"
#include "report/ReportUnits.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// On top of the fixture's three customers (no birth dates): one born in
// March with a full address, one born in March without a name, one without
// a birth date and one born in December.
bool addCustomers(RentalReportsFixture &f)
{
    // The null date is a QVariant typed as QDate, so the NASC column is bound as a null date and
    // not as an untyped value.
    return f.insert(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, NASC) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {{10, 15, "DANIEL REIS", "RUA DO COMERCIO, 12", "ILHEUS", "BA", "45650-000", QDate(1990, 3, 10)},
                     {11, 16, "   ", "RUA SEM NOME, 1", "ILHEUS", "BA", "", QDate(1991, 3, 11)},
                     {12, 17, "EVA PRADO", "", "ITABUNA", "BA", "", QVariant(QMetaType(QMetaType::QDate))},
                     {13, 18, "FABIO LUZ", "", "SALVADOR", "BA", "", QDate(1985, 12, 1)}});
}

// Reads the "nome" field of every row in the dataset's current order, and leaves the cursor at
// eof.
QStringList names(MemDataset &rows)
{
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next())
        out.append(rows.text(QStringLiteral("nome")));
    return out;
}

// Converts a label height given in screen pixels into the millimetres that report positions use,
// so px(95) is the pitch of two labels 95 pixels high.
constexpr double px(double pixels) { return ReportUnits::toMm(pixels, ReportUnits::Unit::ScreenPixel); }

}

// The address labels: the filter, the label and its layout, kept in etiqueta3.INI.
class TestUnitMalaDir : public QObject
{
    Q_OBJECT
private slots:
    void filterChoosesTheCustomers_data();
    void filterChoosesTheCustomers();
    void filterListShowsTheValueField();
    void labelLayoutIsSavedAndPrinted();
    void unreadCustomersAreToldAndNothingPrinted();
};

// Customers that could not be read would print as a sheet of no labels:
// the dialog says why, prints nothing, and closes as usual.
void TestUnitMalaDir::unreadCustomersAreToldAndNothingPrinted()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    TestDb::useDataFolder(f.dir);
    // The table is dropped before the dialog exists, so the dialog's own reading of customers is
    // the step that fails.
    QVERIFY(f.exec(QStringLiteral("DROP TABLE CLIENTES")));
    // Recording starts before construction because the complaint comes from the dialog's
    // constructor.
    f.recordMessages();
    const QStringList &told = f.told;
    TFormMalaDir dialog;
    // Exactly one message is expected, naming the table, and the confirm button stays disabled.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("os dados não puderam ser lidos")) && told.first().contains(QStringLiteral("CLIENTES")),
             qPrintable(told.first()));
    QVERIFY(!dialog.BitBtn1->isEnabled());
    // Had the operator got to confirm, the labels would be refused with the reason.
    MemDataset rows(QStringLiteral("TabBalancete"));
    AddressLabels::declareRows(rows);
    rows.createDataset();
    QString error;
    // With TabCliente not open, fill returns false, writes the reason into error and adds no rows,
    // even with the Filter::All choice.
    QVERIFY(!AddressLabels::fill(*f.tabela->TabCliente, rows, AddressLabels::Filter::All, 0, {}, &error));
    QVERIFY2(error.contains(QStringLiteral("Os dados de TabCliente não estão abertos")), qPrintable(error));
    QVERIFY(rows.isEmpty());
    // Cancel still works and gives Rejected.
    dialog.BitBtn2->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestUnitMalaDir::filterChoosesTheCustomers_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("names");
    // Code 16 has a name of only spaces, so customers with a blank name get no label. Text that is
    // not a number reads as code 0, which no customer has.
    QTest::newRow("02, code 15: one label") << 2 << "15" << QStringList{"DANIEL REIS"};
    QTest::newRow("02, a customer without a name: none") << 2 << "16" << QStringList{};
    QTest::newRow("02, no such code") << 2 << "99" << QStringList{};
    QTest::newRow("02, not a number: code 0, none") << 2 << "quinze" << QStringList{};
    QTest::newRow("01, March: those born in March with a name") << 1 << "3" << QStringList{"DANIEL REIS"};
    // EVA PRADO has no birth date and must not match any month.
    QTest::newRow("01, December: not the one without a birth date") << 1 << "12" << QStringList{"FABIO LUZ"};
    QTest::newRow("00, all with a name, in code order")
        << 0 << "" << QStringList{"ANA LIMA", "BRUNO COSTA", "CARLOS SOUZA", "DANIEL REIS", "EVA PRADO", "FABIO LUZ"};
}

void TestUnitMalaDir::filterChoosesTheCustomers()
{
    QFETCH(int, entry);
    QFETCH(QString, value);
    QFETCH(QStringList, names);
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    TestDb::useDataFolder(f.dir);
    QVERIFY(addCustomers(f));
    // An index on ENDERECO is left set so that the labels must still come out in code order.
    f.tabela->TabCliente->setIndexFieldNames(QStringLiteral("ENDERECO"));
    TFormMalaDir dialog;
    dialog.ComboBox1->setCurrentIndex(entry);
    dialog.Edit3->setText(value);
    int shown = 0;
    // Counts the reports in place of showing a preview, and one report is expected per confirm.
    dialog.showReport = [&](ReportForm &) { ++shown; };
    dialog.BitBtn1Click();
    QCOMPARE(shown, 1);
    QCOMPARE(::names(*dialog.TabBalancete), names);
    QCOMPARE(dialog.ProgressBar1->value(), 100);
    // The filter used to choose the customers is removed once the labels are built.
    QVERIFY(!f.tabela->TabCliente->filtered());
}

void TestUnitMalaDir::filterListShowsTheValueField()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    TestDb::useDataFolder(f.dir);
    TFormMalaDir dialog;
    // For "all" there is no value to type, so the field starts hidden.
    QVERIFY(dialog.Edit3->isHidden());
    dialog.ComboBox1->setCurrentIndex(1);
    // Leaving the combo sets the caption and a default value: "01" for a month and "0" for a code.
    dialog.ComboBox1Exit();
    QCOMPARE(dialog.Label5->text(), QStringLiteral("Aniversariante do mes "));
    QCOMPARE(dialog.Edit3->text(), QStringLiteral("01"));
    QVERIFY(!dialog.Edit3->isHidden());
    // Entering the combo again hides the field until the next exit.
    dialog.ComboBox1Enter();
    QVERIFY(dialog.Edit3->isHidden());
    dialog.ComboBox1->setCurrentIndex(2);
    dialog.ComboBox1Exit();
    QCOMPARE(dialog.Label5->text(), QStringLiteral("Codigo do Cliente "));
    QCOMPARE(dialog.Edit3->text(), QStringLiteral("0"));
    dialog.ComboBox1Enter();
    dialog.ComboBox1->setCurrentIndex(0);
    dialog.ComboBox1Exit();
    QVERIFY(dialog.Edit3->isHidden());
}

void TestUnitMalaDir::labelLayoutIsSavedAndPrinted()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    TestDb::useDataFolder(f.dir);
    QVERIFY(addCustomers(f));
    // A file of one line: the other field keeps its default, without a complaint.
    QVERIFY(LineFile::save(AddressLabels::file(), {"110"}));
    QStringList said;
    // Every message is recorded and answered with Ok so that none blocks; an empty list afterwards
    // proves the short file raised no complaint.
    Messages::setResponder([&](const Messages::Request &r) {
        said.append(r.text);
        return QMessageBox::Ok;
    });
    ReportDocument doc;
    {
        TFormMalaDir dialog;
        QCOMPARE(dialog.Edit1->text(), QStringLiteral("110"));
        QCOMPARE(dialog.Edit2->text(), QStringLiteral("7"));
        // The padded " 120 " is saved trimmed as "120".
        dialog.Edit1->setText(QStringLiteral(" 120 "));
        dialog.Edit2->setText(QStringLiteral("5"));
        // March picks DANIEL REIS alone, because code 16 in March has a blank name.
        dialog.ComboBox1->setCurrentIndex(1);
        dialog.Edit3->setText(QStringLiteral("3"));
        // The preview is closed without printing.
        dialog.showReport = [&](ReportForm &form) { doc = form.Run(); };
        dialog.BitBtn1Click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(said.isEmpty());
    // The file keeps Edit1 and then Edit2, one per line.
    QCOMPARE(LineFile::load(AddressLabels::file()), (QStringList{"120", "5"}));
    // One label holds name, address, city and state on one line split by a tab, and then the CEP.
    QCOMPARE(doc.lines(), (QStringList{"DANIEL REIS", "RUA DO COMERCIO, 12", "ILHEUS\tBA", "45650-000"}));
    const ReportPage first = doc.pageAt(0);
    // The value 5 typed in Edit2 places the first line at 5.0.
    QCOMPARE(first.find(QStringLiteral("DANIEL REIS")).value(0).rect.top(), 5.0);
    QCOMPARE(first.find(QStringLiteral("DANIEL REIS")).value(0).rect.left(), 10.0);

    // The saved values come back; a height that is not a number prints at 95.
    TFormMalaDir again;
    QCOMPARE(again.Edit1->text(), QStringLiteral("120"));
    // A height that is not a number falls back to 95 pixels, so two labels in a row, ANA LIMA and
    // BRUNO COSTA with all customers chosen, sit px(95) apart.
    again.Edit1->setText(QStringLiteral("alto"));
    again.showReport = [&](ReportForm &form) { doc = form.Run(); };
    again.BitBtn1Click();
    const ReportPage page = doc.pageAt(0);
    const auto top = [&](const QString &name) { return page.find(name).value(0).rect.top(); };
    QCOMPARE(top(QStringLiteral("BRUNO COSTA")) - top(QStringLiteral("ANA LIMA")), px(95));
    QCOMPARE(top(QStringLiteral("ANA LIMA")), 5.0);
    // The default responder is put back so that later code is not answered by this test.
    Messages::setResponder({});
}

QTEST_MAIN(TestUnitMalaDir)
#include "tst_UnitMalaDir.moc"
