#pragma once
#include "search/NameSearchDialog.h"

#include <optional>

class Dataset;
class QToolButton;

// "Localiza Fornecedores": the supplier finder of the payables screens. It
// works on the caller's open TabForne as it stands, never opening it nor
// changing its order: each change of the search text makes the first
// supplier, in that order, whose NOME begins with the text current. The
// result is the supplier current when the dialog closes, however it closes.
class TFormSelecX : public NameSearchDialog
{
    Q_OBJECT
public:
    explicit TFormSelecX(Dataset &suppliers, QWidget *parent = nullptr);

private:
    Dataset &m_suppliers;
};

// The supplier picked through the finder over parent on the data module's
// TabForne (open while the caller's screen is): the one current when the
// finder closes, or none when no supplier is current.
struct PickedSupplier
{
    int code = 0;
    QString name;
};
std::optional<PickedSupplier> pickSupplier(QWidget *parent);
// The "..." button beside a supplier code that opens the finder; Enter on it presses it.
QToolButton *supplierFinderButton(QWidget *parent);
