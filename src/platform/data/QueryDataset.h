#pragma once
#include "data/BufferedDataset.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>
#include <optional>

// A read-only dataset over one SELECT, for a report that runs through many
// rows once: the rows come one by one from a single forward-only statement,
// and only the current row and the one before it are kept, so memory stays
// flat whatever the number of rows. Each first() runs the statement again
// (a second run of the report reads the rows afresh); prior() goes back one
// row at most, as a report does to print the footer of the group that
// ended. The fields are the statement's columns, named as it names them.
// Order and filter are the statement's own: setting them changes nothing.
class QueryDataset : public BufferedDataset
{
    Q_OBJECT
public:
    // params are bound in order; sql is the program's, never typed text.
    QueryDataset(const QString &name, const QSqlDatabase &db, const QString &sql, const QVariantList &params,
                 QObject *parent = nullptr);
    ~QueryDataset() override;

    QString sql() const { return m_sql; }

    // Runs the statement; false, with the reason in lastError(), when it fails.
    bool open() override;
    void close() override;

    void first() override;
    void prior() override;
    void next() override;
    void last() override;
    bool eof() const override { return !m_current; }
    bool bof() const override { return !m_behind; }
    // Counts by reading to the end and back to the first row: a report never needs it.
    int recordCount() const override;
    bool isEmpty() const override { return !m_current && !m_behind; }

    void setIndexFieldNames(const QString &) override {}
    QString indexFieldNames() const override { return QString(); }
    void setFilter(const Predicate &) override {}
    Predicate filter() const override { return Predicate(); }
    void setFiltered(bool) override {}
    bool filtered() const override { return false; }
    // A forward-only read cannot search: false, the row stays.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = NoOptions) override;
    bool refresh() override;
    QString readError() const override { return m_readError; }

protected:
    const QVariantList *currentRow() const override { return m_current ? &*m_current : nullptr; }
    const QVariantList *rowAt(int) const override { return nullptr; }
    bool writeRow(bool, const QVariantList &, const QVariantList &, const QList<int> &) override;
    bool deleteCurrent() override;

private:
    bool execute();
    void fetch();

    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_params;
    std::unique_ptr<QSqlQuery> m_query;
    std::optional<QVariantList> m_behind;  // the row before the current one
    std::optional<QVariantList> m_current; // none past the last row
    std::optional<QVariantList> m_ahead;   // after prior(): the row next() comes back to
    bool m_stepped = false;                // prior() took the current row back
    bool m_atStart = false;                // the statement has just run: first() need not run it again
    QString m_readError;
};
