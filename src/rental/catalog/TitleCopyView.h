#pragma once
#include <QLabel>
#include <QString>

class Dataset;
class QLineEdit;
class TableDataset;

// The pieces of a copy's screen that the title registry and the title
// lookup show alike.

// "Cliente" and "Data": who holds the copy (TitleCopy::holder).
class HolderDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit HolderDisplay(QWidget *parent = nullptr);

    QLineEdit *Cliente = nullptr;
    QLineEdit *Data = nullptr;

    // Looks the holder of code up in the open rentals and the customers.
    void showHolder(const Dataset &locarFic, const Dataset &clientes, const QString &code);
};

// The 190 x 270 cover box; a cover larger than the box (one stored by hand)
// is shown scaled down to it.
class CoverBox : public QLabel
{
    Q_OBJECT
public:
    explicit CoverBox(QWidget *parent = nullptr);

    // Empties the box, then shows the cover file of code if it has one.
    void showCover(const QString &code);
    void showPicture(const QImage &picture);
    bool isEmpty() const;
};

// The status toggle of both screens: after a supervisor's confirmation the
// current copy of rows flips between "Disponivel" and "Locado"
// (TitleCopy::toggleStatus); a refused confirmation changes nothing and says
// nothing, a failed or overtaken write is told.
void ToggleStatusConfirmed(QWidget *parent, TableDataset &rows);
