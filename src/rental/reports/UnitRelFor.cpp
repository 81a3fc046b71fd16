/*
 * Dialog for the suppliers listing: it opens TabForne when built, previews TFormForQui over it
 * once confirmed and then closes itself; the destructor closes TabForne.
 */
#include "reports/UnitRelFor.h"

#include "data/Dataset.h"
#include "reports/UnitForQui.h"
#include "database/UnitTabela.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TFormRelFor::TFormRelFor(QWidget *parent) : ReportDialog(QStringLiteral("Relacao de Fornecedor"), QStringLiteral("Imprimir"), parent)
{
    auto *panel = new QGroupBox(QStringLiteral("Listagem de Fornecedor"), this);
    panel->setMinimumSize(260, 40);
    fields()->addWidget(panel);
    if (Tabela())
        Tabela()->TabForne->open();
}

TFormRelFor::~TFormRelFor()
{
    if (Tabela())
        Tabela()->TabForne->close();
}

void TFormRelFor::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    // The button is disabled for this single run; accept closes the dialog once the preview
    // returns.
    BitBtn1->setEnabled(false);
    {
        TFormForQui form(t->TabForne, t->TabEmpresa);
        t->TabForne->first();
        showReport(form);
    }
    accept();
}
