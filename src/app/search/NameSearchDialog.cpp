/*
 * Builds the shared window of the name pickers: captions, one upper-case search edit and a
 * read-only grid on the picker's dataset. makeSearchGrid attaches a DatasetModel so the grid
 * tracks the dataset's current row. onEnterKey routes Enter to the virtual editEntered and
 * gridEntered hooks, which subclasses override to decide whether Enter closes the dialog.
 */
#include "search/NameSearchDialog.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "widgets/Input.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

QTableView *makeSearchGrid(Dataset &dataset, const QStringList &columns, const QStringList &captions, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model is parented to the grid, so it is destroyed along with the grid.
    auto *model = new DatasetModel(&dataset, grid);
    for (int i = 0; i < columns.size(); ++i)
        model->addColumn(columns.at(i), captions.value(i));
    model->attach(grid);
    return grid;
}

void onEnterKey(QWidget *widget, std::function<void()> action)
{
    // Returning true marks the key as handled, so Enter reaches neither the widget nor the
    // dialog's default button.
    Input::onKey(widget, [action = std::move(action)](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        action();
        return true;
    });
}

NameSearchDialog::NameSearchDialog(Dataset &dataset, const QStringList &captions, const QStringList &columns, QWidget *parent)
    : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    for (const QString &caption : captions)
        layout->addWidget(new QLabel(caption, this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    Input::upperCase(m_edit);
    layout->addWidget(m_edit);
    m_grid = makeSearchGrid(dataset, columns, {}, this);
    layout->addWidget(m_grid, 1);
    // Wide enough for the code, the name and the next column whole.
    resize(940, 460);

    onEnterKey(m_edit, [this] { editEntered(); });
    onEnterKey(m_grid, [this] { gridEntered(); });
}
