/*
 * Firebird helpers beside the Qt SQL driver: creating a database, reading the connection's
 * protocol and a prepared statement's plan, splitting and running SQL scripts one statement at a
 * time, and turning driver errors into text or an update-conflict test. createDatabase and
 * statementPlan call the client library directly; the rest work through QSqlQuery and QSqlError.
 */
#include "Firebird.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <ibase.h>

namespace Firebird {

static QString statusText(const ISC_STATUS *status)
{
    QStringList parts;
    char buffer[512];
    const ISC_STATUS *vector = status;
    // Each call writes one message into the 512-byte buffer and moves vector past it; the loop
    // ends when no message is left.
    while (fb_interpret(buffer, sizeof buffer, &vector))
        parts << QString::fromLocal8Bit(buffer);
    return parts.join(QLatin1Char('\n'));
}

static QString quoted(const QString &text)
{
    QString t = text;
    // Example: O'Brien becomes 'O''Brien'.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool createDatabase(const QString &path, const QString &user, const QString &password,
                    const QString &charset, QString *error)
{
    // CREATE DATABASE takes no parameters; every value is a quoted literal.
    QString sql = QStringLiteral("CREATE DATABASE %1 USER %2").arg(quoted(path), quoted(user));
    if (!password.isEmpty())
        sql += QStringLiteral(" PASSWORD %1").arg(quoted(password));
    sql += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET %1").arg(charset);

    ISC_STATUS_ARRAY status{};
    // With both handles zero, execute_immediate creates the database and leaves db attached to it;
    // it is detached before returning.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray bytes = sql.toUtf8();
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, bytes.constData(), SQL_DIALECT_V6, nullptr)) {
        if (error)
            *error = statusText(status);
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}

QString networkProtocol(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') FROM RDB$DATABASE"))
        && q.next())
        return q.value(0).toString();
    // Empty when the query fails or returns no row.
    return QString();
}

QStringList splitScript(const QString &script)
{
    QStringList out;
    QString current;
    // Semicolons split statements only in Code. Quoted text is kept whole; comments are dropped,
    // except that a line comment keeps its ending newline.
    enum { Code, Single, Double, Line, Block } state = Code;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('\'')) state = Single;
            else if (c == QLatin1Char('"')) state = Double;
            else if (c == QLatin1Char('-') && next == QLatin1Char('-')) { state = Line; ++i; continue; }
            else if (c == QLatin1Char('/') && next == QLatin1Char('*')) { state = Block; ++i; continue; }
            else if (c == QLatin1Char(';')) {
                if (!current.trimmed().isEmpty())
                    out << current.trimmed();
                current.clear();
                continue;
            }
            break;
        // A doubled quote inside a literal ends it and at once reopens it, so the literal stays
        // whole.
        case Single: if (c == QLatin1Char('\'')) state = Code; break;
        case Double: if (c == QLatin1Char('"')) state = Code; break;
        case Line:
            if (c == QLatin1Char('\n')) { state = Code; current += c; }
            continue;
        case Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) { state = Code; ++i; }
            continue;
        }
        // Example: "a;-- x;\nb" gives a, then b: the semicolon inside the comment does not split.
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

bool runScript(QSqlDatabase &db, const QStringList &statements, QString *error)
{
    // DDL must be committed before later statements can use the new objects,
    // so each statement runs and commits by itself.
    for (const QString &sql : statements) {
        QSqlQuery q(db);
        // Stops at the first failure; the statements before it have already run.
        if (!q.exec(sql)) {
            if (error)
                *error = QStringLiteral("%1\n%2").arg(errorText(q.lastError()), sql.left(200));
            return false;
        }
    }
    return true;
}

QString errorText(const QSqlError &error)
{
    // The server's message is preferred; the driver's combined text is the fallback.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

bool isUpdateConflict(const QSqlError &error)
{
    const QString t = error.databaseText() + QLatin1Char(' ') + error.driverText();
    // A matching message text in either part, or native code -913, counts as a conflict.
    return t.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)
        || error.nativeErrorCode() == QLatin1String("-913");
}

QString statementPlan(const QSqlQuery &prepared)
{
    // The driver hands out its statement handle; the client library describes it.
    const QSqlResult *result = prepared.result();
    const QVariant handle = result ? result->handle() : QVariant();
    // The handle is used only when its stored type has the size of isc_stmt_handle and holds data;
    // otherwise the plan is empty.
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_stmt_handle)) || !handle.constData())
        return QString();
    isc_stmt_handle statement = *static_cast<const isc_stmt_handle *>(handle.constData());
    if (!statement)
        return QString();
    ISC_STATUS_ARRAY status;
    const char items[] = {isc_info_sql_get_plan};
    char buffer[16384];
    if (isc_dsql_sql_info(status, &statement, short(sizeof items), items, short(sizeof buffer), buffer) || buffer[0] != isc_info_sql_get_plan)
        return QString();
    // The reply is the item byte, a two-byte length and the plan text. A length that is not
    // positive or runs past the buffer after those 3 bytes gives empty.
    const int length = int(isc_vax_integer(buffer + 1, 2));
    if (length <= 0 || length > int(sizeof buffer) - 3)
        return QString();
    return QString::fromUtf8(buffer + 3, length).trimmed();
}

}
