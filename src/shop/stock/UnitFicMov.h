#pragma once
#include "printing/ReportForm.h"

#include <QSqlDatabase>
#include <memory>

class MemDataset;
class QLineEdit;

// The code as the stock screens take it: a whole number in at least six
// digits ("45" is 000045), any other text trimmed.
QString StockCardCode(const QString &typed);

// The product of that code (the first in code order): found, with its name,
// or not; false, with the database's reason, when the read failed.
bool FindStockProduct(const QSqlDatabase &db, const QString &code, bool *found, QString *name, QString *error);

// The stock card's work table TabFicha, empty and open: Codigo, Data,
// Historico, entrada, saida and NFiscal (the invoice number as text, "0"
// for none).
std::unique_ptr<MemDataset> NewStockCardTable();

// What the card of one product over a period shows, read at one moment:
// the product, the stock before the first day (a movement without a date
// counts there, as in the stock on hand) and the period's movements, both
// days included, by date and then in the order they were written, into
// tabFicha. found false (and nothing listed) when no product has the code;
// false, with the reason, when a read failed.
struct StockCardHead
{
    bool found = false;
    QString nome;
    double opening = 0;
};
bool LoadStockCard(const QSqlDatabase &db, const QString &code, const QDate &first, const QDate &last, MemDataset &tabFicha,
                   StockCardHead *head, QString *error);

// "Ficha de Movimento": the product and the period of a stock card, which
// it previews; the dialog stays open for another card.
class TFormFicMov : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormFicMov(QWidget *parent = nullptr);
    ~TFormFicMov() override;

    QLineEdit *EditCodigo; // "Codigo Produto"
    QLineEdit *EditNome;   // "Nome"
    PeriodRow Periodo;
    QPushButton *BtnLocalizar; // "&Localizar": the product picker, when the program has one
    std::unique_ptr<MemDataset> TabFicha;

    void BitBtn1Click() override; // "&Imprimir"
    void LocalizarClick();

private:
    void codeLeft();
};
