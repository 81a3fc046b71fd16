/*
 * A dialog prints customers' address labels. It reads and saves two layout numbers in
 * etiqueta3.INI, and filters customers to all, a birth month or one code. It copies the chosen
 * rows into TabBalancete and previews them with TFormMalDirQui. The AddressLabels functions hold
 * the steps that need no widgets, with fill walking TabCliente and reporting progress. Every
 * confirm saves the layout first; a save failure is reported but does not stop printing. The
 * destructor unfilters and closes TabCliente and closes TabBalancete.
 */
#include "documents/UnitMalaDir.h"

#include "data/ConnectionLoss.h"
#include "files/DataFolder.h"
#include "data/Dataset.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "documents/LabelFields.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "documents/UnitMalDirQui.h"
#include "database/UnitTabela.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace AddressLabels {

namespace {
// These defaults match BitBtn3Click and the fallbacks of labelHeight and topMargin.
const QStringList Defaults{QStringLiteral("95"), QStringLiteral("7")};

// Anything that is not a whole number, such as "" or "abc", gives the fallback.
int wholeOr(const QString &field, int fallback)
{
    bool ok = false;
    const int value = Format::parseInt(field, &ok);
    return ok ? value : fallback;
}

bool takes(const Dataset &clientes, Filter filter, int value)
{
    // A customer with a blank name is left out under every filter.
    if (clientes.text(QStringLiteral("NOME")).trimmed().isEmpty())
        return false;
    switch (filter) {
    case Filter::All: return true;
    // fill already narrows the table to this code; this test repeats the check per row.
    case Filter::Customer: return clientes.asInt(QStringLiteral("CODIGO")) == value;
    case Filter::BirthMonth: {
        const QDate born = clientes.asDate(QStringLiteral("NASC"));
        // A missing or invalid birth date is left out. A month outside 1 to 12 matches nobody.
        return born.isValid() && born.month() == value;
    }
    }
    return false;
}

bool append(const Dataset &clientes, MemDataset &rows, QString *error)
{
    if (!rows.insert()) {
        if (error)
            *error = rows.lastError();
        return false;
    }
    const QList<QPair<QString, int>> columns{{QStringLiteral("NOME"), 35}, {QStringLiteral("ENDERECO"), 35},
                                             {QStringLiteral("CIDADE"), 25}, {QStringLiteral("ESTADO"), 2},
                                             {QStringLiteral("CEP"), 14}};
    // Each column's text is cut to the width declared for its field in declareRows.
    for (const auto &[column, size] : columns)
        rows.setValue(column, clientes.text(column).left(size));
    if (!rows.post()) {
        if (error)
            *error = rows.lastError();
        rows.cancel();
        return false;
    }
    return true;
}
}

QString file() { return DataFolder::file(QStringLiteral("etiqueta3.INI")); }

QStringList loadFields(const QString &path) { return LabelFields::load(path, Defaults); }

bool saveFields(const QString &path, const QStringList &fields, QString *error) { return LabelFields::save(path, fields, error); }

int labelHeight(const QString &field) { return wholeOr(field, 95); }
int topMargin(const QString &field) { return wholeOr(field, 7); }

Filter filterOf(const QString &entry)
{
    // Only the first two characters count: "01" means birth month, "02" means customer, and
    // anything else, "00" included, means all.
    const QString head = entry.left(2);
    if (head == QLatin1String("01"))
        return Filter::BirthMonth;
    if (head == QLatin1String("02"))
        return Filter::Customer;
    return Filter::All;
}

void declareRows(MemDataset &rows)
{
    rows.addField(QStringLiteral("nome"), QMetaType::QString, 35);
    rows.addField(QStringLiteral("endereco"), QMetaType::QString, 35);
    rows.addField(QStringLiteral("cidade"), QMetaType::QString, 25);
    rows.addField(QStringLiteral("Estado"), QMetaType::QString, 2);
    rows.addField(QStringLiteral("CEP"), QMetaType::QString, 14);
}

bool fill(Dataset &clientes, MemDataset &rows, Filter filter, int value, const std::function<void(int, int)> &progress,
          QString *error)
{
    // A closed table reports its closed reason, and no rows are added.
    if (!clientes.active()) {
        if (error)
            *error = clientes.closedReason();
        return false;
    }
    clientes.setIndexFieldNames(QStringLiteral("CODIGO"));
    // One customer is read by its code rather than by walking them all.
    clientes.setFilter(filter == Filter::Customer ? Predicate::equal(QStringLiteral("CODIGO"), value) : Predicate());
    clientes.setFiltered(filter == Filter::Customer);
    // The total is counted after filtering, so a single-customer run measures progress against
    // that customer's rows only.
    const int total = clientes.recordCount();
    int walked = 0;
    bool ok = true;
    // The walk stops at the first row that fails to append, and that failure's error is kept.
    for (clientes.first(); ok && !clientes.eof(); clientes.next()) {
        if (takes(clientes, filter, value))
            ok = append(clientes, rows, error);
        // Progress counts every row walked, whether or not it was taken.
        if (progress)
            progress(++walked, total);
    }
    // Customers left out by a read cut short would be labels missing without a word.
    if (ok && !clientes.readError().isEmpty()) {
        if (error)
            *error = clientes.readError();
        ok = false;
    }
    // The filter is switched off on both success and failure paths past the open check.
    clientes.setFiltered(false);
    return ok;
}

}

TFormMalaDir::TFormMalaDir(QWidget *parent)
    : ReportDialog(QStringLiteral(".: Mala Direta - Etiquetas Endereços :."), QStringLiteral("Confirmar"), parent)
{
    TabBalancete = new MemDataset(QStringLiteral("TabBalancete"), this);
    AddressLabels::declareRows(*TabBalancete);
    TabBalancete->createDataset();

    fields()->addWidget(buildLayout());
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({QStringLiteral("00 - Todos os Clientes"), QStringLiteral("01 - Filtrar por aniversario"),
                         QStringLiteral("02 - Filtrar por cliente (Cod)")});
    Label5 = new QLabel(this);
    Edit3 = new QLineEdit(this);
    Edit3->setMaxLength(10);
    Edit3->setFixedWidth(Edit3->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    Label5->hide();
    Edit3->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    auto *filter = new QGridLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filtro para impressão"), this), 0, 0);
    filter->addWidget(ComboBox1, 0, 1);
    filter->addWidget(Label5, 1, 0);
    filter->addWidget(Edit3, 1, 1, Qt::AlignLeft);
    fields()->addLayout(filter);
    fields()->addWidget(ProgressBar1);

    // Unread, the dialog says why and prints nothing; it still closes as usual.
    QList<Dataset *> opened;
    if (Tabela() && !ConnectionLoss::openForScreen(windowTitle(), {Tabela()->TabCliente}, &opened))
        BitBtn1->setEnabled(false);
    Input::enterChain({Edit1, Edit2, ComboBox1});
    Input::onEnter(ComboBox1, [this] { ComboBox1Enter(); });
    Input::onLeave(ComboBox1, [this] { ComboBox1Exit(); });
    // Enter on the combo goes straight to Confirm for all customers. For the other filters it
    // shows and focuses the value field.
    Input::onKey(ComboBox1, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        if (AddressLabels::filterOf(ComboBox1->currentText()) == AddressLabels::Filter::All)
            BitBtn1->setFocus();
        else
            ComboBox1Exit();
        return true;
    });
    // Enter in the value field moves to Confirm, and Enter on Confirm presses it.
    Input::enterMovesTo(Edit3, BitBtn1);
    buttonsAfterFields(Edit1, Edit3);
    Input::enterPresses(BitBtn1);
}

QWidget *TFormMalaDir::buildLayout()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    auto number = [box] {
        auto *e = new QLineEdit(box);
        e->setMaxLength(6);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
        return e;
    };
    Edit1 = number();
    Edit2 = number();
    // Missing lines are taken from the defaults, 95 and 7.
    const QStringList fields = AddressLabels::loadFields(AddressLabels::file());
    Edit1->setText(fields.value(0));
    Edit2->setText(fields.value(1));
    BitBtn3 = new QPushButton(QStringLiteral("Restaurar Padrão"), box);
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormMalaDir::BitBtn3Click);
    grid->addWidget(new QLabel(QStringLiteral("Coordenadas informadas em Pixels"), box), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Somente informar numeros inteiros"), box), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Distância de uma etiqueta para outra (Vertical)"), box), 2, 0);
    grid->addWidget(Edit1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Alinhamento do top da Etiqueta (Vertical)"), box), 3, 0);
    grid->addWidget(Edit2, 3, 1);
    grid->addWidget(BitBtn3, 4, 0, 1, 2, Qt::AlignLeft);
    return box;
}

TFormMalaDir::~TFormMalaDir()
{
    if (Tabela()) {
        Tabela()->TabCliente->setFiltered(false);
        Tabela()->TabCliente->close();
    }
    TabBalancete->close();
}

void TFormMalaDir::ComboBox1Enter()
{
    // Entering the combo hides the value field; leaving it shows the field again only for a filter
    // that needs a value.
    Label5->hide();
    Edit3->hide();
}

void TFormMalaDir::ComboBox1Exit()
{
    switch (AddressLabels::filterOf(ComboBox1->currentText())) {
    case AddressLabels::Filter::All:
        return;
    case AddressLabels::Filter::BirthMonth:
        Label5->setText(QStringLiteral("Aniversariante do mes "));
        // Birth-month filtering starts at "01", and customer filtering starts at "0".
        Edit3->setText(QStringLiteral("01"));
        break;
    case AddressLabels::Filter::Customer:
        Label5->setText(QStringLiteral("Codigo do Cliente "));
        Edit3->setText(QStringLiteral("0"));
        break;
    }
    Label5->show();
    Edit3->show();
    Edit3->setFocus();
}

void TFormMalaDir::BitBtn3Click()
{
    Edit1->setText(QStringLiteral("95"));
    Edit2->setText(QStringLiteral("7"));
}

void TFormMalaDir::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    bool ok = false;
    // A value that is not a number is treated as 0 and shown as 0. Month 0 matches no one; code 0
    // matches only customer 0.
    const int value = Format::parseInt(Edit3->text(), &ok);
    if (!ok)
        Edit3->setText(QStringLiteral("0"));
    TabBalancete->emptyDataset();
    QString error;
    // The layout is saved before reading, and the run goes on even if the save fails.
    if (!AddressLabels::saveFields(AddressLabels::file(), {Edit1->text(), Edit2->text()}, &error))
        Messages::error(QStringLiteral("  Não foi possível gravar o ajuste da etiqueta: %1  ").arg(error));
    // Unparsable texts fall back, so an empty Edit1 gives 95 pixels and an empty Edit2 gives 7 mm.
    const int height = AddressLabels::labelHeight(Edit1->text());
    const int top = AddressLabels::topMargin(Edit2->text());
    // Progress is shown as a percentage: 25 walked of 200 shows 12. With a total of 0 it shows
    // 100.
    const auto progress = [this](int walked, int total) { ProgressBar1->setValue(total > 0 ? walked * 100 / total : 100); };
    if (!AddressLabels::fill(*t->TabCliente, *TabBalancete, AddressLabels::filterOf(ComboBox1->currentText()), ok ? value : 0,
                             progress, &error)) {
        Messages::error(QStringLiteral("  Não foi possível montar as etiquetas: %1  ").arg(error));
        return;
    }
    // The bar is set to full even when no row was walked.
    ProgressBar1->setValue(100);
    {
        // The form lives only inside this scope, so it is destroyed before the table is unfiltered
        // and the dialog accepts.
        TFormMalDirQui form(TabBalancete);
        form.SetLabelHeight(height);
        form.SetTopMargin(top);
        TabBalancete->first();
        showReport(form);
    }
    t->TabCliente->setFiltered(false);
    accept();
}
