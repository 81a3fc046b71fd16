/*
 * Runs the supplier picker. SupplierSearch opens the shared supplier dataset and sorts it by name,
 * and each change to the search text moves to the first matching supplier. The only result is the
 * row that is current when the dialog closes.
 */
#include "search/UnitBuscaFor.h"

#include "data/Dataset.h"
#include "search/NameSearch.h"
#include "widgets/Messages.h"
#include "database/UnitTabela.h"

#include <QLineEdit>
#include <QTableView>

SupplierSearch::SupplierSearch(Dataset &suppliers)
    : m_suppliers(suppliers)
{
}

bool SupplierSearch::begin()
{
    // If the dataset cannot be opened, it is left unsorted and the caller reports the error.
    if (!m_suppliers.open())
        return false;
    NameSearch::orderByName(m_suppliers);
    return true;
}

bool SupplierSearch::typed(const QString &text) { return NameSearch::locateTyped(m_suppliers, text); }

TFormBuscaFor::TFormBuscaFor(QWidget *parent)
    : TFormBuscaFor(*Tabela()->TabForne, parent)
{
}

TFormBuscaFor::TFormBuscaFor(Dataset &suppliers, QWidget *parent)
    : NameSearchDialog(suppliers, {QStringLiteral("Digite")},
                       {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CNPJ")}, parent)
    , m_search(suppliers)
{
    setObjectName(QStringLiteral("FormBuscaFor"));
    setWindowTitle(QStringLiteral("Localiza Fornecedor"));
    // The space is a starting value: selected when the edit takes the focus, so typing replaces it.
    searchEdit()->setText(QStringLiteral(" "));
    // The dialog still opens after a failed open; the dataset's last error is shown.
    if (!m_search.begin())
        Messages::error(suppliers.lastError());
    connect(searchEdit(), &QLineEdit::textChanged, this, [this](const QString &text) { m_search.typed(text); });
    connect(grid(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}
