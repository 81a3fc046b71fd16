#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// The rental history of copy code, one line per history row in the order
// the rows were written: the date as dd/mm/yy, " - ", the customer code
// right-aligned in 10 characters, " - " and the customer's name ("(cliente
// não cadastrado)" for a code no customer holds; of customers sharing a
// code, the first registered). One indexed statement reads it all. False,
// with the reason, when the read fails.
bool TitleHistoryLines(const QSqlDatabase &db, const QString &code, QStringList *lines, QString *error = nullptr);

// "Histórico do Filme": the history of the copy current in TabLocacao when
// it opens, in a read-only box, read once at opening.
class TFormHistFilme : public QDialog
{
    Q_OBJECT
public:
    explicit TFormHistFilme(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnRetornar = nullptr;
};
