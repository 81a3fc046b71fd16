/*
 * Asks for a supplier code and a period and prints that supplier's payables ledger card. TabForne
 * is opened for the supplier finder while the dialog lives, and the destructor closes it together
 * with TabPagFic. On "&Imprimir" the code is checked, then the period; then the supplier's name
 * and ledger rows are read, a TFormFicPQui is built over those rows and presented, and the dialog
 * accepts.
 */
#include "payables/UnitFicMovX.h"

#include "base/Format.h"
#include "data/QueryDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "payables/PayablesDesk.h"
#include "payables/UnitFicPQui.h"
#include "payables/UnitSelecX.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormFicMovX::TFormFicMovX(QWidget *parent)
    : ReportDialog(QStringLiteral("Ficha de Movimento / Fornecedor"), QStringLiteral("&Imprimir"), parent)
{
    setObjectName(QStringLiteral("FormFicMovX"));
    BitBtn2->setText(QStringLiteral("&Retornar"));
    fields()->addWidget(new QLabel(QStringLiteral("Ficha de Movimento / Fornecedor"), this));
    // Starts at "0", so pressing "&Imprimir" at once closes the dialog without printing.
    EditCodigo = new QLineEdit(QStringLiteral("0"), this);
    EditCodigo->setObjectName(QStringLiteral("EditCodigo"));
    EditCodigo->setMaxLength(9);
    EditCodigo->setFixedWidth(Input::widthForCharacters(EditCodigo, 9));
    BtnFornecedor = supplierFinderButton(this);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Codigo do  Fornecedor"), this));
    line->addWidget(EditCodigo);
    line->addWidget(BtnFornecedor);
    line->addStretch();
    fields()->addLayout(line);
    m_period = addPeriodRow();
    MaskEdit1 = m_period.from;
    MaskEdit2 = m_period.to;
    addOutputChoice();

    Input::enterChain({EditCodigo, MaskEdit1, MaskEdit2, BitBtn1});
    buttonsAfterFields(EditCodigo, RadioVideo);
    connect(BtnFornecedor, &QToolButton::clicked, this, &TFormFicMovX::FornecedorClick);
    if (TTabela *t = Tabela()) {
        if (!t->TabForne->open())
            Messages::error(t->TabForne->lastError());
    }
}

TFormFicMovX::~TFormFicMovX()
{
    if (TTabela *t = Tabela()) {
        t->TabForne->close();
        t->TabPagFic->setFiltered(false);
        t->TabPagFic->close();
    }
}

void TFormFicMovX::FornecedorClick()
{
    if (const std::optional<PickedSupplier> supplier = pickSupplier(this))
        EditCodigo->setText(QString::number(supplier->code));
    EditCodigo->setFocus();
}

void TFormFicMovX::BitBtn1Click()
{
    // Disabled first so a second press cannot start another report. It is enabled again only when
    // the database read fails.
    BitBtn1->setEnabled(false);
    bool whole = false;
    // whole is false for text that is not all a whole number, so an empty box or "12a" is refused.
    const int supplier = Format::parseInt(EditCodigo->text().trimmed(), &whole);
    // A code or a date to correct is told and "&Imprimir" stays disabled:
    // the card is asked for again from the menu.
    if (!whole) {
        Messages::error(QStringLiteral("O código do fornecedor não é um número."));
        EditCodigo->setFocus();
        return;
    }
    if (supplier == 0) {
        accept();
        return;
    }
    QDate first, last;
    if (!readCardPeriod(m_period, &first, &last))
        return;
    const QSqlDatabase db = TLOGON::instance()->Logon();
    QString error;
    const std::optional<QString> name = supplierNameOf(db, supplier, &error);
    std::unique_ptr<QueryDataset> rows = supplierLedgerRows(db, supplier, first, last);
    // A name error takes precedence over the rows' error. A supplier with no name but readable
    // rows still prints, labelled "Fornecedor não cadastrado".
    if (!error.isEmpty() || !rows->open()) {
        Messages::error(error.isEmpty() ? rows->lastError() : error);
        BitBtn1->setEnabled(true);
        return;
    }
    {
        TFormFicPQui form(rows.get());
        form.SetFornecedor(supplier, name.value_or(QStringLiteral("Fornecedor não cadastrado")));
        // The period is passed exactly as typed in the two masks.
        form.SetPeriodo(MaskEdit1->text(), MaskEdit2->text());
        present(form);
    }
    accept();
}
