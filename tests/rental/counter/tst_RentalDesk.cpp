// The rental counter's decisions and writes on a small store: the customer
// checks, the copy lookup with its warnings, price and due date, the cart
// with the promotion counters, and the confirmation in one transaction.
#include "base/Format.h"
#include "data/MemDataset.h"
#include "counter/RentalCheckout.h"
#include "counter/RentalDesk.h"
#include "counter/RentalPayment.h"
#include "RentalFixture.h"
#include "shell/SharedState.h"
#include "counter/UnitVerProm1.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using CustomerStatus = RentalDesk::CustomerStatus;
using CopyStatus = RentalDesk::CopyStatus;
using RentalRules::PromotionPrompt;
using RentalRules::PromotionStep;

namespace {

// writeRows succeeds when rows is empty and otherwise delegates to it. Tests install rows to
// record that it ran, to fail with a message, or to write a cash row through the database handle
// that confirm passes in.
class Checkout : public RentalCheckout
{
public:
    std::function<bool(const QSqlDatabase &, QString *)> rows;
    bool take(const RentalSummary &, QWidget *) override { return true; }
    bool writeRows(const QSqlDatabase &db, QString *error) override { return !rows || rows(db, error); }
};

// Declines every promotion prompt, so puts that use it never take an offer.
const RentalRules::PromotionAsk never = [](const PromotionPrompt &) { return false; };

}

class TestRentalDesk : public QObject
{
    Q_OBJECT
    RentalFixture store;
    // Rebuilt in each init on the fixture's logon connection, and closed before it is reset in
    // cleanup.
    std::unique_ptr<RentalDesk> desk;
    // The cart is the fixture's TabLocPedido dataset, which add and removeCurrent fill and empty.
    MemDataset &cart() const { return *store.tabela->TabLocPedido; }

    bool accept(const QString &code)
    {
        return desk->checkCustomer(code, RentalFixture::today()).status == CustomerStatus::Accepted;
    }
    // The copy is added with the due date its lookup computed, formatted as the operator would see
    // it, so add judges the same date. The call fails without adding if the lookup did not find
    // the copy. A refusal's message is logged to explain a failing QVERIFY.
    bool put(const QString &code, const RentalRules::PromotionAsk &ask = never)
    {
        if (desk->lookupCopy(code).status != CopyStatus::Found)
            return false;
        const RentalDesk::Step step = desk->add(code, Format::formatDate(desk->copy()->due), ask);
        if (!step.ok)
            qWarning("%s", qPrintable(step.message));
        return step.ok;
    }

private slots:
    void init()
    {
        QVERIFY(store.setUpStore());
        desk = std::make_unique<RentalDesk>(*store.tabela, store.logon->Logon());
        QString error;
        // Every test needs an open desk, and the error text is shown if opening fails.
        QVERIFY2(desk->open(&error), qPrintable(error));
    }
    void cleanup()
    {
        desk->close();
        desk.reset();
        store.tearDownStore();
    }

    // Each refusal leaves no customer, even after another was accepted.
    void customerChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // The typed code comes back padded to six digits. A code that is not a number gives "0",
        // NoCode and no message.
        QTest::newRow("known") << "123" << int(CustomerStatus::Accepted) << "000123" << "";
        QTest::newRow("blocked") << "7" << int(CustomerStatus::Blocked) << "000007" << RentalDesk::blockedMessage();
        QTest::newRow("unknown") << "999" << int(CustomerStatus::NotFound) << "000999" << RentalDesk::notFoundMessage();
        QTest::newRow("not a number") << "12X" << int(CustomerStatus::NoCode) << "0" << "";
    }
    void customerChecks()
    {
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        // A customer is accepted first, so each refusal is seen to clear a customer already on
        // screen.
        QVERIFY(accept(QStringLiteral("124")));
        const RentalDesk::CustomerCheck check = desk->checkCustomer(typed, RentalFixture::today());
        QCOMPARE(int(check.status), status);
        QCOMPARE(check.codeText, shown);
        QCOMPARE(check.message, message);
        // A customer remains only for the accepted row, and then it is the one just typed.
        QCOMPARE(desk->customer().has_value(), status == int(CustomerStatus::Accepted));
        if (desk->customer())
            QCOMPARE(desk->customer()->name, QStringLiteral("MARIA DA SILVA"));
    }

    // Customer 123: balance and count of 123, copies out from the rows whose CLIENTE is "123".
    void customerFiguresAndCopiesHeld()
    {
        QVERIFY(accept(QStringLiteral("123")));
        // The balance text is right-aligned to ten characters with a decimal comma.
        QCOMPARE(desk->balance().text, QStringLiteral("    -30,00"));
        QCOMPARE(desk->copiesHeld().count, 1);
        // A header line, a 114-dash rule and one line per copy held, with dates as dd/MM/yy.
        QCOMPARE(desk->heldCopies(RentalDesk::leavingHeader()),
                 (QStringList{QStringLiteral("Locação     P/Dev. em     Filme"), QString(114, QLatin1Char('-')),
                              QStringLiteral("08/03/24    09/03/24    CIDADE DE DEUS")}));
        // Once LOCARFIC row 1 has a return date, the listing drops to its two header lines. A
        // blocked check leaves no customer and also yields two lines.
        QVERIFY(store.exec(QStringLiteral("UPDATE LOCARFIC SET DTDEVOLUCAO = ? WHERE ID = 1"), {QDate(2024, 3, 10)}));
        QCOMPARE(desk->heldCopies(RentalDesk::searchHeader()).size(), 2);
        desk->checkCustomer(QStringLiteral("7"), RentalFixture::today());
        QCOMPARE(desk->heldCopies(RentalDesk::leavingHeader()).size(), 2);
    }

    void birthdayNoticeFollowsTheRentalDate()
    {
        // Born on 13 March; no birth date at all for 124.
        QVERIFY(desk->checkCustomer(QStringLiteral("123"), QDate(2024, 3, 11)).birthday);
        QVERIFY(!desk->checkCustomer(QStringLiteral("123"), QDate(2024, 3, 10)).birthday);
        QVERIFY(!desk->checkCustomer(QStringLiteral("124"), QDate(2024, 3, 11)).birthday);
    }

    // A blocked customer after an accepted one: nothing can be rented under
    // the name that was on screen, and no counter moves.
    void blockedCustomerCannotRent()
    {
        QVERIFY(accept(QStringLiteral("123")));
        QCOMPARE(desk->checkCustomer(QStringLiteral("7"), RentalFixture::today()).status, CustomerStatus::Blocked);
        QCOMPARE(desk->lookupCopy(QStringLiteral("000101")).status, CopyStatus::Found);
        // The copy lookup alone still succeeds; only add and confirm need an accepted customer.
        const RentalDesk::Step add = desk->add(QStringLiteral("000101"), QStringLiteral("13/03/24"), never);
        QVERIFY(!add.ok);
        QCOMPARE(add.message, RentalDesk::chooseCustomerFirstMessage());
        Checkout checkout;
        QVERIFY(!desk->confirm(900, RentalFixture::today(), 0, checkout).ok);
        QCOMPARE(cart().recordCount(), 0);
        // Customer 123's three promotion counters and the three LOCARFIC rows stay as the fixture
        // wrote them.
        QCOMPARE(store.counters(123), (QList<int>{0, 4, 7}));
        QCOMPARE(store.count(QStringLiteral("LOCARFIC")), 3);
    }

    void copyLookups_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<qint64>("price"); // cents
        QTest::addColumn<QDate>("due");
        QTest::addColumn<bool>("rented");
        QTest::addColumn<bool>("reserved");
        const int found = int(CopyStatus::Found), notFound = int(CopyStatus::NotFound);
        // Prices are in cents. The two-day copy costs 350, due on the 13th; 000102 costs 550, due
        // on the 12th.
        QTest::newRow("available, 2 days") << "000101" << found << QStringList{} << qint64(350) << QDate(2024, 3, 13) << false << false;
        QTest::newRow("rented before by the customer") << "000102" << found << QStringList{RentalDesk::rentedBeforeMessage()} << qint64(550)
                                                       << QDate(2024, 3, 12) << false << false;
        // A copy already out is still Found, with a warning and rented set, so the operator may go
        // on.
        QTest::newRow("rented now: a warning") << "000103" << found << QStringList{RentalDesk::notAvailableMessage()} << qint64(350)
                                               << QDate(2024, 3, 13) << true << false;
        QTest::newRow("reserved") << "DVD-7" << found << QStringList{} << qint64(350) << QDate(2024, 3, 13) << false << true;
        // Surrounding spaces are trimmed before the lookup.
        QTest::newRow("spaces around the code") << " 000101 " << found << QStringList{} << qint64(350) << QDate(2024, 3, 13) << false << false;
        QTest::newRow("unknown") << "XYZ" << notFound << QStringList{RentalDesk::copyNotFoundMessage()} << qint64(0) << QDate() << false << false;
        // A copy whose price table is missing counts as not found, with its own message.
        QTest::newRow("no price table") << "000104" << notFound << QStringList{RentalDesk::noPriceTableMessage()} << qint64(0) << QDate() << false << false;
        QTest::newRow("empty") << "" << int(CopyStatus::Empty) << QStringList{} << qint64(0) << QDate() << false << false;
    }
    void copyLookups()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QStringList, messages);
        QFETCH(qint64, price);
        QFETCH(QDate, due);
        QFETCH(bool, rented);
        QFETCH(bool, reserved);
        QVERIFY(accept(QStringLiteral("123")));
        // A copy is put on screen first, so each lookup that fails is seen to clear it.
        QCOMPARE(desk->lookupCopy(QStringLiteral("000102")).status, CopyStatus::Found);
        const RentalDesk::CopyCheck check = desk->lookupCopy(code);
        QCOMPARE(int(check.status), status);
        QCOMPARE(check.messages, messages);
        QCOMPARE(check.rented, rented);
        QCOMPARE(check.reserved, reserved);
        // A copy not found leaves none on screen: never the one before at its price.
        QCOMPARE(desk->copy().has_value(), status == int(CopyStatus::Found));
        if (desk->copy()) {
            QCOMPARE(desk->copy()->price, price);
            QCOMPARE(desk->copy()->due, due);
        } else {
            // Without a copy on screen add refuses with fillErrorMessage, and the promotion
            // counters do not move.
            const RentalDesk::Step add = desk->add(code, QStringLiteral("13/03/24"), never);
            QVERIFY(!add.ok);
            QCOMPARE(add.message, RentalDesk::fillErrorMessage());
            QCOMPARE(store.counters(123), (QList<int>{0, 4, 7}));
        }
    }

    void dueDateSkipsOneDayNotCharged()
    {
        // With days listed in LOCARDATA on both the 13th and the 14th, the due date moves by one
        // day only, from the 13th to the 14th.
        QVERIFY(store.exec(QStringLiteral("INSERT INTO LOCARDATA (ID, DATA, NOME) VALUES (1, ?, 'FERIADO')"), {QDate(2024, 3, 13)}));
        QVERIFY(store.exec(QStringLiteral("INSERT INTO LOCARDATA (ID, DATA, NOME) VALUES (2, ?, 'FERIADO')"), {QDate(2024, 3, 14)}));
        QVERIFY(accept(QStringLiteral("123")));
        QCOMPARE(desk->lookupCopy(QStringLiteral("000101")).status, CopyStatus::Found);
        QCOMPARE(desk->copy()->due, QDate(2024, 3, 14));
    }

    // The promotion price: every copy with ATIVAR "S", listed copies with TODOS "S".
    void promotionPrice()
    {
        QVERIFY(store.setPromotions({"S", 1.99, "N", "N", 10, "N", 20, "N", 30}));
        QVERIFY(store.exec(QStringLiteral("INSERT INTO PROMOCAO (ID, CODIGO, NOME) VALUES (1, 101, 'O PODEROSO CHEFAO')")));
        // Each settings change is followed by close and open before the next lookup.
        desk->close();
        QVERIFY(desk->open(nullptr));
        QVERIFY(accept(QStringLiteral("123")));
        desk->lookupCopy(QStringLiteral("000102"));
        QCOMPARE(desk->copy()->price, qint64(199));
        QVERIFY(store.setPromotions({"N", 1.99, "S", "N", 10, "N", 20, "N", 30}));
        desk->close();
        QVERIFY(desk->open(nullptr));
        QVERIFY(accept(QStringLiteral("123")));
        desk->lookupCopy(QStringLiteral("000101"));
        QCOMPARE(desk->copy()->price, qint64(199));
        desk->lookupCopy(QStringLiteral("000102"));
        // 000102 is not listed and keeps its table price of 550.
        QCOMPARE(desk->copy()->price, qint64(550));
    }

    // The worked example: PSN1 "S", PN1 10, the customer's PROMOCAO1 at 9.
    void workedPromotionExample()
    {
        QVERIFY(store.setPromotions({"N", 0.0, "N", "S", 10, "N", 20, "N", 30}));
        // Counters start at 0, 4, 7. With PROMOCAO1 at 9, the first copy brings it to 10, the
        // programmed PN1, and each copy adds one to every counter, giving 10, 5, 8.
        QVERIFY(store.exec(QStringLiteral("UPDATE CLIENTES SET PROMOCAO1 = 9 WHERE CODIGO = 123")));
        desk->close();
        QVERIFY(desk->open(nullptr));
        QVERIFY(accept(QStringLiteral("123")));

        QList<PromotionPrompt> shown;
        QStringList numbers;
        // Records each prompt, builds the form from it and notes its two labels as
        // programmed/acquired. The form's own buttons decide the answer through granted().
        const RentalRules::PromotionAsk dialog = [&](const PromotionPrompt &p) {
            shown << p;
            TFormVerProm1 form(p);
            numbers << form.LabelProgramada->text() + QLatin1Char('/') + form.LabelAdquiridas->text();
            if (p.step == PromotionStep::Notice) {
                // The notice form only informs.
                if (form.BitBtn1->isVisibleTo(&form) || form.BitBtn2->text() != QLatin1String("Ciente da Promocao"))
                    return false;
                form.BitBtn2->click();
            } else {
                // The offer is taken by pressing its accept button.
                form.BitBtn1->click();
            }
            return form.granted();
        };
        QVERIFY(put(QStringLiteral("000101"), dialog));
        QCOMPARE(store.counters(123), (QList<int>{10, 5, 8}));
        QVERIFY(put(QStringLiteral("000103"), dialog));
        // The first copy reaches 10 of 10 and gets the notice. The second would make 11, so it is
        // offered.
        QCOMPARE(numbers, (QStringList{QStringLiteral("010/010"), QStringLiteral("010/011")}));
        QCOMPARE(shown.value(1).step, PromotionStep::Offer);
        QCOMPARE(PromotionGranted, QStringLiteral("S"));
        // The taken offer resets the first counter to 0. The copy goes in at TABELA 0, so the
        // total stays at the first copy's 350.
        QCOMPARE(store.counters(123), (QList<int>{0, 5, 8}));
        cart().last();
        QCOMPARE(cart().text(QStringLiteral("CODIGO")), QStringLiteral("000103"));
        QCOMPARE(cart().asDouble(QStringLiteral("TABELA")), 0.0);
        QCOMPARE(desk->total(), qint64(350));

        // Taken out again, each row gives back exactly what it did to the counters.
        QVERIFY(desk->removeCurrent());
        // Removing the free copy puts the first counter back to 10, and its other counters are
        // left as they were.
        QCOMPARE(store.counters(123), (QList<int>{10, 5, 8}));
        cart().first();
        QVERIFY(desk->removeCurrent());
        // Removing the first copy takes back its own step, from 10, 5, 8 to 9, 4, 7. A third
        // removal fails on the empty cart.
        QCOMPARE(store.counters(123), (QList<int>{9, 4, 7}));
        QVERIFY(!desk->removeCurrent());
    }

    void cartRowsAndLock()
    {
        QVERIFY(accept(QStringLiteral("123")));
        QVERIFY(put(QStringLiteral("000102")));
        cart().first();
        QCOMPARE(cart().text(QStringLiteral("FILME")), QStringLiteral("CENTRAL DO BRASIL ED"));
        QCOMPARE(cart().asDate(QStringLiteral("DEVOLUCAO")), QDate(2024, 3, 12));
        // A copy already in the cart is reported InCart rather than Found.
        QCOMPARE(desk->lookupCopy(QStringLiteral("000102")).status, CopyStatus::InCart);
        // Taken again it stays out; the copy shown is no longer on screen.
        QVERIFY(!desk->add(QStringLiteral("000102"), QStringLiteral("12/03/24"), never).ok);
        QCOMPARE(cart().recordCount(), 1);
        desk->lookupCopy(QStringLiteral("000101"));
        // An empty date mask is refused.
        QVERIFY(!desk->add(QStringLiteral("000101"), QStringLiteral("  /  /  "), never).ok);
        // The copy on screen goes in only under its own code.
        QVERIFY(!desk->add(QStringLiteral("000102"), QStringLiteral("13/03/24"), never).ok);
        // Only the one copy in the cart moved the counters; none of the refused adds did.
        QCOMPARE(store.counters(123), (QList<int>{1, 5, 8}));

        // The customer stays while the cart holds copies.
        const RentalDesk::CustomerCheck other = desk->checkCustomer(QStringLiteral("124"), RentalFixture::today());
        QCOMPARE(other.status, CustomerStatus::Locked);
        // Locked keeps the current customer and shows its code, not the one typed.
        QCOMPARE(other.codeText, QStringLiteral("000123"));
        QCOMPARE(desk->customer()->code, 123);
        QCOMPARE(desk->checkCustomer(QStringLiteral("7"), RentalFixture::today()).status, CustomerStatus::Locked);
        // The same customer may be checked again, with leading zeros, while the cart holds copies.
        // Once the cart is empty another customer is accepted.
        QVERIFY(accept(QStringLiteral("000123")));
        cart().first();
        QVERIFY(desk->removeCurrent());
        QVERIFY(accept(QStringLiteral("124")));
    }

    void dueDateNotBeforeTheRentalDate_data()
    {
        // An invalid date passes no rental date, so add compares against today.
        QTest::addColumn<QDate>("rentalDate"); // invalid: none given, today
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("added");
        QTest::newRow("due the day it is rented") << QDate(2024, 3, 11) << "11/03/24" << true;
        QTest::newRow("due the day before") << QDate(2024, 3, 11) << "10/03/24" << false;
        QTest::newRow("rented a day back, due that day") << QDate(2024, 3, 10) << "10/03/24" << true;
        QTest::newRow("no rental date: before today") << QDate() << "10/03/24" << false;
    }

    void dueDateNotBeforeTheRentalDate()
    {
        QFETCH(QDate, rentalDate);
        QFETCH(QString, due);
        QFETCH(bool, added);
        QVERIFY(accept(QStringLiteral("123")));
        QCOMPARE(desk->lookupCopy(QStringLiteral("000101")).status, CopyStatus::Found);
        const RentalDesk::Step step = desk->add(QStringLiteral("000101"), due, never, rentalDate);
        QCOMPARE(step.ok, added);
        QCOMPARE(cart().recordCount(), added ? 1 : 0);
        if (!added) {
            QVERIFY2(step.message.contains(QStringLiteral("anterior à data da locação")), qPrintable(step.message));
            // The refusal comes before the promotion step, so no counter moved.
            QCOMPARE(store.counters(123), (QList<int>{0, 4, 7})); // the promotion counters did not move
        }
    }

    // The rental date moved past a copy's due date after it went in: the
    // confirmation is refused before anything is written.
    void confirmationRefusesADueDateBeforeTheRental()
    {
        QVERIFY(accept(QStringLiteral("123")));
        QVERIFY(put(QStringLiteral("000102"))); // due 12/03/24
        // An empty string means no copy is due before that rental date. Moving the date to the
        // 13th passes 000102's due date of the 12th.
        QCOMPARE(desk->dueBeforeRental(QDate(2024, 3, 12)), QString());
        const QString late = desk->dueBeforeRental(QDate(2024, 3, 13));
        QCOMPARE(late, RentalDesk::dueBeforeRentalMessage(QDate(2024, 3, 12), QDate(2024, 3, 13)));
        Checkout checkout;
        bool rowsWritten = false;
        // Sets the flag and succeeds, so a false flag proves confirm stopped before the checkout
        // wrote.
        checkout.rows = [&rowsWritten](const QSqlDatabase &, QString *) { return rowsWritten = true; };
        const RentalDesk::Step step = desk->confirm(701, QDate(2024, 3, 13), 0, checkout);
        QVERIFY(!step.ok);
        QCOMPARE(step.message, late);
        QVERIFY(!rowsWritten);
        // The refused confirmation keeps the cart and writes no LOCARFIC row.
        QCOMPARE(cart().recordCount(), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARFIC"), QStringLiteral("CONTROLE = 701")), 0);
    }

    // Two copies rented 5 and 9 times before; the title longer than 20 is cut.
    void confirmationWritesTheRental()
    {
        QVERIFY(accept(QStringLiteral("123")));
        QVERIFY(put(QStringLiteral("000101")));
        QVERIFY(put(QStringLiteral("000102")));
        Checkout checkout;
        // Confirmed with a rental date of the 10th. The due dates stay those computed at lookup,
        // the 13th and the 12th.
        const RentalDesk::Step step = desk->confirm(700, QDate(2024, 3, 10), 0, checkout);
        QVERIFY2(step.ok, qPrintable(step.message));
        QCOMPARE(cart().recordCount(), 0);
        QCOMPARE(store.single(QStringLiteral("SELECT LOCACAO FROM LOCACAO WHERE CODIGO = '000101'")).toInt(), 6);
        QCOMPARE(store.single(QStringLiteral("SELECT LOCACAO FROM LOCACAO WHERE CODIGO = '000102'")).toInt(), 10);
        // Three copies are Locado: the two rented here and 000103, already out in the fixture.
        QCOMPARE(store.count(QStringLiteral("LOCACAO"), QStringLiteral("STATUS = 'Locado'")), 3);

        QSqlQuery q(store.logon->Logon());
        QVERIFY(q.exec(QStringLiteral("SELECT CODIGO, CONTROLE, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA, DTDEVOLUCAO, OK, ID "
                                      "FROM LOCARFIC WHERE CONTROLE = 700 ORDER BY ID")));
        QList<QVariantList> open;
        while (q.next())
            open << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7),
                                 q.value(8).isNull(), q.value(9).isNull(), q.value(10).isNull()};
        QCOMPARE(open.size(), 2);
        // DTLOCACAO carries the due date, DATA the rental date, and VALOR the price in units.
        // CLIENTE is the text "123".
        QCOMPARE(open[0], (QVariantList{"000101", 700, "123", QDate(2024, 3, 13), QDate(2024, 3, 10), 3.5, 0, 0, true, true, false}));
        QCOMPARE(open[1], (QVariantList{"000102", 700, "123", QDate(2024, 3, 12), QDate(2024, 3, 10), 5.5, 0, 0, true, true, false}));
        // LOCARHIST keeps the customer's code in CODIGO and the copy in CODFILME, one row per
        // copy.
        QCOMPARE(store.count(QStringLiteral("LOCARHIST"), QStringLiteral("CONTROLE = 700 AND CODIGO = 123 AND DATA = ?"), {QDate(2024, 3, 10)}), 2);
        QCOMPARE(store.count(QStringLiteral("LOCARHIST"), QStringLiteral("CONTROLE = 700 AND CODFILME = '000102'")), 1);
    }

    // A price table stored with more than cents (3,333, kept before prices
    // were read as amounts) rents at 3,33: the cart, its total, the ticket,
    // the cash row and each open-rental row all carry the same cents, so
    // three copies make 9,99 wherever they are read.
    void pricesAreCentsFromTheTableToTheRows()
    {
        // Table 2 prices all three copies below.
        QVERIFY(store.exec(QStringLiteral("UPDATE LOCARTAB SET VALOR = 3.333 WHERE CODIGO = 2")));
        QVERIFY(accept(QStringLiteral("123")));
        for (const char *code : {"000101", "000103", "DVD-7"})
            QVERIFY(put(QLatin1String(code)));
        // Each price is cut to 333 cents before adding, so the total is 999, not 3 × 3.333.
        QCOMPARE(desk->total(), qint64(999));
        for (int row = 0; row < cart().recordCount(); ++row)
            QCOMPARE(cart().valueAt(row, QStringLiteral("TABELA")).toDouble(), 3.33);

        RentalSummary summary = RentalFixture::summaryOf123(desk->total());
        summary.cart = &cart();
        RentalPayment payment(summary);
        Checkout checkout;
        // The payment's rows are written inside confirm, so they share the rental's outcome.
        checkout.rows = [&payment](const QSqlDatabase &db, QString *error) { return payment.writeRows(db, error); };
        const RentalDesk::Step step = desk->confirm(512, RentalFixture::today(), 0, checkout);
        QVERIFY2(step.ok, qPrintable(step.message));

        QCOMPARE(store.rows(QStringLiteral("SELECT VALOR FROM LOCARFIC WHERE CONTROLE = 512 ORDER BY ID")), (QStringList{"3.33", "3.33", "3.33"}));
        QCOMPARE(store.rows(QStringLiteral("SELECT AVISTA FROM LOCARCAIXA WHERE CONTROLE = 512")), QStringList{"9.99"});
        const QStringList ticket = rentalTicketLines(payment.ticket(QTime(10, 0), QString()));
        // Ticket amounts sit after 26 spaces in a twelve-wide field with a decimal comma.
        const QString price = QString(26, QLatin1Char(' ')) + QStringLiteral("        3,33");
        QCOMPARE(ticket.count(price), 3);
        QVERIFY(ticket.contains(QString(26, QLatin1Char(' ')) + QStringLiteral("        9,99")));
    }

    // Prices that are no amount never reach the cart: one stored below zero
    // (it would pay the customer), and a cart whose total would pass what
    // an amount holds.
    void pricesOutsideAnAmountAreRefused()
    {
        // Table 1 prices 000102.
        QVERIFY(store.exec(QStringLiteral("UPDATE LOCARTAB SET VALOR = -2 WHERE CODIGO = 1")));
        QVERIFY(accept(QStringLiteral("123")));
        const RentalDesk::CopyCheck negative = desk->lookupCopy(QStringLiteral("000102"));
        // A negative price fails the lookup with a message and leaves no copy on screen.
        QCOMPARE(negative.status, CopyStatus::Failed);
        QVERIFY2(negative.messages.last().contains(QStringLiteral("não pode ser negativo")), qPrintable(negative.messages.join('\n')));
        QVERIFY(!desk->copy());

        QVERIFY(store.exec(QStringLiteral("UPDATE LOCARTAB SET VALOR = 99999999.99 WHERE CODIGO = 2")));
        // The first copy at 99999999,99 just fits. Adding a second would pass the limit of a
        // total.
        QVERIFY(put(QStringLiteral("000101")));
        QCOMPARE(desk->lookupCopy(QStringLiteral("000103")).status, CopyStatus::Found);
        const QList<int> counters = store.counters(123);
        const RentalDesk::Step past = desk->add(QStringLiteral("000103"), Format::formatDate(desk->copy()->due), never);
        QVERIFY(!past.ok);
        QCOMPARE(past.message, QStringLiteral("O valor de \"Total a Pagar\" passa do limite de 99999999,99."));
        QCOMPARE(cart().recordCount(), 1);
        // The refusal comes before the promotion step, so the counters match the snapshot taken
        // just before.
        QCOMPARE(store.counters(123), counters); // refused before the counters moved
    }

    // Another counter rents a copy between its lookup and the confirmation:
    // the rental is refused whole, the checkout's rows included, and the
    // cart stays for the operator to take the copy out.
    void copyRentedMeanwhileRefusesEverything()
    {
        QVERIFY(accept(QStringLiteral("123")));
        QVERIFY(put(QStringLiteral("000101")));
        QVERIFY(put(QStringLiteral("000102")));
        // 000102 is rented elsewhere after it went into the cart, so its row no longer matches
        // what the lookup saw.
        QVERIFY(store.exec(QStringLiteral("UPDATE LOCACAO SET STATUS = 'Locado', LOCACAO = LOCACAO + 1 WHERE CODIGO = '000102'")));
        Checkout checkout;
        checkout.rows = [](const QSqlDatabase &db, QString *) {
            QSqlQuery q(db);
            // A fixed ID works here only because a refused confirmation leaves no LOCARCAIXA row
            // behind; the second confirm reuses it.
            return q.exec(QStringLiteral("INSERT INTO LOCARCAIXA (ID, CONTROLE, AVISTA) VALUES (1, 701, 9)"));
        };
        const RentalDesk::Step step = desk->confirm(701, RentalFixture::today(), 0, checkout);
        QVERIFY(!step.ok);
        QCOMPARE(step.message, copyChangedMessage(QStringLiteral("000102")));
        QCOMPARE(cart().recordCount(), 2);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 0);
        QCOMPARE(store.count(QStringLiteral("LOCARFIC"), QStringLiteral("CONTROLE = 701")), 0);
        QCOMPARE(store.count(QStringLiteral("LOCARHIST"), QStringLiteral("CONTROLE = 701")), 0);
        // 000101 passed its own check, yet its LOCACAO stays 5: nothing from the refused rental is
        // kept.
        QCOMPARE(store.single(QStringLiteral("SELECT LOCACAO FROM LOCACAO WHERE CODIGO = '000101'")).toInt(), 5);

        // Without the copy the rental goes through, the checkout's row with it.
        cart().last();
        // The last row is 000102, the copy rented meanwhile.
        QVERIFY(desk->removeCurrent());
        QVERIFY(desk->confirm(702, RentalFixture::today(), 0, checkout).ok);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARFIC"), QStringLiteral("CONTROLE = 702")), 1);
    }

    void checkoutFailureWritesNothing()
    {
        QVERIFY(accept(QStringLiteral("123")));
        QVERIFY(put(QStringLiteral("000101")));
        Checkout checkout;
        checkout.rows = [](const QSqlDatabase &, QString *error) {
            *error = QStringLiteral("sem caixa");
            return false;
        };
        const RentalDesk::Step step = desk->confirm(703, RentalFixture::today(), 0, checkout);
        // The checkout's error text reaches the operator unchanged.
        QCOMPARE(step.message, QStringLiteral("sem caixa"));
        // The copy stays Disponivel and the cart keeps its row, so the operator can retry.
        QCOMPARE(store.single(QStringLiteral("SELECT STATUS FROM LOCACAO WHERE CODIGO = '000101'")).toString(), QStringLiteral("Disponivel"));
        QCOMPARE(store.count(QStringLiteral("LOCARFIC"), QStringLiteral("CONTROLE = 703")), 0);
        QCOMPARE(cart().recordCount(), 1);
    }
};

// A full application is needed because the promotion forms are built and clicked.
QTEST_MAIN(TestRentalDesk)
#include "tst_RentalDesk.moc"
