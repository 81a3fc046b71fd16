/*
 * Dialog that previews the sales of one cash number. It narrows the shared FATURA table to that
 * cash with a filter and hands it, with the company table, to the report form. The table is opened
 * with the dialog; its filter is turned off and the table closed when the dialog goes.
 */
#include "cash/UnitVenDia.h"

#include "cash/UnitVenDiaQui.h"
#include "cash/UnitVerCaixa.h"
#include "data/Dataset.h"
#include "database/UnitTabela.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormVenDia::TFormVenDia(QWidget *parent)
    : ReportDialog(QStringLiteral("Relatorio de venda por nota"), QStringLiteral("Imprimir"), parent)
{
    auto *panel = new QGroupBox(QStringLiteral("Venda do Dia / Por nota"), this);
    const CashNumberRow cash = NewCashNumberRow(QStringLiteral("Caixa Numero"), this);
    EditCaixa = cash.box;
    BtnCaixas = cash.picker;
    EditCaixa->setText(QStringLiteral("0"));
    auto *inside = new QVBoxLayout(panel);
    inside->addLayout(cash.layout);
    fields()->addWidget(panel);
    BitBtn1->setToolTip(printHint());

    if (TTabela *t = Tabela())
        t->TabFatura->open();
    Input::enterChain({EditCaixa, BitBtn1});
    buttonsAfterFields(EditCaixa, BtnCaixas);
    EditCaixa->selectAll();
}

TFormVenDia::~TFormVenDia()
{
    if (TTabela *t = Tabela()) {
        // The filter is turned off before closing, so the shared table is not left narrowed to the
        // last cash.
        t->TabFatura->setFiltered(false);
        t->TabFatura->close();
    }
}

void TFormVenDia::BitBtn1Click()
{
    TTabela *t = Tabela();
    int cash = 0;
    if (!t || !ReadCashNumber(EditCaixa, &cash))
        return;
    Dataset *sales = t->TabFatura;
    // A list that cannot be read is no report of zero sales.
    if (!sales->open()) {
        Messages::error(sales->lastError());
        return;
    }
    // Each click sets a new filter, replacing the one for the last cash number.
    sales->setIndexFieldNames(QStringLiteral("CAIXA"));
    sales->setFilter(Predicate::equal(QStringLiteral("CAIXA"), cash));
    sales->setFiltered(true);
    TFormVenDiaQui form(sales, t->TabEmpresa);
    // Shows the box's text as typed, so "007" prints as "Caixa de Numero.:007" even though the
    // filter used 7.
    form.SetCaixa(QStringLiteral("Caixa de Numero.:") + EditCaixa->text());
    showReport(form);
}
