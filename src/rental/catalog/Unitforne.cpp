/*
 * Registers suppliers on TabForne, walked in code order. The constructor sets the order, opens the
 * table, and builds the code row, the bound data boxes, the operator display, navigation and
 * action buttons; RegistryCodeBox handles what is typed in the code box. Each state change of the
 * dataset runs stampOperator, which writes OperatorName into OPERADOR while a row is being edited.
 * Moving, searching and Retornar first post the current row, and closeSuppliers drops unposted
 * changes and closes the table both on finished and in the destructor.
 */
#include "catalog/Unitforne.h"

#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "registry/RegistryBoxes.h"
#include "registry/RegistryCodeBox.h"
#include "shell/SharedState.h"
#include "search/UnitBuscaFor.h"
#include "database/UnitTabela.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Codigo = QStringLiteral("CODIGO");
const QString Operador = QStringLiteral("OPERADOR");

using Letters = RegistryBoxes::Letters;
// Built once. The list order is the form order and the Enter order, and NOME must stay first
// because the constructor takes the first box as EditNome.
const QList<RegistryBoxes::Box> &dataBoxes()
{
    static const QList<RegistryBoxes::Box> boxes = {
        {"Fornecedor", "NOME"},
        {"Endereço", "ENDERECO"},
        {"Cidade", "CIDADE"},
        {"Estado", "ESTADO"},
        {"CEP", "CEP"},
        {"CNPJ/CPF", "CNPJ"},
        {"I Estadual/Identidade", "ESTADUAL"},
        {"Telefone", "FONE"},
        {"Fax", "FAX"},
        {"Email", "EMAIL", Letters::Lower},
        {"homepage", "PAGINA", Letters::Lower},
        {"Contato", "CONTATO"},
    };
    return boxes;
}

// Without autoDefault, a focused button does not become the dialog's default, so Enter in a box
// follows the Enter chain instead of clicking it.
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

}

TFormForne::TFormForne(QWidget *parent)
    : QDialog(parent)
    , rows(Tabela()->TabForne)
{
    setWindowTitle(QStringLiteral(".:  Cadastro de Fornecedor  :."));
    // Code order and no filter are set before opening, so the first row shown is the lowest code.
    rows->setIndexFieldNames(Codigo);
    rows->setFiltered(false);
    if (rows->open())
        rows->first();
    else
        Messages::error(rows->lastError());

    auto *group = new QGroupBox(QStringLiteral("|  Fornecedores |"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Codigo"), makeCodeRow());
    DataBoxes = RegistryBoxes::add(form, rows, dataBoxes());
    // This is the NOME box, because dataBoxes starts with it.
    EditNome = DataBoxes.first();
    EditOperador = RegistryBoxes::addDisplay(form, rows, {"Ultima Alteração feita por", "OPERADOR"});

    auto *side = new QVBoxLayout;
    side->addWidget(makeNavigation());
    side->addWidget(makeButtons());
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(side);

    RegistryCodeBox::Rules rules;
    rules.question = QStringLiteral("Fornecedor Nao Cadastrado");
    rules.title = QStringLiteral("Cadastra?");
    Code = new RegistryCodeBox(EditCodigo, rows, Codigo, rules);
    Code->setNextBox(EditNome);
    connect(Code, &RegistryCodeBox::lookedUp, this, [this](RegistryCodeBox::Outcome outcome) {
        // When the lookup finds no code to show, the box reads "0" rather than staying blank.
        if (outcome == RegistryCodeBox::Outcome::NoCode)
            EditCodigo->setText(QStringLiteral("0"));
    });
    // Every state change gives stampOperator a chance to mark the row before it is posted.
    connect(rows, &Dataset::stateChanged, this, &TFormForne::stampOperator);

    Input::enterMovesTo(EditCodigo, EditNome);
    // Enter runs through every data box and ends on Confirme.
    QList<QWidget *> chain(DataBoxes.cbegin(), DataBoxes.cend());
    chain << BtnConfirme;
    Input::enterChain(chain);
    connect(this, &QDialog::finished, this, &TFormForne::closeSuppliers);
    EditCodigo->setFocus();
}

TFormForne::~TFormForne() { closeSuppliers(); }

QWidget *TFormForne::makeCodeRow()
{
    const RegistryBoxes::CodeRow made = RegistryBoxes::codeRow(this);
    EditCodigo = made.code;
    BtnProcura = made.procura;
    return made.row;
}

QWidget *TFormForne::makeNavigation()
{
    const RegistryBoxes::Navigation made = RegistryBoxes::navigation(this, [this](RegistryBoxes::Step step) { move(step); });
    BtnPrimeiro = made.first;
    BtnAnterior = made.prior;
    BtnProximo = made.next;
    BtnUltimo = made.last;
    return made.bar;
}

QWidget *TFormForne::makeButtons()
{
    auto *bar = new QWidget(this);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    // Alterar has no member handler; it gets the focus-only lambda below.
    const struct { QPushButton **button; const char *caption; void (TFormForne::*click)(); } buttons[] = {
        {&BtnNovo, "Novo", &TFormForne::NovoClick},
        {&BtnAlterar, "Alterar", nullptr},
        {&BtnExcluir, "Excluir", &TFormForne::ExcluirClick},
        {&BtnLocalizar, "Localizar", &TFormForne::LocalizarClick},
        {&BtnConfirme, "Confirme", &TFormForne::ConfirmeClick},
        {&BtnRetornar, "Retornar", &TFormForne::RetornarClick},
    };
    for (const auto &b : buttons) {
        *b.button = button(QString::fromLatin1(b.caption), bar);
        column->addWidget(*b.button);
        if (b.click)
            connect(*b.button, &QPushButton::clicked, this, b.click);
    }
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { EditNome->setFocus(); });
    return bar;
}

// Compared first so that an operator name already in place is not set again.
void TFormForne::stampOperator()
{
    // Whatever this screen writes carries who wrote it.
    if (RegistryBoxes::editing(*rows) && rows->text(Operador) != OperatorName)
        rows->setValue(Operador, OperatorName);
}

void TFormForne::closeSuppliers()
{
    if (!rows)
        return;
    RegistryBoxes::drop(*rows);
    rows->close();
}

// When the post is refused, the current row stays and the step is not taken.
void TFormForne::move(void (Dataset::*step)())
{
    // A row typed into is written before another becomes current.
    if (RegistryBoxes::post(*rows))
        (rows->*step)();
}

void TFormForne::NovoClick() { Code->proposeNext(); }

// With no rows and nothing being inserted, there is nothing to remove. A new, unposted row still
// passes this check.
void TFormForne::ExcluirClick()
{
    if (rows->isEmpty() && rows->state() != Dataset::State::Insert)
        return;
    if (!Messages::askYesNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("Excluir"), false))
        return;
    if (!rows->remove())
        Messages::error(QStringLiteral("** O fornecedor não foi excluído\n") + rows->lastError());
    // The code box is refreshed whether or not the removal succeeded.
    Code->showCurrent();
}

// An unposted row is posted before the search moves the cursor; if the post is refused, the search
// does not open.
void TFormForne::LocalizarClick()
{
    if (!RegistryBoxes::post(*rows))
        return;
    TFormBuscaFor search(*rows, this);
    search.exec();
    // The search leaves the rows in name order; the registry walks them by code.
    rows->setIndexFieldNames(Codigo);
    Code->showCurrent();
}

void TFormForne::ConfirmeClick()
{
    if (rows->isEmpty() && rows->state() != Dataset::State::Insert)
        return;
    // edit() puts a browsing row into edit state so the post below goes through the same path as a
    // typed change.
    if (!rows->edit()) {
        Messages::error(rows->lastError());
        return;
    }
    RegistryBoxes::post(*rows);
}

void TFormForne::RetornarClick()
{
    // The screen stays open while the current row cannot be posted.
    if (RegistryBoxes::post(*rows))
        accept();
}
