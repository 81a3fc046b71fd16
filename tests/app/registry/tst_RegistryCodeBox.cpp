/*
 * Tests RegistryCodeBox, which ties a code QLineEdit to a field of a TableDataset. readCode and
 * shownCode parse and format a code by Kind. Leaving the box looks the code up and emits lookedUp
 * with an Outcome, moving the focus on or keeping it. An unknown code is offered for registration
 * through a question that the fixture's responder answers. proposeNext offers the highest code
 * plus one. registerCode and postChecked keep a code that another connection registered first from
 * being added twice. Registry builds a small window over the supplier dataset for the screen-level
 * tests.
 */
#include "AccountsFixture.h"
#include "widgets/BoundWidgets.h"
#include "widgets/Input.h"
#include "registry/RegistryCodeBox.h"
#include "data/TableDataset.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QThread>
#include <optional>

using Kind = RegistryCodeBox::Kind;
using Outcome = RegistryCodeBox::Outcome;
using Registration = RegistryCodeBox::Registration;

// QTest::addColumn and QFETCH need the enum types registered as metatypes.
Q_DECLARE_METATYPE(RegistryCodeBox::Kind)
Q_DECLARE_METATYPE(RegistryCodeBox::Outcome)

namespace {

// A registry in miniature over the suppliers: the plain code box, a name box
// bound to the current row, and one more box so the focus can leave.
struct Registry
{
    QWidget window;
    // The boxes are children of the window, which deletes them.
    QLineEdit *code = new QLineEdit(&window);
    QLineEdit *name = new QLineEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    RegistryCodeBox *box = nullptr;
    // Every lookedUp result, in order, so a test can check that exactly one lookup happened.
    QList<Outcome> outcomes;

    explicit Registry(const RegistryCodeBox::Rules &rules)
    {
        // The dataset is ordered by CODIGO, so the first current row is the lowest code.
        TableDataset *rows = Tabela()->TabForne;
        rows->setIndexFieldNames(QStringLiteral("CODIGO"));
        rows->open();
        auto *form = new QFormLayout(&window);
        form->addRow(QStringLiteral("Codigo"), code);
        form->addRow(QStringLiteral("Fornecedor"), name);
        form->addRow(QStringLiteral("Contato"), other);
        // The name box shows NOME of whatever row is current, which is how a found code becomes
        // visible.
        new BoundLineEdit(name, rows, QStringLiteral("NOME"));
        box = new RegistryCodeBox(code, rows, QStringLiteral("CODIGO"), rules);
        // A found or registered code moves the focus to the name box.
        box->setNextBox(name);
        // With the window as context, the connection ends when the window is destroyed.
        QObject::connect(box, &RegistryCodeBox::lookedUp, &window, [this](Outcome o) { outcomes << o; });
        Input::enterMovesTo(code, name);
        window.show();
        QApplication::setActiveWindow(&window);
        // QVERIFY here returns from the constructor only; a window that never becomes active shows
        // up as a failed test.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        code->setFocus();
    }

    // Types text over the box and leaves it with Enter.
    void type(const QString &text)
    {
        // The box is cleared first, so each call replaces the code instead of adding to it.
        code->setFocus();
        code->clear();
        QTest::keyClicks(code, text);
        QTest::keyClick(code, Qt::Key_Return);
    }
};

// The question text and title asked when a code is not found.
RegistryCodeBox::Rules supplierRules()
{
    RegistryCodeBox::Rules rules;
    rules.question = QStringLiteral("Fornecedor Nao Cadastrado");
    rules.title = QStringLiteral("Cadastra?");
    return rules;
}

}

// The code box of the registries: lookup on leaving, registering an unknown
// code once across counters, and the proposal of "Novo".
class TestRegistryCodeBox : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    bool addSupplier(int code, const QString &name)
    {
        // Writes through the fixture's own connection, bypassing the dataset, just as another
        // counter would. The ID comes from the FORNECEDOR generator.
        return db.exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(FORNECEDOR, 1), ?, ?)"),
                       {code, name});
    }
    int suppliersWithCode(int code)
    {
        return db.single(QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR WHERE CODIGO = ?"), {code}).toInt();
    }

private slots:
    void init() { QVERIFY(db.setUp()); }
    void cleanup()
    {
        // The dataset the Registry opened is closed before the database goes away, so it does not
        // carry over into the next test.
        Tabela()->TabForne->close();
        db.tearDown();
    }

    void readCode_data();
    void readCode();
    void knownCodeIsShownInItsFormAndTheFocusMovesOn();
    void noCodeKeepsTheFocus_data();
    void noCodeKeepsTheFocus();
    void unknownCodeAnsweredSimIsRegisteredAtOnce();
    void unknownCodeAnsweredNaoEmptiesTheBox();
    void novoProposesTheLastCodePlusOne_data();
    void novoProposesTheLastCodePlusOne();
    void aCodeAnotherCounterRegisteredIsTaken();
    void twoCountersRegisteringTheSameCodeAtOnceMakeOneRow();
    void aRowWaitingInInsertIsCheckedWhenPosted();
};

void TestRegistryCodeBox::readCode_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("code"); // invalid: no code
    QTest::addColumn<QString>("shown");

    // A Number is a whole positive number, shown padded to six digits: "7" reads as 7 and shows
    // "000007". Letters, zero, a fraction and blanks give no code.
    QTest::newRow("number") << Kind::Number << "7" << QVariant(7) << "000007";
    QTest::newRow("number with zeros and spaces") << Kind::Number << " 000012 " << QVariant(12) << "000012";
    QTest::newRow("letters") << Kind::Number << "abc" << QVariant() << "";
    QTest::newRow("zero") << Kind::Number << "0" << QVariant() << "";
    QTest::newRow("not whole") << Kind::Number << "1,5" << QVariant() << "";
    QTest::newRow("empty number") << Kind::Number << "  " << QVariant() << "";
    // Text is trimmed but otherwise kept; digits are not padded.
    QTest::newRow("text as typed, trimmed") << Kind::Text << " Ab7 " << QVariant(QStringLiteral("Ab7")) << "Ab7";
    QTest::newRow("text digits stay") << Kind::Text << "7" << QVariant(QStringLiteral("7")) << "7";
    QTest::newRow("empty text") << Kind::Text << "" << QVariant() << "";
    // PaddedText pads a code made only of digits to six places, and keeps a code with letters as
    // typed.
    QTest::newRow("padded number") << Kind::PaddedText << "7" << QVariant(QStringLiteral("000007")) << "000007";
    QTest::newRow("padded keeps text") << Kind::PaddedText << "7A" << QVariant(QStringLiteral("7A")) << "7A";
}

void TestRegistryCodeBox::readCode()
{
    QFETCH(Kind, kind);
    QFETCH(QString, typed);
    QFETCH(QVariant, code);
    QFETCH(QString, shown);
    // An empty optional means no code; otherwise the value is compared, and so is how it is shown.
    const std::optional<QVariant> read = RegistryCodeBox::readCode(kind, typed);
    QCOMPARE(read.has_value(), code.isValid());
    if (read) {
        QCOMPARE(*read, code);
        QCOMPARE(RegistryCodeBox::shownCode(kind, *read), shown);
    }
}

void TestRegistryCodeBox::knownCodeIsShownInItsFormAndTheFocusMovesOn()
{
    QVERIFY(addSupplier(3, QStringLiteral("ACME")));
    QVERIFY(addSupplier(7, QStringLiteral("DISTRIBUIDORA SETE")));
    Registry r(supplierRules());
    QCOMPARE(r.code->text(), QStringLiteral("000003")); // the current row's code from the start

    r.type(QStringLiteral("7"));
    // One lookup, and it found the row. The name box now shows the supplier's name.
    QCOMPARE(r.outcomes, QList<Outcome>{Outcome::Found});
    QCOMPARE(r.code->text(), QStringLiteral("000007"));
    QCOMPARE(QApplication::focusWidget(), r.name);
    QCOMPARE(r.name->text(), QStringLiteral("DISTRIBUIDORA SETE"));
    QVERIFY(db.messages.isEmpty());

    // The box follows the row as the screen moves it.
    Tabela()->TabForne->first();
    QCOMPARE(r.code->text(), QStringLiteral("000003"));
}

void TestRegistryCodeBox::noCodeKeepsTheFocus_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("zero") << "0";
    QTest::newRow("empty") << "";
}

void TestRegistryCodeBox::noCodeKeepsTheFocus()
{
    QFETCH(QString, typed);
    QVERIFY(addSupplier(3, QStringLiteral("ACME")));
    Registry r(supplierRules());
    r.type(typed);
    QCOMPARE(r.outcomes, QList<Outcome>{Outcome::NoCode});
    QCOMPARE(QApplication::focusWidget(), r.code);
    // A box left with no code neither moves the row nor asks anything.
    QCOMPARE(Tabela()->TabForne->asInt(QStringLiteral("CODIGO")), 3);
    QVERIFY(db.messages.isEmpty());
}

void TestRegistryCodeBox::unknownCodeAnsweredSimIsRegisteredAtOnce()
{
    QVERIFY(addSupplier(3, QStringLiteral("ACME")));
    Registry r(supplierRules());
    // fillNewRow puts extra fields on the new row before it is written.
    r.box->fillNewRow = [](Dataset &row) { row.setValue(QStringLiteral("OPERADOR"), QStringLiteral("MARIA")); };
    db.answer = QMessageBox::Yes;
    r.type(QStringLiteral("9"));

    QCOMPARE(db.requests.size(), 1);
    QCOMPARE(db.requests.first().text, QStringLiteral("Fornecedor Nao Cadastrado"));
    QCOMPARE(db.requests.first().title, QStringLiteral("Cadastra?"));
    // The question defaults to "No".
    QCOMPARE(db.requests.first().defaultButton, QMessageBox::No);
    QCOMPARE(r.outcomes, QList<Outcome>{Outcome::Registered});
    QCOMPARE(r.code->text(), QStringLiteral("000009"));
    QCOMPARE(QApplication::focusWidget(), r.name);
    // The new row has no name yet, so the name box is empty, with the focus there for typing it.
    QVERIFY(r.name->text().isEmpty());

    // Written at once, with its ID and nothing but what the registry put in.
    QSqlQuery q(db.logon->Logon());
    // Exactly one row with code 9. Its NOME is null, and OPERADOR holds only what fillNewRow set.
    QVERIFY(q.exec(QStringLiteral("SELECT ID, NOME, OPERADOR FROM FORNECEDOR WHERE CODIGO = 9")) && q.next());
    QVERIFY(q.value(0).toInt() > 0);
    QVERIFY(q.value(1).isNull());
    QCOMPARE(q.value(2).toString(), QStringLiteral("MARIA"));
    QVERIFY(!q.next());
    // The dataset is left on the new row.
    QCOMPARE(Tabela()->TabForne->asInt(QStringLiteral("CODIGO")), 9);
}

void TestRegistryCodeBox::unknownCodeAnsweredNaoEmptiesTheBox()
{
    Registry r(supplierRules());
    db.answer = QMessageBox::No;
    r.type(QStringLiteral("9"));
    // The only message is the question itself.
    QCOMPARE(db.messages.size(), 1);
    QCOMPARE(r.outcomes, QList<Outcome>{Outcome::Declined});
    // "No" empties the box, keeps the focus there and writes nothing.
    QVERIFY(r.code->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), r.code);
    QCOMPARE(suppliersWithCode(9), 0);
}

void TestRegistryCodeBox::novoProposesTheLastCodePlusOne_data()
{
    QTest::addColumn<QList<int>>("codes"); // in the order they were registered
    QTest::addColumn<QString>("proposed");
    // With no rows the proposal is 1; otherwise it is the highest code plus one (12 and 3 give
    // 13), whatever order the rows came in.
    QTest::newRow("empty table") << QList<int>{} << "000001";
    QTest::newRow("the highest code, not the newest row") << QList<int>{12, 3} << "000013";
}

void TestRegistryCodeBox::novoProposesTheLastCodePlusOne()
{
    QFETCH(QList<int>, codes);
    QFETCH(QString, proposed);
    Registry r(supplierRules());
    // Before any rows exist, the box shows code 0.
    QCOMPARE(r.code->text(), QStringLiteral("000000"));
    // Rows other counters add while the screen is open count too.
    for (int code : codes)
        QVERIFY(addSupplier(code, QStringLiteral("OUTRO")));
    QVERIFY(r.box->proposeNext());
    QCOMPARE(r.code->text(), proposed);
    QCOMPARE(QApplication::focusWidget(), r.code);
    QCOMPARE(suppliersWithCode(proposed.toInt()), 0); // nothing is written until the box is left
}

void TestRegistryCodeBox::aCodeAnotherCounterRegisteredIsTaken()
{
    // The other counter looked the code up before this one registered it.
    TestDb::open(db.logon->databaseName(), QStringLiteral("other"));
    {
        TableDataset other(QStringLiteral("TabForne"), QStringLiteral("FORNECEDOR"), QStringLiteral("other"));
        QVERIFY(other.open());
        // The other dataset, opened before this counter registers, has no row with code 7.
        QVERIFY(!other.locate(QStringLiteral("CODIGO"), 7));
        QVERIFY(Tabela()->TabForne->open());

        QString error;
        // The arguments are the dataset, the field, the code, no fill step, and true for writing
        // the row at once.
        QCOMPARE(RegistryCodeBox::registerCode(*Tabela()->TabForne, QStringLiteral("CODIGO"), 7, {}, true, &error),
                 Registration::Registered);
        // Although its own rows never showed code 7, the other dataset is told Taken and holds no
        // pending insert.
        QCOMPARE(RegistryCodeBox::registerCode(other, QStringLiteral("CODIGO"), 7, {}, true, &error),
                 Registration::Taken);
        QCOMPARE(other.state(), Dataset::State::Browse);
    }
    // The inner block ends the dataset before its connection is closed.
    TestDb::close(QStringLiteral("other"));
    QCOMPARE(suppliersWithCode(7), 1);
}

void TestRegistryCodeBox::twoCountersRegisteringTheSameCodeAtOnceMakeOneRow()
{
    // The other counter works on a connection and a thread of its own, as
    // another computer would, and registers the same code while this one's
    // new row is written but not yet committed.
    const QString path = db.logon->databaseName();
    // Starting from Failed, a thread that could not open its dataset shows up as a failure.
    Registration second = Registration::Failed;
    QString secondError;
    std::unique_ptr<QThread> other;
    // The thread opens and closes its own connection, because a Qt SQL connection may only be used
    // from the thread that created it.
    const auto registerOnOtherCounter = [&] {
        TestDb::open(path, QStringLiteral("other"));
        {
            TableDataset rows(QStringLiteral("TabForne"), QStringLiteral("FORNECEDOR"), QStringLiteral("other"));
            if (rows.open())
                second = RegistryCodeBox::registerCode(rows, QStringLiteral("CODIGO"), 7, {}, true, &secondError);
        }
        TestDb::close(QStringLiteral("other"));
    };
    QString error;
    QVERIFY(Tabela()->TabForne->open());
    // The fill step runs while this counter's row is written but not yet committed. It starts the
    // other counter there and gives it 400 ms to reach its check.
    const Registration first = RegistryCodeBox::registerCode(
        *Tabela()->TabForne, QStringLiteral("CODIGO"), 7,
        [&](Dataset &) {
            other.reset(QThread::create(registerOnOtherCounter));
            other->start();
            QThread::msleep(400); // time for the other counter to reach its check
        },
        true, &error);
    // A null thread means the fill step never ran, so the registration stopped earlier; its error
    // text is shown.
    QVERIFY2(other, qPrintable(error));
    QVERIFY(other->wait(60000));
    QCOMPARE(first, Registration::Registered);
    // The other counter must end up with Taken, and the table must hold a single row with code 7.
    QVERIFY2(second == Registration::Taken, qPrintable(secondError));
    QCOMPARE(suppliersWithCode(7), 1);
}

void TestRegistryCodeBox::aRowWaitingInInsertIsCheckedWhenPosted()
{
    // The title registry's way: the new row is written by the screen's save.
    TableDataset &rows = *Tabela()->TabForne;
    QVERIFY(rows.open());
    QString error;
    // false leaves the new row in Insert, unwritten, for the screen's own save.
    QCOMPARE(RegistryCodeBox::registerCode(rows, QStringLiteral("CODIGO"), 7, {}, false, &error), Registration::Registered);
    QCOMPARE(rows.state(), Dataset::State::Insert);
    QCOMPARE(suppliersWithCode(7), 0);

    // Another counter writes code 7 first.
    QVERIFY(addSupplier(7, QStringLiteral("CHEGOU ANTES")));
    // Posting finds the code taken and keeps the row in Insert.
    QCOMPARE(RegistryCodeBox::postChecked(rows, QStringLiteral("CODIGO"), &error), Registration::Taken);
    QCOMPARE(rows.state(), Dataset::State::Insert); // kept for the operator to change the code
    QCOMPARE(suppliersWithCode(7), 1);

    // With a free code, the same pending row posts and the dataset returns to Browse.
    rows.setValue(QStringLiteral("CODIGO"), 8);
    QCOMPARE(RegistryCodeBox::postChecked(rows, QStringLiteral("CODIGO"), &error), Registration::Registered);
    QCOMPARE(rows.state(), Dataset::State::Browse);
    QCOMPARE(suppliersWithCode(8), 1);
}

QTEST_MAIN(TestRegistryCodeBox)
#include "tst_RegistryCodeBox.moc"
