/*
 * Customer current-account desk: find a customer, show the statement, book credits or debits, and
 * remove entries from LOCARCC. A successful lookUp stores the customer's code in m_chosen, which
 * statement and removeEntry then work on; enter works on customer(). Credits go through
 * bookAccountPayment and produce a receipt. Debits are inserted directly inside a transaction.
 * Every refused entry carries AccountPaymentDesk's fill message, followed by the reason.
 */
#include "accounts/AccountDesk.h"

#include "accounts/AccountStatement.h"
#include "account/CustomerCode.h"
#include "base/Amount.h"
#include "base/Format.h"
#include "data/SqlSteps.h"
#include "data/MemDataset.h"
#include "data/Transaction.h"

namespace {
constexpr int HistoryWidth = 20; // LOCARCC.HISTORICO

QString refusal(const QString &why)
{
    // The reason goes on its own line after the fill message; an empty reason adds nothing.
    return AccountPaymentDesk::fillErrorMessage() + (why.isEmpty() ? QString() : QLatin1Char('\n') + why);
}
}

QString AccountDesk::notFoundMessage() { return QStringLiteral("         Cliente não Cadastrado            "); }

AccountDesk::Side AccountDesk::side(const QString &dc)
{
    // Only "C", after trimming, is a credit; anything else, empty included, is a debit.
    return dc.trimmed() == QLatin1String("C") ? Side::Credit : Side::Debit;
}

AccountDesk::AccountDesk(const QSqlDatabase &db)
    : m_db(db), m_lookup(db, notFoundMessage())
{
}

AccountDesk::Lookup AccountDesk::lookUp(const QString &typed)
{
    // The counters' look-up takes "0" and an empty box for no customer at
    // all; here they are codes like any other.
    const std::optional<int> code = CustomerCode::parse(typed);
    // Text that parses as a customer code is looked up by code; any other text goes to the text
    // look-up.
    Lookup found = code ? m_lookup.lookUpCode(*code) : m_lookup.lookUp(typed);
    if (found.status == Status::NoCode)
        found = {Status::NotFound, notFoundMessage()};
    // A failed look-up leaves any earlier choice in m_chosen unchanged.
    if (found.status == Status::Found)
        m_chosen = m_lookup.customer()->code;
    return found;
}

bool AccountDesk::statement(MemDataset &tabBalancete, QString *error)
{
    // With no customer chosen, the statement is an empty dataset, not an error.
    if (!m_chosen) {
        tabBalancete.createDataset();
        return true;
    }
    return loadAccountStatement(m_db, *m_chosen, BalanceSign::CreditPositive, tabBalancete, error);
}

AccountDesk::Entry AccountDesk::enter(Side side, const QString &amountText, const QString &history, const QDate &date)
{
    Entry r;
    const std::optional<Customer> &c = customer();
    if (!c) {
        r.message = notFoundMessage();
        return r;
    }
    const Amount::Reading amount = Amount::parse(amountText);
    if (!amount.ok()) {
        r.message = refusal(Amount::message(amount, QStringLiteral("Valor")));
        return r;
    }
    // An entry of nothing would be a row on the statement that moves no money.
    if (amount.value == 0) {
        r.message = refusal(QStringLiteral("O valor de \"Valor\" não pode ser zero."));
        return r;
    }
    // HISTORICO holds 20 characters, so a longer text is refused before anything is written.
    if (history.size() > HistoryWidth) {
        r.message = refusal(QStringLiteral("O histórico tem mais de %1 caracteres.").arg(HistoryWidth));
        return r;
    }
    QString error;
    bool written;
    // A credit goes through bookAccountPayment. A debit is one INSERT in a transaction, with its
    // ID drawn from the LOCARCC generator.
    if (side == Side::Credit) {
        written = bookAccountPayment(m_db, {c->code, date, amount.value, history}, &error);
    } else {
        written = TransactionScope::run(m_db, [&] {
            return SqlSteps::exec(m_db, QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO) "
                                                        "VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?)"),
                                   {c->code, date, history, Amount::toDouble(amount.value)}, &error);
        }, &error);
    }
    if (!written) {
        r.message = refusal(error);
        return r;
    }
    r.booked = true;
    // Only a credit produces a receipt; a debit returns with booked set and no receipt.
    if (side == Side::Credit) {
        PaymentReceipt receipt = paymentReceiptHeader();
        receipt.customerName = c->name;
        receipt.amount = amount.value;
        receipt.description = history;
        receipt.dateText = Format::formatDate(date);
        r.receipt = receipt;
    }
    return r;
}

bool AccountDesk::removeEntry(const QString &typed, int *removed, QString *error)
{
    *removed = 0;
    // A number that does not parse, or 0, removes nothing and is still a success with removed at
    // 0.
    bool ok = false;
    const int number = Format::parseInt(typed.trimmed(), &ok);
    if (!ok || number == 0)
        return true;
    QString sql = QStringLiteral("DELETE FROM LOCARCC WHERE ID = ?");
    QVariantList values{number};
    // With a customer chosen, the delete also requires that customer's code, so an ID belonging to
    // another customer removes no row; removed reports the count.
    if (m_chosen) {
        sql += QStringLiteral(" AND CODIGO = ?");
        values << *m_chosen;
    }
    return TransactionScope::run(m_db, [&] { return SqlSteps::exec(m_db, sql, values, error, removed); }, error);
}
