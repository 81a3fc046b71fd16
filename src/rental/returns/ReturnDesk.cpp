/*
 * Keeps the return counter's list of copies for one customer and works out their late days and
 * fees. lookUp and addAllOf read open rentals from LOCARFIC through openRentals. refuses and
 * m_customer keep the list to the single customer fixed by the first copy found or by fixCustomer.
 * add counts the late days with ReturnRules, checks the fee, and appends a row to the in-memory
 * TabDevo list, whose TOTAL column fees() sums. Nothing here writes to the database.
 */
#include "returns/ReturnDesk.h"

#include "base/Amount.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data/MemDataset.h"
#include "data/SqlSteps.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

std::optional<int> wholeNumber(const QString &code)
{
    bool ok = false;
    const int n = Format::parseInt(code, &ok);
    // Empty when the text does not parse as an integer, so customerName runs no query for such a
    // code.
    return ok ? std::optional<int>(n) : std::nullopt;
}

}

namespace ReturnRules {

// Due on the 10th and brought back on the 14th gives n = 4 (the 11th to the 14th). With the 12th
// listed, late = 3. With the 10th listed too and dueDayRule set, late = 2. Listed days on or
// before the due date, or after today, are skipped by the loop.
int lateDays(const QDate &due, const QDate &today, const QSet<QDate> &notCharged, bool dueDayRule)
{
    if (!due.isValid() || !today.isValid())
        return 0;
    const qint64 n = due.daysTo(today);
    if (n <= 0)
        return 0;
    qint64 late = n;
    for (const QDate &d : notCharged)
        if (d > due && d <= today)
            --late;
    if (dueDayRule && notCharged.contains(due))
        --late;
    // The due-day deduction can push late to 0 or below, for example one day late with the due day
    // listed, so the result is floored at 0.
    return late < 1 ? 0 : int(late);
}

// days is cleared first, then filled with each listed date between first and last, which BETWEEN
// includes. After a failure while reading, it may hold only part of them.
bool daysNotCharged(const QSqlDatabase &db, const QDate &first, const QDate &last, QSet<QDate> *days, QString *error)
{
    days->clear();
    QSqlQuery q(db);
    if (!SqlSteps::run(q, QStringLiteral("SELECT DISTINCT DATA FROM LOCARDATA WHERE DATA BETWEEN ? AND ?"), {first, last}))
        return SqlSteps::failed(q, error);
    while (q.next())
        days->insert(q.value(0).toDate());
    // Errors raised while stepping through the rows show up here rather than in SqlSteps::run.
    if (q.lastError().isValid())
        return SqlSteps::failed(q, error);
    return true;
}

}

QString ReturnDesk::notRentedMessage() { return QStringLiteral("        Produto não locado ou não localizado...       "); }

QString ReturnDesk::alreadyListedMessage() { return QStringLiteral("**    Filme ja consta na lista de devolução... "); }

QString ReturnDesk::otherCustomerMessage(const QString &previous, const QString &current)
{
    return QStringLiteral("** Cliente diferente ...   \n** Cliente devolucao anterior: Cod: %1\n"
                          "** Cliente devolucao atual...: Cod: %2")
        .arg(previous, current);
}

ReturnDesk::ReturnDesk(const QSqlDatabase &db)
    : m_db(db)
    , m_list(std::make_unique<MemDataset>(QStringLiteral("TabDevo")))
{
    const QString cents = QStringLiteral("0.00");
    // CLIENTE is a Double column, so add stores the customer code as a number, or null when the
    // code is not numeric.
    m_list->addField(QStringLiteral("CLIENTE"), QMetaType::Double);
    m_list->addField(QStringLiteral("LOCACAO"), QMetaType::QDate);
    m_list->addField(QStringLiteral("DEVOLUCAO"), QMetaType::QDate);
    m_list->addField(QStringLiteral("VALOR"), QMetaType::Double, 0, cents);
    m_list->addField(QStringLiteral("DIAS"), QMetaType::Double);
    m_list->addField(QStringLiteral("TOTAL"), QMetaType::Double, 0, cents);
    m_list->addField(QStringLiteral("CODIGO"), QMetaType::QString, 14);
    m_list->addField(QStringLiteral("IDFIC"), QMetaType::Int);
    // The index on CODIGO gives the list the order that list() presents.
    m_list->setIndexFieldNames(QStringLiteral("CODIGO"));
    m_list->createDataset();
}

ReturnDesk::~ReturnDesk() = default;

// The select must return ID, CODIGO, CLIENTE, DTLOCACAO and VALOR in that order. CLIENTE is
// trimmed so refuses can compare it with m_customer, and VALOR is turned into cents. Rows are
// appended, so callers pass an empty list.
bool ReturnDesk::openRentals(const QString &sql, const QVariantList &values, QList<OpenRental> *rows, QString *error) const
{
    QSqlQuery q(m_db);
    if (!SqlSteps::run(q, sql, values))
        return SqlSteps::failed(q, error);
    while (q.next())
        rows->append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString().trimmed(), q.value(3).toDate(),
                      Amount::fromDouble(q.value(4).toDouble())});
    if (q.lastError().isValid())
        return SqlSteps::failed(q, error);
    return true;
}

// A linear scan by CODIGO. add does not check for duplicates itself, so lookUp and addAllOf call
// this before it.
bool ReturnDesk::listed(const QString &code) const
{
    for (int row = 0; row < m_list->recordCount(); ++row)
        if (m_list->valueAt(row, QStringLiteral("CODIGO")).toString() == code)
            return true;
    return false;
}

ReturnDesk::Lookup ReturnDesk::lookUp(const QString &typed)
{
    const QString code = typed.trimmed();
    Lookup result;
    // With no customer fixed, m_customer is empty, the CASE matches no row, and the lowest ID is
    // taken.
    QList<OpenRental> rows;
    QString error;
    // A copy out twice (a row left behind) is taken from the fixed customer's rows first.
    if (!openRentals(QStringLiteral("SELECT FIRST 1 ID, CODIGO, CLIENTE, DTLOCACAO, VALOR FROM LOCARFIC WHERE CODIGO = ? "
                                    "ORDER BY CASE WHEN CLIENTE = ? THEN 0 ELSE 1 END, ID"),
                     {code, m_customer}, &rows, &error)) {
        result.status = Status::Failed;
        result.message = error;
        return result;
    }
    if (rows.isEmpty()) {
        result.status = Status::NotRented;
        result.message = notRentedMessage();
        return result;
    }
    result.rental = rows.first();
    if (refuses(result.rental.customer, &result.message)) {
        result.status = Status::OtherCustomer;
        return result;
    }
    // The customer is fixed before the listed check, so an AlreadyListed answer also leaves the
    // customer fixed (the same one).
    m_customer = result.rental.customer;
    if (listed(result.rental.code)) {
        result.status = Status::AlreadyListed;
        result.message = alreadyListedMessage();
        return result;
    }
    result.status = Status::Found;
    return result;
}

QString ReturnDesk::feeBox() { return QStringLiteral("Taxa de Atraso"); }

bool ReturnDesk::add(const OpenRental &rental, qint64 feePerDay, bool customerPath, QString *error)
{
    const QDate today = Clock::today();
    QSet<QDate> notCharged;
    // LOCARDATA is read only for a copy past its due date, from the due date to today; a copy that
    // is not late gets 0 days without a lookup.
    if (rental.due.isValid() && rental.due < today
        && !ReturnRules::daysNotCharged(m_db, rental.due, today, &notCharged, error))
        return false;
    const int days = ReturnRules::lateDays(rental.due, today, notCharged, customerPath);
    // The fee, and the fees of the list with it, stay an amount that a
    // debit and a balance can hold.
    qint64 fee = Amount::MaxCents + 1;
    Amount::multiply(feePerDay, days, 0, &fee);
    // The new fee is checked together with the fees already listed, so the sum that fees() returns
    // stays within an amount. The message names the fee box, the days and the copy.
    const Amount::Reading total = Amount::check(fee + fees());
    if (!total.ok()) {
        if (error)
            *error = Amount::message(total, feeBox()) + QStringLiteral("\n(%1 dias de atraso de %2)").arg(days).arg(rental.code);
        return false;
    }
    // If post fails, cancel drops the new row so no half-filled row stays in the list.
    if (!m_list->insert()) {
        if (error)
            *error = m_list->lastError();
        return false;
    }
    m_list->setValue(QStringLiteral("CODIGO"), rental.code);
    bool numeric = false;
    const double customer = rental.customer.toDouble(&numeric);
    m_list->setValue(QStringLiteral("CLIENTE"), numeric ? QVariant(customer) : QVariant());
    m_list->setValue(QStringLiteral("LOCACAO"), rental.due);
    m_list->setValue(QStringLiteral("DEVOLUCAO"), today);
    m_list->setValue(QStringLiteral("VALOR"), Amount::toDouble(rental.value));
    m_list->setValue(QStringLiteral("DIAS"), double(days));
    m_list->setValue(QStringLiteral("TOTAL"), Amount::toDouble(fee));
    m_list->setValue(QStringLiteral("IDFIC"), rental.id);
    if (!m_list->post()) {
        if (error)
            *error = m_list->lastError();
        m_list->cancel();
        return false;
    }
    return true;
}

bool ReturnDesk::refuses(const QString &customer, QString *message) const
{
    // With no customer fixed, any customer passes; otherwise the trimmed codes must match.
    if (!customerFixed() || customer.trimmed() == m_customer)
        return false;
    if (message)
        *message = otherCustomerMessage(m_customer, customer.trimmed());
    return true;
}

// After a successful query the customer is fixed even when no row comes back. Copies are added in
// ID order with the due-day rule on. With three rows and one already listed, added = 2 and skipped
// = 1. The first failing add stops the loop, leaving earlier copies in the list and its reason in
// message.
ReturnDesk::Gathered ReturnDesk::addAllOf(const QString &customer, qint64 feePerDay)
{
    Gathered g;
    const QString who = customer.trimmed();
    if (refuses(who, &g.message)) {
        g.refused = true;
        return g;
    }
    QList<OpenRental> rows;
    if (!openRentals(QStringLiteral("SELECT ID, CODIGO, CLIENTE, DTLOCACAO, VALOR FROM LOCARFIC WHERE CLIENTE = ? ORDER BY ID"),
                     {who}, &rows, &g.message))
        return g;
    fixCustomer(who);
    for (const OpenRental &r : std::as_const(rows)) {
        if (listed(r.code)) {
            ++g.skipped;
            continue;
        }
        if (!add(r, feePerDay, true, &g.message))
            return g;
        ++g.added;
        g.last = r;
    }
    return g;
}

void ReturnDesk::fixCustomer(const QString &customer)
{
    // A blank code leaves the fixed customer as it is.
    if (!customer.trimmed().isEmpty())
        m_customer = customer.trimmed();
}

bool ReturnDesk::removeCurrent()
{
    if (m_list->isEmpty())
        return false;
    return m_list->remove();
}

qint64 ReturnDesk::fees() const
{
    qint64 sum = 0;
    for (int row = 0; row < m_list->recordCount(); ++row)
        sum += Amount::fromDouble(m_list->valueAt(row, QStringLiteral("TOTAL")).toDouble());
    return sum;
}

QString ReturnDesk::customerName(const QString &customer) const
{
    // The code must be numeric, because CLIENTES.CODIGO is bound as an integer.
    const std::optional<int> code = wholeNumber(customer);
    if (!code)
        return QString();
    return SqlSteps::firstText(m_db, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ? ORDER BY ID"), *code);
}

QString ReturnDesk::titleName(const QString &code) const
{
    return SqlSteps::firstText(m_db, QStringLiteral("SELECT FIRST 1 NOME FROM LOCACAO WHERE CODIGO = ? ORDER BY ID"), code);
}
