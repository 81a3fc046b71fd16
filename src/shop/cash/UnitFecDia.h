#pragma once
#include <QDate>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class MaskEdit;
class MemDataset;
class QPushButton;
class TFormFDQui;

// One rental cash row (LOCARCAIXA) as the rental cash report takes it; an
// empty amount counts as 0, an empty customer code is empty text.
struct CashRow
{
    double controle = 0;
    QDate data;
    QString cliente;
    double avista = 0, ticket = 0, cartao = 0, cdebito = 0, fiado = 0, devolucao = 0, desconto = 0;
};

// The cash rows dated from first to last, both included, in control-number
// order (rows of one control number in the order they were written). A first
// date after the last gives no rows. False, with the database's reason, when
// the query fails.
bool LoadCashRows(const QSqlDatabase &db, const QDate &first, const QDate &last, QList<CashRow> *rows, QString *error);

// The report's work table TabRela, empty and open, kept in the order of Controle.
std::unique_ptr<MemDataset> NewCashWorkTable();
// Empties tabRela and appends one row per cash row; false with the reason when a row is refused.
bool FillCashWorkTable(MemDataset &tabRela, const QList<CashRow> &rows, QString *error);

// "Fechamento diario de Locação": takes the period and previews the rental cash report.
class TFormFecDia : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFecDia(QWidget *parent = nullptr);
    ~TFormFecDia() override;

    MaskEdit *MaskEdit1; // first day of the period
    MaskEdit *MaskEdit2; // last day
    QPushButton *BitBtn1; // "Confirma"
    QPushButton *BitBtn2; // "Retornar"
    std::unique_ptr<MemDataset> TabRela;

    void BitBtn1Click();
    // Shows the report form; the preview unless a test puts its own look in.
    std::function<void(TFormFDQui &)> showReport;
};

// Opens the dialog modally over parent and frees it (the menu entry and the rental-cash picture button).
void OpenFormFecDia(QWidget *parent);
