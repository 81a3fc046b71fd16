#include "search/NameSearch.h"

#include "data/Dataset.h"

namespace NameSearch {

namespace {
const QString nameOrder = QStringLiteral("Nome");
}

void orderByName(Dataset &dataset) { dataset.setIndexFieldNames(nameOrder); }

bool locateTyped(Dataset &dataset, const QString &typed)
{
    const QString prefix = typed.toUpper();
    if (prefix.isEmpty())
        return false;
    // A dependant search leaves the rows in dependant order; "the first match"
    // must still mean the first in name order.
    if (dataset.indexFieldNames().compare(nameOrder, Qt::CaseInsensitive) != 0)
        orderByName(dataset);
    return dataset.locate(QStringLiteral("NOME"), prefix, Dataset::PartialKey);
}

QString currentCode(const Dataset &dataset)
{
    if (!dataset.active() || dataset.isEmpty())
        return {};
    const QVariant code = dataset.value(QStringLiteral("CODIGO"));
    return code.isNull() ? QString() : code.toString();
}

}
