#pragma once
#include <QDialog>
#include <QString>

class Dataset;
class DatasetModel;
class QPushButton;
class QTableView;

// Handed from the copy picker to the return screen: "sim" when every copy
// of the customer is to be returned, "nao" otherwise.
extern QString ReturnAllTitles;

// "Selecione o Filme para devolução e tecle Ente": the open rentals of one
// customer, as the caller filtered the open-rental dataset (its lookups of
// the customer's and the title's names need the customer and copy datasets
// open). There is no cancel: however it closes, the row current then is the
// copy chosen. Creating it sets ReturnAllTitles to "nao".
class TFormSelfilme : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSelfilme(Dataset &openRentals, QWidget *parent = nullptr);

    QTableView *DBGrid1 = nullptr;
    QPushButton *BtnRetornar = nullptr;
    QPushButton *BtnTodos = nullptr; // "Selecionar todos os Filmes do Cliente"

    void TodosClick();

private:
    DatasetModel *model = nullptr;
};
