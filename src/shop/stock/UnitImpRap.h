#pragma once
#include "printing/ReportForm.h"

#include <QList>
#include <QSqlDatabase>
#include <memory>

class QComboBox;
class QRadioButton;
class TableDataset;

// A product group (TIPOS) as the group list shows it: "0003 - BEBIDAS".
struct ProductGroup
{
    int codigo = 0;
    QString nome;
    QString entry() const;
};
// The groups in the table's order; false, with the reason, when the read failed.
bool LoadProductGroups(const QSqlDatabase &db, QList<ProductGroup> *groups, QString *error);

// Narrows qProd to the products with stock (ESTGERAL not 0 at the
// thousandth), of the group when one is given, in group order.
void SelectStockedProducts(Dataset &qProd, const QVariant &group);

// ".: Estoque Atual - Impressão Rapida :.": the stock balance, of one group
// or all, at cost or at sale price, printed at once or previewed. A report
// closes the dialog (one per opening); an error is told and the dialog stays.
class TFormImpRap : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormImpRap(QWidget *parent = nullptr);
    ~TFormImpRap() override;

    QComboBox *ComboGrupo;     // "Grupo / Família": "0000 - Todos" and the groups; the item's data is the group's code
    QRadioButton *RadioCusto;  // "Valor de custo"
    QRadioButton *RadioVenda;  // "Vialor de venda" (chosen at opening)
    std::unique_ptr<TableDataset> QProd;

    void BitBtn1Click() override; // "&Imprimir"
};
