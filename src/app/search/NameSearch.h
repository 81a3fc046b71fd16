#pragma once
#include <QString>

class Dataset;

// What every picker does with a typed name: keep its dataset in name order
// and, on each change of the search text, move to the first row in that order
// whose NOME begins with the text. Nothing is shown when no row matches.
namespace NameSearch {

void orderByName(Dataset &dataset);

// The typed text is taken upper-cased; an empty text moves nothing. Returns
// whether a row was found; a miss leaves the current row where it was.
bool locateTyped(Dataset &dataset, const QString &typed);

// CODIGO of the current row as plain text; empty when no row is current.
QString currentCode(const Dataset &dataset);

}
