#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class TableDataset;

// What the product file does to the database, without its window.
namespace ProductFile {

// "50,0%": the sale price over the cost, VALOR / CUSTO x 100 - 100, one
// decimal; "0.0%" when it cannot be worked out (no cost, cost 0, no price).
QString marginText(const QVariant &price, const QVariant &cost);

// "Automatico": the largest code that reads as a whole number in 32 bits,
// plus 1, unpadded ("11"; "1" when there is none). False with the reason.
bool nextNumericCode(const QSqlDatabase &db, QString *code, QString *error);

// Deletes the product rows whose code is blank (a row left without one);
// the comparison ignores trailing spaces, so the index on the code serves it.
bool purgeBlankCodes(const QSqlDatabase &db, QString *error);

// The screen's opening of rows (TabProd): unfiltered, in code order, on the
// first product, the rows left without a code deleted first. Those sort
// first, so the first row read tells whether there are any: the delete runs
// only then. False with the reason (a failed delete leaves the rows open).
bool openInCodeOrder(TableDataset &rows, QString *error);

// The name of supplier code, empty when there is none.
QString supplierName(const QSqlDatabase &db, const QVariant &code);

// Deletes the product held by id and, in the same transaction, its own
// stock movements (the ESTFIC rows of its code that no cash desk wrote):
// the exits of past sales stay, or the cash-desk closings already printed
// would change. Those are marked (EXCLUIDO), so that a product registered
// later under the same code starts with none of them in its stock, its
// average cost or its stock card.
bool deleteProduct(const QSqlDatabase &db, int id, QString *error);

// Copies onto the current row of rows (the new product, held by targetId)
// the data of the product whose code is sourceCode exactly, as the clone
// command has it: name, reference, group, unit, supplier, minimum, fiscal
// code, location, cost, price, colour, commission, warranty, size and
// validity; the row is posted. False when there is no such product (nothing
// copied) or the post was refused (error says why; the row stays in edit).
bool cloneInto(TableDataset &rows, int targetId, const QString &sourceCode, QString *error);

// The initial stock of the product just registered, held by productId and
// current in rows: what was typed into the product's boxes, ESTGERAL set to
// stockMilli and its "Estoque Inicial" movement of day go in one
// transaction. The product's code is never written here.
bool bookInitialStock(TableDataset &rows, int productId, qint64 stockMilli, const QDate &day, QString *error);

}
