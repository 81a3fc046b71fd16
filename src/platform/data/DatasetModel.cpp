#include "data/DatasetModel.h"

#include "data/FieldValue.h"
#include "base/Format.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWheelEvent>
#include <utility>

namespace {

// Rows read before the current one when a grid opens on it, when the grid
// cannot tell how many it shows: about a search's grid.
constexpr int RowsBefore = 12;
// The widest text a column is sized for: a name's.
constexpr int WidestText = 40;

}

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_data(dataset)
{
    connect(dataset, &Dataset::dataChanged, this, &DatasetModel::reset);
    connect(dataset, &Dataset::stateChanged, this, &DatasetModel::sync);
    connect(dataset, &Dataset::currentChanged, this, &DatasetModel::sync);
    connect(dataset, &Dataset::fieldChanged, this, [this] {
        const int row = currentRow();
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    reset();
}

DatasetModel::~DatasetModel()
{
    // Not m_view: a model that is its grid's child goes when the grid is
    // already half destroyed, and no pointer to it may be followed then.
    if (m_data && m_attached)
        m_data->setRowsBefore(0);
}

void DatasetModel::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    reset();
    fitColumns();
}

void DatasetModel::addColumn(const QString &field, const QString &caption, const QString &displayFormat, Qt::Alignment alignment)
{
    m_columns.append(Column{field, caption, displayFormat, alignment});
    reset();
    fitColumns();
}

void DatasetModel::reset()
{
    resetRows();
    followDataset();
}

void DatasetModel::resetRows()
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
    const bool active = m_data && m_data->active();
    m_span = active ? m_data->span() : Dataset::Span();
    if (!active)
        m_span.rows = 0;
    m_inserting = active && m_data->state() == Dataset::State::Insert;
    m_endRefused = m_frontRefused = false;
    m_rows = m_span.rows + (m_inserting ? 1 : 0);
    m_fresh = true;
    endResetModel();
}

// Follows the dataset's span: rows read or dropped at its ends come and go at
// the grid's ends, so that the grid stays where it is; a span elsewhere (a
// jump, a new order or filter) shows anew.
void DatasetModel::sync()
{
    // The view moves its own current row while rows go: that must not move
    // the dataset, nor start another round here.
    if (m_inSync) {
        m_syncAgain = true;
        return;
    }
    m_inSync = true;
    const bool syncing = m_syncing;
    m_syncing = true;
    do {
        m_syncAgain = false;
        followSpan();
    } while (m_syncAgain);
    m_syncing = syncing;
    m_inSync = false;
    followDataset();
}

void DatasetModel::followSpan()
{
    if (!m_data || !m_data->active()) {
        if (m_rows > 0 || m_span.rows > 0)
            resetRows();
        return;
    }
    const Dataset::Span now = m_data->span();
    const bool inserting = m_data->state() == Dataset::State::Insert;
    const qint64 oldFront = m_span.front, oldEnd = m_span.front + m_span.rows;
    const qint64 newFront = now.front, newEnd = now.front + now.rows;
    if (now.epoch != m_span.epoch || newFront >= oldEnd || newEnd <= oldFront || m_span.rows == 0 || now.rows == 0) {
        resetRows();
        return;
    }
    if (newFront < oldFront) {
        beginInsertRows(QModelIndex(), 0, int(oldFront - newFront) - 1);
        m_span.rows += int(oldFront - newFront);
        m_span.front = newFront;
        m_rows += int(oldFront - newFront);
        endInsertRows();
    } else if (newFront > oldFront) {
        beginRemoveRows(QModelIndex(), 0, int(newFront - oldFront) - 1);
        m_span.rows -= int(newFront - oldFront);
        m_span.front = newFront;
        m_rows -= int(newFront - oldFront);
        endRemoveRows();
    }
    if (newEnd > oldEnd) {
        beginInsertRows(QModelIndex(), m_span.rows, m_span.rows + int(newEnd - oldEnd) - 1);
        m_span.rows += int(newEnd - oldEnd);
        m_rows += int(newEnd - oldEnd);
        endInsertRows();
    } else if (newEnd < oldEnd) {
        beginRemoveRows(QModelIndex(), m_span.rows - int(oldEnd - newEnd), m_span.rows - 1);
        m_span.rows -= int(oldEnd - newEnd);
        m_rows -= int(oldEnd - newEnd);
        endRemoveRows();
    }
    if (inserting != m_inserting) {
        // The new row is a row of its own after the stored ones, which stay as they are.
        if (inserting) {
            beginInsertRows(QModelIndex(), m_span.rows, m_span.rows);
            m_inserting = true;
            ++m_rows;
            endInsertRows();
        } else {
            beginRemoveRows(QModelIndex(), m_span.rows, m_span.rows);
            m_inserting = false;
            --m_rows;
            endRemoveRows();
        }
    }
    if (now.atStart != m_span.atStart || now.atEnd != m_span.atEnd)
        m_endRefused = m_frontRefused = false;
    m_span = now;
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

int DatasetModel::insertRow() const { return m_inserting ? m_span.rows : -1; }

int DatasetModel::currentRow() const { return m_inserting ? insertRow() : m_span.current; }

bool DatasetModel::isCurrentRow(int row) const { return row >= 0 && row == currentRow(); }

int DatasetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_data && m_data->active() && !m_inserting && m_rows > 0 && !m_span.atEnd && !m_endRefused;
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    if (!m_data->extendSpan(true))
        m_endRefused = true;
    sync();
}

// Reads rows before the first one shown, keeping the grid's rows where they are.
bool DatasetModel::growFront()
{
    if (!m_data || !m_data->active() || m_inserting || m_rows == 0 || m_span.atStart || m_frontRefused)
        return false;
    const QPersistentModelIndex top(m_view ? m_view->indexAt(QPoint(0, 0)) : QModelIndex());
    if (!m_data->extendSpan(false)) {
        m_frontRefused = true;
        return false;
    }
    sync();
    if (m_view && top.isValid())
        m_view->scrollTo(top, QAbstractItemView::PositionAtTop);
    return true;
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
        QVariant v;
        if (row == insertRow() || (row == m_span.current && m_data->state() == Dataset::State::Edit)) {
            v = m_data->value(s.column.field);
        } else {
            // The dataset's span may have grown at its front since the grid last followed it.
            const Dataset::Span now = m_data->span();
            if (now.epoch != m_span.epoch)
                return QVariant();
            v = m_data->spanValue(int(row + m_span.front - now.front), s.column.field);
        }
        return textOf(s, v);
    }
    case Qt::TextAlignmentRole: {
        if (s.column.alignment)
            return QVariant::fromValue(s.column.alignment);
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
        m_syncing = true;
        const bool moved = m_data->moveToSpan(index.row());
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
    m_attached = true;
    view->setModel(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (m_syncing || !current.isValid() || !m_data || isCurrentRow(current.row()))
            return;
        m_syncing = true;
        const bool moved = m_data->moveToSpan(current.row());
        m_syncing = false;
        if (!moved && !m_data->lastError().isEmpty())
            emit refused(m_data->lastError());
        followDataset();
    });
    // Scrolling up past the first row read reads the rows before it.
    QScrollBar *bar = view->verticalScrollBar();
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar] {
        if (bar->sliderPosition() <= bar->minimum())
            QMetaObject::invokeMethod(this, [this] { growFront(); }, Qt::QueuedConnection);
    });
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // Rows read anew around a row bring those the grid shows above it.
    if (m_data)
        m_data->setRowsBefore(RowsBefore);
    fitColumns();
    followDataset();
}

int DatasetModel::neededWidth(const QAbstractItemView *view, int column) const
{
    if (column < 0 || column >= m_shown.size())
        return 0;
    const Shown &s = m_shown.at(column);
    QString widest;
    if (s.type == QMetaType::QString) {
        int size = WidestText;
        if (m_data)
            for (const FieldDef &f : m_data->fields())
                if (f.name.compare(s.column.field, Qt::CaseInsensitive) == 0 && f.size > 0)
                    size = qMin(f.size, WidestText);
        widest = QString(size, QLatin1Char('X'));
    } else if (s.type == QMetaType::QDate) {
        widest = Format::formatDate(QDate(2000, 12, 28));
    } else if (s.type == QMetaType::Double || s.type == QMetaType::Float) {
        widest = FieldValue::displayText(-9999999.99, s.format.isEmpty() ? QStringLiteral("0.00") : s.format);
    } else if (FieldValue::isNumeric(s.type)) {
        widest = FieldValue::displayText(99999999, s.format);
    }
    // The cell's margins as the header's: a caption and a value sit alike.
    const QFontMetrics fm = view->fontMetrics();
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + fm.averageCharWidth();
    int width = fm.horizontalAdvance(widest) + margins;
    if (const auto *table = qobject_cast<const QTableView *>(view))
        width = qMax(width, table->horizontalHeader()->sectionSizeHint(column));
    return width;
}

void DatasetModel::fitColumns()
{
    auto *table = qobject_cast<QTableView *>(m_view.data());
    if (!table || columnCount() == 0)
        return;
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < columnCount(); ++c)
        table->setColumnWidth(c, neededWidth(table, c));
}

bool DatasetModel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the view's showing, keys and the wheel matter here; other events
    // also come while the view is being destroyed, when it can no longer be
    // looked at as a view.
    if (event->type() == QEvent::Show && watched == m_view) {
        // Laid out now (or once the window has settled): the rows around the
        // current one fill the grid, those before it read now if still unread.
        if (m_fresh)
            followDataset();
        centreCurrent();
        QMetaObject::invokeMethod(this, &DatasetModel::centreCurrent, Qt::QueuedConnection);
        return QAbstractTableModel::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::Wheel)
        return QAbstractTableModel::eventFilter(watched, event);
    if (!m_view || !m_data || (watched != m_view && watched != m_view->viewport()))
        return QAbstractTableModel::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && watched == m_view) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool control = key->modifiers() & Qt::ControlModifier;
        if (control && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            // The first or last row of the dataset, not of the rows read so far.
            if (key->key() == Qt::Key_Home)
                m_data->first();
            else
                m_data->last();
            return true;
        }
        const int page = qMax(1, m_view->viewport()->height() / qMax(1, m_view->sizeHintForRow(0)));
        const int row = m_view->currentIndex().row();
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp) && row >= 0 && row < page)
            growFront();
        else if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) && row >= m_rows - page
                 && canFetchMore(QModelIndex()))
            fetchMore(QModelIndex());
    } else if (event->type() == QEvent::Wheel && watched == m_view->viewport()) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_view->verticalScrollBar();
        if (wheel->angleDelta().y() > 0 && bar->value() <= bar->minimum())
            growFront();
    }
    return QAbstractTableModel::eventFilter(watched, event);
}

void DatasetModel::followDataset()
{
    if (!m_view || m_syncing || !m_data || !m_view->selectionModel())
        return;
    // The rows before the current one are read once the grid shows: a
    // screen that moves its rows before it shows reads them once, where
    // they end up.
    const bool fresh = m_view->isVisible() && std::exchange(m_fresh, false);
    if (fresh)
        readBeforeCurrent();
    const int row = currentRow();
    QItemSelectionModel *sel = m_view->selectionModel();
    m_syncing = true;
    if (row < 0 || row >= m_rows || columnCount() == 0) {
        sel->clearCurrentIndex();
    } else if (sel->currentIndex().row() != row) {
        const int column = qMax(0, sel->currentIndex().column());
        const QModelIndex at = index(row, column);
        sel->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(at);
    }
    m_syncing = false;
    if (fresh)
        centreCurrent();
}

// A span whose current row is among its first rows, with rows before it in
// the dataset: those are read, so the grid can show them above it.
void DatasetModel::readBeforeCurrent()
{
    const int row = currentRow();
    // A grid's worth: centred, the row has half of them in view above it
    // and the rest within the scroll bar's reach; more come as it is
    // scrolled up.
    const int wanted = rowsShown();
    m_data->setRowsBefore(wanted);
    if (m_inserting || m_span.atStart || m_frontRefused || row < 0 || row >= wanted)
        return;
    if (!m_data->extendSpan(false, wanted - row)) {
        m_frontRefused = true;
        return;
    }
    m_fresh = false;
    sync();
    m_fresh = false;
}

// The rows the grid shows at its present height.
int DatasetModel::rowsShown() const
{
    const auto *table = qobject_cast<const QTableView *>(m_view.data());
    const int rowHeight = table ? table->verticalHeader()->defaultSectionSize() : 0;
    if (!m_view || rowHeight <= 0)
        return RowsBefore;
    return qMax(1, m_view->viewport()->height() / rowHeight);
}

// The current row away from the grid's edges, when it is out of view or at
// an edge with rows beyond it that the grid could show.
void DatasetModel::centreCurrent()
{
    const int row = currentRow();
    if (!m_view || row < 0 || row >= m_rows || columnCount() == 0)
        return;
    const QModelIndex at = index(row, qMax(0, m_view->currentIndex().column()));
    const QRect where = m_view->visualRect(at);
    const QRect shown = m_view->viewport()->rect();
    const bool atTop = where.top() < shown.top() + where.height() && row > 0;
    const bool atBottom = where.bottom() > shown.bottom() - where.height() && row + 1 < m_rows;
    if (!m_view->isVisible() || atTop || atBottom)
        m_view->scrollTo(at, QAbstractItemView::PositionAtCenter);
}
