/*
 * A dialog that prints one customer's current-account statement. The code box or the search button
 * picks a row of TabCliente, and "&Imprimir" checks the code, loads that customer's entries into
 * the TabBalancete work table and hands them to the statement form. The constructor opens
 * TabCliente and creates TabBalancete, and the destructor closes both, so every handler works on
 * tables that stay open for the dialog's life. The handlers share TabCliente's current row: each
 * lookup moves it, and the name shown is read from it.
 */
#include "accounts/UnitRelEmi.h"

#include "accounts/AccountStatement.h"
#include "accounts/AccountDesk.h"
#include "accounts/UnitRelREmiQui.h"
#include "base/Format.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "search/UnitBusca.h"
#include "shell/SharedState.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {
const QString NotFound = QStringLiteral("|      Não Localizado       |");

// The customer of a code as the box holds it; false leaves the row where it was.
bool locateCustomer(Dataset &clientes, const QString &typed)
{
    // Parses the trimmed text as a whole number and searches CODIGO only when it parsed: " 12 "
    // finds customer 12, while "12A" or "" fails without touching the dataset.
    bool ok = false;
    const int code = Format::parseInt(typed.trimmed(), &ok);
    return ok && clientes.locate(QStringLiteral("CODIGO"), code);
}
}

TFormRelEmi::TFormRelEmi(QWidget *parent) : ReportDialog(QStringLiteral("'"), QStringLiteral("&Imprimir"), parent)
{
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setMaxLength(10);
    Edit1->setFixedWidth(Input::widthForCharacters(Edit1, 10));
    Input::upperCase(Edit1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    SpeedButton1->setToolTip(QStringLiteral("Procurar cliente"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Label2 = new QLabel(QStringLiteral("Cliente"), this);
    // Makes the label at least thirty 'M' widths wide (forty times 3/4) before any name arrives.
    Label2->setMinimumWidth(Label2->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('M'))) * 3 / 4);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto *code = new QHBoxLayout;
    code->addWidget(new QLabel(QStringLiteral("Codigo do Cliente"), this));
    code->addWidget(Edit1);
    code->addWidget(SpeedButton1);
    code->addStretch();
    fields()->addLayout(code);
    fields()->addWidget(Label2);
    addOutputChoice();
    fields()->addWidget(ProgressBar1);

    // When Tabela() gives null, the dialog still shows, but every handler returns early.
    if (TTabela *t = Tabela()) {
        t->TabCliente->open();
        t->TabBalancete->createDataset();
    }
    Input::onLeave(Edit1, [this] { Edit1Exit(); });
    Input::enterMovesTo(Edit1, BitBtn1);
    Input::enterPresses(BitBtn1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormRelEmi::SpeedButton1Click);
    buttonsAfterFields(Edit1, RadioVideo);
    Edit1->selectAll();
}

TFormRelEmi::~TFormRelEmi()
{
    if (TTabela *t = Tabela()) {
        t->TabCliente->close();
        t->TabBalancete->close();
    }
}

void TFormRelEmi::Edit1Exit()
{
    TTabela *t = Tabela();
    const QString typed = Edit1->text().trimmed();
    // Nothing typed yet is nobody to look for.
    if (!t || typed.isEmpty() || typed == QLatin1String("0"))
        return;
    if (locateCustomer(*t->TabCliente, typed))
        Label2->setText(t->TabCliente->text(QStringLiteral("NOME")));
    else
        Messages::show(NotFound);
}

void TFormRelEmi::SpeedButton1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    {
        TFormBusca search(*t->TabCliente, this);
        search.exec();
    }
    // When both eof and bof hold, TabCliente has no rows, so the box and the name keep their old
    // values; otherwise the current row is taken as the choice.
    if (t->TabCliente->eof() && t->TabCliente->bof())
        return;
    Edit1->setText(t->TabCliente->text(QStringLiteral("CODIGO")));
    Label2->setText(t->TabCliente->text(QStringLiteral("NOME")));
    Edit1->setFocus();
}

void TFormRelEmi::BitBtn1Click()
{
    TTabela *t = Tabela();
    TLOGON *logon = TLOGON::instance();
    if (!t || !logon)
        return;
    // Disabled so a second press can't start another load while the statement loads; every failure
    // path turns it back on, and success closes the dialog.
    BitBtn1->setEnabled(false);
    bool isNumber = false;
    const int code = Format::parseInt(Edit1->text().trimmed(), &isNumber);
    // Text that isn't a number becomes "0" in the box before the not-found message, so the field
    // never keeps an unparsable code.
    if (!isNumber)
        Edit1->setText(QStringLiteral("0"));
    if (!isNumber || !locateCustomer(*t->TabCliente, Edit1->text())) {
        Messages::show(AccountDesk::notFoundMessage());
        Edit1->setFocus();
        BitBtn1->setEnabled(true);
        return;
    }
    const QString name = t->TabCliente->text(QStringLiteral("NOME"));
    Label2->setText(name);
    QString error;
    // Entries load with debit-positive balances, to match the "Saldo Devedor" column. The progress
    // callback scales to percent, so 3 of 12 entries done shows 25.
    const bool loaded = loadAccountStatement(logon->Logon(), code, BalanceSign::DebitPositive, *t->TabBalancete, &error,
                                             [this](int done, int total) { ProgressBar1->setValue(done * 100 / total); });
    if (!loaded) {
        Messages::error(error);
        BitBtn1->setEnabled(true);
        return;
    }
    {
        // The form lives in its own block, so it is destroyed before accept() closes the dialog.
        TFormRelREmiQui form(t->TabBalancete, t->TabEmpresa);
        form.SetCliente(Edit1->text().trimmed() + QStringLiteral(" - ") + name);
        present(form);
    }
    accept();
}
