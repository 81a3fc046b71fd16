#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class Dataset;
class QLineEdit;
class QTableView;

// A read-only grid on dataset with the given columns (a caption replaces the
// field name where one is given) that follows the dataset's current row.
QTableView *makeSearchGrid(Dataset &dataset, const QStringList &columns, const QStringList &captions, QWidget *parent);

// Enter in widget runs action instead of reaching the widget or the dialog.
void onEnterKey(QWidget *widget, std::function<void()> action);

// The window of the name pickers: captions over one upper-case search edit
// and a read-only grid on the picker's dataset. Enter in the edit or in the
// grid closes it unless a picker says otherwise.
class NameSearchDialog : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *searchEdit() const { return m_edit; }
    QTableView *grid() const { return m_grid; }

protected:
    NameSearchDialog(Dataset &dataset, const QStringList &captions, const QStringList &columns, QWidget *parent);

    virtual void editEntered() { accept(); }
    virtual void gridEntered() { accept(); }

private:
    QLineEdit *m_edit = nullptr;
    QTableView *m_grid = nullptr;
};
