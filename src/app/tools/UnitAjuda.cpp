/*
 * Shows the help topics in a single-column table and the chosen topic's HISTORICO text in a
 * read-only box. The table is filled by walking the filtered TabAjuda once. Picking a row then
 * moves the dataset to that row's index, and the BoundMemo shows that record's text. This relies
 * on table row i matching the i-th record of the filtered dataset.
 */
#include "tools/UnitAjuda.h"

#include "widgets/BoundWidgets.h"
#include "widgets/Messages.h"
#include "data/ReadRows.h"
#include "database/UnitTabela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormAjuda::TFormAjuda(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ajuda do Sistema"));
    resize(760, 480);

    Grade = new QTableWidget(0, 1, this);
    Grade->setHorizontalHeaderLabels({QStringLiteral("Topico")});
    Grade->horizontalHeader()->setStretchLastSection(true);
    Grade->verticalHeader()->hide();
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Texto = new QPlainTextEdit(this);
    Texto->setReadOnly(true);
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);

    auto *body = new QHBoxLayout;
    body->addWidget(Grade, 1);
    body->addWidget(Texto, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);

    // Without the data module or its help table the dialog opens with an empty list and an empty
    // text box.
    Dataset *help = Tabela() ? Tabela()->TabAjuda : nullptr;
    if (!help)
        return;
    help->open();
    help->setFilter(Predicate::equal(QStringLiteral("Produto"), QStringLiteral("VIDEO")));
    help->setFiltered(true);
    // The topics are few: listed once, in the dataset's order.
    QString error;
    // Each record adds one row with its TOPICO; returning true makes the walk go on to the next
    // record.
    const bool listed = ReadRows::walk(*help, [this, help] {
        const int row = Grade->rowCount();
        Grade->insertRow(row);
        Grade->setItem(row, 0, new QTableWidgetItem(help->text(QStringLiteral("TOPICO"))));
        return true;
    }, &error);
    // A read failure is reported, and the dialog still opens with the rows added before it.
    if (!listed)
        Messages::error(QStringLiteral("** Os tópicos da ajuda não puderam ser lidos\n") + error);
    // The dataset goes back to its first record after the walk, so the text box starts on the
    // first topic.
    help->first();
    new BoundMemo(Texto, help, QStringLiteral("HISTORICO"));
    connect(Grade, &QTableWidget::currentCellChanged, this, [help](int row) {
        // A row of -1, when no cell is current, leaves the dataset where it is.
        if (row >= 0)
            help->moveTo(row);
    });
    if (Grade->rowCount() > 0)
        Grade->setCurrentCell(0, 0);
}
