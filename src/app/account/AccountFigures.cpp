#include "account/AccountFigures.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "data/SqlSteps.h"
#include "data/Transaction.h"
#include "shell/UnitBiblioteca.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Runs a one-row aggregate with the bound key; false with the reason.
bool aggregate(QSqlQuery &q, const QString &sql, const QVariant &key, QString *error)
{
    return SqlSteps::run(q, sql, {key}, error) && (q.next() || SqlSteps::failed(q, error));
}

std::optional<int> wholeNumber(const QString &code)
{
    bool ok = false;
    const int n = Format::parseInt(code, &ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}

AccountBalance balanceFigure(double credits, double debits)
{
    // Doubles summed on the server carry binary noise; the balance is in cents.
    const double value = Format::roundHalfAway(credits - debits, 2);
    return {value, FormatFloatPadLeft(QStringLiteral("#0.00"), 10, value), Amount::fromDouble(value)};
}

CopiesHeld copiesFigure(int count) { return {count, FormatFloatPadLeft(QStringLiteral("#0"), 10, count)}; }

std::optional<AccountBalance> SaldoContaCorrente(const QSqlDatabase &db, int customerCode, QString *error)
{
    QSqlQuery q(db);
    if (!aggregate(q, QStringLiteral("SELECT SUM(CREDITO), SUM(DEBITO) FROM LOCARCC WHERE CODIGO = ?"), customerCode, error))
        return std::nullopt;
    return balanceFigure(q.value(0).toDouble(), q.value(1).toDouble());
}

std::optional<CopiesHeld> FilmesEmPoder(const QSqlDatabase &db, int customerCode, QString *error)
{
    QSqlQuery q(db);
    // The open rentals hold the customer code as text without leading zeros.
    if (!aggregate(q, QStringLiteral("SELECT COUNT(*) FROM LOCARFIC WHERE CLIENTE = ?"), QString::number(customerCode), error))
        return std::nullopt;
    return copiesFigure(q.value(0).toInt());
}

namespace CreditLimit {

QString message() { return QStringLiteral("limite de credito ultrapassado...  "); }

bool allows(qint64 limit, qint64 balance, qint64 debt) { return limit == 0 || debt - balance <= limit; }

std::optional<bool> allows(const QSqlDatabase &db, int customerCode, qint64 debt, QString *error)
{
    // The limit and the balance in one statement. WITH LOCK takes the rows
    // as an update would, so the lock lasts to the end of the booking's
    // transaction; a debt another counter booked after this transaction
    // began makes it an update conflict, and the booking starts over. The
    // balance is read once the row is locked; a customer without a limit
    // has none to weigh.
    const bool lock = TransactionScope::isOpen(db);
    QSqlQuery q(db);
    if (!SqlSteps::run(q,
                        QStringLiteral("SELECT c.CAPITAL, IIF(c.CAPITAL <> 0, (SELECT COALESCE(SUM(a.CREDITO), 0) - COALESCE(SUM(a.DEBITO), 0) "
                                       "FROM LOCARCC a WHERE a.CODIGO = c.CODIGO), NULL) FROM CLIENTES c WHERE c.CODIGO = ? ORDER BY c.ID")
                            + (lock ? QStringLiteral(" WITH LOCK") : QString()),
                        {customerCode}, error))
        return std::nullopt;
    // Every row of the code is locked; the first is the customer's.
    bool first = true;
    qint64 limit = 0;
    qint64 balance = 0;
    while (q.next()) {
        if (first) {
            limit = Amount::fromDouble(q.value(0).toDouble());
            balance = balanceFigure(q.value(1).toDouble(), 0).cents;
        }
        first = false;
    }
    if (q.lastError().isValid()) {
        // The lock is taken as each row is fetched: a conflict met here
        // starts the booking over as one met by a statement does.
        TransactionScope::noteFailure(db, q.lastError());
        SqlSteps::failed(q, error);
        return std::nullopt;
    }
    return allows(limit, balance, debt);
}

}

std::optional<AccountBalance> SaldoContaCorrente(const QSqlDatabase &db, const QString &customerCode, QString *error)
{
    const std::optional<int> code = wholeNumber(customerCode);
    return code ? SaldoContaCorrente(db, *code, error) : balanceFigure(0, 0);
}

std::optional<CopiesHeld> FilmesEmPoder(const QSqlDatabase &db, const QString &customerCode, QString *error)
{
    const std::optional<int> code = wholeNumber(customerCode);
    return code ? FilmesEmPoder(db, *code, error) : copiesFigure(0);
}

std::optional<AccountBalance> SaldoDevedor(const QSqlDatabase &db, const QString &customerCode, QString *error)
{
    const std::optional<AccountBalance> balance = SaldoContaCorrente(db, customerCode, error);
    if (!balance)
        return std::nullopt;
    // From the cents, so a zero balance shows 0,00 and never -0,00.
    return balanceFigure(0, Amount::toDouble(balance->cents));
}
