/*
 * Builds a copy's rental history as text lines from the history dataset, naming each customer
 * through the customer dataset, and shows it in a read-only dialog. The dialog opens only those of
 * its three datasets that were closed, fills the box once, then closes just those again and
 * switches the history filter off. Datasets already open elsewhere are left open.
 */
#include "UnitHistFilme.h"

#include "Dataset.h"
#include "Format.h"
#include "UnitBiblioteca.h"
#include "UnitTabela.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QStringList TitleHistoryLines(Dataset &locarHist, const Dataset &clientes, const QString &code)
{
    // This replaces any filter locarHist had, so the loop sees only this copy's rows.
    locarHist.setFilter(Predicate::equal(QStringLiteral("CODFILME"), code));
    locarHist.setFiltered(true);
    QStringList lines;
    for (locarHist.first(); !locarHist.eof(); locarHist.next()) {
        const QVariant customer = locarHist.value(QStringLiteral("CODIGO"));
        // A null lookup result picks the "(cliente não cadastrado)" placeholder below.
        const QVariant name = clientes.lookupValue(QStringLiteral("CODIGO"), customer, QStringLiteral("NOME"));
        lines << Format::formatDate(locarHist.asDate(QStringLiteral("DATA"))) + QStringLiteral(" - ")
                     + FormatFloatPadLeft(QStringLiteral("#0"), 10, customer.toDouble()) + QStringLiteral(" - ")
                     + (name.isNull() ? QStringLiteral("(cliente não cadastrado)") : name.toString());
    }
    return lines;
}

TFormHistFilme::TFormHistFilme(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Histórico do Filme"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumSize(560, 320);
    BtnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    BtnRetornar->setAutoDefault(false);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnRetornar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);

    TTabela *t = Tabela();
    // Without the table module the dialog still opens, with an empty box.
    if (!t)
        return;
    QList<Dataset *> opened;
    // Only datasets that were closed and then opened here are collected, to be closed again.
    for (Dataset *ds : std::initializer_list<Dataset *>{t->TabLocacao, t->TabCliente, t->TabLocarHist})
        if (!ds->active() && ds->open())
            opened << ds;
    const QString code = t->TabLocacao->text(QStringLiteral("CODIGO"));
    Memo1->setPlainText(TitleHistoryLines(*t->TabLocarHist, *t->TabCliente, code).join(QLatin1Char('\n')));
    for (Dataset *ds : std::as_const(opened))
        ds->close();
    // Closed first, the history is not read again whole just to be unfiltered.
    t->TabLocarHist->setFiltered(false);
    BtnRetornar->setFocus();
}
