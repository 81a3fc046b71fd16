/*
 * Reaches the Firebird client library where Qt's driver stops short: creating a database, probing
 * an attachment, splitting and running scripts, and reading a prepared statement's plan. Engine
 * error texts are sorted into a Failure and turned into messages. The statement watch is one
 * Watchdog singleton. watchConnection records a timeout per driver, and each StatementWatch
 * registers an Active record under the watchdog's mutex for as long as it lives. A background
 * thread checks those records every 250 ms, first asking the server to cancel and later aborting
 * the attachment. It leaves lastTimeout and lastAbortAt behind, and errorText reads them to tell
 * which step ended a statement.
 */
#include "data/Firebird.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include <ibase.h>

namespace Firebird {

// How long after the watch closed a connection its errors are still its doing.
constexpr qint64 AbortMemoryMs = 15000;
// How long a server asked to cancel has before the connection is closed.
constexpr qint64 CancelGraceMs = 3000;

// fb_interpret moves vector forward one message at a time, each at most 512 bytes, until the
// status array runs out; the messages are joined one per line.
static QString statusText(const ISC_STATUS *status)
{
    QStringList parts;
    char buffer[512];
    const ISC_STATUS *vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector))
        parts << QString::fromLocal8Bit(buffer);
    return parts.join(QLatin1Char('\n'));
}

// a"b becomes "a""b".
QString quotedName(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// it's becomes 'it''s', a string literal for statements that take no parameters.
static QString quoted(const QString &text)
{
    QString t = text;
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
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray bytes = sql.toUtf8();
    // With zero database and transaction handles, execute_immediate of CREATE DATABASE creates the
    // file and leaves db attached, which is why success detaches.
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
    // A failed query, or no row, also gives empty text.
    if (q.exec(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'NETWORK_PROTOCOL') FROM RDB$DATABASE"))
        && q.next())
        return q.value(0).toString();
    return QString();
}

// A small state machine: quotes and comments hide semicolons, comments are dropped, and each
// semicolon in code ends a statement. For "a;-- x\nb;" the result is "a" and "b".
QStringList splitScript(const QString &script)
{
    QStringList out;
    QString current;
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
                // Blank pieces are dropped, so ";;" adds nothing.
                if (!current.trimmed().isEmpty())
                    out << current.trimmed();
                current.clear();
                continue;
            }
            break;
        case Single: if (c == QLatin1Char('\'')) state = Code; break;
        case Double: if (c == QLatin1Char('"')) state = Code; break;
        case Line:
            // The newline that ends a line comment is kept, so the words on either side stay
            // apart.
            if (c == QLatin1Char('\n')) { state = Code; current += c; }
            continue;
        case Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) { state = Code; ++i; }
            continue;
        }
        current += c;
    }
    // A last statement with no closing semicolon is still returned.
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
        if (!q.exec(sql)) {
            // The message holds the translated error and the first 200 characters of the failing
            // statement; the statements before it are already committed.
            if (error)
                *error = QStringLiteral("%1\n%2").arg(errorText(q.lastError()), sql.left(200));
            return false;
        }
    }
    return true;
}

namespace {

// A steady clock: only differences between two readings mean anything.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Written by the watch thread and read by errorText on other threads, hence atomics. Starting at
// -AbortMemoryMs makes no abort count as recent before the watch closes one.
std::atomic<qint64> lastAbortAt{-AbortMemoryMs};
std::atomic<int> lastTimeout{0};

QString timeoutText(int seconds)
{
    return QStringLiteral("O servidor não respondeu em %1 segundos; a operação foi cancelada.").arg(seconds);
}

QString abortText(int seconds)
{
    return QStringLiteral("O servidor não respondeu em %1 segundos; a conexão com ele foi encerrada.").arg(seconds);
}

// The engine says these in English whatever the installation: the operator
// reads what happened in Portuguese, and classify() still tells them apart.
const char *const LostText = "A conexão com o servidor do banco de dados caiu: o servidor parou ou a rede foi interrompida.";
const char *const UnreachableText = "O servidor do banco de dados não respondeu: ele está parado ou a rede está fora do ar.";

// A case-insensitive substring test; the first part found decides.
bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *p : parts)
        if (text.contains(QString::fromUtf8(p), Qt::CaseInsensitive))
            return true;
    return false;
}

}

// The first match wins, and the order matters. abortText holds "não respondeu em" as well as "a
// conexão com ele foi encerrada", yet it is sorted as ConnectionLost, because that test runs
// before the TimedOut one.
Failure classify(const QString &text)
{
    // The engine's own words (its message file is English on every
    // installation), and the program's words for what its watch did.
    if (containsAny(text, {"error reading data from the connection", "error writing data to the connection",
                           "connection lost to database", "connection shutdown", "invalid database handle",
                           "a conexão com ele foi encerrada", "banco de dados não está aberto", LostText})
        || (text.contains(QLatin1String("database"), Qt::CaseInsensitive) && text.contains(QLatin1String("shutdown"), Qt::CaseInsensitive)))
        return Failure::ConnectionLost;
    if (containsAny(text, {"unable to complete network request", "failed to establish a connection",
                           "connection rejected by remote interface", "failed to locate host machine", UnreachableText}))
        return Failure::ServerUnreachable;
    if (containsAny(text, {"operation was cancelled", "não respondeu em"}))
        return Failure::TimedOut;
    if (containsAny(text, {"user name and password are not defined"}))
        return Failure::LoginRefused;
    if (containsAny(text, {"error while trying to open file", "no such file or directory"}))
        return Failure::DatabaseMissing;
    if (containsAny(text, {"cannot transliterate", "malformed string"}))
        return Failure::Transliteration;
    return Failure::Other;
}

bool isConnectionLost(const QString &errorText)
{
    const Failure f = classify(errorText);
    return f == Failure::ConnectionLost || f == Failure::ServerUnreachable;
}

// The engine's own text is preferred over the driver's wrapped text.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    switch (classify(text)) {
    // Only the engine's "cancelled" wording is replaced, using the seconds of the last statement
    // the watch cancelled; the program's own timeout text passes through.
    case Failure::TimedOut:
        if (text.contains(QLatin1String("cancelled"), Qt::CaseInsensitive))
            return timeoutText(lastTimeout);
        break;
    case Failure::ConnectionLost:
        // Texts already in Portuguese pass unchanged. Otherwise an abort by the watch less than 15
        // s earlier is named as such. For example, an abort at t read at t + 4000 ms gives
        // abortText; read at t + 20000 ms it gives LostText.
        if (text.contains(u"não"))
            break;
        if (nowMs() - lastAbortAt < AbortMemoryMs)
            return abortText(lastTimeout);
        return QString::fromUtf8(LostText);
    case Failure::ServerUnreachable:
        return QString::fromUtf8(UnreachableText);
    case Failure::Transliteration:
        return QStringLiteral("O texto tem um caractere que o banco de dados não guarda "
                              "(ele aceita as letras e sinais do português, código Windows-1252).");
    default:
        break;
    }
    return text;
}

QByteArray attachParameters(const QString &user, const QString &password, int timeoutSeconds, const QByteArray &role)
{
    // A parameter block: a version byte, then tag, one length byte and value for each entry, so
    // each text is cut at 255 bytes.
    QByteArray dpb(1, char(isc_dpb_version1));
    auto add = [&dpb](char tag, const QByteArray &value) {
        dpb.append(tag);
        dpb.append(char(qMin<qsizetype>(value.size(), 255)));
        dpb.append(value.left(255));
    };
    add(isc_dpb_user_name, user.toUtf8());
    if (!password.isEmpty())
        add(isc_dpb_password, password.toUtf8());
    add(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    if (!role.isEmpty())
        add(isc_dpb_sql_role_name, role);
    if (timeoutSeconds > 0) {
        // The timeout is written as the raw bytes of an ISC_LONG, with its size as the length.
        const ISC_LONG t = timeoutSeconds;
        dpb.append(char(isc_dpb_connect_timeout));
        dpb.append(char(sizeof t));
        dpb.append(reinterpret_cast<const char *>(&t), sizeof t);
    }
    return dpb;
}

bool probe(const QString &database, const QString &user, const QString &password, int timeoutSeconds, QString *error)
{
    QByteArray dpb = attachParameters(user, password, timeoutSeconds);
    const QByteArray name = database.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    QElapsedTimer clock;
    clock.start();
    const bool ok = isc_attach_database(status, 0, name.constData(), &db, short(dpb.size()), dpb.constData()) == 0;
    // The password's bytes do not linger in the buffer.
    dpb.fill('\0');
    if (ok) {
        isc_detach_database(status, &db);
        return true;
    }
    if (error) {
        // A failure close to the limit counts as no answer. With 10 s, a failure after 9800 ms or
        // more gives the no-answer text; an earlier one gives the engine's status text.
        if (timeoutSeconds > 0 && clock.elapsed() >= timeoutSeconds * 1000 - 200)
            *error = QStringLiteral("O servidor não respondeu em %1 segundos.").arg(timeoutSeconds);
        else
            *error = statusText(status);
    }
    return false;
}

// The watch: one thread that looks at the statements under way a few times a
// second and cancels those that went too long without an answer.
struct StatementWatch::Active {
    isc_db_handle handle = 0;
    int seconds = 0;
    std::atomic<qint64> last{0};
    std::atomic<int> stage{0}; // 1 the server was asked to cancel, 2 the connection was closed
};

namespace {

// Created on first use; on destruction it sets stop under the mutex, wakes the thread and joins
// it.
class Watchdog
{
public:
    static Watchdog &instance()
    {
        static Watchdog dog;
        return dog;
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }
    // The thread starts once, the first time a connection is watched with positive seconds.
    void start()
    {
        if (!thread.joinable())
            thread = std::thread([this] { loop(); });
    }

    std::mutex mutex;
    QHash<const QSqlDriver *, int> seconds;       // the UI thread's
    std::vector<StatementWatch::Active *> active; // under mutex

private:
    void loop()
    {
        // The mutex is held for each whole pass and released only while waiting, so arm() and the
        // StatementWatch destructor wait for a pass to finish.
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop) {
            wake.wait_for(lock, std::chrono::milliseconds(250));
            const qint64 now = nowMs();
            std::vector<isc_db_handle> seen;
            // The innermost statement of a connection is the one that waits.
            for (auto it = active.rbegin(); it != active.rend(); ++it) {
                StatementWatch::Active *a = *it;
                if (std::find(seen.begin(), seen.end(), a->handle) != seen.end())
                    continue;
                seen.push_back(a->handle);
                const qint64 idle = now - a->last;
                const qint64 limit = qint64(a->seconds) * 1000;
                ISC_STATUS_ARRAY status{};
                isc_db_handle h = a->handle;
                // With 10 s, a statement idle for more than 10000 ms is asked to cancel. If it is
                // still at stage 1 after 13000 ms, the attachment is aborted. Stage 2 is final.
                if (a->stage == 0 && idle > limit) {
                    lastTimeout = a->seconds;
                    fb_cancel_operation(status, &h, fb_cancel_raise);
                    a->stage = 1;
                } else if (a->stage == 1 && idle > limit + CancelGraceMs) {
                    lastAbortAt = now;
                    fb_cancel_operation(status, &h, fb_cancel_abort);
                    a->stage = 2;
                }
            }
        }
    }

    std::condition_variable wake;
    std::thread thread;
    bool stop = false;
};

// A null or closed driver, or a handle that is not a uint, gives 0, which arm() treats as nothing
// to watch.
isc_db_handle handleOf(const QSqlDriver *driver)
{
    if (!driver || !driver->isOpen())
        return 0;
    const QVariant h = driver->handle();
    return h.canConvert<uint>() ? isc_db_handle(h.toUInt()) : 0;
}

}

// Keyed by the driver, so every copy of one QSqlDatabase shares the setting; zero or less removes
// the entry.
void watchConnection(const QSqlDatabase &db, int seconds)
{
    Watchdog &dog = Watchdog::instance();
    if (seconds > 0) {
        dog.seconds.insert(db.driver(), seconds);
        dog.start();
    } else {
        dog.seconds.remove(db.driver());
    }
}

int watchedSeconds(const QSqlDatabase &db) { return Watchdog::instance().seconds.value(db.driver(), 0); }

// Arms on the query's driver; the other constructor skips an invalid database.
StatementWatch::StatementWatch(const QSqlQuery &query) { arm(query.driver()); }

StatementWatch::StatementWatch(const QSqlDatabase &db)
{
    if (db.isValid())
        arm(db.driver());
}

void StatementWatch::arm(const QSqlDriver *driver)
{
    Watchdog &dog = Watchdog::instance();
    const int seconds = dog.seconds.value(driver, 0);
    // An unwatched or closed connection leaves m_active null, and then progress(), expired() and
    // the destructor do nothing.
    const isc_db_handle handle = seconds > 0 ? handleOf(driver) : 0;
    if (!handle)
        return;
    m_active = new Active;
    m_active->handle = handle;
    m_active->seconds = seconds;
    m_active->last = nowMs();
    std::lock_guard<std::mutex> lock(dog.mutex);
    dog.active.push_back(m_active);
}

StatementWatch::~StatementWatch()
{
    if (!m_active)
        return;
    Watchdog &dog = Watchdog::instance();
    {
        std::lock_guard<std::mutex> lock(dog.mutex);
        // The record leaves the list under the mutex before it is freed, so the watch thread never
        // reads a deleted record.
        dog.active.erase(std::remove(dog.active.begin(), dog.active.end(), m_active), dog.active.end());
    }
    delete m_active;
}

void StatementWatch::progress()
{
    if (m_active)
        m_active->last = nowMs();
}

// True from the first cancel request on, even if the server answered afterwards.
bool StatementWatch::expired() const { return m_active && m_active->stage > 0; }

bool isUpdateConflict(const QSqlError &error)
{
    const QString t = error.databaseText() + QLatin1Char(' ') + error.driverText();
    // The texts are matched case-insensitively, and the native error code is checked as well.
    return t.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("deadlock"), Qt::CaseInsensitive)
        || error.nativeErrorCode() == QLatin1String("-913");
}

QString statementPlan(const QSqlQuery &prepared)
{
    // The driver hands out its statement handle; the client library describes it.
    const QSqlResult *result = prepared.result();
    const QVariant handle = result ? result->handle() : QVariant();
    // The handle must hold exactly an isc_stmt_handle, and a null statement gives no plan.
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
    // The reply is the item tag, a 2-byte length read by isc_vax_integer, then the plan text from
    // byte 3; a length that would run past the buffer gives no plan.
    const int length = int(isc_vax_integer(buffer + 1, 2));
    if (length <= 0 || length > int(sizeof buffer) - 3)
        return QString();
    return QString::fromUtf8(buffer + 3, length).trimmed();
}

}
