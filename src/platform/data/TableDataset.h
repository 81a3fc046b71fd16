#pragma once
#include "data/BufferedDataset.h"

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <deque>
#include <functional>
#include <map>
#include <memory>

// Every statement a table dataset sends, its text on the first line and its
// parameters on the next, at debug level ("dravune.sql.debug=true" in
// QT_LOGGING_RULES shows them).
Q_DECLARE_LOGGING_CATEGORY(datasetSql)

// A dataset over one table of the database, on a named connection. Its
// fields are the table's columns in order. It never reads the whole table:
// order and filter go to the server, and it keeps a window of rows around
// the current one, read as the rows are walked. Windows move by key (the
// order fields followed by ID), so a locate or a move does not walk the
// table. Each post and delete is written at once, a post writing only the
// columns that changed. A table without an ID column is taken to hold one
// row (or a handful): it is read whole and its post updates every row.
class TableDataset : public BufferedDataset
{
    Q_OBJECT
public:
    TableDataset(const QString &name, const QString &table, const QString &connectionName, QObject *parent = nullptr);
    ~TableDataset() override;

    QString tableName() const { return m_table; }
    QString connectionName() const { return m_connection; }
    bool hasKey() const { return m_id >= 0; }

    // Cached updates: posts and deletes wait in a change log until
    // applyUpdates() writes them all in one transaction.
    void setCachedUpdates(bool on) { m_cachedUpdates = on; }
    // How many rows last() reads; 0 for the grids' default. A screen that
    // shows one row at a time needs no grid's worth of rows behind the last.
    void setLastRows(int rows) { m_lastRows = rows > 0 ? rows : 0; }
    // A window read anew around a row (by a locate on the first order field,
    // by another order) holds that many rows before it too, read in the same
    // statement.
    void setRowsBefore(int rows) override { m_rowsBefore = qBound(0, rows, MaxRowsBefore); }
    bool cachedUpdates() const { return m_cachedUpdates; }
    bool applyUpdates();
    void cancelUpdates();
    int pendingUpdates() const { return int(m_log.size()); }

    // Reads the columns again at the next open (after a schema change).
    void forgetStructure();
    // Takes the columns other read from the catalogue, when it is on the
    // same table and connection and has read them, so that a dataset made
    // for one screen's opening does not read the catalogue again. False
    // (nothing taken) otherwise, or while this one is open.
    bool useStructureOf(const TableDataset &other);

    bool open() override;
    void close() override;

    void first() override;
    void prior() override;
    void next() override;
    void last() override;
    bool eof() const override;
    bool bof() const override;
    int recordCount() const override;
    bool isEmpty() const override;
    int recNo() const override;
    // The window of rows around the current one, without counting the table.
    Span span() const override;
    bool extendSpan(bool forward, int rows = 0) override;
    QVariant spanValue(int row, const QString &field) const override;
    bool moveToSpan(int row) override;
    bool moveTo(int row) override;
    QVariant bookmark() const override;
    bool gotoBookmark(const QVariant &mark) override;

    void setIndexFieldNames(const QString &names) override;
    QString indexFieldNames() const override { return m_indexNames; }
    void setFilter(const Predicate &filter) override;
    Predicate filter() const override { return m_filter; }
    void setFiltered(bool on) override;
    bool filtered() const override { return m_filtered; }
    void setOrderAndFilter(const QString &names, const Predicate &filter) override;
    bool locate(const QString &field, const QVariant &value, LocateOptions options = NoOptions) override;
    QVariant lookupValue(const QString &keyField, const QVariant &key, const QString &resultField) const override;
    QVariant lookupAhead(const QString &keyField, const QVariant &key, const QString &resultField,
                         const std::function<QVariantList()> &nextKeys) const override;
    bool refresh() override;
    QString readError() const override { return m_readError; }
    // One forward-only statement over the fields asked for (for a lookup
    // field, the field its key is in); the window and the current row stay
    // as they are. Calculated fields are walked as any dataset walks them.
    bool scanRows(const QStringList &fields, const std::function<bool(const QVariantList &values)> &row,
                  QString *error) override;

protected:
    const QVariantList *currentRow() const override;
    const QVariantList *rowAt(int row) const override;
    QVariant storedValue(const QVariantList &row, int field) const override;
    QVariantList keysNear(const QVariantList &row, int field) const override;
    bool prepareEdit() override;
    void editStarted() override;
    bool writeRow(bool inserting, const QVariantList &before, const QVariantList &after, const QList<int> &changed) override;
    bool deleteCurrent() override;

private:
    using Row = QVariantList;
    struct Sql {
        QString text;
        QVariantList params;
    };
    QSqlDatabase db() const;
    bool loadStructure();
    void applyStructure(const QList<FieldDef> &columns);
    void prepareQueries();
    QString column(int field) const;
    std::optional<Predicate::Column> resolve(const QString &field) const;
    bool compilePredicate(const Predicate &p, Sql *out) const;
    QString orderBy(bool descending, const QList<int> &leading = {}) const;
    Sql keyClause(const Row &anchor, bool forward, bool inclusive, bool nonNullLead) const;
    // leading: fields the conditions hold to one value, put first in the order
    // so that the server reads them through their own index.
    bool fetch(const QList<Sql> &conditions, bool descending, int first, int skip, std::vector<Row> *out,
               const QList<int> &leading = {}) const;
    Sql selectSql(const QList<Sql> &conditions, bool descending, int first, int skip, const QList<int> &leading = {}) const;
    bool readRows(const Sql &sql, int offset, const std::function<std::vector<Row> *(const QSqlQuery &)> &part) const;
    bool fetchAround(const QList<Sql> &before, int nullField, int rowsBefore, const QList<Sql> &from, int rowsFrom,
                     std::vector<Row> *earlier, std::vector<Row> *later) const;
    bool fetchForward(const Row *anchor, bool inclusive, int n, std::vector<Row> *out) const;
    bool fetchBackward(const Row *anchor, int n, std::vector<Row> *out) const;
    int compareInOrder(const Row &a, const Row &b) const;
    int placeFromAnchor(const Row &row) const;
    bool countRows(const QList<Sql> &conditions, int *count) const;
    bool readLookups(int keyField, int resultField, const QVariantList &keys) const;
    // Prepares, binds and runs a read-only statement; false leaves the reason in m_error.
    bool runSelect(QSqlQuery &q, const QString &sql, const QVariantList &params) const;
    // The read run, kept for the transaction scope when one is open, else in fresh.
    QSqlQuery *select(const QString &sql, const QVariantList &params, std::unique_ptr<QSqlQuery> *fresh) const;
    void seat(std::vector<Row> rows, bool atStart, bool atEnd, int base) const;
    // block 0: a read larger than the last one, up to the largest.
    bool extendForward(int block = 0) const;
    bool extendBackward(int block = 0) const;
    void readFirst() const;
    void readLater();
    void rereadLater();
    void reload();
    void reseatAt(const Row &anchor);
    void seatAround(std::vector<Row> earlier, std::vector<Row> later) const;
    enum class Located { Yes, No, AskServer };
    Located locateFrom(int field, const QVariant &value, const Predicate &match);
    void placeWritten(Row row, bool inserting);
    int findId(const QVariant &id) const;
    bool execWrite(const Sql &sql, int *affected);
    void invalidate() const;
    void readFailed() const;
    void moved();

    QString m_table;
    QString m_connection;
    bool m_structured = false;
    QList<FieldDef> m_columns; // as the catalogue gave them
    int m_id = -1;
    QList<int> m_selected; // fields read with the rows, in select order
    QList<int> m_blobs;    // large columns read when asked for (tables with ID)
    QString m_selectList;
    QList<int> m_source;   // per field: its column in the select list, -1 large, -2 not in the table

    QString m_indexNames;
    QList<int> m_order; // fields the rows are ordered by, ID last
    QList<int> m_pinned; // fields the filter holds to one value: they lead m_order
    Predicate m_filter;
    bool m_filtered = false;
    Sql m_filterSql;
    QString m_filterError;

    mutable std::deque<Row> m_seg; // consecutive rows of the current order and filter
    mutable int m_cur = -1;
    mutable bool m_atStart = false;
    mutable bool m_atEnd = false;
    mutable int m_base = -1;  // place of the window's first row, -1 until needed
    mutable int m_count = -1; // rows in the order and filter, -1 until needed
    mutable int m_block = 0;
    mutable quint64 m_epoch = 0; // a new window elsewhere (see Span)
    mutable qint64 m_front = 0;  // number of the window's first row within its epoch
    mutable Row m_anchor;        // a row whose place was known when the window moved away
    mutable int m_anchorPos = -1;
    mutable bool m_eof = true;
    mutable bool m_bof = true;
    mutable bool m_unread = false; // open, its first rows not read yet

    mutable QString m_readError;

    mutable QHash<QString, QVariant> m_lookups;
    mutable std::map<int, std::vector<Row>> m_pages; // rows away from the window, shown by grids

    std::map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    quint64 m_statementEpoch = 0;
    mutable std::map<QString, std::unique_ptr<QSqlQuery>> m_reads; // reads kept inside a transaction scope
    mutable quint64 m_readEpoch = 0;

    bool m_editInScope = false; // the row went into edit inside a transaction
    quint64 m_editEpoch = 0;

    bool m_cachedUpdates = false;
    int m_lastRows = 0;
    int m_rowsBefore = 0;
    static constexpr int MaxRowsBefore = 256;
    std::vector<Sql> m_log;
};
