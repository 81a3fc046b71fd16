#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class Dataset;
class DatasetModel;
class MaskEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// Adding a reservation of copy copyCode: the customer typed must be in
// clientes (its code read as a number) and the date a whole dd/mm/yy date;
// the RESERVA row is then written at once through reservas.
namespace Reservations {

enum class Added {
    Added,    // written
    Nothing,  // no such customer, or a value that is no number or date: nothing written, nothing said
    Refused,  // the database refused the row: nothing written, error set
};
Added add(Dataset &reservas, const Dataset &clientes, const QString &copyCode, const QString &date,
          const QString &customer, const QString &note, QString *error = nullptr);

}

// "..:: Reserva de Filmes ::..": the reservations of the copy current in
// TabLocacao when it opens (TabReserva filtered on the copy while it is
// open; switched off and closed when it closes, TabCliente and TabLocacao
// left open for the caller). The grid is editable: a changed cell is written
// when its row is left or the screen is left by "&Retorna".
class TFormReserva : public QDialog
{
    Q_OBJECT
public:
    explicit TFormReserva(QWidget *parent = nullptr);
    ~TFormReserva() override;

    QLineEdit *EditCodigo = nullptr; // header: the reservation's copy code
    QLineEdit *EditTitulo = nullptr; // header: the copy's name
    QTableView *Grid = nullptr;
    MaskEdit *EditData = nullptr;
    QLineEdit *EditCliente = nullptr;
    QLineEdit *EditObs = nullptr;
    QToolButton *BtnBusca = nullptr;
    QPushButton *BtnNova = nullptr;
    QPushButton *BtnConfirma = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnRetorna = nullptr;

    void BuscaClick();
    void ConfirmaClick();
    void ExcluirClick();
    void RetornaClick();

    // The customer search; tests put their own pick in.
    std::function<void()> openSearch;

private:
    QWidget *makeEntry();
    void closeReservations();

    Dataset *reservas = nullptr;
    DatasetModel *model = nullptr;
    QString copyCode;
};
