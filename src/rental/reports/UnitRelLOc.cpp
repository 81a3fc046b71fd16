/*
 * Dialog for the copies-out report: it opens the rental records, copies, customers and company
 * row, then previews TFormLocQui over the rental records ordered by date. The records' filter is
 * turned off when the dialog opens, before the preview and when it closes, so every record is
 * listed.
 */
#include "reports/UnitRelLOc.h"

#include "data/Dataset.h"
#include "reports/UnitLocQui.h"
#include "database/UnitTabela.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormRelLoc::TFormRelLoc(QWidget *parent)
    : ReportDialog(QStringLiteral("Relatorio dos filmes em locação"), QStringLiteral("Confirma"), parent)
{
    fields()->addWidget(new QLabel(QStringLiteral("Relatório dos filmes em locação"), this));
    if (TTabela *t = Tabela()) {
        for (Dataset *ds : {t->TabLocarFic, t->TabLocacao, t->TabCliente, t->TabEmpresa})
            ds->open();
        // A filter still set on TabLocarFic is dropped here, so no record is held back from the
        // report.
        t->TabLocarFic->setFiltered(false);
    }
}

TFormRelLoc::~TFormRelLoc()
{
    if (TTabela *t = Tabela()) {
        t->TabLocarFic->setFiltered(false);
        for (Dataset *ds : {static_cast<Dataset *>(t->TabCliente), static_cast<Dataset *>(t->TabBalancete), static_cast<Dataset *>(t->TabEmpresa)})
            ds->close();
    }
}

void TFormRelLoc::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    BitBtn1->setEnabled(false);
    t->TabLocarFic->setFiltered(false);
    // Ordering by DATA puts the oldest rental first in the preview.
    t->TabLocarFic->setIndexFieldNames(QStringLiteral("DATA"));
    {
        TFormLocQui form(t->TabLocarFic, t->TabEmpresa);
        showReport(form);
    }
    accept();
}
