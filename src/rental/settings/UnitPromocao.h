#pragma once
#include <QDialog>
#include <QString>

class Dataset;
class DatasetModel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The price promotion kept in SETPROM: ATIVAR, VALOR and TODOS, and the
// copies listed in PROMOCAO. The rental screen reads them when it prices a copy.
namespace PromotionPrice {

// A yes/no box left by the operator: "S" when it holds S (spaces aside), else "N".
QString flagLeft(const QString &typed);
// "Custo da locação", the box of the promotion price.
QString priceBox();

// Puts the three settings into the settings row (one is created when the
// table lost it) and posts it; valor is read by the amount rule. On a
// refusal (a price that is no amount, named by its box, or the database's
// refusal) the row is left as the database holds it and error says why.
bool store(Dataset &setProm, const QString &ativar, const QString &valor, const QString &todos, QString *error);

enum class Listing {
    Listed,     // a PROMOCAO row was appended and posted
    NotACopy,   // no copy has that code
    NotNumeric, // the copy's code cannot be kept in PROMOCAO.CODIGO, a number
    Refused,    // the database refused the row; error says why
};

// Lists the copy whose code is code: copies is positioned on it and a row
// with its code and name is appended to promotions. A code already listed
// is listed again.
Listing list(Dataset &copies, Dataset &promotions, const QString &code, QString *error);

}

// ".: Tabela de Promocao de Filmes :.": the promotion price and the list of
// promoted copies. Opens SETPROM, LOCACAO and PROMOCAO of the data module and
// closes them when it closes.
class TFormPromocao : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPromocao(QWidget *parent = nullptr);
    ~TFormPromocao() override;

    QLineEdit *EditAtivar = nullptr;   // "Ativar promoção"
    QLineEdit *EditValor = nullptr;    // "Custo da locação"
    QLineEdit *EditTodos = nullptr;    // "Somente para os filmes listados na promoção"
    QPushButton *BtnConfirma = nullptr;
    QToolButton *BtnAjuda = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLineEdit *EditCodigo = nullptr;   // "Codigo do Filme"
    QToolButton *BtnBusca = nullptr;
    QPushButton *BtnInserir = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnRetornar = nullptr;
    QGroupBox *PanelAjuda = nullptr;
    QPushButton *BtnFechaAjuda = nullptr;

    void ConfirmaClick();
    void BuscaClick();
    void InserirClick();
    void ExcluirClick();
    void AjudaClick();
    void FechaAjudaClick();

private:
    QWidget *buildSettings();
    QWidget *buildList(QWidget *parent); // the grid, and the row of the code box that it returns
    QWidget *buildHelp(QWidget *parent);
    void showSettings();
    void gridEditClosed();
    void closeDatasets();

    Dataset *setProm = nullptr;
    Dataset *copies = nullptr;
    Dataset *promotions = nullptr;
    DatasetModel *model = nullptr;
};
