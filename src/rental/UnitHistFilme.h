#pragma once
#include <QDialog>
#include <QStringList>

class Dataset;
class QPlainTextEdit;
class QPushButton;

// The rental history of copy code, one line per rental in locarHist's own
// order: the date as dd/mm/yy, " - ", the customer code right-aligned in 10
// characters, " - " and the customer's name from clientes ("(cliente não
// cadastrado)" for a code no customer holds). locarHist is left filtered on
// the copy, for the caller to switch off; both datasets must be open.
QStringList TitleHistoryLines(Dataset &locarHist, const Dataset &clientes, const QString &code);

// "Histórico do Filme": the history of the copy current in TabLocacao when
// it opens, in a read-only box. The history rows are read once, at opening;
// the datasets it opened are closed again before it shows.
class TFormHistFilme : public QDialog
{
    Q_OBJECT
public:
    explicit TFormHistFilme(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnRetornar = nullptr;
};
