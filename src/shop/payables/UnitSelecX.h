#pragma once
#include "search/NameSearchDialog.h"

class Dataset;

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
