#pragma once
#include "search/NameSearchDialog.h"

// What the title search does on the shared title dataset. The dataset must be
// open; a filter the caller left on stays in force during the search.
class TitleSearch
{
public:
    explicit TitleSearch(Dataset &titles);
    void begin();                         // rows in name order
    bool typed(const QString &text);      // first copy in name order whose name begins with text
    void finish();                        // SelectedProductCode from the current row

private:
    Dataset &m_titles;
};

// "Processo de Busca": picks a title copy by name. Every way of closing
// leaves SelectedProductCode and the current row of TabLocacao on the copy
// current at that moment.
class TFormFilmeBusca : public NameSearchDialog
{
    Q_OBJECT
public:
    explicit TFormFilmeBusca(QWidget *parent = nullptr); // on Tabela()->TabLocacao
    explicit TFormFilmeBusca(Dataset &titles, QWidget *parent = nullptr);

    TitleSearch &search() { return m_search; }

protected:
    void editEntered() override;

private:
    TitleSearch m_search;
};
