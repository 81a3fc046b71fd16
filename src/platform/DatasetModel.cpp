/*
 * Shows a Dataset as a flat table for item views and keeps the view's current row in step with the
 * dataset's cursor. reset matches the columns against the field definitions into m_shown and
 * records the row count in m_rows. The dataset's signals either reset the model when that count
 * changes or repaint rows in place. While inserting, one extra row after the last record stands
 * for the new one. m_syncing stops the view and the cursor from echoing each other's moves.
 */
#include "DatasetModel.h"

#include "FieldValue.h"
#include "Format.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_data(dataset)
{
    connect(dataset, &Dataset::dataChanged, this, &DatasetModel::reset);
    connect(dataset, &Dataset::stateChanged, this, [this] {
        // Only open, close and insert change the rows; an edit changes one row's values.
        const int rows = rowCount();
        // Example: entering Insert on 10 records makes rowCount 11, so the model resets and the
        // blank row appears at index 10.
        if (rows != m_rows || m_data->state() == Dataset::State::Insert)
            reset();
        else if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    });
    connect(dataset, &Dataset::currentChanged, this, [this] {
        const int rows = rowCount();
        if (rows != m_rows) {
            reset();
            return;
        }
        // The current row is read differently from the others, so after a cursor move every row is
        // repainted and the selection follows.
        if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
        followDataset();
    });
    connect(dataset, &Dataset::fieldChanged, this, [this] {
        // Only the edited row is repainted: the insert row while inserting, else the cursor's
        // record; a negative row repaints nothing.
        const int row = m_data->state() == Dataset::State::Insert ? insertRow() : m_data->recNo();
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    reset();
}

void DatasetModel::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    reset();
}

void DatasetModel::addColumn(const QString &field, const QString &caption, const QString &displayFormat, Qt::Alignment alignment)
{
    m_columns.append(Column{field, caption, displayFormat, alignment});
    reset();
}

void DatasetModel::reset()
{
    beginResetModel();
    m_shown.clear();
    if (m_data) {
        const QList<FieldDef> defs = m_data->fields();
        QList<Column> cols = m_columns;
        if (cols.isEmpty())
            for (const FieldDef &f : defs)
                cols.append(Column{f.name, QString(), QString(), {}});
        for (const Column &c : std::as_const(cols)) {
            Shown s{c, QMetaType::QString, c.displayFormat, false};
            // Names match case-insensitively and the loop does not stop, so a later matching
            // definition wins. A column with no match stays text, keeps its own format and is not
            // editable.
            for (const FieldDef &f : defs) {
                if (f.name.compare(c.field, Qt::CaseInsensitive) == 0) {
                    s.type = f.type;
                    if (s.format.isEmpty())
                        s.format = f.displayFormat;
                    s.editable = f.kind == FieldDef::Kind::Data;
                }
            }
            m_shown.append(s);
        }
    }
    // Lets the signal handlers tell whether the row count changed since this reset.
    m_rows = rowCount();
    endResetModel();
    // The reset cleared the view's selection; this puts it back on the cursor's row.
    followDataset();
}

int DatasetModel::insertRow() const
{
    // Example: with 5 records the new row is index 5; outside Insert there is none (-1).
    return m_data && m_data->state() == Dataset::State::Insert ? m_data->recordCount() : -1;
}

bool DatasetModel::isCurrentRow(int row) const
{
    if (m_data->state() == Dataset::State::Insert)
        return row == insertRow();
    return row == m_data->recNo();
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_data || !m_data->active())
        return 0;
    return m_data->recordCount() + (m_data->state() == Dataset::State::Insert ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }

QString DatasetModel::textOf(const Shown &s, const QVariant &v) const
{
    return FieldValue::displayText(v, s.format);
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_data || !index.isValid() || index.column() >= m_shown.size())
        return QVariant();
    const Shown &s = m_shown.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int row = index.row();
        // The current row, the insert row included, is read through value(); other rows through
        // valueAt. Both roles give the formatted text.
        const QVariant v = isCurrentRow(row) ? m_data->value(s.column.field) : m_data->valueAt(row, s.column.field);
        return textOf(s, v);
    }
    case Qt::TextAlignmentRole: {
        if (s.column.alignment)
            return QVariant::fromValue(s.column.alignment);
        // A column without its own alignment goes right for numeric fields and left otherwise,
        // centred vertically.
        const Qt::Alignment h = FieldValue::isNumeric(s.type) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_shown.size())
        return QVariant();
    const Column &c = m_shown.at(section).column;
    return c.caption.isEmpty() ? c.field : c.caption;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editable needs the model and the dataset both writable and the column bound to a data field.
    if (!m_readOnly && m_data && !m_data->readOnly() && index.column() < m_shown.size() && m_shown.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Shown &s = m_shown.at(index.column());
    QVariant v = value;
    if (value.metaType().id() == QMetaType::QString) {
        // What the operator typed reads as the field's type, decimal comma and dd/mm/yy.
        const QString text = value.toString().trimmed();
        bool ok = true;
        // Example: an empty box stores null on a number or date column but an empty string on a
        // text column; text that does not parse is refused, naming the field.
        if (text.isEmpty() && s.type != QMetaType::QString)
            v = QVariant();
        else if (FieldValue::isNumeric(s.type))
            v = Format::parseNumber(text, &ok);
        else if (s.type == QMetaType::QDate)
            v = Format::parseDate(text, &ok);
        if (!ok) {
            emit refused(QStringLiteral("Valor inválido para %1.").arg(s.column.field));
            return false;
        }
    }
    if (!isCurrentRow(index.row())) {
        // m_syncing keeps followDataset from moving the selection while the cursor moves to the
        // edited row.
        m_syncing = true;
        const bool moved = m_data->moveTo(index.row());
        m_syncing = false;
        if (!moved) {
            emit refused(m_data->lastError());
            return false;
        }
    }
    if (m_data->state() == Dataset::State::Browse && !m_data->edit()) {
        emit refused(m_data->lastError());
        return false;
    }
    m_data->setValue(s.column.field, v);
    emit dataChanged(index, index);
    return true;
}

void DatasetModel::attach(QAbstractItemView *view)
{
    m_view = view;
    view->setModel(this);
    // Taken after setModel, which gives the view a selection model for this model. A row picked in
    // the view moves the cursor; a refused move is reported only when the dataset gave a reason.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid() || !m_data || isCurrentRow(current.row()))
            return;
        m_syncing = true;
        const bool moved = m_data->moveTo(current.row());
        m_syncing = false;
        if (!moved && !m_data->lastError().isEmpty())
            emit refused(m_data->lastError());
        // After a refused move this puts the selection back on the cursor's actual row.
        followDataset();
    });
    followDataset();
}

void DatasetModel::followDataset()
{
    if (!m_view || m_syncing || !m_data || !m_view->selectionModel())
        return;
    const int row = m_data->state() == Dataset::State::Insert ? insertRow() : m_data->recNo();
    QItemSelectionModel *sel = m_view->selectionModel();
    m_syncing = true;
    if (row < 0 || columnCount() == 0) {
        sel->clearCurrentIndex();
    } else if (sel->currentIndex().row() != row) {
        // The current column is kept when moving to the cursor's row; with none yet, the first
        // column is used.
        const int column = qMax(0, sel->currentIndex().column());
        const QModelIndex at = index(row, column);
        sel->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(at);
    }
    m_syncing = false;
}
