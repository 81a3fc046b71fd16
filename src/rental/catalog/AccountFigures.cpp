/*
 * Reads a customer's balance and held-copy count with one aggregate statement each and turns the
 * numbers into padded screen texts. The int overloads query the server and return nothing on
 * failure. The text overloads parse the code first and answer zero figures, without touching the
 * database, when it is no whole number.
 */
#include "catalog/AccountFigures.h"

#include "base/Format.h"
#include "counter/RentalSql.h"
#include "shell/UnitBiblioteca.h"

#include <QSqlQuery>

namespace {

// Runs a one-row aggregate with the bound key; false with the reason.
bool aggregate(QSqlQuery &q, const QString &sql, const QVariant &key, QString *error)
{
    // When the statement runs but yields no row, RentalSql::failed decides the result and supplies
    // the reason.
    return RentalSql::run(q, sql, {key}, error) && (q.next() || RentalSql::failed(q, error));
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
    return {value, FormatFloatPadLeft(QStringLiteral("#0.00"), 10, value)};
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

std::optional<AccountBalance> SaldoContaCorrente(const QSqlDatabase &db, const QString &customerCode, QString *error)
{
    const std::optional<int> code = wholeNumber(customerCode);
    // A code that is no whole number yields zero figures, not nothing, and error is left
    // untouched.
    return code ? SaldoContaCorrente(db, *code, error) : balanceFigure(0, 0);
}

std::optional<CopiesHeld> FilmesEmPoder(const QSqlDatabase &db, const QString &customerCode, QString *error)
{
    const std::optional<int> code = wholeNumber(customerCode);
    return code ? FilmesEmPoder(db, *code, error) : copiesFigure(0);
}
