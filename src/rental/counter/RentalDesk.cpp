/*
 * Keeps the rental counter's state between the screen and the database. checkCustomer accepts a
 * customer and reads its balance and held copies. lookupCopy finds a copy with its price and due
 * date. add puts that copy into the TabLocPedido cart and moves the customer's promotion counters,
 * and confirm hands the cart to bookRental. m_customer, m_copy and m_rows are shared by these
 * steps: the cart dataset holds what is shown, and m_rows keeps, per copy code, the row as looked
 * up and the counter change it made. open must run first, because it opens the datasets and reads
 * the settings.
 */
#include "counter/RentalDesk.h"
#include "account/CustomerCode.h"

#include "base/Amount.h"
#include "base/Clock.h"
#include "data/Firebird.h"
#include "base/Format.h"
#include "data/MemDataset.h"
#include "counter/RentalCheckout.h"
#include "data/SqlSteps.h"
#include "shell/SharedState.h"
#include "data/Transaction.h"
#include "database/UnitTabela.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace RentalRules;

namespace {

const QString Codigo = QStringLiteral("CODIGO");

// The index is set only when it is not already CODIGO (compared case-insensitively), so a dataset
// already in code order is not re-indexed. The result is always true.
bool orderedByCode(Dataset &d)
{
    if (d.indexFieldNames().compare(Codigo, Qt::CaseInsensitive) != 0)
        d.setIndexFieldNames(Codigo);
    return true;
}

// An active dataset counts as open. Otherwise open() is tried, and when it fails the dataset's
// last error is the reason.
bool ensureOpen(Dataset &d, QString *error)
{
    if (d.active() || d.open())
        return true;
    if (error)
        *error = d.lastError();
    return false;
}

// Locates key in the code order; found tells a miss from a failure.
bool locateCode(Dataset &d, const QVariant &key, bool *found, QString *error)
{
    if (!ensureOpen(d, error))
        return false;
    // The filter is lifted and the code order set before locating, so the search sees every row.
    d.setFiltered(false);
    orderedByCode(d);
    // The error is cleared so that an error seen after locate() belongs to this search and not to
    // an earlier call.
    d.setLastError(QString());
    *found = d.locate(Codigo, key);
    // A miss with no error is a plain "not found": true, with *found false. A miss with an error
    // is a failure.
    if (!*found && !d.lastError().isEmpty()) {
        if (error)
            *error = d.lastError();
        return false;
    }
    return true;
}

// Flags stored as "S" count as yes after trimming, so "S " is yes. Anything else, null included,
// is no.
bool isYes(const QVariant &v) { return v.toString().trimmed() == QLatin1String("S"); }

}

// Each text is returned with its padding and bars exactly as the screen shows it.
QString RentalDesk::blockedMessage() { return QStringLiteral("|      Cliente Bloqeado...  Verifique Cadastro....      |"); }
QString RentalDesk::notFoundMessage() { return QStringLiteral("      Cliente não Localizado      "); }
QString RentalDesk::selectCustomerMessage() { return QStringLiteral("    Obrigatorio Selecionar um cliente     "); }
QString RentalDesk::chooseCustomerFirstMessage() { return QStringLiteral("|    Selecione um Cliente antes....    |"); }
QString RentalDesk::rentedBeforeMessage() { return QStringLiteral("|       Filme ja locado pelo cliente        |"); }
QString RentalDesk::alreadySelectedMessage() { return QStringLiteral("|       Filme ja selecionado       |"); }
QString RentalDesk::notAvailableMessage() { return QStringLiteral("      Produto ja Locado / Não Disponivel      "); }
QString RentalDesk::copyNotFoundMessage() { return QStringLiteral("      Produto não Localizado      "); }
QString RentalDesk::noPriceTableMessage() { return QStringLiteral("      Tabela de Preço do Produto não Localizada      "); }
QString RentalDesk::fillErrorMessage() { return QStringLiteral("  Erro no preenchimento, verifique Data, Codigo do produto  "); }
QString RentalDesk::customerLockedMessage()
{
    return QStringLiteral("|    Retire os filmes da locação antes de trocar o cliente    |");
}
QString RentalDesk::priceBoxName() { return QStringLiteral("Valor da locação"); }

QString RentalDesk::leavingHeader() { return QStringLiteral("Locação     P/Dev. em     Filme"); }
QString RentalDesk::searchHeader() { return QStringLiteral("Locação        P/Dev. em        Filme"); }

RentalDesk::RentalDesk(TTabela &tables, const QSqlDatabase &db)
    : m_t(tables)
    , m_db(db)
{
}

bool RentalDesk::open(QString *error)
{
    m_customer.reset();
    m_copy.reset();
    m_rows.clear();
    // The in-memory cart is created again, so the screen always opens with an empty cart.
    m_t.TabLocPedido->createDataset();
    for (Dataset *d : {static_cast<Dataset *>(m_t.TabLocacao), static_cast<Dataset *>(m_t.TabLocarFic), static_cast<Dataset *>(m_t.TabLocarCC)})
        d->setFiltered(false);
    for (Dataset *d : std::initializer_list<Dataset *>{m_t.TabReserva, m_t.TabLocarHist, m_t.TabLocarCC, m_t.TabCliente, m_t.TabLocarTab,
                                                       m_t.TabLocacao, m_t.TabLocarFic, m_t.TabCaixa, m_t.TabData, m_t.TabSetProm,
                                                       m_t.TabPromocao})
        if (!ensureOpen(*d, error))
            return false;
    // Copies and customers are found with locateCode, which needs the CODIGO order.
    orderedByCode(*m_t.TabLocacao);
    orderedByCode(*m_t.TabCliente);
    return readSettings(error);
}

// Only the first SETPROM row is read. VALOR becomes cents through Amount::fromDouble. An empty
// table refuses the opening.
bool RentalDesk::readSettings(QString *error)
{
    Dataset &s = *m_t.TabSetProm;
    if (s.isEmpty()) {
        if (error)
            *error = QStringLiteral("A tabela de configuração SETPROM está vazia.");
        return false;
    }
    s.first();
    m_price = {s.text(QStringLiteral("ATIVAR")), s.text(QStringLiteral("TODOS")), Amount::fromDouble(s.asDouble(QStringLiteral("VALOR")))};
    // Promotions 1 to 3 come from columns ending in 1 to 3. For example, n = 0 reads PSN1, PDS1
    // and PN1 into m_promotions[0].
    for (int n = 0; n < 3; ++n) {
        const QString k = QString::number(n + 1);
        m_promotions[n] = {isYes(s.value(QStringLiteral("PSN") + k)), s.text(QStringLiteral("PDS") + k), s.asInt(QStringLiteral("PN") + k)};
    }
    return true;
}

// The customer, copy and cart state are dropped before each listed dataset is closed.
void RentalDesk::close()
{
    m_customer.reset();
    m_copy.reset();
    m_rows.clear();
    for (Dataset *d : std::initializer_list<Dataset *>{m_t.TabReserva, m_t.TabLocarHist, m_t.TabLocarCC, m_t.TabCliente, m_t.TabLocPedido,
                                                       m_t.TabLocarTab, m_t.TabLocacao, m_t.TabLocarFic, m_t.TabCaixa, m_t.TabEmpresa,
                                                       m_t.TabPromocao, m_t.TabSetProm})
        d->close();
}

// Only a customer with at least one cart row is locked. This is what stops checkCustomer from
// switching customers mid-cart.
bool RentalDesk::customerLocked() const { return m_customer && cartSize() > 0; }

// The balance and held copies go with the customer, so no figures from the previous customer stay
// on screen.
void RentalDesk::dropCustomer()
{
    m_customer.reset();
    m_balance = {};
    m_held = {};
}

RentalDesk::CustomerCheck RentalDesk::checkCustomer(const QString &typed, const QDate &rentalDate)
{
    CustomerCheck r;
    const std::optional<int> code = CustomerCode::parse(typed);
    // The lock is checked first. With 2 rows in the cart for customer 123, a typed "456" or an
    // unreadable code is refused as Locked, and the field shows 123 again.
    if (customerLocked() && (!code || *code != m_customer->code)) {
        r.status = CustomerStatus::Locked;
        r.codeText = CustomerCode::text(m_customer->code);
        r.message = customerLockedMessage();
        return r;
    }
    // Without a lock, an unreadable code drops the customer and returns NoCode with "0" in the
    // field.
    if (!code) {
        dropCustomer();
        r.codeText = QStringLiteral("0");
        return r;
    }
    r.codeText = CustomerCode::text(*code);
    // Every failure path drops the customer, so a refused code never leaves an earlier customer on
    // screen.
    auto fail = [&](const QString &message) {
        dropCustomer();
        r.status = CustomerStatus::Failed;
        r.message = message;
        return r;
    };
    Dataset &c = *m_t.TabCliente;
    bool found = false;
    QString error;
    if (!locateCode(c, *code, &found, &error))
        return fail(error);
    if (!found) {
        dropCustomer();
        r.status = CustomerStatus::NotFound;
        r.message = notFoundMessage();
        return r;
    }
    if (isYes(c.value(QStringLiteral("BLOQUEIO")))) {
        dropCustomer();
        r.status = CustomerStatus::Blocked;
        r.message = blockedMessage();
        return r;
    }
    // The held copies are read only when the balance was read. A failure in either read refuses
    // the customer with that reason.
    const std::optional<AccountBalance> balance = SaldoContaCorrente(m_db, *code, &error);
    const std::optional<CopiesHeld> held = balance ? FilmesEmPoder(m_db, *code, &error) : std::nullopt;
    if (!held)
        return fail(error);
    // The customer is stored only after every read succeeded.
    m_customer = Customer{c.value(QStringLiteral("ID")), *code, c.text(QStringLiteral("NOME")), c.asDate(QStringLiteral("NASC"))};
    m_balance = *balance;
    m_held = *held;
    r.status = CustomerStatus::Accepted;
    r.birthday = birthdayNotice(m_customer->birth, rentalDate, Clock::today());
    return r;
}

// Only open rentals are listed (no DTDEVOLUCAO), in ID order, keyed by openRentalCustomer of the
// code. Each line has two dates and the first LOCACAO name for the code, cut to 30 characters. A
// failed query still returns the header and rule, with error set.
QStringList RentalDesk::heldCopies(const QString &header, QString *error) const
{
    QStringList lines{header, QString(114, QLatin1Char('-'))};
    if (!m_customer)
        return lines;
    QSqlQuery q(m_db);
    const bool ran = SqlSteps::run(q, QStringLiteral("SELECT F.DATA, F.DTLOCACAO, (SELECT FIRST 1 L.NOME FROM LOCACAO L WHERE L.CODIGO = F.CODIGO) "
                                                      "FROM LOCARFIC F WHERE F.CLIENTE = ? AND F.DTDEVOLUCAO IS NULL ORDER BY F.ID"),
                                    {openRentalCustomer(m_customer->code)}, error);
    while (ran && q.next())
        lines << Format::formatDate(q.value(0).toDate()) + QStringLiteral("    ") + Format::formatDate(q.value(1).toDate())
                     + QStringLiteral("    ") + q.value(2).toString().left(30);
    if (ran && q.lastError().isValid())
        SqlSteps::failed(q, error);
    return lines;
}

// *found is written only when the look succeeded, so callers give found a starting value. The
// result tells whether the look succeeded.
bool RentalDesk::exists(const QString &sql, const QVariantList &values, bool *found, QString *error) const
{
    const std::optional<bool> there = SqlSteps::exists(m_db, sql, values, error);
    if (there)
        *found = *there;
    return there.has_value();
}

bool RentalDesk::cartHolds(const QString &code) const { return m_rows.contains(code); }

RentalDesk::CopyCheck RentalDesk::lookupCopy(const QString &typed)
{
    CopyCheck r;
    const QString code = typed.trimmed();
    // An empty code or "0" clears the copy and returns Empty with no messages.
    if (code.isEmpty() || code == QLatin1String("0")) {
        m_copy.reset();
        return r;
    }
    auto fail = [&](const QString &message) {
        m_copy.reset();
        r.status = CopyStatus::Failed;
        r.messages << message;
        return r;
    };
    QString error;
    bool found = false;
    // A copy the customer rented before is only a warning: the message is added and the lookup
    // goes on.
    if (m_customer) {
        if (!exists(QStringLiteral("SELECT FIRST 1 1 FROM LOCARHIST WHERE CODFILME = ? AND CODIGO = ?"), {code, m_customer->code}, &found, &error))
            return fail(error);
        if (found)
            r.messages << rentedBeforeMessage();
    }
    // A copy already in the cart stops here as InCart, and m_copy is left untouched.
    if (cartHolds(code)) {
        // The copy shown before stays, with its price and due date.
        r.status = CopyStatus::InCart;
        r.messages << alreadySelectedMessage();
        return r;
    }
    Dataset &copies = *m_t.TabLocacao;
    if (!locateCode(copies, code, &found, &error))
        return fail(error);
    if (!found) {
        m_copy.reset();
        r.status = CopyStatus::NotFound;
        r.messages << copyNotFoundMessage();
        return r;
    }
    // The status and times-rented values are kept as read, so the booking can refuse the copy if
    // its row changed since this lookup.
    Copy c{copies.value(QStringLiteral("ID")), copies.text(Codigo), copies.text(QStringLiteral("NOME")), copies.value(QStringLiteral("STATUS")),
           copies.value(QStringLiteral("LOCACAO")), 0, QDate()};
    // "Locado" is also only a warning, so a lookup can end Found with rented true.
    if (c.status.toString().trimmed() == QLatin1String("Locado")) {
        r.rented = true;
        r.messages << notAvailableMessage();
    }
    // A reservation only sets the flag; no message is added for it.
    if (!exists(QStringLiteral("SELECT FIRST 1 1 FROM RESERVA WHERE CODIGO = ?"), {code}, &r.reserved, &error))
        return fail(error);

    Dataset &tables = *m_t.TabLocarTab;
    const QVariant table = copies.value(QStringLiteral("VALOR"));
    found = false;
    // A copy whose VALOR is null has no table to look for. found stays false, and the copy is
    // refused with the price-table message.
    if (!table.isNull() && !locateCode(tables, table, &found, &error))
        return fail(error);
    if (!found) {
        m_copy.reset();
        r.status = CopyStatus::NotFound;
        r.messages << noPriceTableMessage();
        return r;
    }
    bool listed = false;
    // The promotion list is consulted only when listDecides says so and promotionListKey yields a
    // key. Otherwise listed stays false.
    if (listDecides(m_price)) {
        if (const std::optional<double> key = promotionListKey(code))
            if (!exists(QStringLiteral("SELECT FIRST 1 1 FROM PROMOCAO WHERE CODIGO = ?"), {*key}, &listed, &error))
                return fail(error);
    }
    const qint64 tablePrice = Amount::fromDouble(tables.asDouble(QStringLiteral("VALOR")));
    c.price = rentalPrice(tablePrice, m_price, listed);
    // A price stored before prices were read as amounts: a copy is never
    // rented for one that would pay the customer or pass what a total holds.
    if (const Amount::Reading price = Amount::check(c.price); !price.ok()) {
        // The label names where the bad amount came from: the price table when the price equals
        // the table price, the promotion cost otherwise.
        return fail(Amount::message(price, c.price == tablePrice ? QStringLiteral("Valor (Tabela preços para Locação)")
                                                               : QStringLiteral("Custo da locação (Promoção)")));
    }
    bool readFailed = false;
    // dueDate gets today, the table's DIA and a callback that tells whether a day is in LOCARDATA.
    // A failed read counts as "not listed" inside dueDate, and the lookup fails once dueDate
    // returns.
    c.due = dueDate(Clock::today(), tables.asInt(QStringLiteral("DIA")), [&](const QDate &day) {
        bool listedDay = false;
        readFailed = !exists(QStringLiteral("SELECT FIRST 1 1 FROM LOCARDATA WHERE DATA = ?"), {day}, &listedDay, &error);
        return listedDay;
    });
    if (readFailed)
        return fail(error);
    // Only a copy that passed every check becomes the copy on screen.
    m_copy = c;
    r.status = CopyStatus::Found;
    return r;
}

// Without a copy on screen this has no effect.
void RentalDesk::setPrice(qint64 price)
{
    if (m_copy)
        m_copy->price = price;
}

// Adds delta to PROMOCAO1 to 3 in one UPDATE with RETURNING. COALESCE makes null counters start at
// 0. The row must match both the code and the ID read at acceptance (IS NOT DISTINCT FROM lets a
// null match a null). When no row matches, q.next() is false and the reason is notFoundMessage.
// The statement runs inside TransactionScope::run.
bool RentalDesk::moveCounters(const Counters &delta, Counters *after, QString *error)
{
    // A null ID is bound as a typed null int.
    const QVariant id = m_customer->id.isNull() ? QVariant(QMetaType::fromType<int>()) : m_customer->id;
    QString unitError;
    auto once = [&]() -> bool {
        QSqlQuery q(m_db);
        if (!SqlSteps::run(q, QStringLiteral("UPDATE CLIENTES SET PROMOCAO1 = COALESCE(PROMOCAO1, 0) + ?, PROMOCAO2 = COALESCE(PROMOCAO2, 0) + ?, "
                                              "PROMOCAO3 = COALESCE(PROMOCAO3, 0) + ? WHERE CODIGO = ? AND ID IS NOT DISTINCT FROM ? "
                                              "RETURNING PROMOCAO1, PROMOCAO2, PROMOCAO3"),
                            {delta[0], delta[1], delta[2], m_customer->code, id}, &unitError))
            return false;
        if (!q.next()) {
            unitError = notFoundMessage();
            return false;
        }
        if (after)
            *after = {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
        return true;
    };
    QString runError;
    if (TransactionScope::run(m_db, once, &runError))
        return true;
    // The scope's own words when it gave up (another counter at every
    // attempt, a refused commit) say more than the last statement's.
    if (error)
        *error = runError.isEmpty() ? unitError : runError;
    return false;
}

QString RentalDesk::dueBeforeRentalMessage(const QDate &due, const QDate &rentalDate)
{
    return QStringLiteral("|    Data para devolução %1 anterior à data da locação %2    |")
        .arg(Format::formatDate(due), Format::formatDate(rentalDate));
}

RentalDesk::Step RentalDesk::add(const QString &codeText, const QString &dueText, const PromotionAsk &ask, const QDate &rentalDate)
{
    if (!m_customer)
        return {false, chooseCustomerFirstMessage()};
    bool dateOk = false;
    const QDate due = Format::parseDate(dueText, &dateOk);
    if (!m_copy || m_copy->code != codeText.trimmed() || !dateOk)
        return {false, fillErrorMessage()};
    // Without a valid rental date, today is used. For example, a copy due on the 3rd with a rental
    // on the 5th is refused.
    const QDate rented = rentalDate.isValid() ? rentalDate : Clock::today();
    if (due < rented)
        return {false, dueBeforeRentalMessage(due, rented)};
    if (cartHolds(m_copy->code))
        return {false, alreadySelectedMessage()};
    // The total with this copy must stay within what an amount holds before any counter moves.
    if (const Amount::Reading sum = Amount::check(total() + m_copy->price); !sum.ok())
        return {false, Amount::message(sum, QStringLiteral("Total a Pagar"))};

    // The counters rise as soon as the row is sure to enter the cart, in one
    // statement, so the dialogs see what this copy makes of them.
    QString error;
    Counters after{};
    // The first move adds 1 to each counter and returns the new values. Subtracting 1 gives the
    // counters before this copy: returned {5, 2, 9} gives before {4, 1, 8}.
    if (!moveCounters({1, 1, 1}, &after, &error))
        return {false, error};
    const Counters before{after[0] - 1, after[1] - 1, after[2] - 1};
    // PromotionGranted reads "N" while the dialogs run. It ends as "S" only when the outcome
    // grants a promotion.
    PromotionGranted = QStringLiteral("N");
    const PromotionOutcome outcome = addCopy(before, m_promotions, ask);
    PromotionGranted = outcome.granted ? QStringLiteral("S") : QStringLiteral("N");
    // outcome.delta is the whole change this copy makes, and +1 each is already written. For
    // example, delta {1, -4, 1} leaves rest {0, -5, 0}. If writing the rest fails, the first +1 is
    // taken back, and a failure of that is ignored.
    const Counters rest{outcome.delta[0] - 1, outcome.delta[1] - 1, outcome.delta[2] - 1};
    if (rest != Counters{} && !moveCounters(rest, nullptr, &error)) {
        moveCounters({-1, -1, -1}, nullptr, nullptr);
        return {false, error};
    }

    // A free copy enters the cart at 0, and that price is what gets booked.
    const qint64 price = outcome.freeCopy ? 0 : m_copy->price;
    MemDataset &cart = *m_t.TabLocPedido;
    bool added = cart.insert();
    if (added) {
        cart.setValue(Codigo, m_copy->code);
        cart.setValue(QStringLiteral("DEVOLUCAO"), due);
        cart.setValue(QStringLiteral("FILME"), m_copy->title.left(20));
        cart.setValue(QStringLiteral("TABELA"), Amount::toDouble(price));
        added = cart.post();
    }
    // When the cart row cannot be inserted or posted, it is cancelled and the full delta is
    // reversed, ignoring any failure of the reversal.
    if (!added) {
        error = cart.lastError();
        cart.cancel();
        const Counters undo{-outcome.delta[0], -outcome.delta[1], -outcome.delta[2]};
        moveCounters(undo, nullptr, nullptr);
        return {false, error};
    }
    // The copy as looked up (ID, status, times rented) is kept with its due date, price and delta,
    // for removal and for the booking's check.
    m_rows.insert(m_copy->code, {BookedCopy{m_copy->code, m_copy->id, m_copy->status, m_copy->timesRented, due, price}, outcome.delta});
    m_copy.reset();
    return {true, QString()};
}

bool RentalDesk::removeCurrent()
{
    MemDataset &cart = *m_t.TabLocPedido;
    // recNo() < 0 means the cart has no current row.
    if (!cart.active() || cart.isEmpty() || cart.recNo() < 0)
        return false;
    const QString code = cart.text(Codigo);
    if (!cart.remove())
        return false;
    // take() removes the entry. An unknown code yields a default CartRow with a zero delta, so no
    // counters move.
    const CartRow row = m_rows.take(code);
    // What adding the copy did to the counters is taken back; a failure
    // here leaves them as they are.
    if (m_customer && row.delta != Counters{})
        moveCounters({-row.delta[0], -row.delta[1], -row.delta[2]}, nullptr, nullptr);
    return true;
}

// An inactive cart counts as empty.
int RentalDesk::cartSize() const
{
    const MemDataset &cart = *m_t.TabLocPedido;
    return cart.active() ? cart.recordCount() : 0;
}

// Each row's TABELA is converted to cents and summed, so the total follows the prices as they
// stand in the cart.
qint64 RentalDesk::total() const
{
    qint64 sum = 0;
    const int rows = cartSize();
    for (int i = 0; i < rows; ++i)
        sum += Amount::fromDouble(m_t.TabLocPedido->valueAt(i, QStringLiteral("TABELA")).toDouble());
    return sum;
}

// Returns the message for the first row, in cart order, due before rentalDate. For example,
// rentalDate moved to the 10th with a copy due on the 8th.
QString RentalDesk::dueBeforeRental(const QDate &rentalDate) const
{
    const int rows = cartSize();
    for (int i = 0; i < rows; ++i) {
        const QDate due = m_t.TabLocPedido->valueAt(i, QStringLiteral("DEVOLUCAO")).toDate();
        if (due < rentalDate)
            return dueBeforeRentalMessage(due, rentalDate);
    }
    return QString();
}

RentalDesk::Step RentalDesk::confirm(int control, const QDate &rentalDate, int paymentForm, RentalCheckout &checkout)
{
    if (!m_customer)
        return {false, chooseCustomerFirstMessage()};
    if (const QString late = dueBeforeRental(rentalDate); !late.isEmpty())
        return {false, late};
    RentalOrder order{control, m_customer->code, rentalDate, paymentForm, {}};
    MemDataset &cart = *m_t.TabLocPedido;
    const int rows = cartSize();
    // The cart row's code, due date and price are what get booked. The ID and the values seen at
    // lookup come from m_rows; a code missing from m_rows gives empty ones.
    for (int i = 0; i < rows; ++i) {
        const QString code = cart.valueAt(i, Codigo).toString();
        BookedCopy c = m_rows.value(code).copy;
        // The cart row as shown is what is booked.
        c.code = code;
        c.due = cart.valueAt(i, QStringLiteral("DEVOLUCAO")).toDate();
        c.price = Amount::fromDouble(cart.valueAt(i, QStringLiteral("TABELA")).toDouble());
        order.copies << c;
    }
    QString error;
    // On failure the cart and m_rows stay as they are, so the confirmation can be tried again.
    if (!bookRental(m_db, order, checkout, &error))
        return {false, error};
    bookedAfterAll();
    return {true, QString()};
}

// When this answers true, the caller empties the cart with bookedAfterAll.
std::optional<bool> RentalDesk::isBooked(int control, QString *error) const { return rentalWritten(m_db, control, error); }

// The cart dataset stays open with no rows. The customer's counters are not moved back.
void RentalDesk::bookedAfterAll()
{
    m_t.TabLocPedido->emptyDataset();
    m_rows.clear();
}
