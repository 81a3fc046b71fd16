/*
 * Shows the copies of TabLocacao in name order, read-only, for searching. The constructor lifts
 * any filter, sets name order, and opens every table the screen reads; navigation and action
 * buttons are enabled only when all of them opened. Display boxes and memos are bound to
 * TabLocacao through box() and memo(). Each action opens a modal child dialog that may reorder or
 * move TabLocacao, then restores name order and refreshes the cover (and, for the searches, the
 * holder). closeTables runs on finished and again from the destructor, closing the tables and
 * leaving TabLocacao unfiltered in "Codigo" order.
 */
#include "catalog/UnitPesquisa.h"

#include "widgets/BoundWidgets.h"
#include "data/ConnectionLoss.h"
#include "registry/RegistryBoxes.h"
#include "catalog/TitleCopyView.h"
#include "search/UnitFilmeBusca.h"
#include "catalog/UnitFilmeGenero.h"
#include "catalog/UnitHistFilme.h"
#include "catalog/UnitReserva.h"
#include "database/UnitTabela.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Nome = QStringLiteral("NOME");

// Not auto-default, so Enter in the dialog does not press whichever button holds or last held
// focus.
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// Zero margins keep the row aligned with the other form fields; the trailing stretch keeps the
// parts packed to the left.
QWidget *line(QWidget *parent, const QList<QWidget *> &parts)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : parts)
        layout->addWidget(w);
    layout->addStretch();
    return row;
}

QPlainTextEdit *memo(QWidget *parent, TableDataset *rows, const QString &field)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QStringLiteral("Memo") + field);
    edit->setReadOnly(true);
    // The binding keeps the read-only memo showing the field of the current row.
    new BoundMemo(edit, rows, field);
    return edit;
}

}

TFormPesquisa::TFormPesquisa(QWidget *parent)
    : QDialog(parent)
    , rows(Tabela()->TabLocacao)
{
    setWindowTitle(QStringLiteral("Pesquisa de Filmes/Games/DVD/Cd"));
    TTabela *t = Tabela();
    // A filter left on by another screen, such as the genre search, would otherwise hide copies
    // here.
    rows->setFiltered(false);
    rows->setIndexFieldNames(Nome);
    // A copy shown without its holder would read as one on the shelf: the
    // screen shows copies only when everything it reads could be read.
    QList<Dataset *> opened;
    readable = ConnectionLoss::openForScreen(windowTitle(),
                                             {rows, t->TabLocarTab, t->TabCliente, t->TabGenero, t->TabLocarTip, t->TabLocarFic}, &opened);
    // Positioning only when the tables opened avoids a read on a table that failed to open.
    if (readable)
        rows->first();

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(makeMain());
    auto *tabs = new QTabWidget(this);
    tabs->addTab(makeInformacao(), QStringLiteral("Informação"));
    auto *resumo = new QGroupBox(QStringLiteral("| Resumo |"), this);
    MemoResumo = memo(resumo, rows, QStringLiteral("RESUNO"));
    (new QVBoxLayout(resumo))->addWidget(MemoResumo);
    tabs->addTab(resumo, QStringLiteral("Resumo"));
    tabs->addTab(makeExtras(), QStringLiteral("Extras"));
    left->addWidget(tabs, 1);
    layout->addLayout(left, 1);
    layout->addWidget(makeSide());

    // Paired with the destructor's call, the tables are closed however the dialog ends.
    connect(this, &QDialog::finished, this, &TFormPesquisa::closeTables);
    // Unread, the screen only lets the operator leave.
    for (QPushButton *b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo, BtnNome, BtnGenero, BtnReservar, BtnHistorico, BtnStatus})
        b->setEnabled(readable);
    showCopy();
    BtnRetornar->setFocus();
}

TFormPesquisa::~TFormPesquisa() { closeTables(); }

// Every bound display box is also collected in Boxes.
QLineEdit *TFormPesquisa::box(QWidget *parent, const QString &field)
{
    QLineEdit *edit = RegistryBoxes::display(parent, rows, field);
    Boxes << edit;
    return edit;
}

QWidget *TFormPesquisa::makeMain()
{
    auto *group = new QGroupBox(this);
    auto *form = new QFormLayout(group);
    EditCodigo = box(group, QStringLiteral("CODIGO"));
    form->addRow(QStringLiteral("Codigo"), EditCodigo);
    form->addRow(QStringLiteral("Tipo/Produto"), line(group, {box(group, QStringLiteral("TIPO")), box(group, QStringLiteral("NomeTipo"))}));
    form->addRow(QStringLiteral("Genero"), line(group, {box(group, QStringLiteral("GENERO")), box(group, QStringLiteral("NomeGenero"))}));
    form->addRow(QStringLiteral("Dub/Leg"), box(group, QStringLiteral("ESTANTE")));
    EditNome = box(group, Nome);
    form->addRow(QStringLiteral("Nome"), EditNome);
    form->addRow(QStringLiteral("Diretor"), box(group, QStringLiteral("DIRETOR")));
    form->addRow(QStringLiteral("Artista"), box(group, QStringLiteral("ARTISTA")));

    auto *status = new QGroupBox(QStringLiteral("| Situação |"), group);
    auto *statusLine = new QHBoxLayout(status);
    EditStatus = box(status, QStringLiteral("STATUS"));
    statusLine->addWidget(EditStatus);
    Holder = new HolderDisplay(status);
    statusLine->addWidget(Holder);
    statusLine->addStretch();
    form->addRow(status);
    return group;
}

QWidget *TFormPesquisa::makeInformacao()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *columns = new QHBoxLayout;
    auto *first = new QFormLayout;
    first->addRow(QStringLiteral("Num de Locações"), box(page, QStringLiteral("LOCACAO")));
    first->addRow(QStringLiteral("Valor da Aquisição"), box(page, QStringLiteral("CUSTO")));
    first->addRow(QStringLiteral("Data da aquisição"), box(page, QStringLiteral("DATACOMPRA")));
    auto *second = new QFormLayout;
    // Labels are read as UTF-8 because they carry accented letters; the field names are plain
    // ASCII.
    const struct { const char *label; const char *field; } more[] = {
        {"Classificação", "CLASSIFICACAO"}, {"Ano/lançam.", "ANOLANC"}, {"Pais/Prod", "PAISANO"},
        {"Idioma Orig", "IDIOMA"}, {"Tipo Audio", "AUDIO"},
    };
    for (const auto &m : more)
        second->addRow(QString::fromUtf8(m.label), box(page, QString::fromLatin1(m.field)));
    columns->addLayout(first);
    columns->addSpacing(24);
    columns->addLayout(second);
    columns->addStretch();
    layout->addLayout(columns);
    auto *price = new QFormLayout;
    price->addRow(QStringLiteral("Cod Tab Locação"),
                  line(page, {box(page, QStringLiteral("VALOR")), box(page, QStringLiteral("NomeValor")),
                              new QLabel(QStringLiteral("R$"), page), box(page, QStringLiteral("VLR"))}));
    layout->addLayout(price);
    layout->addStretch();
    return page;
}

QWidget *TFormPesquisa::makeExtras()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Título Original"), box(page, QStringLiteral("TORIGINAL")));
    MemoExtras = memo(page, rows, QStringLiteral("EXTRAS"));
    form->addRow(QStringLiteral("Extras"), MemoExtras);
    return page;
}

QWidget *TFormPesquisa::makeSide()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    Cover = new CoverBox(side);
    column->addWidget(Cover);

    const RegistryBoxes::Navigation navigation = RegistryBoxes::navigation(side, [this](RegistryBoxes::Step step) { move(step); });
    BtnPrimeiro = navigation.first;
    BtnAnterior = navigation.prior;
    BtnProximo = navigation.next;
    BtnUltimo = navigation.last;
    column->addWidget(navigation.bar);

    // The table order fixes the grid place: entry i goes to row i/2, column i%2, so "&Reservar" (i
    // = 2) sits at row 1, column 0 and "&Retornar" (i = 5) at row 2, column 1.
    const struct { QPushButton **button; const char *caption; void (TFormPesquisa::*click)(); } buttons[] = {
        {&BtnNome, "Pesquisa\nNome", &TFormPesquisa::NomeClick},
        {&BtnGenero, "Pesquisa\nGenero", &TFormPesquisa::GeneroClick},
        {&BtnReservar, "&Reservar", &TFormPesquisa::ReservarClick},
        {&BtnHistorico, "Histórico", &TFormPesquisa::HistoricoClick},
        {&BtnStatus, "Inverte\nSituação", &TFormPesquisa::StatusClick},
        {&BtnRetornar, "&Retornar", nullptr},
    };
    auto *grid = new QGridLayout;
    int i = 0;
    for (const auto &b : buttons) {
        *b.button = button(QString::fromUtf8(b.caption), side);
        // "&Retornar" has no handler in the table; it is wired to accept below.
        if (b.click)
            connect(*b.button, &QPushButton::clicked, this, b.click);
        grid->addWidget(*b.button, i / 2, i % 2);
        ++i;
    }
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    column->addLayout(grid);
    column->addStretch();
    return side;
}

void TFormPesquisa::showCopy()
{
    // An unread screen leaves the holder and the cover untouched, so the holder tables are never
    // read.
    if (!readable)
        return;
    // A closed table gives an empty code to both displays.
    const QString code = rows->active() ? rows->text(QStringLiteral("CODIGO")) : QString();
    Holder->showHolder(*Tabela()->TabLocarFic, *Tabela()->TabCliente, code);
    Cover->showCover(code);
}

void TFormPesquisa::orderByName() { rows->setIndexFieldNames(Nome); }

void TFormPesquisa::move(RegistryBoxes::Step step)
{
    (rows->*step)();
    showCopy();
}

void TFormPesquisa::NomeClick()
{
    {
        // The block ends the child dialog before the order is restored, so its destructor has
        // already run.
        TFormFilmeBusca search(*rows, this);
        search.exec();
    }
    orderByName();
    showCopy();
}

void TFormPesquisa::GeneroClick()
{
    {
        // The genre dialog switches TabLocacao to GENERO order, and its destructor lifts the genre
        // filter at the end of this block; orderByName then puts back name order.
        TFormFilmeGenero genre(this);
        genre.exec();
    }
    orderByName();
    showCopy();
}

void TFormPesquisa::ReservarClick()
{
    {
        TFormReserva reservations(this);
        reservations.exec();
    }
    // Only the cover is redrawn, from the current row's code.
    orderByName();
    Cover->showCover(rows->text(QStringLiteral("CODIGO")));
}

void TFormPesquisa::HistoricoClick()
{
    {
        TFormHistFilme history(this);
        history.exec();
    }
    orderByName();
    Cover->showCover(rows->text(QStringLiteral("CODIGO")));
}

void TFormPesquisa::StatusClick() { ToggleStatusConfirmed(this, *rows); }

void TFormPesquisa::closeTables()
{
    TTabela *t = Tabela();
    // Nothing to close when the data module or the table pointer is missing.
    if (!t || !rows)
        return;
    // Closed first, so that the next screen's order is set without a read.
    for (Dataset *ds : std::initializer_list<Dataset *>{t->TabCliente, rows, t->TabLocarTab, t->TabGenero, t->TabLocarTip, t->TabLocarFic})
        ds->close();
    // Left unfiltered and in code order for whichever screen opens TabLocacao next.
    rows->setFiltered(false);
    rows->setIndexFieldNames(QStringLiteral("Codigo"));
}
