#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <array>

class Dataset;
class TableDataset;
class QLineEdit;
class QPushButton;

// The three promotions by number of rentals kept in SETPROM (PSNn, PDSn,
// PNn) and the customers' counters CLIENTES.PROMOCAO1 to PROMOCAO3 that
// the rental screen raises.
namespace RentalCountPromotion {

struct Settings
{
    QString active;      // PSNn, "S" or "N"
    QString description; // PDSn
    QString count;       // PNn as typed
};

// "Num. Locacao" as stored: its whole number, 0 when it holds none.
int countOf(const QString &typed);

// Puts the nine settings into the settings row and posts it; on a refusal the
// row is left as the database holds it and error says why.
bool store(Dataset &setProm, const std::array<Settings, 3> &promotions, QString *error);

// Sets the counter of promotion 1, 2 or 3 to 0 for every customer, in one
// statement, so a reset is never left half done; the other two counters stay.
bool resetCounter(const QSqlDatabase &db, int promotion, QString *error);

}

// ".: Promoção por Filmes Locados :.": the three promotions by number of
// rentals and the reset of their counters. Opens CLIENTES and SETPROM of the
// data module and closes them when it closes.
class TFormPromocao2 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPromocao2(QWidget *parent = nullptr);
    ~TFormPromocao2() override;

    // Per promotion, 0 to 2: "Ativar", "Descricao da Promoção", "Num. Locacao".
    std::array<QLineEdit *, 3> EditAtivar{};
    std::array<QLineEdit *, 3> EditDescricao{};
    std::array<QLineEdit *, 3> EditNumero{};
    std::array<QPushButton *, 3> BtnZerar{}; // "&1-Zerar Contador Prom 01" ...
    QPushButton *BtnNaoConfirma = nullptr;
    QPushButton *BtnConfirmar = nullptr;

    void ZerarClick(int promotion); // 1 to 3
    void ConfirmarClick();

private:
    QWidget *buildBlock(int index);
    void showSettings();
    void closeDatasets();

    TableDataset *customers = nullptr;
    Dataset *setProm = nullptr;
};
