#pragma once
#include "data/Predicate.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <functional>

// A database transaction kept for the life of a scope: everything run on the
// connection meanwhile (datasets and plain queries alike) belongs to it; it
// is rolled back unless commit() is called. A scope opened while another is
// open on the same connection joins it: the outer one commits, and a joined
// scope left without commit makes the outer commit fail.
class TransactionScope
{
public:
    explicit TransactionScope(const QSqlDatabase &db);
    explicit TransactionScope(const QString &connectionName);
    ~TransactionScope();
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;

    bool isActive() const { return m_active; }
    bool joined() const { return m_joined; }
    bool commit();
    void rollback();
    QString lastError() const { return m_error; }

    static bool isOpen(const QSqlDatabase &db);

    // Runs a prepared query (or the given text); a failure is noted in the
    // open scope so that run() can tell an update conflict.
    static bool exec(QSqlQuery &query);
    static bool exec(QSqlQuery &query, const QString &sql);
    static void noteFailure(const QSqlDatabase &db, const QSqlError &error);
    static void noteFailure(const QSqlDriver *driver, const QSqlError &error);
    static bool conflictNoted(const QSqlDatabase &db);

    // Changes each time a transaction begins or ends on the connection: a
    // prepared statement may be run again only within the same value.
    static quint64 epoch(const QSqlDatabase &db);

    // Runs unit in a new transaction and commits when it returns true. When
    // Firebird reports an update conflict (another counter changed the same
    // row meanwhile) the transaction is rolled back and the whole unit runs
    // again, up to attempts times. Inside an open scope the unit just joins it.
    static bool run(const QSqlDatabase &db, const std::function<bool()> &unit, QString *error = nullptr, int attempts = 5);
    // How many times run() met an update conflict in this process and
    // rolled its unit back to run it again (or to give up after the last try).
    static quint64 conflictsMet();

    // For tests that stop a process in the middle of a write: called on the
    // scope's connection just before an outermost scope commits (a read
    // scope's end excepted), while everything it wrote is still uncommitted.
    using BeforeCommit = std::function<void(const QSqlDatabase &db)>;
    static void setBeforeCommit(BeforeCommit hook);

private:
    friend class ReadScope;
    void finish(bool committed);
    QSqlDatabase m_db;
    bool m_active = false;
    bool m_joined = false;
    bool m_reading = false;
    QString m_error;
};

// Reads that belong together (a row and the figures shown with it, the rows
// of a report) in one transaction: they see the database as it stood at one
// moment, and they share the start and the end of a transaction that a read
// on its own pays for (on a database that forces its writes to disk, a
// write to the disk each), and the statements prepared for them. Nothing is
// to be written inside it; it commits when it goes. Inside an open scope it
// joins it.
class ReadScope
{
public:
    explicit ReadScope(const QSqlDatabase &db) : m_scope(db) { m_scope.m_reading = true; }
    explicit ReadScope(const QString &connectionName) : m_scope(connectionName) { m_scope.m_reading = true; }
    ~ReadScope() { m_scope.commit(); }
    ReadScope(const ReadScope &) = delete;
    ReadScope &operator=(const ReadScope &) = delete;

private:
    TransactionScope m_scope;
};

// Told when a transaction ends, so that cached rows written inside it can be
// read again after a rollback; and the moment its commit leaves for the
// server, the one moment a lost answer leaves the outcome unknown (tests
// cut the connection there).
class TransactionEvents : public QObject
{
    Q_OBJECT
public:
    static TransactionEvents *instance();

signals:
    void committing(const QString &connectionName);
    void rolledBack(const QString &connectionName);
    void committed(const QString &connectionName);
};

// A numbering column stepped in one statement,
// UPDATE table SET column = COALESCE(column, 0) + delta WHERE ... RETURNING column,
// so two counters never draw the same number. table and column are names the
// program writes, never typed text; where picks one row (all rows of a
// single-row table when it matches everything). Outside a transaction scope
// the step runs in its own and is retried on an update conflict; inside one
// a conflict makes TransactionScope::run start the unit over.
namespace Counter {
bool step(const QSqlDatabase &db, const QString &table, const QString &column, const Predicate &where,
          qint64 delta, qint64 *newValue, QString *error = nullptr);
// What a step that found no row of table to raise says.
QString noRowText(const QString &table);
}
