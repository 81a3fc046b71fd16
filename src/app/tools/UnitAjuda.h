#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Ajuda do Sistema": the help topics of the program (the data module's
// TabAjuda, filtered to PRODUTO 'VIDEO', in the table's order) and the text
// of the chosen one. Nothing can be edited; TabAjuda stays open with its
// filter when the screen closes.
class TFormAjuda : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAjuda(QWidget *parent = nullptr);

    QTableWidget *Grade = nullptr;
    QPlainTextEdit *Texto = nullptr;
    QPushButton *BtnFechar = nullptr;
};
