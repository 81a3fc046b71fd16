/*
 * Dialog for the reserved-titles report. It takes an optional customer code, typed in or picked
 * through the F9 search. When a code is given it filters TabReserva on CODCLI; in either case it
 * orders the reservations by copy code and previews TFormReSeQui. It opens the copies, customers
 * and reservations only if they were closed and records those in opened. On destruction it closes
 * just those, and TabReserva is closed in every case.
 */
#include "reports/UnitVerReserva.h"

#include "data/Dataset.h"
#include "widgets/Input.h"
#include "shell/SharedState.h"
#include "search/UnitBusca.h"
#include "reports/UnitReSeQui.h"
#include "database/UnitTabela.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFormVerReserva::TFormVerReserva(QWidget *parent)
    : ReportDialog(QStringLiteral("Relatório de Filmes Reservados"), QStringLiteral("Confirma"), parent)
{
    setMinimumWidth(380); // the caption whole in the title bar
    fields()->addWidget(new QLabel(QStringLiteral("Informe o cod. do cliente"), this));
    fields()->addWidget(new QLabel(QStringLiteral("ou deixe em branco para todos"), this));
    auto *code = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(10);
    Input::upperCase(Edit1);
    Edit1->setFixedWidth(100);
    BtnF9 = new QPushButton(QStringLiteral("F9"), this);
    BtnF9->setAutoDefault(false);
    code->addWidget(Edit1);
    code->addWidget(BtnF9);
    code->addStretch();
    fields()->addLayout(code);
    connect(BtnF9, &QPushButton::clicked, this, &TFormVerReserva::F9Click);
    Input::enterMovesTo(Edit1, BitBtn1);
    Input::enterPresses(BitBtn1);
    // The default runs TFormBusca modally; F9Click then reads the pick from SelectedCustomerCode.
    openSearch = [this] {
        TFormBusca search(this);
        search.exec();
    };
    if (TTabela *t = Tabela()) {
        // Only datasets this dialog opened go into opened, so a table that was already open stays
        // open when the dialog closes.
        for (Dataset *ds : std::initializer_list<Dataset *>{t->TabLocacao, t->TabCliente, t->TabReserva})
            if (!ds->active() && ds->open())
                opened << ds;
    }
    Edit1->setFocus();
}

TFormVerReserva::~TFormVerReserva()
{
    if (TTabela *t = Tabela()) {
        t->TabReserva->close();
        t->TabReserva->setFiltered(false);
        for (Dataset *ds : std::as_const(opened))
            ds->close();
    }
}

void TFormVerReserva::F9Click()
{
    // Both shared selections are cleared before the search, so the box shows only what this search
    // put in SelectedCustomerCode.
    SelectedDependent.clear();
    SelectedCustomerCode.clear();
    openSearch();
    Edit1->setText(SelectedCustomerCode);
}

void TFormVerReserva::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    Dataset *reservas = t->TabReserva;
    reservas->setIndexFieldNames(QStringLiteral("CODIGO"));
    const QString typed = Edit1->text().trimmed();
    // A blank box or "0" means every customer; " 15 " trims to "15", and CODCLI is then filtered
    // on the text "15".
    if (!typed.isEmpty() && typed != QLatin1String("0")) {
        reservas->setFilter(Predicate::equal(QStringLiteral("CODCLI"), typed));
        reservas->setFiltered(true);
    }
    {
        TFormReSeQui form(reservas, t->TabEmpresa);
        showReport(form);
    }
    // The filter comes off after the preview, so the next reader of TabReserva sees every
    // reservation.
    reservas->setFiltered(false);
    accept();
}
