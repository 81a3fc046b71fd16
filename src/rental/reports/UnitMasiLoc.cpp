/*
 * Dialog that ranks the copies of TabLocacao by times rented into its own TabRela and previews the
 * most-rented form over it; the constructor opens TabLocacao and the destructor closes it.
 */
#include "reports/UnitMasiLoc.h"

#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "database/UnitTabela.h"
#include "reports/Unitmlocqui.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormMaisLoc::TFormMaisLoc(QWidget *parent)
    : ReportDialog(QStringLiteral("Relação dos mais locados"), QStringLiteral("Confirma"), parent), TabRela(NewMostRentedTable())
{
    fields()->addWidget(new QLabel(QStringLiteral("Relações dos 200 mais locados"), this));
    if (Tabela())
        Tabela()->TabLocacao->open();
}

TFormMaisLoc::~TFormMaisLoc()
{
    if (Tabela())
        Tabela()->TabLocacao->close();
}

void TFormMaisLoc::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    BitBtn1->setEnabled(false);
    QString error;
    if (!FillMostRented(*t->TabLocacao, *TabRela, &error)) {
        Messages::error(error);
        return;
    }
    {
        // The form lives in its own scope, so it is destroyed before accept closes the dialog.
        TFormMLocQui form(TabRela.get(), t->TabEmpresa);
        showReport(form);
    }
    accept();
}
