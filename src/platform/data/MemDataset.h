#pragma once
#include "data/BufferedDataset.h"

#include <memory>
#include <vector>

// A work table held only in memory (a cart, an open sale, a statement being
// built). Its fields are declared; its rows are kept in the order of the
// index fields, rows with equal keys in the order they were added. Closing
// it drops its rows; createDataset() empties and opens it.
class MemDataset : public BufferedDataset
{
    Q_OBJECT
public:
    explicit MemDataset(const QString &name, QObject *parent = nullptr);

    // Declares a stored field; text sizes are in characters.
    void addField(const QString &name, QMetaType::Type type, int size = 0, const QString &displayFormat = QString());
    void createDataset();
    void emptyDataset();

    bool open() override;
    void close() override;

    void first() override;
    void prior() override;
    void next() override;
    void last() override;
    bool eof() const override;
    bool bof() const override;
    int recordCount() const override;
    int recNo() const override;
    bool moveTo(int row) override;
    QVariant bookmark() const override;
    bool gotoBookmark(const QVariant &mark) override;

    void setIndexFieldNames(const QString &names) override;
    QString indexFieldNames() const override { return m_indexNames; }
    void setFilter(const Predicate &filter) override;
    Predicate filter() const override { return m_filter; }
    void setFiltered(bool on) override;
    bool filtered() const override { return m_filtered; }
    bool locate(const QString &field, const QVariant &value, LocateOptions options = NoOptions) override;
    QVariant lookupValue(const QString &keyField, const QVariant &key, const QString &resultField) const override;
    bool refresh() override;

protected:
    const QVariantList *currentRow() const override;
    const QVariantList *rowAt(int row) const override;
    bool writeRow(bool inserting, const QVariantList &before, const QVariantList &after, const QList<int> &changed) override;
    bool deleteCurrent() override;

private:
    struct Row {
        QVariantList values;
        quint64 seq = 0;
    };
    bool before(const Row *a, const Row *b) const;
    bool visible(const Row *r) const;
    void rebuild(const Row *keep);
    void placeInView(Row *r);
    QList<FieldDef> m_declared;
    std::vector<std::unique_ptr<Row>> m_rows; // in the order they were added
    std::vector<Row *> m_view;                // in the current order and filter
    QList<int> m_order;
    QString m_indexNames;
    Predicate m_filter;
    bool m_filtered = false;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    quint64 m_nextSeq = 1;
};
