/*
 * Builds the supplier finder over the shared TabForne, plus the helpers that open it. pickSupplier
 * runs the finder modally and then reads whichever supplier is current on the dataset.
 * supplierFinderButton makes the "..." button the payables dialog connects to pickSupplier. The
 * finder keeps no result of its own; it only moves the dataset's current row.
 */
#include "payables/UnitSelecX.h"

#include "data/Dataset.h"
#include "database/UnitTabela.h"
#include "widgets/Input.h"

#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

TFormSelecX::TFormSelecX(Dataset &suppliers, QWidget *parent)
    : NameSearchDialog(suppliers, {QStringLiteral("Digite")},
                       {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CNPJ")}, parent)
    , m_suppliers(suppliers)
{
    setObjectName(QStringLiteral("FormSelecX"));
    setWindowTitle(QStringLiteral("Localiza Fornecedores"));
    searchEdit()->setToolTip(QStringLiteral("Digite o nome ou somente parte dele"));
    // The space is set before the textChanged connection below, so it starts no search. Enter
    // trims the text, which searches again only when trimming changes it.
    searchEdit()->setText(QStringLiteral(" "));
    Input::onEnter(searchEdit(), [this] { searchEdit()->setText(searchEdit()->text().trimmed()); });
    connect(searchEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString prefix = text.toUpper();
        // An empty text moves nothing, and a closed dataset is left alone. The search is
        // upper-cased, so "silva" looks for "SILVA".
        if (!prefix.isEmpty() && m_suppliers.active())
            m_suppliers.locate(QStringLiteral("NOME"), prefix, Dataset::PartialKey);
    });
    connect(grid(), &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    // Whole names and CNPJs, one line a supplier.
    const int letter = grid()->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    grid()->setWordWrap(false);
    grid()->setColumnWidth(0, letter * 7);
    grid()->setColumnWidth(1, letter * 26);
    grid()->setColumnWidth(2, letter * 12);
    grid()->horizontalHeader()->setStretchLastSection(true);
}

std::optional<PickedSupplier> pickSupplier(QWidget *parent)
{
    TTabela *t = Tabela();
    if (!t)
        return std::nullopt;
    Dataset &suppliers = *t->TabForne;
    {
        TFormSelecX finder(suppliers, parent);
        finder.exec();
    }
    // The result is read off the dataset, not from exec, so closing with Esc still returns the
    // current supplier. A closed dataset or a null CODIGO gives nothing.
    if (!suppliers.active() || suppliers.isNull(QStringLiteral("CODIGO")))
        return std::nullopt;
    return PickedSupplier{suppliers.asInt(QStringLiteral("CODIGO")), suppliers.text(QStringLiteral("NOME"))};
}

QToolButton *supplierFinderButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Localiza Fornecedores"));
    Input::enterPresses(button);
    return button;
}
