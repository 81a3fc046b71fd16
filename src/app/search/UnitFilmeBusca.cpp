/*
 * Runs the title-copy picker on the shared title dataset. The dataset is sorted by name, and each
 * keystroke moves to the first copy whose name starts with the text. When the dialog finishes, the
 * current row's code is copied into SelectedProductCode.
 */
#include "search/UnitFilmeBusca.h"

#include "data/Dataset.h"
#include "search/NameSearch.h"
#include "shell/SharedState.h"
#include "database/UnitTabela.h"

#include <QLineEdit>
#include <QTableView>

TitleSearch::TitleSearch(Dataset &titles)
    : m_titles(titles)
{
}

void TitleSearch::begin() { NameSearch::orderByName(m_titles); }

bool TitleSearch::typed(const QString &text) { return NameSearch::locateTyped(m_titles, text); }

void TitleSearch::finish() { SelectedProductCode = NameSearch::currentCode(m_titles); }

TFormFilmeBusca::TFormFilmeBusca(QWidget *parent)
    : TFormFilmeBusca(*Tabela()->TabLocacao, parent)
{
}

TFormFilmeBusca::TFormFilmeBusca(Dataset &titles, QWidget *parent)
    : NameSearchDialog(titles,
                       {QStringLiteral("Escreva o nome ou parte  do nome"), QStringLiteral("Busca")},
                       {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("DIRETOR"), QStringLiteral("ARTISTA")},
                       parent)
    , m_search(titles)
{
    setObjectName(QStringLiteral("FormFilmeBusca"));
    setWindowTitle(QStringLiteral("Processo de Busca"));
    // The edit starts empty here, unlike the supplier picker's starting space.
    searchEdit()->clear();
    m_search.begin();
    connect(searchEdit(), &QLineEdit::textChanged, this, [this](const QString &text) { m_search.typed(text); });
    connect(this, &QDialog::finished, this, [this] { m_search.finish(); });
}

// Enter in the edit moves the focus to the grid instead of closing; Enter in the grid still
// accepts through the base class.
void TFormFilmeBusca::editEntered() { grid()->setFocus(); }
