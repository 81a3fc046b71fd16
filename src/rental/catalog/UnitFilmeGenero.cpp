/*
 * Lets the operator pick a genre and browse the TabLocacao copies of that genre, then records the
 * copy left current in SelectedProductCode. The constructor puts TabLocacao in GENERO order, opens
 * TabGenero only when it is closed and remembers that, fills the list with one item per genre
 * carrying its code as item data, and binds the grid to TabLocacao. BuscaClick filters the copies
 * by the chosen code. finish runs once, on the finished signal or from the destructor, whichever
 * comes first, and lifts the filter while keeping the chosen row current.
 */
#include "catalog/UnitFilmeGenero.h"

#include "data/DatasetModel.h"
#include "widgets/Input.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"
#include "database/UnitTabela.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString Genero = QStringLiteral("GENERO");
}

QString GenreEntry(int code, const QString &name)
{
    // The name is trimmed before joining, so code 7 with name "  ACAO " gives "007 - ACAO".
    return FormatFloatPadLeft(QStringLiteral("000"), 3, code) + QStringLiteral(" - ") + name.trimmed();
}

TFormFilmeGenero::TFormFilmeGenero(QWidget *parent)
    : QDialog(parent)
    , copies(Tabela()->TabLocacao)
    , genres(Tabela()->TabGenero)
{
    setWindowTitle(QStringLiteral("Processo de Busca"));
    copies->setIndexFieldNames(Genero);
    // The short-circuit skips open() when TabGenero is already active, leaving the flag false so
    // the destructor never closes a table another screen opened; a failed open also leaves it
    // false.
    genresOpenedHere = !genres->active() && genres->open();

    ComboGenero = new QComboBox(this);
    ComboGenero->setObjectName(QStringLiteral("ComboGenero"));
    ComboGenero->setPlaceholderText(QStringLiteral("Arquivos de Generos"));
    ComboGenero->setMinimumContentsLength(28);
    for (int i = 0; i < genres->recordCount(); ++i) {
        const QVariant code = genres->valueAt(i, QStringLiteral("CODIGO"));
        // The code rides as item data, so the filter compares codes, not the displayed text.
        ComboGenero->addItem(GenreEntry(code.toInt(), genres->valueAt(i, Genero).toString()), code);
    }
    // Nothing is preselected, so Buscar pressed without a choice closes the window.
    ComboGenero->setCurrentIndex(-1);
    BtnBusca = new QPushButton(QStringLiteral("Buscar"), this);
    BtnBusca->setAutoDefault(false);
    connect(BtnBusca, &QPushButton::clicked, this, &TFormFilmeGenero::BuscaClick);

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    model = new DatasetModel(copies, this);
    model->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
    model->addColumn(QStringLiteral("CODIGO"), QStringLiteral("Codigo"));
    model->addColumn(QStringLiteral("DIRETOR"), QStringLiteral("Diretor"));
    model->addColumn(QStringLiteral("ARTISTA"), QStringLiteral("Artista"));
    model->attach(Grid);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(0, 280);
    Grid->setColumnWidth(1, 120);
    Grid->setColumnWidth(2, 200);
    Grid->setMinimumSize(860, 360);
    // Enter in the grid accepts the dialog, and through the finished connection the copy under the
    // cursor is recorded.
    Input::onKey(Grid, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        accept();
        return true;
    });
    Input::enterMovesTo(ComboGenero, BtnBusca);
    Input::enterPresses(BtnBusca);

    auto *pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("Selecione o Gereno do Filme"), this));
    pick->addWidget(ComboGenero);
    pick->addWidget(BtnBusca);
    pick->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pick);
    layout->addWidget(Grid, 1);
    connect(this, &QDialog::finished, this, &TFormFilmeGenero::finish);
    ComboGenero->setFocus();
}

TFormFilmeGenero::~TFormFilmeGenero()
{
    finish();
    if (genresOpenedHere)
        genres->close();
}

void TFormFilmeGenero::BuscaClick()
{
    if (ComboGenero->currentIndex() < 0) {
        accept();
        return;
    }
    copies->first();
    // Copies whose GENERO equals the chosen item's code stay visible.
    copies->setFilter(Predicate::equal(Genero, ComboGenero->currentData()));
    copies->setFiltered(true);
    Grid->setFocus();
}

void TFormFilmeGenero::finish()
{
    if (finished)
        return;
    finished = true;
    // Read while the filter still holds the chosen row current; empty when TabLocacao is closed.
    SelectedProductCode = copies->active() ? copies->text(QStringLiteral("CODIGO")) : QString();
    // Without the filter the chosen copy stays the current one.
    const QVariant chosen = copies->bookmark();
    copies->setFiltered(false);
    // Without a valid bookmark the position is left wherever lifting the filter puts it.
    if (chosen.isValid())
        copies->gotoBookmark(chosen);
}
