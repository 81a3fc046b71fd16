/*
 * Keeps one transaction state per connection so that nested scopes share a single database
 * transaction: the first scope begins it at depth 1, later scopes only raise the depth and mark
 * themselves joined, and only the outermost commit or rollback reaches the server. A joined scope
 * that rolls back sets rollbackOnly, which turns the outer commit into a rollback. Statements run
 * through exec() flag update conflicts on the open state, and run() reads that flag to roll back
 * and repeat its whole unit. Every begin and end moves the connection's epoch, and every end emits
 * a TransactionEvents signal.
 */
#include "data/Transaction.h"

#include "data/Firebird.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>

namespace {

// depth counts the scopes open on the connection (0 means none), rollbackOnly is set by a joined
// scope that left without commit, and conflict is set by a failed statement or commit that
// reported an update conflict.
struct ConnectionState {
    int depth = 0;
    bool rollbackOnly = false;
    bool conflict = false;
    quint64 epoch = 0;
};

quint64 conflicts = 0;
TransactionScope::BeforeCommit beforeCommit;

// The key is the driver pointer, so handles to one connection that share its driver map to a
// single state; the function-local static is built on first use.
QHash<const QSqlDriver *, ConnectionState> &states()
{
    static QHash<const QSqlDriver *, ConnectionState> all;
    return all;
}

ConnectionState &stateOf(const QSqlDatabase &db) { return states()[db.driver()]; }

}

TransactionEvents *TransactionEvents::instance()
{
    static TransactionEvents events;
    return &events;
}

TransactionScope::TransactionScope(const QString &connectionName)
    : TransactionScope(QSqlDatabase::database(connectionName, false))
{
}

TransactionScope::TransactionScope(const QSqlDatabase &db)
    : m_db(db)
{
    if (!m_db.isValid() || !m_db.isOpen()) {
        m_error = QStringLiteral("Banco de dados não está aberto.");
        return;
    }
    ConnectionState &st = stateOf(m_db);
    // A transaction is already open on this connection, so this scope joins it without touching
    // the database, and its commit only lowers the depth.
    if (st.depth > 0) {
        ++st.depth;
        m_active = true;
        m_joined = true;
        return;
    }
    bool begun;
    {
        Firebird::StatementWatch watch(m_db);
        begun = m_db.transaction();
    }
    if (!begun) {
        m_error = Firebird::errorText(m_db.lastError());
        return;
    }
    // A fresh transaction clears flags that the previous one left, and it moves the epoch so that
    // statements prepared in the old one are not run again.
    st.depth = 1;
    st.rollbackOnly = false;
    st.conflict = false;
    ++st.epoch;
    m_active = true;
}

TransactionScope::~TransactionScope()
{
    if (m_active)
        rollback();
}

// Ends the outermost transaction: depth goes straight to 0, and listeners learn the outcome by
// connection name.
void TransactionScope::finish(bool committed)
{
    ConnectionState &st = stateOf(m_db);
    st.depth = 0;
    st.rollbackOnly = false;
    ++st.epoch;
    m_active = false;
    const QString name = m_db.connectionName();
    if (committed)
        emit TransactionEvents::instance()->committed(name);
    else
        emit TransactionEvents::instance()->rolledBack(name);
}

bool TransactionScope::commit()
{
    if (!m_active)
        return false;
    ConnectionState &st = stateOf(m_db);
    if (m_joined) {
        --st.depth;
        m_active = false;
        return true;
    }
    // A joined scope rolled back, so nothing is committed: everything is rolled back and the
    // commit reports failure.
    if (st.rollbackOnly) {
        m_error = QStringLiteral("Parte da transação falhou; nada foi gravado.");
        m_db.rollback();
        finish(false);
        return false;
    }
    emit TransactionEvents::instance()->committing(m_db.connectionName());
    // The test hook runs only for write scopes, because a ReadScope also ends through commit(),
    // with m_reading set.
    if (beforeCommit && !m_reading)
        beforeCommit(m_db);
    bool committed;
    {
        Firebird::StatementWatch watch(m_db);
        committed = m_db.commit();
    }
    if (!committed) {
        const QSqlError err = m_db.lastError();
        m_error = Firebird::errorText(err);
        if (Firebird::isUpdateConflict(err))
            st.conflict = true;
        m_db.rollback();
        finish(false);
        return false;
    }
    finish(true);
    return true;
}

void TransactionScope::rollback()
{
    if (!m_active)
        return;
    ConnectionState &st = stateOf(m_db);
    // A joined scope only marks the shared transaction for rollback; the outermost scope does the
    // real rollback when it ends.
    if (m_joined) {
        st.rollbackOnly = true;
        --st.depth;
        m_active = false;
        return;
    }
    {
        Firebird::StatementWatch watch(m_db);
        m_db.rollback();
    }
    finish(false);
}

bool TransactionScope::isOpen(const QSqlDatabase &db)
{
    const auto it = states().constFind(db.driver());
    return it != states().constEnd() && it->depth > 0;
}

void TransactionScope::noteFailure(const QSqlDriver *driver, const QSqlError &error)
{
    auto it = states().find(driver);
    // A conflict is recorded only while a transaction is open; other errors, and failures outside
    // any scope, leave the state as it is.
    if (it != states().end() && it->depth > 0 && Firebird::isUpdateConflict(error))
        it->conflict = true;
}

void TransactionScope::noteFailure(const QSqlDatabase &db, const QSqlError &error) { noteFailure(db.driver(), error); }

bool TransactionScope::exec(QSqlQuery &query)
{
    Firebird::StatementWatch watch(query);
    if (query.exec())
        return true;
    noteFailure(query.driver(), query.lastError());
    return false;
}

bool TransactionScope::exec(QSqlQuery &query, const QString &sql)
{
    Firebird::StatementWatch watch(query);
    if (query.exec(sql))
        return true;
    noteFailure(query.driver(), query.lastError());
    return false;
}

bool TransactionScope::conflictNoted(const QSqlDatabase &db)
{
    const auto it = states().constFind(db.driver());
    return it != states().constEnd() && it->conflict;
}

quint64 TransactionScope::epoch(const QSqlDatabase &db)
{
    const auto it = states().constFind(db.driver());
    return it == states().constEnd() ? 0 : it->epoch;
}

bool TransactionScope::run(const QSqlDatabase &db, const std::function<bool()> &unit, QString *error, int attempts)
{
    // Inside an open scope the unit joins it and is never retried, since rolling back belongs to
    // the outer scope.
    if (isOpen(db))
        return unit();
    // An attempts value below 1 still runs the unit once. Each pass opens a fresh scope. A
    // conflict from a statement or from the commit sends the unit round again, while any other
    // failure returns false at once. With 5 attempts and a conflict on every pass, conflicts grows
    // by 5.
    for (int attempt = 0; attempt < qMax(1, attempts); ++attempt) {
        TransactionScope scope(db);
        if (!scope.isActive()) {
            if (error)
                *error = scope.lastError();
            return false;
        }
        const bool ok = unit();
        bool conflict = conflictNoted(db);
        if (ok && !conflict) {
            if (scope.commit())
                return true;
            conflict = conflictNoted(db);
            if (!conflict) {
                if (error)
                    *error = scope.lastError();
                return false;
            }
        } else {
            scope.rollback();
        }
        if (!conflict)
            return false;
        ++conflicts;
    }
    if (error)
        *error = QStringLiteral("Outro terminal alterou os mesmos dados; tente novamente.");
    return false;
}

quint64 TransactionScope::conflictsMet() { return conflicts; }

void TransactionScope::setBeforeCommit(BeforeCommit hook) { beforeCommit = std::move(hook); }

namespace Counter {

// Names must be a letter followed by letters, digits, _ or $, because they are pasted into the SQL
// text rather than bound.
static bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch();
}

static QString quotedName(const QString &name) { return QLatin1Char('"') + name.toUpper() + QLatin1Char('"'); }

QString noRowText(const QString &table) { return QStringLiteral("Nenhuma linha de %1 para numerar.").arg(table); }

bool step(const QSqlDatabase &db, const QString &table, const QString &column, const Predicate &where,
          qint64 delta, qint64 *newValue, QString *error)
{
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!isIdentifier(table) || !isIdentifier(column))
        return fail(QStringLiteral("Nome de tabela ou coluna inválido."));
    // No look at the catalogue: a name that is no column of the table fails
    // the statement's prepare, and the values of the filter go as text, which
    // the engine converts to each column's type.
    const Predicate::ColumnResolver resolver = [](const QString &field) -> std::optional<Predicate::Column> {
        if (!isIdentifier(field))
            return std::nullopt;
        return Predicate::Column{quotedName(field), QMetaType::QString, 0};
    };
    QString clause;
    QVariantList params;
    QString whereError;
    // A predicate that matches everything adds no WHERE, so every row of the table is stepped.
    if (!where.matchesAll() && !where.toSql(resolver, &clause, &params, &whereError))
        return fail(whereError);
    const QString col = quotedName(column);
    // COALESCE treats a NULL counter as 0: with delta 1, a NULL becomes 1 and 41 becomes 42, which
    // is the value RETURNING hands back.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?").arg(quotedName(table), col);
    if (!clause.isEmpty())
        sql += QStringLiteral(" WHERE ") + clause;
    sql += QStringLiteral(" RETURNING ") + col;

    QString stepError;
    // The statement is prepared and bound inside the unit, so a retry after a conflict does both
    // again in the new transaction.
    auto once = [&]() -> bool {
        QSqlQuery q(db);
        if (!q.prepare(sql)) {
            stepError = Firebird::errorText(q.lastError());
            return false;
        }
        q.addBindValue(delta);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!TransactionScope::exec(q)) {
            stepError = Firebird::errorText(q.lastError());
            return false;
        }
        // No row back means the WHERE matched nothing; a NULL result is reported the same way.
        if (!q.next() || q.value(0).isNull()) {
            stepError = noRowText(table);
            return false;
        }
        if (newValue)
            *newValue = q.value(0).toLongLong();
        return true;
    };
    QString runError;
    if (TransactionScope::run(db, once, &runError))
        return true;
    // The statement's own reason wins; run()'s text covers a scope that could not begin or
    // conflicts that outlasted every attempt.
    return fail(stepError.isEmpty() ? runError : stepError);
}

}
