/*
 * Lets the operator pick one of a customer's open rentals for return, or ask for all of them. The
 * grid shows the caller's open-rental dataset through a DatasetModel. After exec, the caller reads
 * the chosen copy from that dataset's current row and reads ReturnAllTitles to learn whether all
 * copies were asked for.
 */
#include "returns/UnitSelFilme.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "widgets/Input.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QString ReturnAllTitles = QStringLiteral("nao");

TFormSelfilme::TFormSelfilme(Dataset &openRentals, QWidget *parent)
    : QDialog(parent)
{
    // Reset at every opening so a "sim" from an earlier pick never carries over.
    ReturnAllTitles = QStringLiteral("nao");
    setObjectName(QStringLiteral("FormSelfilme"));
    setWindowTitle(QStringLiteral("Selecione o Filme para devolução e tecle Ente"));
    auto *layout = new QVBoxLayout(this);

    DBGrid1 = new QTableView(this);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    model = new DatasetModel(&openRentals, this);
    model->setColumns({{QStringLiteral("CliNome"), QStringLiteral("Cliente"), QString(), {}},
                       {QStringLiteral("NomeFilme"), QStringLiteral("Filme"), QString(), {}},
                       {QStringLiteral("DTLOCACAO"), QStringLiteral("P/Devolução"), QString(), {}}});
    model->attach(DBGrid1);
    // Widths are counted in 'W' widths, and the date column takes whatever is left.
    const int ch = DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    DBGrid1->setColumnWidth(0, ch * 14);
    DBGrid1->setColumnWidth(1, ch * 20);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    BtnTodos = new QPushButton(QStringLiteral("Selecionar todos os Filmes do Cliente"), this);
    BtnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    for (QPushButton *b : {BtnTodos, BtnRetornar})
        b->setAutoDefault(false);
    buttons->addWidget(BtnTodos);
    buttons->addStretch();
    buttons->addWidget(BtnRetornar);
    layout->addLayout(buttons);

    // Retornar accepts too, so every way of closing leaves the current row as the choice.
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnTodos, &QPushButton::clicked, this, &TFormSelfilme::TodosClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    // Enter on the grid closes with the highlighted row chosen; other keys go on to the grid.
    Input::onKey(DBGrid1, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        accept();
        return true;
    });
    resize(620, 360);
    DBGrid1->setFocus();
}

void TFormSelfilme::TodosClick()
{
    // Set before closing so the caller sees "sim" as soon as exec returns.
    ReturnAllTitles = QStringLiteral("sim");
    accept();
}
