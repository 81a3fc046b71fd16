/*
 * Drives PayablesDesk without any widgets. load finds a number, startRegistering and startSettling
 * stand for the screen's modes, confirm takes the boxes as a TitleEntry of texts and writes them,
 * and remove and clearSettlement act on the loaded title. Each step returns an Outcome whose
 * status, message and focus box say what happened. PayablesFixture dumps titles and ledger rows as
 * strings joined by "|", with "-" for an empty field, so each check compares whole rows.
 */
#include "PayablesFixture.h"
#include "payables/PayablesDesk.h"

#include <QTest>

// The payable titles apart from their screen: what each step writes, in
// one transaction, what is refused and why, and two counters at one title.
class TestPayablesDesk : public QObject
{
    Q_OBJECT
    PayablesFixture db;

    // The fixture's logged-on connection, passed to each desk under test.
    QSqlDatabase connection() const { return db.logon->Logon(); }

    static TitleEntry newTitle()
    {
        // Builds on the fixture's typed title, number 123 of supplier 5 as the rows below show,
        // and fills in kind, bank and notes.
        TitleEntry e = PayablesFixture::typedTitle();
        e.kind = QStringLiteral("001");
        e.bank = QStringLiteral("BRASIL");
        e.notes = QStringLiteral("NOTA 77");
        return e;
    }
    // Registers newTitle() as the screen does: the number not found, "Sim", the boxes, F7.
    bool registerTitle(PayablesDesk &desk, const TitleEntry &e = newTitle())
    {
        // Stops when the number is already there, so a test that registers twice fails here
        // instead of at the write.
        if (desk.load(e.number).found != PayablesDesk::Found::NotFound)
            return false;
        desk.startRegistering();
        return desk.confirm(e).written();
    }
    // Loads the number, F6, the settlement date and interest, F7.
    static PayablesDesk::Outcome settle(PayablesDesk &desk, const QString &date, const QString &interest = QStringLiteral("2,00"))
    {
        desk.load(QStringLiteral("123"));
        // entryOf gives the loaded title back as boxes, so only the date and interest differ from
        // what the screen showed.
        TitleEntry e = PayablesDesk::entryOf(*desk.loaded());
        desk.startSettling();
        e.settlement = date;
        e.interest = interest;
        // The interest defaults to 2,00, which becomes the 2 in the credit row.
        return desk.confirm(e);
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // The titles refer to suppliers by number, so the suppliers are added before any title.
        QVERIFY(db.addSuppliers());
    }
    void cleanup() { db.tearDown(); }

    void registerWritesTheTitleAndItsDebitRow();
    void aChangeWritesNoLedgerRowAndKeepsTheSettlement();
    void aSettlementWritesOneCreditRow();
    void aSettlementNeedsADate_data();
    void aSettlementNeedsADate();
    void boxesThatDoNotReadAreRefused_data();
    void boxesThatDoNotReadAreRefused();
    void aNumberTakenIsNeverRegisteredAgain();
    void deleteTakesTheTitlesRowsUnderAnEarlierSupplierToo();
    void anotherSuppliersTitleOfTheNumberKeepsItsRows_data();
    void anotherSuppliersTitleOfTheNumberKeepsItsRows();
    void clearingASettlementReopensTheTitle();
    void twoCountersRegisterOneNumber();
    void twoCountersSettleOneTitle();
};

void TestPayablesDesk::registerWritesTheTitleAndItsDebitRow()
{
    PayablesDesk desk(connection());
    TitleEntry e = newTitle();
    // Spaces around the number are trimmed, and the row is stored as 123.
    e.number = QStringLiteral("  123 ");
    QVERIFY(desk.load(e.number).found == PayablesDesk::Found::NotFound);
    desk.startRegistering();
    // A settlement date typed while registering settles nothing: only F6 does.
    e.settlement = QStringLiteral("10/03/24");
    const PayablesDesk::Outcome o = desk.confirm(e);
    QVERIFY2(o.written(), qPrintable(o.message));
    // A written title turns every mode off and leaves nothing loaded.
    QVERIFY(!desk.registering() && !desk.settling() && !desk.loaded());
    // "-" marks no settlement and no interest. The ledger gets one "D" row with the title's issue
    // date, due date and value.
    QCOMPARE(db.titles(), QStringList{"123|5|DISTRIBUIDORA SOL|01/03/24|31/03/24|-|100|-|1|BRASIL|NOTA 77"});
    QCOMPARE(db.ledger(), QStringList{"123|5|01/03/24|31/03/24|100|-|D"});

    // The title as the boxes show it again.
    QVERIFY(desk.load(QStringLiteral("123")).found == PayablesDesk::Found::Loaded);
    const TitleEntry shown = PayablesDesk::entryOf(*desk.loaded());
    QCOMPARE(shown.value, QStringLiteral("100,00"));
    // A null interest shows as an empty box, not as 0,00.
    QCOMPARE(shown.interest, QString());
    QCOMPARE(shown.issue, QStringLiteral("01/03/24"));
    QCOMPARE(shown.settlement, QString());
}

void TestPayablesDesk::aChangeWritesNoLedgerRowAndKeepsTheSettlement()
{
    PayablesDesk desk(connection());
    QVERIFY(registerTitle(desk));
    QVERIFY(desk.load(QStringLiteral("123")).found == PayablesDesk::Found::Loaded);
    TitleEntry e = PayablesDesk::entryOf(*desk.loaded());
    e.value = QStringLiteral("987.5"); // "." read as the comma
    e.interest = QStringLiteral("1,25");
    e.notes = QStringLiteral("PAGAR NO BANCO");
    e.settlement = QStringLiteral("20/03/24"); // typed on a change: the title stays open
    QVERIFY(desk.confirm(e).written());
    QCOMPARE(db.titles(), QStringList{"123|5|DISTRIBUIDORA SOL|01/03/24|31/03/24|-|987.5|1.25|1|BRASIL|PAGAR NO BANCO"});
    // A change leaves the ledger at its one "D" row.
    QCOMPARE(db.ledger().size(), 1);
    QVERIFY(desk.load(QStringLiteral("123")).found == PayablesDesk::Found::Loaded);
    QCOMPARE(PayablesDesk::entryOf(*desk.loaded()).value, QStringLiteral("987,50"));

    // A settled title changed keeps its settlement date, even with "Baixa" emptied.
    QVERIFY(settle(desk, QStringLiteral("15/03/24")).written());
    desk.load(QStringLiteral("123"));
    e = PayablesDesk::entryOf(*desk.loaded());
    e.settlement = QStringLiteral("  /  /  ");
    e.interest = QString(); // an empty "Juros" keeps the interest stored
    e.value = QString();    // as an empty "Valor" keeps the value
    QVERIFY(desk.confirm(e).written());
    // The settlement date 15/03/24 and the interest 2 from the settlement both survive the change,
    // and the ledger keeps its two rows.
    QCOMPARE(db.titles(), QStringList{"123|5|DISTRIBUIDORA SOL|01/03/24|31/03/24|15/03/24|987.5|2|1|BRASIL|PAGAR NO BANCO"});
    QCOMPARE(db.ledger().size(), 2);
}

void TestPayablesDesk::aSettlementWritesOneCreditRow()
{
    PayablesDesk desk(connection());
    QVERIFY(registerTitle(desk));
    const PayablesDesk::Outcome o = settle(desk, QStringLiteral("15/03/24"));
    QVERIFY2(o.written(), qPrintable(o.message));
    QVERIFY(!desk.settling());
    QCOMPARE(db.titles(), QStringList{"123|5|DISTRIBUIDORA SOL|01/03/24|31/03/24|15/03/24|100|2|1|BRASIL|NOTA 77"});
    // The "C" row carries the settlement date where the "D" row has the issue date, and it also
    // carries the interest 2.
    QCOMPARE(db.ledger(), (QStringList{"123|5|01/03/24|31/03/24|100|-|D", "123|5|15/03/24|31/03/24|100|2|C"}));

    // A second settlement is refused: no second "C" row, the first date kept.
    const PayablesDesk::Outcome again = settle(desk, QStringLiteral("16/03/24"));
    QCOMPARE(again.status, PayablesDesk::Outcome::Status::Refused);
    QVERIFY2(again.message.contains(QStringLiteral("já está baixada")), qPrintable(again.message));
    QVERIFY(desk.settling()); // a refusal leaves the modes as they were
    QCOMPARE(db.ledger().size(), 2);
    // BAIXA still holds the first settlement's date.
    QCOMPARE(db.single(QStringLiteral("SELECT BAIXA FROM PAGARQ")).toDate(), QDate(2024, 3, 15));
}

void TestPayablesDesk::aSettlementNeedsADate_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("empty") << QStringLiteral("  /  /  ");
    QTest::newRow("impossible") << QStringLiteral("31/02/24");
    QTest::newRow("half typed") << QStringLiteral("15/03/  ");
}

void TestPayablesDesk::aSettlementNeedsADate()
{
    QFETCH(QString, date);
    PayablesDesk desk(connection());
    QVERIFY(registerTitle(desk));
    const PayablesDesk::Outcome o = settle(desk, date);
    // A date that does not read as a whole, valid day is refused at F7 with the focus on "Baixa".
    // Nothing is written, and the ledger keeps its "D" row.
    QCOMPARE(o.status, PayablesDesk::Outcome::Status::Refused);
    QCOMPARE(o.focus, TitleBox::Settlement);
    QVERIFY2(o.message.contains(QStringLiteral("\"Baixa\"")), qPrintable(o.message));
    QVERIFY(db.single(QStringLiteral("SELECT BAIXA FROM PAGARQ")).isNull());
    QCOMPARE(db.ledger().size(), 1);
}

void TestPayablesDesk::boxesThatDoNotReadAreRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("named");
    // "1O0,00" and "2,OO" have a letter O where a zero should be.
    QTest::newRow("value with letters") << "value" << "1O0,00" << int(TitleBox::Value) << "\"Valor\"";
    // A negative value is refused like one that does not read.
    QTest::newRow("negative value") << "value" << "-5,00" << int(TitleBox::Value) << "\"Valor\"";
    QTest::newRow("interest with letters") << "interest" << "2,OO" << int(TitleBox::Interest) << "\"Juros\"";
    QTest::newRow("impossible issue date") << "issue" << "30/02/24" << int(TitleBox::Issue) << "\"Emissao\"";
    QTest::newRow("impossible due date") << "due" << "31/04/24" << int(TitleBox::Due) << "\"Vencimento\"";
    QTest::newRow("half-typed settlement date") << "settlement" << "  /03/24" << int(TitleBox::Settlement) << "\"Baixa\"";
}

// Registering and changing alike: the box is named, nothing is written.
void TestPayablesDesk::boxesThatDoNotReadAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, focus);
    QFETCH(QString, named);
    // Points at the one box named by the row and puts the text there; any name not listed falls
    // through to the settlement box.
    const auto set = [&](TitleEntry *e) {
        QString *target = box == QLatin1String("value") ? &e->value
                          : box == QLatin1String("interest") ? &e->interest
                          : box == QLatin1String("issue")    ? &e->issue
                          : box == QLatin1String("due")      ? &e->due
                                                             : &e->settlement;
        *target = typed;
    };
    PayablesDesk desk(connection());
    TitleEntry e = newTitle();
    set(&e);
    // The database holds no title yet, so the number is free.
    desk.load(e.number);
    desk.startRegistering();
    PayablesDesk::Outcome o = desk.confirm(e);
    QCOMPARE(o.status, PayablesDesk::Outcome::Status::Refused);
    QCOMPARE(int(o.focus), focus);
    QVERIFY2(o.message.contains(named), qPrintable(o.message));
    // The refusal keeps registering on, so the same desk can write the good title next.
    QVERIFY(desk.registering());
    QVERIFY(db.titles().isEmpty());
    QVERIFY(db.ledger().isEmpty());

    QVERIFY(desk.confirm(newTitle()).written());
    const QStringList before = db.titles();
    desk.load(QStringLiteral("123"));
    // The same bad text, sent as a change to the written title, is refused with the same focus,
    // and the stored row stays as it was.
    TitleEntry change = PayablesDesk::entryOf(*desk.loaded());
    set(&change);
    o = desk.confirm(change);
    QCOMPARE(o.status, PayablesDesk::Outcome::Status::Refused);
    QCOMPARE(int(o.focus), focus);
    QCOMPARE(db.titles(), before);
}

// Loading a title ends registering, and a number checked free and then
// edited to one in use, or taken meanwhile, is refused at the write.
void TestPayablesDesk::aNumberTakenIsNeverRegisteredAgain()
{
    PayablesDesk desk(connection());
    QVERIFY(registerTitle(desk));
    // The check is made on 124, but the entry carries 123; the write finds 123 taken and refuses
    // it with the focus on the number box.
    QVERIFY(desk.load(QStringLiteral("124")).found == PayablesDesk::Found::NotFound);
    desk.startRegistering();
    TitleEntry e = newTitle(); // the number edited back to 123 after its check
    PayablesDesk::Outcome o = desk.confirm(e);
    QCOMPARE(o.status, PayablesDesk::Outcome::Status::Refused);
    QCOMPARE(o.focus, TitleBox::Number);
    QVERIFY2(o.message.contains(QStringLiteral("já está cadastrada")), qPrintable(o.message));
    QCOMPARE(db.titles().size(), 1);
    QCOMPARE(db.ledger().size(), 1);

    // The finder's title while registering: loading it ends registering.
    QVERIFY(desk.registering());
    QVERIFY(desk.load(QStringLiteral("123")).found == PayablesDesk::Found::Loaded);
    QVERIFY(!desk.registering());
    e = PayablesDesk::entryOf(*desk.loaded());
    e.notes = QStringLiteral("ALTERADA");
    // Confirmed as a change, the edit adds no ledger row.
    QVERIFY(desk.confirm(e).written());
    QCOMPARE(db.titles().size(), 1);
    QCOMPARE(db.ledger().size(), 1);
}

void TestPayablesDesk::deleteTakesTheTitlesRowsUnderAnEarlierSupplierToo()
{
    PayablesDesk desk(connection());
    QVERIFY(registerTitle(desk));
    // Title 77 stays, so the delete below can be seen to take only 123's rows.
    QVERIFY(db.addTitle({QStringLiteral("77"), 5, QStringLiteral("DISTRIBUIDORA SOL"), QDate(2024, 3, 2), QDate(2024, 4, 2), {}, 50, {}, {}}));
    // The supplier changed on the title after its "D" row was written under 5.
    desk.load(QStringLiteral("123"));
    TitleEntry e = PayablesDesk::entryOf(*desk.loaded());
    e.supplier = QStringLiteral("7");
    // Supplier changed to 7, then settled: the ledger holds three rows, two for 123 and 77's "D".
    QVERIFY(desk.confirm(e).written());
    QVERIFY(settle(desk, QStringLiteral("15/03/24")).written());
    QCOMPARE(db.ledger().size(), 3);

    // A successful confirm leaves nothing loaded, so this remove finds no title.
    QCOMPARE(desk.remove().status, PayablesDesk::Outcome::Status::Nothing); // nothing loaded
    QCOMPARE(db.ledger().size(), 3);
    desk.load(QStringLiteral("123"));
    // Both of 123's ledger rows go, including the one written under its earlier supplier 5, while
    // 77's title and row stay.
    QVERIFY(desk.remove().written());
    QVERIFY(!desk.loaded());
    QCOMPARE(db.titles(), QStringList{"77|5|DISTRIBUIDORA SOL|02/03/24|02/04/24|-|50|-|-|-|-"});
    QCOMPARE(db.ledger(), QStringList{"77|5|02/03/24|02/04/24|50|-|D"});
}

void TestPayablesDesk::anotherSuppliersTitleOfTheNumberKeepsItsRows_data()
{
    QTest::addColumn<bool>("remove"); // "&Excluir", else "Limpar Baixa"
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ledger");
    // Supplier 7's title 123, settled on 20/03/24, and its "D" and "C" rows are expected unchanged
    // in both rows of this table.
    const QString sevens = QStringLiteral("123|7|FILMES NORTE|05/03/24|05/04/24|20/03/24|40|-|-|-|-");
    const QStringList sevensRows{"123|7|05/03/24|05/04/24|40|-|D", "123|7|20/03/24|05/04/24|40|-|C"};
    QTest::newRow("delete") << true << QStringList{sevens} << sevensRows;
    // Clearing 5's settlement empties its date but keeps its interest 2, and drops only its own
    // "C" row.
    QTest::newRow("clear the settlement")
        << false << QStringList{"123|5|DISTRIBUIDORA SOL|01/03/24|31/03/24|-|100|2|1|BRASIL|NOTA 77", sevens}
        << QStringList{"123|5|01/03/24|31/03/24|100|-|D"} + sevensRows;
}

// Titles 123 of suppliers 5 and 7, both settled (an earlier version stored
// one number for two suppliers): what is done to 5's leaves 7's ledger whole.
void TestPayablesDesk::anotherSuppliersTitleOfTheNumberKeepsItsRows()
{
    QFETCH(bool, remove);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ledger);
    PayablesDesk desk(connection());
    QVERIFY(registerTitle(desk));
    QVERIFY(settle(desk, QStringLiteral("15/03/24")).written());
    // A settled title added here comes with both its rows, so the ledger goes from 2 rows to 4.
    QVERIFY(db.addTitle({QStringLiteral("123"), 7, QStringLiteral("FILMES NORTE"), QDate(2024, 3, 5), QDate(2024, 4, 5),
                         QDate(2024, 3, 20), 40, {}, {}}));
    QCOMPARE(db.ledger().size(), 4);
    QVERIFY(desk.load(QStringLiteral("123")).found == PayablesDesk::Found::Loaded);
    // With two titles numbered 123, load takes supplier 5's, which is checked before acting on it.
    QCOMPARE(desk.loaded()->supplier.toInt(), 5);
    const PayablesDesk::Outcome o = remove ? desk.remove() : desk.clearSettlement();
    QVERIFY2(o.written(), qPrintable(o.message));
    QCOMPARE(db.titles(), titles);
    QCOMPARE(db.ledger(), ledger);
}

void TestPayablesDesk::clearingASettlementReopensTheTitle()
{
    PayablesDesk desk(connection());
    QVERIFY(registerTitle(desk));
    desk.load(QStringLiteral("123"));
    QCOMPARE(desk.clearSettlement().status, PayablesDesk::Outcome::Status::Refused); // open: nothing to reverse
    QVERIFY(settle(desk, QStringLiteral("15/03/24")).written());
    desk.load(QStringLiteral("123"));
    const PayablesDesk::Outcome o = desk.clearSettlement();
    QVERIFY2(o.written(), qPrintable(o.message));
    // The title stays loaded after clearing, now without a settlement date.
    QVERIFY(desk.loaded() && !desk.loaded()->settled.isValid());
    QVERIFY(db.single(QStringLiteral("SELECT BAIXA FROM PAGARQ")).isNull());
    // Only the "C" row goes; the "D" row from registering stays.
    QCOMPARE(db.ledger(), QStringList{"123|5|01/03/24|31/03/24|100|-|D"});
    // Open again, it can be settled again.
    QVERIFY(settle(desk, QStringLiteral("18/03/24")).written());
    QCOMPARE(db.ledger().last(), QStringLiteral("123|5|18/03/24|31/03/24|100|2|C"));
}

void TestPayablesDesk::twoCountersRegisterOneNumber()
{
    // A second named connection to the same database stands for another counter.
    QSqlDatabase other = TestDb::open(db.logon->Logon().databaseName(), QStringLiteral("other"));
    QVERIFY(other.isOpen());
    {
        PayablesDesk here(connection()), there(other);
        QVERIFY(here.load(QStringLiteral("123")).found == PayablesDesk::Found::NotFound);
        here.startRegistering();
        QVERIFY(there.load(QStringLiteral("123")).found == PayablesDesk::Found::NotFound);
        there.startRegistering();
        // The other counter writes first. This counter's earlier check found the number free, but
        // its write is refused with the number taken.
        QVERIFY(there.confirm(newTitle()).written());
        const PayablesDesk::Outcome o = here.confirm(newTitle());
        QCOMPARE(o.status, PayablesDesk::Outcome::Status::Refused);
        QVERIFY2(o.message.contains(QStringLiteral("já está cadastrada")), qPrintable(o.message));
    }
    // The desks have gone with their block, and this handle is emptied before TestDb::close, so no
    // QSqlDatabase copy still refers to "other" when it is closed.
    other = QSqlDatabase();
    TestDb::close(QStringLiteral("other"));
    QCOMPARE(db.titles().size(), 1);
    QCOMPARE(db.ledger().size(), 1);
}

void TestPayablesDesk::twoCountersSettleOneTitle()
{
    PayablesDesk first(connection());
    QVERIFY(registerTitle(first));
    QSqlDatabase other = TestDb::open(db.logon->Logon().databaseName(), QStringLiteral("other"));
    QVERIFY(other.isOpen());
    {
        PayablesDesk second(other);
        // Both load the title while it is open; the second settles first.
        first.load(QStringLiteral("123"));
        // The boxes are taken while the title is still open; settle() on the second desk loads the
        // title and writes on its own.
        const TitleEntry shown = PayablesDesk::entryOf(*first.loaded());
        QVERIFY(settle(second, QStringLiteral("14/03/24")).written());
        // The first desk presses F6 after the other counter's write and uses the old boxes, so its
        // write finds BAIXA already set.
        first.startSettling();
        TitleEntry e = shown;
        e.settlement = QStringLiteral("15/03/24");
        const PayablesDesk::Outcome o = first.confirm(e);
        QCOMPARE(o.status, PayablesDesk::Outcome::Status::Refused);
        QVERIFY2(o.message.contains(QStringLiteral("já está baixada")), qPrintable(o.message));
    }
    other = QSqlDatabase();
    TestDb::close(QStringLiteral("other"));
    // One "C" row only, and the stored date is the second counter's 14/03/24.
    QCOMPARE(db.ledger().filter(QStringLiteral("|C")).size(), 1);
    QCOMPARE(db.single(QStringLiteral("SELECT BAIXA FROM PAGARQ")).toDate(), QDate(2024, 3, 14));
}

QTEST_MAIN(TestPayablesDesk)
#include "tst_PayablesDesk.moc"
