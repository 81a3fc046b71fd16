#pragma once
#include <QDialog>
#include <QString>

class Dataset;
class DatasetModel;
class QComboBox;
class QPushButton;
class QTableView;

// A genre as the genre list shows it: the code in three digits, " - " and
// the name ("001 - ACAO"); codes of more digits keep them all.
QString GenreEntry(int code, const QString &name);

// "Processo de Busca": the copies of one genre. The list holds the genres of
// TabGenero; the search button lists the copies of the chosen one (chosen by
// its item, so any code works), no choice closes the window. Enter in the
// grid closes it. However it closes, SelectedProductCode takes the code of
// the copy current in TabLocacao, which stays current with the genre filter
// switched off. TabLocacao must be open.
class TFormFilmeGenero : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFilmeGenero(QWidget *parent = nullptr);
    ~TFormFilmeGenero() override;

    QComboBox *ComboGenero = nullptr;
    QPushButton *BtnBusca = nullptr;
    QTableView *Grid = nullptr;

    void BuscaClick();

private:
    void finish();

    Dataset *copies = nullptr;
    Dataset *genres = nullptr;
    DatasetModel *model = nullptr;
    bool genresOpenedHere = false;
    bool finished = false;
};
