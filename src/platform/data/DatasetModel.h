#pragma once
#include "data/Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

class QAbstractItemView;

// A grid's view of a dataset: chosen columns with captions, display formats
// and alignment. The grid's rows are the dataset's span: the rows around the
// current one, read by key as the grid scrolls towards either end, so a
// large table is never read whole nor counted, and the scroll bar covers the
// rows read so far. attach() keeps the grid's current row and the dataset's
// current row in step, both ways; Ctrl+Home and Ctrl+End go to the first and
// the last row of the dataset. A row being inserted shows as a row of its own
// after the others. An editable model puts the row into edit on the first
// change; moving to another row posts it.
//
// A grid opened on a row in the middle of the dataset reads rows before it
// too, a grid's worth, once it shows, and shows the row with rows on both
// sides, so the rows above are in reach of the scroll bar (still without
// counting the table; more are read as it is scrolled up). Its columns
// are as wide as what their field holds and their caption need, from the
// field definitions (never from the rows); texts are not wrapped and the
// last column takes what is left. A screen may set other widths after
// attach().
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;       // the field name when empty
        QString displayFormat; // number pattern; the field's own when empty
        Qt::Alignment alignment = {}; // numbers right, the rest left when not set
    };

    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);
    ~DatasetModel() override;

    Dataset *dataset() const { return m_data; }
    void setColumns(const QList<Column> &columns);
    void addColumn(const QString &field, const QString &caption = QString(), const QString &displayFormat = QString(),
                   Qt::Alignment alignment = {});
    // Without chosen columns the grid shows every field of the dataset.
    QList<Column> columns() const { return m_columns; }
    // Grids are read-only until told otherwise.
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

    // Sets this model on view and follows its current row.
    void attach(QAbstractItemView *view);
    // The width column needs in view: its caption, and what its field holds
    // in the view's font (a text field its characters, up to a name's 40).
    int neededWidth(const QAbstractItemView *view, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A move or an edit the dataset refused (a post that failed); the screen shows it.
    void refused(const QString &error);

private:
    struct Shown {
        Column column;
        QMetaType::Type type;
        QString format;
        bool editable;
    };
    int insertRow() const; // the row being inserted, shown last; -1 when none
    int currentRow() const; // the grid row of the dataset's current row; -1 when none
    bool isCurrentRow(int row) const;
    QString textOf(const Shown &s, const QVariant &v) const;
    void reset();
    void resetRows();
    void sync();
    void followSpan();
    bool growFront();
    void followDataset();
    void readBeforeCurrent();
    int rowsShown() const;
    void fitColumns();
    void centreCurrent();

    QPointer<Dataset> m_data;
    QList<Column> m_columns;
    QList<Shown> m_shown;
    Dataset::Span m_span; // the dataset's span as the grid shows it
    bool m_inserting = false;
    bool m_endRefused = false;
    bool m_frontRefused = false;
    int m_rows = 0;
    bool m_readOnly = true;
    QPointer<QAbstractItemView> m_view;
    bool m_attached = false; // a grid was given: the dataset reads rows before the current one for it
    bool m_syncing = false;
    bool m_inSync = false;
    bool m_syncAgain = false;
    bool m_fresh = true; // a span shown anew: the rows before the current one still to read
};
