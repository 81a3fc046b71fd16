#include "sale/ProductPicker.h"

#include "data/TableDataset.h"
#include "search/NameSearch.h"

QString PickedProductCode;

namespace {
const QString Name = QStringLiteral("NOME");
const QString Code = QStringLiteral("CODIGO");
}

ProductPicker::ProductPicker(const QString &connectionName, Dataset &products)
    : m_products(products)
    , m_rows(std::make_unique<TableDataset>(QStringLiteral("TabLcPro"), QStringLiteral("PRODUTOS"), connectionName))
{
    m_rows->setReadOnly(true);
}

ProductPicker::~ProductPicker() = default;

bool ProductPicker::begin(QString *error)
{
    // The shared dataset is on the same table: its columns, read once, serve.
    if (const auto *shared = qobject_cast<const TableDataset *>(&m_products))
        m_rows->useStructureOf(*shared);
    m_products.close();
    NameSearch::orderByName(*m_rows);
    if (m_rows->open())
        return true;
    if (error)
        *error = m_rows->lastError();
    return false;
}

bool ProductPicker::typed(const QString &text) { return NameSearch::locateTyped(*m_rows, text); }

bool ProductPicker::filter(const QString &text, QString *error)
{
    const Predicate before = m_rows->filter();
    const bool wasFiltered = m_rows->filtered();
    const QString prefix = text.trimmed();
    // One read for the new list: the filter changes in place while it is on.
    if (prefix.isEmpty()) {
        m_rows->setFiltered(false);
    } else {
        m_rows->setFilter(Predicate::startsWith(Name, prefix));
        m_rows->setFiltered(true);
    }
    m_rows->first();
    const QString why = m_rows->readError();
    if (why.isEmpty())
        return true;
    m_rows->setFilter(before);
    m_rows->setFiltered(wasFiltered);
    m_rows->first();
    if (error)
        *error = why;
    return false;
}

void ProductPicker::pick()
{
    const QString code = NameSearch::currentCode(*m_rows);
    if (!code.isEmpty())
        PickedProductCode = code;
}

QString ProductPicker::rowLabel() const
{
    if (!m_rows->active() || m_rows->isEmpty())
        return QString();
    return m_rows->text(Code) + QStringLiteral(" - ") + m_rows->text(Name);
}

bool ProductPicker::finish(QString *error)
{
    m_rows->setFiltered(false);
    m_rows->setFilter(Predicate());
    m_rows->close();
    if (!m_products.open()) {
        if (error)
            *error = m_products.lastError();
        return false;
    }
    // Freshly opened it stands on its first row, read when first asked for:
    // only a product to find costs a read here.
    if (!PickedProductCode.isEmpty() && !m_products.locate(Code, PickedProductCode))
        m_products.first();
    return true;
}
