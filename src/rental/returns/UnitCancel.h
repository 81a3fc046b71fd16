#pragma once
#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Cancelling a confirmed rental as a whole, by the control number it took
// from FOTOS and that its open-rental, history and cash rows carry.
namespace RentalCancellation {

// The number a typed text names: the text must be the number as the
// program writes it, so "0512" names no rental (rental 512 is "512").
std::optional<int> controlNumber(const QString &typed);

// What "Localizar" shows: the copies of the rental still out.
struct Shown
{
    QDate date;           // the rental date of its first copy out
    QString customerName; // the customer of its first copy out
    QStringList lines;    // per copy out: date "  -  " title
};
bool show(const QSqlDatabase &db, int control, Shown *shown, QString *error = nullptr);

enum class Outcome { Cancelled, NotFound, Failed };

// In one transaction: each copy still out made available with its
// times-rented count lowered and its open-rental row deleted (a copy taken
// back meanwhile is left as its return left it), the rental's history and
// cash rows deleted, and the account of each cash row's customer brought
// back to where the rental found it, dated today: what the rows put on
// account (FIADO) credited back, less the credit their other receipts
// (ACRESCIMO) bought, which goes with the deleted money (a debit when that
// is the larger). A number no row carries writes nothing.
Outcome cancel(const QSqlDatabase &db, int control, const QDate &today, QString *error = nullptr);

QString notFoundMessage();  // "        Venda Não Localizada         "
QString cancelledMessage(); // "       venda Extornada          "

}

// "Cancelamento de Locação", opened from the main window after a
// supervisor confirmed. One cancellation per opening.
class TFormCancel : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCancel(QWidget *parent = nullptr);

    QLineEdit *EditNumero = nullptr; // "Entre com o numero da Locação"
    QLabel *LabelCliente = nullptr;
    QLabel *LabelData = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *BtnLocalizar = nullptr;
    QPushButton *BtnConfirma = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void LocalizarClick();
    void ConfirmaClick();
};
