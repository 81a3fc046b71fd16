#pragma once
#include "search/NameSearchDialog.h"

// What the supplier search does on the shared supplier dataset: the result is
// only the dataset's current row when the dialog closes.
class SupplierSearch
{
public:
    explicit SupplierSearch(Dataset &suppliers);
    bool begin();                         // opens the dataset if needed, rows in name order; false when it cannot open
    bool typed(const QString &text);      // first supplier in name order whose name begins with text

private:
    Dataset &m_suppliers;
};

// "Localiza Fornecedor": picks a supplier by name; closing in any way leaves
// the supplier current at that moment as the current row of TabForne.
class TFormBuscaFor : public NameSearchDialog
{
    Q_OBJECT
public:
    explicit TFormBuscaFor(QWidget *parent = nullptr); // on Tabela()->TabForne
    explicit TFormBuscaFor(Dataset &suppliers, QWidget *parent = nullptr);

    SupplierSearch &search() { return m_search; }

private:
    SupplierSearch m_search;
};
