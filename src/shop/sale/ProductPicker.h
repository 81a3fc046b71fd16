#pragma once
#include <QString>
#include <memory>

class Dataset;
class TableDataset;

// The code of the product last picked in the product picker; empty until
// the first pick, and kept from one opening to the next, so that an opening
// in which nothing is picked hands back the earlier choice.
extern QString PickedProductCode;

// What the product picker does, without its window: its own dataset on
// PRODUTOS in name order (read by key as the grid scrolls, never counted),
// moved by a typed name or narrowed to the names that begin with it; on
// finishing, the shared product dataset is open again on the product picked.
class ProductPicker
{
public:
    // products: the shared product dataset (TabProd) the callers read afterwards.
    ProductPicker(const QString &connectionName, Dataset &products);
    ~ProductPicker();

    TableDataset &rows() { return *m_rows; }

    // Closes the shared dataset and opens the picker's own; false with the reason.
    bool begin(QString *error);
    // The first product in name order whose name begins with text (upper-cased); the list stays whole.
    bool typed(const QString &text);
    // Only the names that begin with the trimmed text (every product for an
    // empty text); the text is a value, never a pattern. False with the
    // reason, the list as it was.
    bool filter(const QString &text, QString *error);
    // PickedProductCode := the current row's code.
    void pick();
    // "000123 - CHOCOLATE AO LEITE": the current row as the row label shows it.
    QString rowLabel() const;
    // Drops the filter, closes the picker's own rows, opens the shared
    // dataset and puts it on PickedProductCode (on its first row when no
    // product has that code). False with the reason when it cannot open.
    bool finish(QString *error);

private:
    Dataset &m_products;
    std::unique_ptr<TableDataset> m_rows;
};
