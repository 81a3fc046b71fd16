#pragma once
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QToolButton;

// The entry of a cash number in the picker: the number in at least five
// digits, " - " and a date: "00003 - 14/12/26".
QString CashEntryText(int caixa, const QDate &data);
// The cash number an entry stands for, as text: the digits before " - "
// (all of them, so 123456 stays whole); "0" for a text that names none.
QString CashNumberOfEntry(const QString &entry);

// One entry per cash number that has sales, in number order, each with the
// date of its first sale; cash 0 is no cash. One grouped statement. False,
// with the database's reason, when the read failed.
bool LoadCashEntries(const QSqlDatabase &db, QStringList *entries, QString *error);

// "FormVerCaixa": the cash numbers that have sales. A double click or a
// typed character (Enter included) in the list takes the selected entry,
// "0" when none is, and closes; the arrows only move. Closed any other way
// it hands back a text that is no number.
class TFormVerCaixa : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVerCaixa(const QStringList &entries, QWidget *parent = nullptr);

    QListWidget *ListBox1;
    QString Result() const { return m_result; }

private:
    void choose();
    QString m_result;
};

// The picture button beside a cash number box: the picker over the cash
// numbers of the program's database, and the number chosen into edit ("0"
// when the picker was closed without a choice). A list that cannot be read
// is told, and edit keeps its text.
void PickCashNumber(QLineEdit *edit, QWidget *parent);
// The number in a cash number box, or false after telling the operator
// why it is none (the focus goes to the box).
bool ReadCashNumber(QLineEdit *edit, int *cash);
// The cash number row of a report dialog: its caption, the box (digits
// only: any other character is refused) and the picture button beside it
// that opens the picker into the box.
struct CashNumberRow
{
    QHBoxLayout *layout;
    QLineEdit *box;
    QToolButton *picker;
};
CashNumberRow NewCashNumberRow(const QString &caption, QWidget *parent);
