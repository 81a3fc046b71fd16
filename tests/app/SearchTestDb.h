/*
 * Gives each search test a private copy of the pristine test database, opened on a named
 * connection that the destructor closes. An insert helper builds a bound INSERT from a map of
 * column to value. Call open before insert.
 */
#pragma once
#include "TestDb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// The searches' tests: a copy of the pristine database on a connection of
// their own, rows put in with bound statements.
class SearchTestDb
{
public:
    explicit SearchTestDb(const QString &connection)
        : m_connection(connection)
    {
    }
    ~SearchTestDb() { TestDb::close(m_connection); }

    bool open() { return TestDb::open(TestDb::copyPristine(m_dir), m_connection).isOpen(); }
    QString connection() const { return m_connection; }

    // Column names and bound values both follow the map's key order, so the i-th name matches the
    // i-th value. A failure logs a warning with the table name and returns false.
    bool insert(const QString &table, const QVariantMap &row)
    {
        QStringList marks;
        for (qsizetype i = 0; i < row.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q(QSqlDatabase::database(m_connection));
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const QVariant &value : row)
            q.addBindValue(value);
        if (!q.exec()) {
            qWarning("%s: %s", qPrintable(table), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
    QString m_connection;
};
