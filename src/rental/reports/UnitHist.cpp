/*
 * Dialog that takes a customer code and previews that customer's rental history. The constructor
 * opens the customers, history, rentals and company tables, and the destructor closes the same
 * four. Leaving the code box looks the customer up and shows the name. The search button fills the
 * code and name from the picked customer. Visualizar filters TabLocarHist to the code, shows
 * TFormHistQui, removes the filter and closes the dialog.
 */
#include "reports/UnitHist.h"

#include "data/Dataset.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"
#include "search/UnitBusca.h"
#include "reports/UnitHistQui.h"
#include "database/UnitTabela.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString NotFound = QStringLiteral("      Cliente não Localizado      ");

// Empty when there is no TTabela, so the constructor and destructor then open and close nothing.
QList<Dataset *> datasets()
{
    TTabela *t = Tabela();
    if (!t)
        return {};
    return {t->TabCliente, t->TabLocarHist, t->TabLocacao, t->TabEmpresa};
}
}

TFormHist::TFormHist(QWidget *parent) : ReportDialog(QStringLiteral("Historico de Locação"), QStringLiteral("Visualizar"), parent)
{
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(10);
    Edit1->setFixedWidth(90);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("Procurar cliente"));
    Label3 = new QLabel(QStringLiteral("[]"), this);
    Label3->setMinimumWidth(300);

    auto *code = new QHBoxLayout;
    code->addWidget(new QLabel(QStringLiteral("Codigo"), this));
    code->addWidget(Edit1);
    code->addWidget(SpeedButton1);
    code->addStretch();
    auto *name = new QHBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Nome do Cliente"), this));
    name->addWidget(Label3, 1);
    fields()->addLayout(code);
    fields()->addLayout(name);

    for (Dataset *ds : datasets())
        ds->open();
    Input::onLeave(Edit1, [this] { Edit1Exit(); });
    Input::enterMovesTo(Edit1, BitBtn1);
    Input::enterPresses(BitBtn1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormHist::SpeedButton1Click);
    openSearch = [this] {
        TFormBusca search(this);
        search.exec();
    };
    buttonsAfterFields(Edit1, SpeedButton1);
}

TFormHist::~TFormHist()
{
    for (Dataset *ds : datasets())
        ds->close();
}

bool TFormHist::Edit1Exit()
{
    // An empty box passes without a lookup; "000042" parses to 42 and is looked up by CODIGO.
    const QString typed = Edit1->text().trimmed();
    if (typed.isEmpty() || !Tabela())
        return true;
    bool ok = false;
    const int code = Format::parseInt(typed, &ok);
    Dataset *clientes = Tabela()->TabCliente;
    if (ok && clientes->locate(QStringLiteral("CODIGO"), code)) {
        Label3->setText(clientes->text(QStringLiteral("NOME")));
        return true;
    }
    Messages::show(NotFound);
    Edit1->setFocus();
    return false;
}

void TFormHist::SpeedButton1Click()
{
    openSearch();
    Dataset *clientes = Tabela() ? Tabela()->TabCliente : nullptr;
    // An empty SelectedCustomerCode means the search picked nobody. Otherwise the code and name
    // are read from TabCliente's current row, whichever row the search left current.
    if (!clientes || SelectedCustomerCode.isEmpty())
        return;
    // Code 42 shows as "000042".
    Edit1->setText(FormatFloatPadLeft(QStringLiteral("000000"), 6, clientes->asDouble(QStringLiteral("CODIGO"))));
    Label3->setText(clientes->text(QStringLiteral("NOME")));
}

void TFormHist::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    // Disabled while the report runs. It is enabled again only on the failure path, since success
    // closes the dialog.
    BitBtn1->setEnabled(false);
    if (!FilterCustomerHistory(*t->TabLocarHist, Edit1->text())) {
        Messages::show(NotFound);
        BitBtn1->setEnabled(true);
        Edit1->setFocus();
        return;
    }
    {
        // The form is freed at the end of this block, before the filter comes off.
        TFormHistQui form(t->TabLocarHist, t->TabEmpresa);
        form.SetCliente(Edit1->text().trimmed() + QStringLiteral(" - ") + Label3->text().left(20));
        showReport(form);
    }
    EndCustomerHistory(*t->TabLocarHist);
    accept();
}
