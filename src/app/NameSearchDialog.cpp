/*
 * Builds a search dialog with the caption labels, a text field and a read-only grid that selects
 * one row at a time. One event filter on both widgets sends Enter to editEntered or gridEntered,
 * and it can select the field's text when the field gains focus.
 */
#include "NameSearchDialog.h"

#include "Dataset.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// Only key presses count, and the main Return key and the keypad Enter key are treated alike.
bool isEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QTableView *makeSearchGrid(Dataset &dataset, const QStringList &columns, const QStringList &captions, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // TODO model
    (void)dataset; (void)columns; (void)captions;
    return grid;
}

NameSearchDialog::NameSearchDialog(Dataset &dataset, const QStringList &captions, const QStringList &columns, QWidget *parent)
    : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    for (const QString &caption : captions)
        layout->addWidget(new QLabel(caption, this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(m_edit);
    // The captions are already shown as labels above the field, so the grid is given none.
    m_grid = makeSearchGrid(dataset, columns, {}, this);
    layout->addWidget(m_grid, 1);
    resize(640, 400);
    m_edit->installEventFilter(this);
    m_grid->installEventFilter(this);
}

// Enter pressed in the field or the grid is consumed by returning true, so it reaches neither that
// widget nor the dialog. Any other event, and Enter on any other watched object, goes on to
// QDialog's own filter.
bool NameSearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn && m_selectAllOnFocus)
        QTimer::singleShot(0, m_edit, &QLineEdit::selectAll); // after the click that gave the focus
    if (!isEnterKey(event))
        return QDialog::eventFilter(watched, event);
    if (watched == m_edit)
        editEntered();
    else if (watched == m_grid)
        gridEntered();
    else
        return QDialog::eventFilter(watched, event);
    return true;
}
