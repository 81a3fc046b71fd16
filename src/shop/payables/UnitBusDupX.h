#pragma once
#include <QDialog>

class Dataset;
class QLineEdit;
class QPushButton;
class QTableView;

// "Localiza Duplicatas": the title finder of the payable-title screen, a
// grid of the titles in number order over TabPagArq (opened here) and a
// box whose "&Localiza" makes the title of that exact number current. The
// result is the title current when the dialog closes, however it closes.
class TFormBusDupX : public QDialog
{
    Q_OBJECT
public:
    explicit TFormBusDupX(Dataset &titles, QWidget *parent = nullptr);

    QLineEdit *EditDuplicata = nullptr;
    QPushButton *BtnLocaliza = nullptr; // "&Localiza"
    QTableView *DBGrid1 = nullptr;

    void LocalizaClick();

private:
    Dataset &m_titles;
};
