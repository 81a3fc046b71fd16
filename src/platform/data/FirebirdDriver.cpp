/*
 * Implements a Qt SQL driver over the Firebird C client API. FirebirdDriver owns a Private that
 * holds the attachment, an optional driver-wide transaction, a kept read-only read-committed
 * transaction for plain reads, the transactions that results start for themselves, and a cache of
 * idle prepared statements keyed by their SQL text. A FirebirdResult runs each statement in order:
 * prepare takes a statement from the cache or prepares one on the server; exec picks a
 * transaction, binds the values and executes; fetch reads rows through convertRow; release gives
 * the statement back to the cache. A generation counter, raised at each open and close, marks
 * statements of an earlier attachment as dead, so they are deleted rather than reused. A DDL
 * statement first empties the cache and ends the kept read transaction.
 */
#include "data/FirebirdDriver.h"

#include "data/Firebird.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <ibase.h>

namespace {

// Idle prepared statements kept per connection: every statement the program
// writes has a text of its own, and a few hundred cover them all; past that
// the one unused longest goes.
constexpr int KeptStatements = 400;
// Descriptor slots allocated before the first describe; when the server reports more columns or
// parameters than this, the descriptor is reallocated to the exact count and described again.
constexpr int FirstColumns = 32;

// A status vector reports an error when element 0 is isc_arg_gds (1) and element 1 holds a nonzero
// error code; callers test both this and the call's return value.
bool failed(const ISC_STATUS *status) { return status[0] == 1 && status[1] > 0; }

// As Qt's driver words its errors: its own text, the engine's lines joined by
// " - ", and the SQL code (-913 for an update conflict) as the native code.
QSqlError errorOf(const char *what, const ISC_STATUS *status, QSqlError::ErrorType type)
{
    // When isc_sqlcode yields -1, the native error code is left empty.
    const ISC_LONG code = isc_sqlcode(status);
    QString text;
    char buffer[512];
    const ISC_STATUS *vector = status;
    // fb_interpret writes one message per call into the 512-byte buffer, advances vector past it,
    // and returns 0 when no message is left.
    while (fb_interpret(buffer, sizeof buffer, &vector)) {
        if (!text.isEmpty())
            text += QLatin1String(" - ");
        text += QString::fromUtf8(buffer);
    }
    return QSqlError(QString::fromLatin1(what), text, type, code != -1 ? QString::number(code) : QString());
}

QSqlError plainError(const QString &what, QSqlError::ErrorType type) { return QSqlError(what, QString(), type); }

// What Qt's SQL layer takes for a null bound value.
bool isNullValue(const QVariant &v)
{
    // A QVariant holding an empty but non-null QString or QByteArray is not null here, so it binds
    // as an empty value and not as SQL NULL.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return v.toTime().isNull();
    case QMetaType::QDateTime: return v.toDateTime().isNull();
    default: return false;
    }
}

// The low bit of sqltype is the nullable flag, so it is masked off before matching. A negative
// scale marks a fixed-point column, which reads as Double: an SQL_LONG with scale -2 gives Double,
// and with scale 0 gives Int.
QMetaType::Type typeOf(int sqltype, bool scaled)
{
    switch (sqltype & ~1) {
    case SQL_VARYING:
    case SQL_TEXT: return QMetaType::QString;
    case SQL_LONG:
    case SQL_SHORT: return scaled ? QMetaType::Double : QMetaType::Int;
    case SQL_INT64: return scaled ? QMetaType::Double : QMetaType::LongLong;
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType::Double;
    case SQL_TIMESTAMP: return QMetaType::QDateTime;
    case SQL_TYPE_TIME: return QMetaType::QTime;
    case SQL_TYPE_DATE: return QMetaType::QDate;
    case SQL_ARRAY: return QMetaType::QVariantList;
    case SQL_BLOB: return QMetaType::QByteArray;
    case SQL_BOOLEAN: return QMetaType::Bool;
    default: return QMetaType::UnknownType;
    }
}

// The catalogue's field types (RDB$FIELDS.RDB$FIELD_TYPE).
QMetaType::Type catalogueType(int type, bool scaled)
{
    // Uses the same rule as typeOf: a negative scale turns the integer kinds into Double, and any
    // code not listed gives UnknownType.
    switch (type) {
    case 7:
    case 8: return scaled ? QMetaType::Double : QMetaType::Int;
    case 16: return scaled ? QMetaType::Double : QMetaType::LongLong;
    case 10:
    case 27: return QMetaType::Double;
    case 12: return QMetaType::QDate;
    case 13: return QMetaType::QTime;
    case 35: return QMetaType::QDateTime;
    case 14:
    case 37:
    case 40: return QMetaType::QString;
    case 23: return QMetaType::Bool;
    case 261: return QMetaType::QByteArray;
    default: return QMetaType::UnknownType;
    }
}

// ISC_DATE values are day counts from this date, both when toDate writes them and when fromDate
// reads them.
const QDate BaseDate(1858, 11, 17);

// A value of the engine's buffer, which need not be aligned for its type.
template <typename T>
T valueAt(const char *buffer)
{
    T x;
    std::memcpy(&x, buffer, sizeof x);
    return x;
}

// ISC_TIME counts units of a tenth of a millisecond, so milliseconds are multiplied by 10:
// 01:00:00 is 3,600,000 ms and becomes 36,000,000. fromTime divides by 10, dropping the finest
// digit.
ISC_DATE toDate(QDate d) { return ISC_DATE(BaseDate.daysTo(d)); }
ISC_TIME toTime(QTime t) { return ISC_TIME(QTime(0, 0).msecsTo(t)) * 10; }
QDate fromDate(ISC_DATE d) { return BaseDate.addDays(d); }
QTime fromTime(ISC_TIME t) { return QTime(0, 0).addMSecs(int(t / 10)); }

// A described set of columns or parameters with room for their values.
struct Descriptor
{
    // Allocated with calloc and released with free, so copying is deleted: two copies would free
    // the same block and share the same value pointers.
    XSQLDA *da = nullptr;
    // record() reads column names and types from this copy, because bind rewrites sqltype, sqllen
    // and sqldata of text parameters in da.
    std::vector<XSQLVAR> described; // as the server described them: binding changes the copy in da
    std::vector<char> data;
    std::vector<short> nulls;

    Descriptor() = default;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { std::free(da); }

    // Any previous da is freed, together with the sqldata and sqlind pointers set into it, so
    // makeRoom has to run after the last allocate and describe. At least one slot is allocated
    // even for zero. sqln is the capacity; the server fills in sqld.
    void allocate(int n)
    {
        std::free(da);
        n = qMax(1, n);
        da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
    }
    int count() const { return da ? da->sqld : 0; }

    void makeRoom()
    {
        // Every value gets its own slot, rounded up to a multiple of 8 bytes with a minimum of 8.
        // A VARCHAR slot also holds its 2-byte length prefix: sqllen 10 becomes 12 and rounds to
        // 16, and an INTEGER with sqllen 4 takes 8. The pointers into data and nulls stay valid
        // until the next makeRoom.
        const int n = count();
        size_t total = 0;
        std::vector<size_t> at(n);
        for (int i = 0; i < n; ++i) {
            const XSQLVAR &v = da->sqlvar[i];
            at[i] = total;
            size_t size = size_t(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
            total += (qMax<size_t>(size, 8) + 7) & ~size_t(7);
        }
        data.assign(total, 0);
        // nulls has at least one element even when n is 0.
        nulls.assign(size_t(qMax(1, n)), 0);
        for (int i = 0; i < n; ++i) {
            da->sqlvar[i].sqldata = data.data() + at[i];
            da->sqlvar[i].sqlind = &nulls[size_t(i)];
        }
        described.assign(da->sqlvar, da->sqlvar + n);
    }
    void restore()
    {
        // Undoes what bind did to the previous run's parameters, where text slots were pointed at
        // byte arrays that no longer exist, before the values are bound again.
        for (int i = 0; i < count(); ++i)
            da->sqlvar[i] = described[size_t(i)];
    }
};

// Whether a statement may run in the kept read-only, read-committed
// transaction: a plain SELECT (or WITH ... SELECT). Not one that locks its
// rows, nor one that reads the monitoring tables (a transaction sees them as
// they stood at its first look), nor one that asks about its own transaction.
bool isPlainRead(int type, const QString &sql)
{
    if (type != isc_info_sql_stmt_select)
        return false;
    // simplified collapses runs of whitespace, so "WITH   LOCK" still matches "WITH LOCK". The
    // match is plain text, so any of these words anywhere in the statement, even inside a literal
    // or a name, rules it out.
    const QString text = sql.simplified();
    // A block that gives rows is a SELECT to the engine, and may write.
    if (!text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && !text.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
        return false;
    static const char *const kept[] = {"WITH LOCK", "FOR UPDATE", "MON$", "CURRENT_TRANSACTION", "USER_TRANSACTION"};
    for (const char *word : kept)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return false;
    return true;
}

}

// One statement prepared on the server, with its descriptions; used by one
// result at a time and kept by the driver in between.
struct Statement
{
    // The exact text is the cache key; a text that differs only in spacing is a separate entry.
    QString sql;
    // Zero when the statement was never allocated or has been dropped.
    isc_stmt_handle handle = 0;
    int type = 0;
    Descriptor out;
    Descriptor in;
    bool cursor = false; // a cursor of it is open
    bool broken = false; // its last run failed: prepared again next time
    bool plainRead = false; // may run in the connection's kept read transaction
    // Compared with Private::generation: a mismatch means the statement was prepared on an
    // attachment that has since closed.
    quint64 generation = 0;
    // Stamped from Private::clock when the statement goes idle; the smallest value is evicted
    // first.
    quint64 lastUsed = 0;

    bool selects() const
    {
        // An EXECUTE PROCEDURE counts as selecting because it can return one row through the
        // output descriptor.
        return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd
            || type == isc_info_sql_stmt_exec_procedure;
    }
    void closeCursor()
    {
        if (!cursor)
            return;
        cursor = false;
        // DSQL_close closes only the cursor and keeps the statement prepared for reuse, unlike
        // DSQL_drop in drop().
        ISC_STATUS_ARRAY status{};
        // The transaction's end may have closed it already: nothing to tell.
        isc_dsql_free_statement(status, &handle, DSQL_close);
    }
    void drop()
    {
        if (!handle)
            return;
        ISC_STATUS_ARRAY status{};
        isc_dsql_free_statement(status, &handle, DSQL_drop);
        handle = 0;
    }
};

struct FirebirdDriver::Private
{
    // Zero while no attachment is open; many methods test it before calling the server.
    isc_db_handle db = 0;
    // The transaction that beginTransaction opens; while it is set, every result runs in it.
    isc_tr_handle trans = 0;
    quint64 generation = 0; // one per opening: statements of an earlier one are dead
    // Owns the Statement objects it points to: they are deleted in dropIdle, when evicted in
    // giveBack, or by the result that takes them.
    QHash<QString, Statement *> idle;
    // Increases with each give-back, which gives the order used for eviction.
    quint64 clock = 0;
    // Counts statements prepared on the server and statements taken from the cache since the last
    // open; open resets both.
    quint64 prepared = 0;
    quint64 reused = 0;
    QSet<isc_tr_handle> locals; // transactions of statements run outside the driver's
    // The kept transaction of the plain reads run outside the driver's: read
    // only and read committed (each read sees what was committed when it
    // ran), so a read costs no start and no commit of its own. The engine
    // starts such a transaction as committed already, so keeping it holds
    // back no garbage collection.
    isc_tr_handle reader = 0;

    ~Private() { dropIdle(); }

    bool startReader(ISC_STATUS *status)
    {
        if (reader)
            return true;
        // The parameter block asks for read only, read committed and record versions. The
        // transaction is started once and then shared by every plain read until dropReader ends
        // it.
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        if (isc_start_transaction(status, &reader, 1, &db, short(sizeof tpb), tpb) || failed(status)) {
            reader = 0;
            return false;
        }
        return true;
    }
    // Ends the kept read transaction: at the connection's end, and when a
    // read in it found the connection or the transaction gone (the next
    // read starts another).
    void dropReader()
    {
        if (!reader)
            return;
        ISC_STATUS_ARRAY status{};
        // A failed commit is followed by a rollback so the handle is released; reader is cleared
        // either way.
        if (isc_commit_transaction(status, &reader) || failed(status)) {
            ISC_STATUS_ARRAY again{};
            isc_rollback_transaction(again, &reader);
        }
        reader = 0;
    }

    std::unique_ptr<Statement> take(const QString &sql)
    {
        // Only one idle statement is kept per text, so two results running the same text at once
        // get two separate server statements.
        const auto it = idle.find(sql);
        if (it == idle.end())
            return nullptr;
        std::unique_ptr<Statement> st(it.value());
        idle.erase(it);
        ++reused;
        return st;
    }

    void giveBack(std::unique_ptr<Statement> st)
    {
        // The Statement is deleted when st goes out of scope, with no call to the server.
        if (st->generation != generation || !db) {
            // Its connection is gone and the handle with it.
            st->handle = 0;
            return;
        }
        st->closeCursor();
        // A broken statement, or a second copy of a text already idle, is freed on the server and
        // deleted instead of kept.
        if (st->broken || idle.contains(st->sql)) {
            st->drop();
            return;
        }
        st->lastUsed = ++clock;
        const QString sql = st->sql;
        idle.insert(sql, st.release());
        // Eviction scans the whole map for the smallest lastUsed. The statement just inserted
        // carries the highest clock value, so the one evicted is always an older one.
        if (idle.size() > KeptStatements) {
            auto oldest = idle.begin();
            for (auto it = idle.begin(); it != idle.end(); ++it)
                if (it.value()->lastUsed < oldest.value()->lastUsed)
                    oldest = it;
            oldest.value()->drop();
            delete oldest.value();
            idle.erase(oldest);
        }
    }

    void dropIdle()
    {
        for (Statement *st : std::as_const(idle)) {
            // Only statements of the current attachment have a handle the server still knows; the
            // rest are just deleted.
            if (st->generation == generation && db)
                st->drop();
            delete st;
        }
        idle.clear();
    }
};

class FirebirdResult : public QSqlResult
{
public:
    explicit FirebirdResult(const FirebirdDriver *driver) : QSqlResult(driver) {}
    ~FirebirdResult() override { release(); }

    QVariant handle() const override
    {
        // Empty while no statement is prepared.
        return m_st ? QVariant::fromValue<isc_stmt_handle>(m_st->handle) : QVariant();
    }

protected:
    bool prepare(const QString &query) override;
    bool exec() override;
    // Qt calls reset for a query run without placeholders, so it takes the same path as prepare
    // followed by exec.
    bool reset(const QString &query) override { return prepare(query) && exec(); }
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool fetch(int row) override;
    bool fetchNext() override { return fetch(at() + 1); }
    bool fetchPrevious() override { return fetch(at() - 1); }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override;
    // The row count is not known before every row has been fetched, and size reports it as
    // unknown.
    int size() override { return -1; }
    int numRowsAffected() override;
    QSqlRecord record() const override;
    // Ends the cursor and commits any transaction of its own, so the result stops holding server
    // resources.
    void detachFromResultSet() override { endRows(true); }

private:
    FirebirdDriver::Private *drv() const
    {
        // Returns null when QSqlResult has no driver.
        const auto *d = static_cast<const FirebirdDriver *>(driver());
        return d ? d->d : nullptr;
    }
    bool startLocal(FirebirdDriver::Private *p);
    void failedIn(isc_tr_handle trans, const QSqlError &error);
    bool endLocal(bool commit);
    void endRows(bool commit);
    void release();
    bool readRow(QVariantList *row);
    QVariantList convertRow();
    QVariant readBlob(const ISC_QUAD &id);
    bool writeBlob(XSQLVAR &var, const QByteArray &bytes);
    bool bind();
    const QVariantList *current() const;

    std::unique_ptr<Statement> m_st;
    // Also listed in Private::locals until it ends, so that close can roll it back.
    isc_tr_handle m_local = 0;  // the transaction of its own, outside the driver's
    isc_tr_handle m_runIn = 0;  // the transaction of the run under way
    // Set after executing a selecting statement, or a procedure that returned a row; cleared once
    // the rows run out or reading stops.
    bool m_more = false;        // rows may follow
    // True while the row that an EXECUTE PROCEDURE returned at execute has not yet been handed
    // out.
    bool m_procedureRow = false;
    QVariantList m_pending;     // an executed procedure's row
    // The first kept row has index m_read - m_rows.size().
    std::vector<QVariantList> m_rows; // rows read and kept: all (scrollable) or the current one
    int m_read = 0;             // rows read so far
    // The sqldata pointers of text parameters point into these arrays, so they must outlive the
    // execute call.
    std::vector<QByteArray> m_texts; // bound texts, alive for the run
};

bool FirebirdResult::startLocal(FirebirdDriver::Private *p)
{
    ISC_STATUS_ARRAY status{};
    m_local = 0;
    // Zero-length parameters give a transaction with the engine's default settings.
    if (isc_start_transaction(status, &m_local, 1, &p->db, 0, nullptr) || failed(status)) {
        m_local = 0;
        setLastError(errorOf("Could not start transaction", status, QSqlError::TransactionError));
        return false;
    }
    p->locals.insert(m_local);
    return true;
}

// After a failure of a run: a kept read transaction that the connection
// lost, or that the server no longer knows, goes, so that the next read
// starts another rather than failing on it too.
void FirebirdResult::failedIn(isc_tr_handle trans, const QSqlError &error)
{
    FirebirdDriver::Private *p = drv();
    // Acts only when the failure happened in the kept read transaction; local and driver
    // transactions are handled elsewhere.
    if (!p || !p->reader || trans != p->reader)
        return;
    const QString text = error.databaseText();
    // Firebird::isConnectionLost judges the engine's text; a message naming an invalid transaction
    // handle also counts.
    if (Firebird::isConnectionLost(text) || text.contains(QLatin1String("invalid transaction handle"), Qt::CaseInsensitive))
        p->dropReader();
}

bool FirebirdResult::endLocal(bool commit)
{
    if (!m_local)
        return true;
    FirebirdDriver::Private *p = drv();
    const isc_tr_handle was = m_local;
    // Cleared before the server call, so a failed commit does not leave the handle set for a
    // second attempt.
    m_local = 0;
    // A handle missing from locals was already rolled back by close, and the result has nothing
    // left to end.
    if (!p || !p->locals.remove(was))
        return true; // the connection closed and ended it
    isc_tr_handle h = was;
    ISC_STATUS_ARRAY status{};
    if (commit) {
        if (!isc_commit_transaction(status, &h) && !failed(status))
            return true;
        setLastError(errorOf("Unable to commit transaction", status, QSqlError::TransactionError));
    }
    ISC_STATUS_ARRAY again{};
    isc_rollback_transaction(again, &h);
    // Returns false only when a requested commit failed; a requested rollback returns true.
    return !commit;
}

void FirebirdResult::endRows(bool commit)
{
    m_more = false;
    m_procedureRow = false;
    if (m_st)
        m_st->closeCursor();
    endLocal(commit);
}

void FirebirdResult::release()
{
    // Reading is over, so the statement's own transaction commits.
    endRows(true);
    m_runIn = 0;
    m_rows.clear();
    m_read = 0;
    if (!m_st)
        return;
    // The statement goes back to the driver's cache, or is deleted when the result has no driver.
    if (FirebirdDriver::Private *p = drv())
        p->giveBack(std::move(m_st));
    else
        m_st->handle = 0; // the driver and its attachment are gone
    m_st.reset();
}

bool FirebirdResult::prepare(const QString &query)
{
    // release runs first, so preparing the same text again gives back the same cached statement,
    // which take then returns at once.
    release();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    FirebirdDriver::Private *p = drv();
    if (!p || !p->db)
        return false;
    // A cache hit needs no call to the server: the descriptions and buffers were kept.
    m_st = p->take(query);
    if (m_st) {
        setSelect(m_st->selects());
        return true;
    }
    auto st = std::make_unique<Statement>();
    st->sql = query;
    st->generation = p->generation;
    ISC_STATUS_ARRAY status{};
    // Handle allocation needs the attachment but no transaction; preparing does need one.
    if (isc_dsql_allocate_statement(status, &p->db, &st->handle) || failed(status)) {
        setLastError(errorOf("Could not allocate statement", status, QSqlError::StatementError));
        return false;
    }
    // A statement is prepared within a transaction: the driver's when one is
    // open, else the kept read transaction (preparing writes nothing).
    isc_tr_handle trans = p->trans;
    if (!trans) {
        if (!p->startReader(status)) {
            setLastError(errorOf("Could not start transaction", status, QSqlError::TransactionError));
            st->drop();
            return false;
        }
        trans = p->reader;
    }
    st->out.allocate(FirstColumns);
    const QByteArray text = query.toUtf8();
    // The output descriptor is described during prepare itself, with dialect 3 semantics.
    if (isc_dsql_prepare(status, &trans, &st->handle, 0, text.constData(), SQL_DIALECT_V6, st->out.da) || failed(status)) {
        setLastError(errorOf("Could not prepare statement", status, QSqlError::StatementError));
        failedIn(trans, lastError());
        st->drop();
        endLocal(false);
        return false;
    }
    // sqld greater than sqln means the first 32 slots were too few: a 40-column select gets 40
    // slots and a second describe.
    if (st->out.da->sqld > st->out.da->sqln) {
        st->out.allocate(st->out.da->sqld);
        if (isc_dsql_describe(status, &st->handle, SQL_DIALECT_V6, st->out.da) || failed(status)) {
            setLastError(errorOf("Could not describe statement", status, QSqlError::StatementError));
            st->drop();
            endLocal(false);
            return false;
        }
    }
    st->in.allocate(FirstColumns);
    // Input parameters are described separately, and grow the same way when there are more than
    // 32.
    bool described = !isc_dsql_describe_bind(status, &st->handle, SQL_DIALECT_V6, st->in.da) && !failed(status);
    if (described && st->in.da->sqld > st->in.da->sqln) {
        st->in.allocate(st->in.da->sqld);
        described = !isc_dsql_describe_bind(status, &st->handle, SQL_DIALECT_V6, st->in.da) && !failed(status);
    }
    if (!described) {
        setLastError(errorOf("Could not describe input statement", status, QSqlError::StatementError));
        st->drop();
        endLocal(false);
        return false;
    }
    const char item = isc_info_sql_stmt_type;
    char info[16] = {};
    if (isc_dsql_sql_info(status, &st->handle, 1, &item, short(sizeof info), info) || failed(status)) {
        setLastError(errorOf("Could not get query info", status, QSqlError::StatementError));
        st->drop();
        endLocal(false);
        return false;
    }
    // The reply is the item byte, a 2-byte little-endian length, then the value: a length of 1
    // puts the statement type in info[3].
    if (info[0] == isc_info_sql_stmt_type) {
        const short length = short(isc_vax_integer(info + 1, 2));
        st->type = int(isc_vax_integer(info + 3, length));
    }
    // Runs only after the final describes, since allocate would drop the buffers set here.
    st->out.makeRoom();
    st->in.makeRoom();
    st->plainRead = isPlainRead(st->type, query);
    ++p->prepared;
    m_st = std::move(st);
    setSelect(m_st->selects());
    return true;
}

bool FirebirdResult::writeBlob(XSQLVAR &var, const QByteArray &bytes)
{
    FirebirdDriver::Private *p = drv();
    ISC_STATUS_ARRAY status{};
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    // The blob is created in the transaction of the run under way, which has to be set before bind
    // runs.
    if (isc_create_blob2(status, &p->db, &m_runIn, &blob, &id, 0, nullptr) || failed(status)) {
        setLastError(errorOf("Unable to create BLOB", status, QSqlError::StatementError));
        return false;
    }
    // isc_put_segment takes an unsigned short length, so data goes in pieces: 40,000 bytes are
    // written as 16,384, 16,384 and 7,232. An empty array writes no segment and gives an empty
    // blob.
    constexpr int Segment = 16384;
    for (qsizetype at = 0; at < bytes.size(); at += Segment) {
        const unsigned short n = static_cast<unsigned short>(qMin<qsizetype>(Segment, bytes.size() - at));
        if (isc_put_segment(status, &blob, n, bytes.constData() + at) || failed(status)) {
            setLastError(errorOf("Unable to write BLOB", status, QSqlError::StatementError));
            ISC_STATUS_ARRAY again{};
            isc_cancel_blob(again, &blob);
            return false;
        }
    }
    if (isc_close_blob(status, &blob) || failed(status)) {
        setLastError(errorOf("Unable to write BLOB", status, QSqlError::StatementError));
        return false;
    }
    // The parameter carries only the new blob's id; the engine attaches the blob to the row at
    // execute.
    std::memcpy(var.sqldata, &id, sizeof id);
    return true;
}

bool FirebirdResult::bind()
{
    Descriptor &in = m_st->in;
    in.restore();
    m_texts.clear();
    // Fewer values than parameters is allowed: the missing ones are bound as null.
    const QVariantList values = boundValues();
    const int n = in.count();
    if (values.size() > n) {
        setLastError(plainError(QStringLiteral("Parameter count mismatch"), QSqlError::StatementError));
        return false;
    }
    // The reserve keeps m_texts from reallocating during the loop, so the reference taken after
    // each push_back stays valid.
    m_texts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = in.da->sqlvar[i];
        // Every parameter takes a null: a column that refuses one says so.
        v.sqltype = short(v.sqltype | 1);
        if (i >= values.size() || isNullValue(values.at(i))) {
            *v.sqlind = -1;
            continue;
        }
        *v.sqlind = 0;
        const QVariant &val = values.at(i);
        // A negative scale makes the value an integer count of the smallest unit: 12.5 for scale
        // -2 is written as 1250, and the cast drops any fraction beyond the scale.
        const double scale = v.sqlscale < 0 ? std::pow(10.0, -v.sqlscale) : 1.0;
        switch (v.sqltype & ~1) {
        case SQL_INT64: {
            const qint64 x = v.sqlscale < 0 ? qint64(val.toDouble() * scale) : val.toLongLong();
            std::memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case SQL_LONG: {
            // An SQL_LONG whose sqllen is not 4 is written as a 64-bit integer, without scaling.
            if (v.sqllen == 4) {
                const qint32 x = v.sqlscale < 0 ? qint32(val.toDouble() * scale) : qint32(val.toInt());
                std::memcpy(v.sqldata, &x, sizeof x);
            } else {
                const qint64 x = val.toLongLong();
                std::memcpy(v.sqldata, &x, sizeof x);
            }
            break;
        }
        case SQL_SHORT: {
            const short x = v.sqlscale < 0 ? short(val.toDouble() * scale) : short(val.toInt());
            std::memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case SQL_FLOAT: {
            const float x = val.toFloat();
            std::memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case SQL_DOUBLE: {
            const double x = val.toDouble();
            std::memcpy(v.sqldata, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = val.toDateTime();
            ISC_TIMESTAMP ts;
            ts.timestamp_date = toDate(dt.date());
            ts.timestamp_time = toTime(dt.time());
            std::memcpy(v.sqldata, &ts, sizeof ts);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME t = toTime(val.toTime());
            std::memcpy(v.sqldata, &t, sizeof t);
            break;
        }
        case SQL_TYPE_DATE: {
            const ISC_DATE d = toDate(val.toDate());
            std::memcpy(v.sqldata, &d, sizeof d);
            break;
        }
        case SQL_VARYING:
        case SQL_TEXT: {
            // Passed as it is, at its own length: the engine fits it to the
            // column or says it does not fit.
            m_texts.push_back(val.toString().toUtf8());
            const QByteArray &bytes = m_texts.back();
            // sqllen is a short, so 32767 bytes of UTF-8 is the longest text that can be
            // described.
            if (bytes.size() > 32767) {
                setLastError(plainError(QStringLiteral("Texto longo demais para o banco de dados."), QSqlError::StatementError));
                return false;
            }
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(bytes.size());
            v.sqldata = const_cast<char *>(bytes.constData());
            break;
        }
        case SQL_BLOB:
            // Creates the blob on the server now, so a failure here stops the run before execute.
            if (!writeBlob(v, val.toByteArray()))
                return false;
            break;
        case SQL_BOOLEAN: {
            const FB_BOOLEAN b = val.toBool() ? 1 : 0;
            std::memcpy(v.sqldata, &b, sizeof b);
            break;
        }
        // Carries no value of its own; only the null indicator matters.
        case SQL_NULL:
            break;
        default:
            setLastError(plainError(QStringLiteral("Tipo de parâmetro sem suporte: %1").arg(v.sqltype & ~1),
                                    QSqlError::StatementError));
            return false;
        }
    }
    return true;
}

bool FirebirdResult::exec()
{
    if (!m_st)
        return false;
    FirebirdDriver::Private *p = drv();
    if (!p || !p->db)
        return false;
    // close raised the generation since this statement was prepared, so its handle is no longer
    // valid on the server.
    if (m_st->generation != p->generation) {
        // Prepared on a connection since closed (connected again): prepared
        // again on this one, with the values bound to it.
        const QString sql = m_st->sql;
        // Taken before prepare so the same values can be bound again by position to the new
        // statement.
        const QVariantList values = boundValues();
        if (!prepare(sql))
            return false;
        for (int i = 0; i < values.size(); ++i)
            bindValue(i, values.at(i), QSql::In);
    }
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    m_rows.clear();
    m_read = 0;
    m_pending.clear();
    m_more = false;
    m_procedureRow = false;
    m_st->closeCursor();
    // Order of choice: the driver's open transaction, else the kept read transaction for a plain
    // read, else a transaction of this result's own.
    if (p->trans) {
        // A transaction left from an earlier run is committed before the driver's transaction is
        // used.
        endLocal(true);
        m_runIn = p->trans;
    } else if (m_st->plainRead) {
        endLocal(true);
        ISC_STATUS_ARRAY status{};
        if (!p->startReader(status)) {
            setLastError(errorOf("Could not start transaction", status, QSqlError::TransactionError));
            return false;
        }
        m_runIn = p->reader;
    } else {
        // A transaction of its own; one left from an earlier run is done with.
        endLocal(true);
        if (!startLocal(p))
            return false;
        m_runIn = m_local;
    }
    // Runs before binding, so the cache is empty and the reader gone by the time the DDL executes.
    if (m_st->type == isc_info_sql_stmt_ddl) {
        // A statement kept on the table would hold it "in use", and so does
        // a transaction that read it until it ends.
        p->dropIdle();
        p->dropReader();
    }
    if (!bind()) {
        endLocal(false);
        m_runIn = 0;
        return false;
    }
    ISC_STATUS_ARRAY status{};
    const bool procedure = m_st->type == isc_info_sql_stmt_exec_procedure;
    const bool selects = m_st->selects();
    // execute2 fills the output descriptor at once with a procedure's single row, when it has
    // output columns.
    if (procedure)
        isc_dsql_execute2(status, &m_runIn, &m_st->handle, SQL_DIALECT_V6, m_st->in.da,
                          m_st->out.count() ? m_st->out.da : nullptr);
    else
        isc_dsql_execute(status, &m_runIn, &m_st->handle, SQL_DIALECT_V6, m_st->in.da);
    // The engine has read the bound texts once execute returns.
    m_texts.clear();
    if (failed(status)) {
        const QSqlError err = errorOf("Unable to execute query", status, QSqlError::StatementError);
        setLastError(err);
        // Another counter's change leaves the statement as good as it was;
        // anything else may come from a statement the schema left behind.
        if (err.nativeErrorCode() != QLatin1String("-913"))
            m_st->broken = true;
        failedIn(m_runIn, err);
        endLocal(false);
        m_runIn = 0;
        return false;
    }
    if (procedure && m_st->out.count()) {
        m_pending = convertRow();
        m_procedureRow = true;
    }
    // A select keeps its cursor, and any transaction of its own, open until the last row is read
    // or the result is released.
    if (selects && !procedure) {
        m_st->cursor = true;
        m_more = true;
    } else {
        m_more = m_procedureRow;
        // A statement that gives no cursor commits its own transaction right away, so each such
        // run commits alone; if that commit fails, exec fails too.
        if (m_local && !endLocal(true)) {
            m_more = m_procedureRow = false;
            m_runIn = 0;
            return false;
        }
    }
    setActive(true);
    return true;
}

QVariant FirebirdResult::readBlob(const ISC_QUAD &quad)
{
    FirebirdDriver::Private *p = drv();
    ISC_STATUS_ARRAY status{};
    isc_blob_handle blob = 0;
    ISC_QUAD id = quad;
    // The blob is read in the transaction of the run, which is still open while rows are being
    // read.
    if (isc_open_blob2(status, &p->db, &m_runIn, &blob, &id, 0, nullptr) || failed(status)) {
        setLastError(errorOf("Unable to open BLOB", status, QSqlError::StatementError));
        return QVariant();
    }
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS r = isc_get_segment(status, &blob, &got, sizeof buffer, buffer);
        // isc_segment means the buffer filled before the segment ended; the rest comes on the next
        // call.
        if (r == 0 || status[1] == isc_segment) {
            bytes.append(buffer, got);
            continue;
        }
        if (status[1] == isc_segstr_eof)
            break;
        setLastError(errorOf("Unable to read BLOB", status, QSqlError::StatementError));
        ISC_STATUS_ARRAY again{};
        isc_close_blob(again, &blob);
        return QVariant();
    }
    ISC_STATUS_ARRAY closing{};
    isc_close_blob(closing, &blob);
    // An empty blob still gives a non-null empty array, so it is not taken for NULL; a read error
    // gives a null QVariant instead.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

QVariantList FirebirdResult::convertRow()
{
    const XSQLDA *da = m_st->out.da;
    QVariantList row;
    row.reserve(da->sqld);
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR &v = da->sqlvar[i];
        const bool scaled = v.sqlscale < 0;
        // A null value still carries its column's type, so QVariant::metaType matches the non-null
        // rows.
        if ((v.sqltype & 1) && *v.sqlind == -1) {
            row.append(QVariant(QMetaType(typeOf(v.sqltype, scaled))));
            continue;
        }
        const char *buf = v.sqldata;
        auto scaledValue = [&](qint64 raw) -> QVariant {
            // HighPrecision gives the exact decimal as text. Raw -1234 at scale -2 gives "1234",
            // then "12.34", then "-12.34"; raw 5 pads to "005" and gives "0.05". Otherwise the
            // double 12.34 is returned.
            if (numericalPrecisionPolicy() == QSql::HighPrecision) {
                const int places = -v.sqlscale;
                QString digits = QString::number(qAbs(raw)).rightJustified(places + 1, QLatin1Char('0'));
                digits.insert(digits.size() - places, QLatin1Char('.'));
                return raw < 0 ? QLatin1Char('-') + digits : digits;
            }
            return double(raw) / std::pow(10.0, -v.sqlscale);
        };
        switch (v.sqltype & ~1) {
        case SQL_VARYING:
            // A VARCHAR slot starts with its 2-byte length, followed by that many bytes.
            row.append(QString::fromUtf8(buf + 2, valueAt<short>(buf)));
            break;
        case SQL_TEXT:
            // A CHAR value is taken at the full declared sqllen bytes.
            row.append(QString::fromUtf8(buf, v.sqllen));
            break;
        case SQL_SHORT:
            row.append(scaled ? scaledValue(valueAt<short>(buf)) : QVariant(int(valueAt<short>(buf))));
            break;
        case SQL_LONG: {
            // An SQL_LONG described with 8 bytes is read as a 64-bit integer.
            const qint64 x = v.sqllen == 8 ? valueAt<qint64>(buf) : valueAt<qint32>(buf);
            row.append(scaled ? scaledValue(x) : v.sqllen == 8 ? QVariant(qlonglong(x)) : QVariant(int(x)));
            break;
        }
        case SQL_INT64:
            row.append(scaled ? scaledValue(valueAt<qint64>(buf)) : QVariant(qlonglong(valueAt<qint64>(buf))));
            break;
        case SQL_FLOAT:
            row.append(double(valueAt<float>(buf)));
            break;
        case SQL_DOUBLE:
            row.append(valueAt<double>(buf));
            break;
        case SQL_TYPE_DATE:
            row.append(fromDate(valueAt<ISC_DATE>(buf)));
            break;
        case SQL_TYPE_TIME:
            row.append(fromTime(valueAt<ISC_TIME>(buf)));
            break;
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP x = valueAt<ISC_TIMESTAMP>(buf);
            row.append(QDateTime(fromDate(x.timestamp_date), fromTime(x.timestamp_time)));
            break;
        }
        case SQL_BLOB:
            // Each blob column is read in full during the fetch, one server round trip per
            // segment.
            row.append(readBlob(valueAt<ISC_QUAD>(buf)));
            break;
        case SQL_BOOLEAN:
            row.append(bool(*reinterpret_cast<const FB_BOOLEAN *>(buf)));
            break;
        default:
            row.append(QVariant());
            break;
        }
    }
    return row;
}

bool FirebirdResult::readRow(QVariantList *row)
{
    if (!m_more || !m_st)
        return false;
    // A procedure has no cursor: the row captured at execute is handed out once, and no more rows
    // follow.
    if (m_st->type == isc_info_sql_stmt_exec_procedure) {
        m_more = false;
        if (!m_procedureRow)
            return false;
        m_procedureRow = false;
        *row = std::move(m_pending);
        m_pending.clear();
        return true;
    }
    ISC_STATUS_ARRAY status{};
    // isc_dsql_fetch returns 100 once the cursor has no more rows.
    const ISC_STATUS r = isc_dsql_fetch(status, &m_st->handle, SQL_DIALECT_V6, m_st->out.da);
    if (r == 100) {
        // The last row: the statement's own transaction ends with it.
        endRows(true);
        return false;
    }
    if (failed(status)) {
        setLastError(errorOf("Could not fetch next item", status, QSqlError::StatementError));
        failedIn(m_runIn, lastError());
        endRows(false);
        return false;
    }
    *row = convertRow();
    return true;
}

bool FirebirdResult::fetch(int i)
{
    if (!isActive() || i < 0)
        return false;
    const int kept = int(m_rows.size());
    // Rows before first have been discarded. Forward-only, after 5 rows only row 4 is kept, so
    // first is 4 and fetch(3) fails; a scrollable result keeps every row, and first stays 0.
    const int first = m_read - kept;
    if (i < first)
        return false; // forward only: gone by
    // Reads forward until row i has been read; at() is left where it was when a read fails.
    while (i >= m_read) {
        QVariantList row;
        if (!readRow(&row))
            return false;
        if (isForwardOnly())
            m_rows.clear();
        m_rows.push_back(std::move(row));
        ++m_read;
    }
    setAt(i);
    return true;
}

bool FirebirdResult::fetchLast()
{
    if (!isActive())
        return false;
    QVariantList row;
    // Reads every remaining row; forward-only keeps only the last.
    while (readRow(&row)) {
        if (isForwardOnly())
            m_rows.clear();
        m_rows.push_back(std::move(row));
        ++m_read;
    }
    // An empty result, with no row ever read, has no last row.
    if (m_read == 0)
        return false;
    setAt(m_read - 1);
    return true;
}

const QVariantList *FirebirdResult::current() const
{
    // Maps the position at() to the kept rows, using the same first-row index as fetch.
    const int index = at() - (m_read - int(m_rows.size()));
    if (at() < 0 || index < 0 || index >= int(m_rows.size()))
        return nullptr;
    return &m_rows[size_t(index)];
}

QVariant FirebirdResult::data(int field)
{
    const QVariantList *row = current();
    if (!row || field < 0 || field >= row->size())
        return QVariant();
    return row->at(field);
}

bool FirebirdResult::isNull(int field)
{
    const QVariantList *row = current();
    // A missing row or field counts as null.
    return !row || field < 0 || field >= row->size() || row->at(field).isNull();
}

int FirebirdResult::numRowsAffected()
{
    if (!m_st)
        return -1;
    char wanted;
    bool procedure = false;
    switch (m_st->type) {
    case isc_info_sql_stmt_select: wanted = isc_info_req_select_count; break;
    case isc_info_sql_stmt_update: wanted = isc_info_req_update_count; break;
    case isc_info_sql_stmt_delete: wanted = isc_info_req_delete_count; break;
    case isc_info_sql_stmt_insert: wanted = isc_info_req_insert_count; break;
    // A procedure sums the insert, update and delete counts instead of taking one of them.
    case isc_info_sql_stmt_exec_procedure: procedure = true; wanted = 0; break;
    default: return -1;
    }
    const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    ISC_STATUS_ARRAY status{};
    if (isc_dsql_sql_info(status, &m_st->handle, short(sizeof items), items, short(sizeof buffer), buffer) || failed(status)) {
        setLastError(errorOf("Could not get statement info", status, QSqlError::StatementError));
        return -1;
    }
    int result = -1;
    // The reply starts with the isc_info_sql_records byte and a 2-byte length, so its sub-items
    // begin at offset 3. Each sub-item is a type byte, a 2-byte length and a value.
    for (const char *at = buffer + 3; at < buffer + sizeof buffer - 3 && *at != isc_info_end;) {
        const char type = *at++;
        const short length = short(isc_vax_integer(at, 2));
        at += 2;
        const int value = int(isc_vax_integer(at, length));
        at += length;
        if (procedure) {
            // A procedure (or a change with RETURNING) counts every row it changed.
            if (type == isc_info_req_insert_count || type == isc_info_req_update_count || type == isc_info_req_delete_count)
                result = qMax(result, 0) + value;
        } else if (type == wanted) {
            result = value;
            break;
        }
    }
    return result;
}

QSqlRecord FirebirdResult::record() const
{
    QSqlRecord rec;
    if (!m_st)
        return rec;
    const Descriptor &out = m_st->out;
    for (int i = 0; i < out.count(); ++i) {
        // Reads the server's description, which bind does not alter.
        const XSQLVAR &v = out.described[size_t(i)];
        QSqlField f(QString::fromUtf8(v.aliasname, v.aliasname_length).simplified(),
                    QMetaType(typeOf(v.sqltype, v.sqlscale < 0)), QString::fromUtf8(v.relname, v.relname_length));
        f.setLength(v.sqllen);
        f.setPrecision(qAbs(v.sqlscale));
        // The nullable bit of sqltype decides whether a value is required.
        f.setRequiredStatus((v.sqltype & 1) == 0 ? QSqlField::Required : QSqlField::Optional);
        rec.append(f);
    }
    return rec;
}

FirebirdDriver::FirebirdDriver(QObject *parent)
    : QSqlDriver(parent)
    , d(new Private)
{
}

FirebirdDriver::~FirebirdDriver()
{
    // Closes before deleting d, since close works through it.
    close();
    delete d;
}

bool FirebirdDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
    case BLOB:
    // QuerySize is not reported, in line with size() returning -1.
    case LowPrecisionNumbers:
        return true;
    default:
        return false;
    }
}

bool FirebirdDriver::open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
                          const QString &options)
{
    if (isOpen())
        close();
    QByteArray role;
    int timeout = 0;
    // Options are name=value pairs separated by ';' and matched without regard to case; parts
    // without a name, and unknown names, are ignored. The role is cut to 255 bytes, and a negative
    // timeout becomes 0.
    for (const QString &part : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = part.left(eq).simplified();
        const QString value = part.mid(eq + 1).simplified();
        if (name.compare(QLatin1String("ISC_DPB_SQL_ROLE_NAME"), Qt::CaseInsensitive) == 0)
            role = value.toUtf8().left(255);
        else if (name.compare(QLatin1String("ISC_DPB_CONNECT_TIMEOUT"), Qt::CaseInsensitive) == 0)
            timeout = qMax(0, value.toInt());
    }
    QByteArray dpb = Firebird::attachParameters(user, password, timeout, role);
    QString name;
    // A host gives the prefix "host:" or "host/port:": host db1 with port 3051 and database
    // employee gives "db1/3051:employee".
    if (!host.isEmpty())
        name = host + (port != -1 ? QStringLiteral("/%1").arg(port) : QString()) + QLatin1Char(':');
    name += db;
    const QByteArray path = name.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    const bool ok = !isc_attach_database(status, 0, path.constData(), &handle, short(dpb.size()), dpb.constData())
                    && !failed(status);
    // The password's bytes do not linger in the buffer.
    dpb.fill('\0');
    if (!ok) {
        setLastError(errorOf("Error opening database", status, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    // close has already reset the state of any earlier attachment; the raised generation sets this
    // attachment apart from it.
    d->db = handle;
    d->trans = 0;
    d->reader = 0;
    ++d->generation;
    d->prepared = d->reused = 0;
    setOpen(true);
    setOpenError(false);
    return true;
}

void FirebirdDriver::close()
{
    if (!isOpen() && !d->db)
        return;
    // Idle statements are freed while the attachment still exists, since freeing them needs it.
    d->dropIdle();
    ISC_STATUS_ARRAY status{};
    // An attachment detaches only with no transaction open: what was not
    // committed is rolled back.
    for (isc_tr_handle h : std::as_const(d->locals)) {
        ISC_STATUS_ARRAY s{};
        isc_rollback_transaction(s, &h);
    }
    d->locals.clear();
    d->dropReader();
    if (d->trans) {
        isc_rollback_transaction(status, &d->trans);
        d->trans = 0;
    }
    // Every transaction has been ended above, so the detach is not refused for open transactions.
    if (d->db)
        isc_detach_database(status, &d->db);
    d->db = 0;
    // Raised again so results still holding statements see them as dead: giveBack deletes them,
    // and exec prepares them again after a reopen.
    ++d->generation;
    setOpen(false);
    setOpenError(false);
}

QSqlResult *FirebirdDriver::createResult() const { return new FirebirdResult(this); }

bool FirebirdDriver::beginTransaction()
{
    // Only one driver transaction can be open at a time; a second begin fails until it commits or
    // rolls back.
    if (!isOpen() || isOpenError() || d->trans)
        return false;
    ISC_STATUS_ARRAY status{};
    if (isc_start_transaction(status, &d->trans, 1, &d->db, 0, nullptr) || failed(status)) {
        d->trans = 0;
        setLastError(errorOf("Could not start transaction", status, QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool FirebirdDriver::commitTransaction()
{
    if (!isOpen() || isOpenError() || !d->trans)
        return false;
    ISC_STATUS_ARRAY status{};
    if (isc_commit_transaction(status, &d->trans) || failed(status)) {
        // Still open: the caller rolls it back.
        setLastError(errorOf("Unable to commit transaction", status, QSqlError::TransactionError));
        return false;
    }
    // Cleared only on success.
    d->trans = 0;
    return true;
}

bool FirebirdDriver::rollbackTransaction()
{
    if (!isOpen() || isOpenError() || !d->trans)
        return false;
    ISC_STATUS_ARRAY status{};
    const bool ok = !isc_rollback_transaction(status, &d->trans) && !failed(status);
    // Whatever the answer, the transaction is over for this side (a lost
    // connection took it with it).
    d->trans = 0;
    if (!ok)
        setLastError(errorOf("Unable to rollback transaction", status, QSqlError::TransactionError));
    return ok;
}

QStringList FirebirdDriver::tables(QSql::TableType type) const
{
    QStringList out;
    if (!isOpen())
        return out;
    QStringList kinds;
    // The chosen kinds are joined with OR, and with no kind chosen no query is run.
    if (type & QSql::SystemTables)
        kinds << QStringLiteral("RDB$SYSTEM_FLAG <> 0");
    if (type & QSql::Tables)
        kinds << QStringLiteral("(RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL)");
    if (type & QSql::Views)
        kinds << QStringLiteral("(RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NOT NULL)");
    if (kinds.isEmpty())
        return out;
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    // TRIM removes the trailing blanks of the name column, so the names come back unpadded.
    if (!q.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE ") + kinds.join(QStringLiteral(" OR "))))
        return out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QSqlRecord FirebirdDriver::record(const QString &tableName) const
{
    QSqlRecord rec;
    if (!isOpen())
        return rec;
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT TRIM(a.RDB$FIELD_NAME), b.RDB$FIELD_TYPE, b.RDB$FIELD_LENGTH, b.RDB$FIELD_SCALE, "
                             "b.RDB$FIELD_PRECISION, a.RDB$NULL_FLAG FROM RDB$RELATION_FIELDS a "
                             "JOIN RDB$FIELDS b ON b.RDB$FIELD_NAME = a.RDB$FIELD_SOURCE "
                             "WHERE a.RDB$RELATION_NAME = ? ORDER BY a.RDB$FIELD_POSITION"));
    // A quoted name is looked up exactly, without its quotes; an unquoted one is upper-cased to
    // match how the catalogue stores unquoted identifiers.
    const QString table = isIdentifierEscaped(tableName, TableName) ? stripDelimiters(tableName, TableName)
                                                                     : tableName.toUpper();
    q.addBindValue(table);
    if (!q.exec())
        return rec;
    while (q.next()) {
        const int scale = q.value(3).toInt();
        QSqlField f(q.value(0).toString(), QMetaType(catalogueType(q.value(1).toInt(), scale < 0)), table);
        f.setLength(q.value(2).toInt());
        f.setPrecision(qAbs(scale));
        // A column is required when the catalogue's null flag is positive.
        f.setRequired(q.value(5).toInt() > 0);
        rec.append(f);
    }
    return rec;
}

QString FirebirdDriver::escapeIdentifier(const QString &identifier, IdentifierType type) const
{
    QString res = identifier;
    if (!identifier.isEmpty() && !isIdentifierEscaped(identifier, type)) {
        // Embedded quotes are doubled before wrapping, and each dot splits the name into
        // separately quoted parts: schema.table becomes "schema"."table".
        res.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        res.prepend(QLatin1Char('"')).append(QLatin1Char('"'));
        res.replace(QLatin1Char('.'), QStringLiteral("\".\""));
    }
    return res;
}

QString FirebirdDriver::formatValue(const QSqlField &field, bool trimStrings) const
{
    // Parts are not zero-padded except the milliseconds: 9:05:03.007 on 2024-01-02 gives '2024-1-2
    // 9:5:3.007'. The padding call also truncates a longer value to 3 characters.
    auto date = [](QDate d) { return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day()); };
    auto time = [](QTime t) {
        return QStringLiteral("%1:%2:%3.%4").arg(t.hour()).arg(t.minute()).arg(t.second())
            .arg(QString::number(t.msec()).rightJustified(3, QLatin1Char('0'), true));
    };
    switch (field.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = field.value().toDateTime();
        // An invalid date or time is written as NULL.
        return dt.isValid() ? QLatin1Char('\'') + date(dt.date()) + QLatin1Char(' ') + time(dt.time()) + QLatin1Char('\'')
                            : QStringLiteral("NULL");
    }
    case QMetaType::QTime: {
        const QTime t = field.value().toTime();
        return t.isValid() ? QLatin1Char('\'') + time(t) + QLatin1Char('\'') : QStringLiteral("NULL");
    }
    case QMetaType::QDate: {
        const QDate d = field.value().toDate();
        return d.isValid() ? QLatin1Char('\'') + date(d) + QLatin1Char('\'') : QStringLiteral("NULL");
    }
    default:
        return QSqlDriver::formatValue(field, trimStrings);
    }
}

QVariant FirebirdDriver::handle() const { return QVariant::fromValue<isc_db_handle>(d->db); }

quint64 FirebirdDriver::prepared() const { return d->prepared; }
quint64 FirebirdDriver::reused() const { return d->reused; }

namespace Firebird {
QSqlDatabase addDatabase(const QString &connectionName)
{
    // QSqlDatabase takes ownership of the driver instance passed to it.
    return QSqlDatabase::addDatabase(new FirebirdDriver, connectionName);
}
}
