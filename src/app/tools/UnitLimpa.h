#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>

class QLineEdit;
class QPushButton;

// The groups of tables the clear-all empties.
enum class ClearGroup { Films, Customers, Histories };

// The tables of a group, in the order they are emptied.
QStringList clearGroupTables(ClearGroup group);

// Empties every table of the chosen groups in one transaction: a table that
// cannot be emptied keeps its rows and the tables after it are still
// emptied, and a clear-all cut short empties nothing. Returns the tables that
// could not be emptied (all of them when the transaction failed).
QStringList clearTables(QSqlDatabase db, const QList<ClearGroup> &groups);

// "Inicializa todos os Arquivos": a supervisor logs in again, then the chosen
// groups of tables are emptied.
class TFormLimpa : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLimpa(QWidget *parent = nullptr);
    ~TFormLimpa() override;

    QLineEdit *EditFilmes = nullptr;
    QLineEdit *EditClientes = nullptr;
    QLineEdit *EditHistoricos = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void ConfirmarClick();

private:
    void closeDatasets();
};
