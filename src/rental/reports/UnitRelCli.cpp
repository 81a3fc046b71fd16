/*
 * Dialog for the customers listing: it opens TabCliente when built, previews TFormCliQui over it
 * once confirmed, and when destroyed turns the customers' filter off and closes the table.
 */
#include "reports/UnitRelCli.h"

#include "data/Dataset.h"
#include "reports/UnitCliQui.h"
#include "database/UnitTabela.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TFormRelCli::TFormRelCli(QWidget *parent) : ReportDialog(QStringLiteral("Relacao de Clientes"), QStringLiteral("Imprimir"), parent)
{
    auto *panel = new QGroupBox(QStringLiteral("Listagem de Cliente"), this);
    panel->setMinimumSize(260, 40);
    fields()->addWidget(panel);
    if (Tabela())
        Tabela()->TabCliente->open();
}

TFormRelCli::~TFormRelCli()
{
    if (Tabela()) {
        Tabela()->TabCliente->setFiltered(false);
        Tabela()->TabCliente->close();
    }
}

void TFormRelCli::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    BitBtn1->setEnabled(false);
    {
        // TabCliente is moved to its first row after the form is built and before the preview, so
        // the listing starts at the top.
        TFormCliQui form(t->TabCliente, t->TabEmpresa);
        t->TabCliente->first();
        showReport(form);
    }
    accept();
}
