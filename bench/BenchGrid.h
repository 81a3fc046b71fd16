#pragma once
// What a grid needs at the least: the texts of the rows a bare query read,
// shown by a plain model in a plain table of the same size. The baseline of
// the benchmark steps that paint a grid.
#include <QAbstractTableModel>
#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTableView>
#include <initializer_list>

class PlainGrid : public QAbstractTableModel
{
public:
    PlainGrid(QSize size, std::initializer_list<const char *> columns)
    {
        for (const char *c : columns)
            m_columns << QString::fromLatin1(c);
        view.setModel(this);
        view.resize(size);
        view.show();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(m_columns.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_rows.at(index.row()).value(index.column())) : QVariant();
    }
    // The grid's columns of every row of an executed query, then painted.
    void show(QSqlQuery &q)
    {
        beginResetModel();
        m_rows.clear();
        const QSqlRecord record = q.record();
        QList<int> at;
        for (const QString &c : std::as_const(m_columns))
            at << record.indexOf(c);
        while (q.next()) {
            QStringList row;
            for (int c : std::as_const(at))
                row << q.value(c).toString();
            m_rows << row;
        }
        endResetModel();
        view.setCurrentIndex(index(0, 0));
        QApplication::processEvents();
    }
    QTableView view;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
};
