#include "cash/CashDesk.h"

#include "base/Amount.h"
#include "data/Firebird.h"
#include "data/Transaction.h"
#include "shell/UnitBiblioteca.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The desk's row as stateOf takes it.
const QString RowColumns = QStringLiteral("ID, COALESCE(CAIXA, 0), COALESCE(NUMEDADOR, 0), COALESCE(MUDANCAS, 0)");
// The row the screens have always worked on: the first one.
const QString ReadRow = QStringLiteral("SELECT FIRST 1 %1 FROM CONTCAIXA ORDER BY ID").arg(RowColumns);
// What every change of the row adds to it.
const QString CountChange = QStringLiteral("MUDANCAS = COALESCE(MUDANCAS, 0) + 1");
// What every change hands back: the row as it left it.
const QString RowAfter = QStringLiteral(" RETURNING ") + RowColumns;

bool runStep(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error)
{
    if (!q.prepare(sql)) {
        *error = Firebird::errorText(q.lastError());
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!TransactionScope::exec(q)) {
        *error = Firebird::errorText(q.lastError());
        return false;
    }
    return true;
}

// The row as a query's columns give it, in RowColumns' order.
CashDesk::State stateOf(const QSqlQuery &q)
{
    CashDesk::State s;
    s.hasRow = true;
    s.id = q.value(0).toInt();
    s.open = q.value(1).toInt();
    s.issued = q.value(2).toInt();
    s.changes = q.value(3).toInt();
    return s;
}

// Whether a conditional UPDATE ... RETURNING matched its row.
bool matched(QSqlQuery &q) { return q.next() && !q.value(0).isNull(); }

}

CashDesk::CashDesk(const QSqlDatabase &db)
    : m_db(db)
{
}

QString CashDesk::numberText(int number) { return FormatFloatPadLeft(QStringLiteral("0000000"), 7, number); }

bool CashDesk::refresh(QString *error)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(ReadRow)) {
        if (error)
            *error = Firebird::errorText(q.lastError());
        return false;
    }
    State s;
    if (q.next()) {
        s = stateOf(q);
    } else if (q.lastError().isValid()) {
        if (error)
            *error = Firebird::errorText(q.lastError());
        return false;
    }
    m_state = s;
    return true;
}

CashDesk::Result CashDesk::found(Outcome whenOpen, Outcome whenClosed)
{
    Result r;
    if (!refresh(&r.error))
        return r;
    r.outcome = m_state.isOpen() ? whenOpen : whenClosed;
    r.number = m_state.open;
    return r;
}

bool CashDesk::hasOpening(int number, bool *has, QString *error) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT FIRST 1 1 FROM CONTDATA WHERE CAIXA = ?"))) {
        *error = Firebird::errorText(q.lastError());
        return false;
    }
    q.addBindValue(number);
    if (!q.exec()) {
        *error = Firebird::errorText(q.lastError());
        return false;
    }
    *has = q.next();
    if (!*has && q.lastError().isValid()) {
        *error = Firebird::errorText(q.lastError());
        return false;
    }
    return true;
}

// Runs the conditional statement on the desk's row, and then (when it
// matched) the rest of the change, in one transaction run again on an
// update conflict. A statement that matched nothing writes nothing; *after
// gets the row as the statement left it.
bool CashDesk::change(const QString &sql, const QVariantList &values, const std::function<bool(const State &after, QString *error)> &then,
                      bool *hit, State *after, QString *error)
{
    QString stepError;
    error->clear();
    const bool committed = TransactionScope::run(m_db, [&] {
        QSqlQuery q(m_db);
        if (!runStep(q, sql + RowAfter, values, &stepError))
            return false;
        *hit = matched(q);
        if (!*hit)
            return true;
        *after = stateOf(q);
        return !then || then(*after, &stepError);
    }, error);
    // The scope's own words when it gave up (another counter at every try,
    // a refused commit) say more than the last statement's.
    if (!committed && error->isEmpty() && !stepError.isEmpty())
        *error = stepError;
    return committed;
}

// The row as the change committed it is the state: nothing to read again.
CashDesk::Result CashDesk::done(int number, const State &after)
{
    m_state = after;
    Result r;
    r.outcome = Outcome::Done;
    r.number = number;
    return r;
}

CashDesk::Result CashDesk::open(const QDate &date, qint64 floatCents)
{
    Result r;
    if (!m_state.hasRow && (!refresh(&r.error) || !m_state.hasRow)) {
        if (r.error.isEmpty())
            r.error = QStringLiteral("A tabela CONTCAIXA não tem a sua linha.");
        return r;
    }
    bool hit = false;
    State after;
    const auto insertOpening = [&](const State &opened, QString *error) {
        QSqlQuery insert(m_db);
        return runStep(insert, QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), ?, ?, ?)"),
                       {opened.issued, date, Amount::toDouble(floatCents)}, error);
    };
    if (!change(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = COALESCE(NUMEDADOR, 0) + 1, NUMEDADOR = COALESCE(NUMEDADOR, 0) + 1, %1 "
                               "WHERE ID = ? AND COALESCE(CAIXA, 0) = 0")
                    .arg(CountChange),
                {m_state.id}, insertOpening, &hit, &after, &r.error))
        return r;
    return hit ? done(after.issued, after) : found(Outcome::AlreadyOpen, Outcome::AlreadyOpen);
}

CashDesk::Result CashDesk::close()
{
    if (!m_state.isOpen())
        return found(Outcome::ChangedElsewhere, Outcome::AlreadyClosed);
    Result r;
    bool hit = false;
    State after;
    const int shown = m_state.open;
    if (!change(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, %1 WHERE ID = ? AND CAIXA = ? AND COALESCE(MUDANCAS, 0) = ?")
                    .arg(CountChange),
                {m_state.id, shown, m_state.changes}, {}, &hit, &after, &r.error))
        return r;
    return hit ? done(shown, after) : found(Outcome::ChangedElsewhere, Outcome::AlreadyClosed);
}

CashDesk::Result CashDesk::reopen(int number)
{
    Result r;
    if (!refresh(&r.error))
        return r;
    if (m_state.isOpen())
        return found(Outcome::AlreadyOpen, Outcome::AlreadyOpen);
    if (number == 0) {
        r.outcome = Outcome::Nothing;
        return r;
    }
    // The sale closing counts its coupons in the CONTDATA row of the open
    // number: a number without one was never opened.
    bool has = false;
    if (number < 0 || number > m_state.issued || !hasOpening(number, &has, &r.error) || !has) {
        if (r.error.isEmpty())
            r.outcome = Outcome::NotIssued;
        return r;
    }
    bool hit = false;
    State after;
    if (!change(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ?, %1 WHERE ID = ? AND COALESCE(CAIXA, 0) = 0 "
                               "AND ? <= COALESCE(NUMEDADOR, 0)")
                    .arg(CountChange),
                {number, m_state.id, number}, {}, &hit, &after, &r.error))
        return r;
    return hit ? done(number, after) : found(Outcome::AlreadyOpen, Outcome::NotIssued);
}
