/*
 * Serves rows held in memory through the Dataset interface, for reading only. open() puts the
 * cursor on the first row, next() walks it to eof(), and value() and displayText() read the
 * current row by a field name matched without regard to case. Every write, index, filter and
 * locate call either does nothing or returns false, so code that tries to change the data sees a
 * failure rather than a change.
 */
#pragma once
#include "Dataset.h"

#include <QList>
#include <QVariantMap>
#include <cstdlib>

// A read-only dataset over rows held in the test, in the order given: just
// enough of the interface for code that walks rows (reports).
class ListDataset : public Dataset
{
public:
    ListDataset(QList<FieldDef> defs, QList<QVariantList> rows) : m_defs(std::move(defs)), m_rows(std::move(rows)) {}

    QString name() const override { return QStringLiteral("ListDataset"); }
    // Reopening goes back to the first row; on an empty list that position is already eof().
    bool open() override { m_open = true; m_pos = 0; return true; }
    void close() override { m_open = false; }
    State state() const override { return m_open ? State::Browse : State::Inactive; }

    void first() override { m_pos = 0; }
    void prior() override { m_pos = std::max(0, m_pos - 1); }
    void next() override { if (m_pos < m_rows.size()) ++m_pos; }
    void last() override { m_pos = std::max(0, int(m_rows.size()) - 1); }
    bool eof() const override { return !m_open || m_pos >= m_rows.size(); }
    // Only the position counts, so an open empty dataset is both bof() and eof().
    bool bof() const override { return m_pos == 0; }
    int recordCount() const override { return m_open ? int(m_rows.size()) : 0; }

    QList<FieldDef> fields() const override { return m_defs; }
    bool hasField(const QString &field) const override { return column(field) >= 0; }
    QVariant value(const QString &field) const override
    {
        const int c = column(field);
        // When closed, past the last row or for an unknown field the result is an invalid
        // QVariant; a row shorter than the definitions also gives one for its missing columns.
        if (eof() || c < 0)
            return QVariant();
        return m_rows[m_pos].value(c);
    }
    QString displayText(const QString &field) const override
    {
        const QVariant v = value(field);
        const int c = column(field);
        // Only the "0.00" format is applied, with a comma for the point: 3.5 shows as "3,50".
        // Other fields show QVariant's own text.
        if (c >= 0 && m_defs[c].displayFormat == QLatin1String("0.00") && !v.isNull())
            return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        return v.toString();
    }
    void setValue(const QString &, const QVariant &) override {}

    void setIndexFieldNames(const QString &) override {}
    QString indexFieldNames() const override { return QString(); }
    void setFilter(const Predicate &) override {}
    Predicate filter() const override { std::abort(); } // never asked by the code under test
    void setFiltered(bool) override {}
    bool filtered() const override { return false; }
    bool locate(const QString &, const QVariant &, LocateOptions) override { return false; }

    bool insert() override { return false; }
    bool edit() override { return false; }
    bool post() override { return false; }
    void cancel() override {}
    bool remove() override { return false; }
    bool refresh() override { return true; }
    QString lastError() const override { return QString(); }

    int position() const { return m_pos; }

private:
    // Index of the first definition whose name matches regardless of case, so "valor" finds VALOR;
    // -1 when none does.
    int column(const QString &field) const
    {
        for (int i = 0; i < m_defs.size(); ++i) {
            if (m_defs[i].name.compare(field, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    QList<FieldDef> m_defs;
    QList<QVariantList> m_rows;
    int m_pos = 0;
    bool m_open = false;
};
