/*
 * Lists, edits and adds the reservations of the copy that is current in TabLocacao when the dialog
 * opens. The constructor opens TabCliente, TabLocacao and TabReserva, filters TabReserva on that
 * copy's code, and binds the header boxes and an editable grid to it through DatasetModel.
 * Reservations::add checks the typed customer and date before it inserts and posts a row, and
 * ConfirmaClick first posts any pending grid edit. closeReservations runs both on finished and in
 * the destructor; it drops unposted edits, closes TabReserva and switches its filter off, and it
 * returns at once once TabReserva is no longer active.
 */
#include "catalog/UnitReserva.h"

#include "data/DatasetModel.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "registry/RegistryBoxes.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"
#include "search/UnitBusca.h"
#include "database/UnitTabela.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace Reservations {

Added add(Dataset &reservas, const Dataset &clientes, const QString &copyCode, const QString &date,
          const QString &customer, const QString &note, QString *error)
{
    bool isNumber = false;
    // The text is trimmed before parsing, so spaces around the typed code do not reject it.
    const int code = Format::parseInt(customer.trimmed(), &isNumber);
    // The customer must exist: a null ID from the CODIGO lookup means no such customer, and the
    // result is Nothing with error left untouched, so the caller shows no message.
    if (!isNumber || clientes.lookupValue(QStringLiteral("CODIGO"), code, QStringLiteral("ID")).isNull())
        return Added::Nothing;
    bool isDate = false;
    // The date is checked before anything is inserted, so a bad date never leaves a half-made row.
    const QDate day = Format::parseDate(date, &isDate);
    if (!isDate)
        return Added::Nothing;
    // When insert itself is refused, no row exists yet, so there is nothing to cancel.
    if (!reservas.insert()) {
        if (error)
            *error = reservas.lastError();
        return Added::Refused;
    }
    // CODCLI gets the parsed number, not the typed text, and DATA gets the parsed QDate.
    reservas.setValue(QStringLiteral("CODIGO"), copyCode);
    reservas.setValue(QStringLiteral("CODCLI"), code);
    reservas.setValue(QStringLiteral("OBS"), note);
    reservas.setValue(QStringLiteral("DATA"), day);
    if (reservas.post())
        return Added::Added;
    // The error is read before cancel, and cancel then discards the unposted row so TabReserva
    // does not stay in insert state.
    if (error)
        *error = reservas.lastError();
    reservas.cancel();
    return Added::Refused;
}

}

TFormReserva::TFormReserva(QWidget *parent)
    : QDialog(parent)
    , reservas(Tabela()->TabReserva)
{
    setWindowTitle(QStringLiteral("..:: Reserva de Filmes ::.."));
    TTabela *t = Tabela();
    // An open failure is shown, but the dialog is still built.
    for (Dataset *ds : std::initializer_list<Dataset *>{t->TabCliente, t->TabLocacao, reservas})
        if (!ds->open())
            Messages::error(ds->lastError());
    // The copy code is read once, so moving TabLocacao later does not change which reservations
    // are listed.
    copyCode = t->TabLocacao->text(QStringLiteral("CODIGO"));
    reservas->setFilter(Predicate::equal(QStringLiteral("CODIGO"), copyCode));
    reservas->setFiltered(true);
    reservas->first();

    auto *header = new QHBoxLayout;
    auto *headerForm = new QFormLayout;
    EditCodigo = RegistryBoxes::addDisplay(headerForm, reservas, {"Codigo", "CODIGO"});
    EditTitulo = RegistryBoxes::addDisplay(headerForm, reservas, {"Titulo", "Nome"});
    header->addLayout(headerForm);
    header->addStretch();

    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    model = new DatasetModel(reservas, this);
    model->addColumn(QStringLiteral("DATA"), QStringLiteral("Data"));
    model->addColumn(QStringLiteral("Cliente"), QStringLiteral("Cliente"));
    model->addColumn(QStringLiteral("OBS"), QStringLiteral("Obs"));
    // Grid cells can be edited; an edit the database refuses comes back through the refused signal
    // below.
    model->setReadOnly(false);
    model->attach(Grid);
    connect(model, &DatasetModel::refused, this, [](const QString &error) {
        Messages::error(QStringLiteral("** A reserva não foi alterada\n") + error);
    });
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    // The date and customer columns get fixed widths, and the notes column takes the rest.
    Grid->setColumnWidth(0, 90);
    Grid->setColumnWidth(1, 300);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setMinimumSize(560, 220);

    BtnExcluir = new QPushButton(QStringLiteral("&Selecione o Filme\nna janela ao lado\ne clck aqui para \nExcluir Reserva"), this);
    BtnExcluir->setAutoDefault(false);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFormReserva::ExcluirClick);
    auto *middle = new QHBoxLayout;
    middle->addWidget(Grid, 1);
    middle->addWidget(BtnExcluir, 0, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(middle, 1);
    layout->addWidget(makeEntry());

    // By default this runs the customer search modally; BuscaClick then reads
    // SelectedCustomerCode, which the search leaves behind.
    openSearch = [this] {
        TFormBusca search(this);
        search.exec();
    };
    // Closing by any route runs closeReservations, which drops unposted grid edits and unfilters
    // TabReserva.
    connect(this, &QDialog::finished, this, &TFormReserva::closeReservations);
    EditData->setFocus();
}

TFormReserva::~TFormReserva() { closeReservations(); }

QWidget *TFormReserva::makeEntry()
{
    auto *box = new QGroupBox(this);
    auto *line = new QHBoxLayout(box);
    auto *form = new QFormLayout;
    // Masked so that only a date shape can be typed; Reservations::add still parses it and rejects
    // an incomplete date.
    EditData = new MaskEdit(Input::DateMask, box);
    EditData->setObjectName(QStringLiteral("EditData"));
    RegistryBoxes::fitToCharacters(EditData, 8);
    form->addRow(QStringLiteral("Data"), EditData);
    auto *customer = new QHBoxLayout;
    EditCliente = new QLineEdit(box);
    EditCliente->setObjectName(QStringLiteral("EditCliente"));
    EditCliente->setMaxLength(10);
    Input::upperCase(EditCliente);
    RegistryBoxes::fitToCharacters(EditCliente, 8);
    BtnBusca = new QToolButton(box);
    BtnBusca->setText(QStringLiteral("..."));
    BtnBusca->setToolTip(QStringLiteral("Procurar cliente"));
    connect(BtnBusca, &QToolButton::clicked, this, &TFormReserva::BuscaClick);
    customer->addWidget(EditCliente);
    customer->addWidget(BtnBusca);
    customer->addStretch();
    form->addRow(QStringLiteral("Cod Cliente"), customer);
    EditObs = new QLineEdit(box);
    EditObs->setObjectName(QStringLiteral("EditObs"));
    EditObs->setMaxLength(20);
    Input::upperCase(EditObs);
    RegistryBoxes::fitToCharacters(EditObs, 20);
    form->addRow(QStringLiteral("Obs."), EditObs);
    line->addLayout(form);

    auto *buttons = new QVBoxLayout;
    BtnNova = new QPushButton(QStringLiteral("&Nova Reserva"), box);
    BtnConfirma = new QPushButton(QStringLiteral("&Confirma"), box);
    BtnRetorna = new QPushButton(QStringLiteral("&Retorna"), box);
    for (QPushButton *b : {BtnNova, BtnConfirma, BtnRetorna}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // "Nova Reserva" only moves focus to the date; no row is created until Confirma.
    connect(BtnNova, &QPushButton::clicked, this, [this] { EditData->setFocus(); });
    connect(BtnConfirma, &QPushButton::clicked, this, &TFormReserva::ConfirmaClick);
    connect(BtnRetorna, &QPushButton::clicked, this, &TFormReserva::RetornaClick);
    line->addStretch();
    line->addLayout(buttons);
    // Enter walks date, customer and note, then presses Confirma.
    Input::enterChain({EditData, EditCliente, EditObs, BtnConfirma});
    return box;
}

// After the search, a numeric SelectedCustomerCode is located in TabCliente. The box is then
// filled from TabCliente's current row whether or not that locate found one, padded to six digits,
// so code 42 shows as 000042.
void TFormReserva::BuscaClick()
{
    openSearch();
    Dataset *clientes = Tabela()->TabCliente;
    bool ok = false;
    const int code = Format::parseInt(SelectedCustomerCode, &ok);
    if (ok)
        clientes->locate(QStringLiteral("CODIGO"), code);
    EditCliente->setText(FormatFloatPadLeft(QStringLiteral("000000"), 6, clientes->asDouble(QStringLiteral("CODIGO"))));
    EditCliente->setFocus();
}

void TFormReserva::ConfirmaClick()
{
    // A grid edit still pending is posted first; if it is refused, the new reservation is not
    // attempted.
    if (!RegistryBoxes::post(*reservas))
        return;
    QString error;
    switch (Reservations::add(*reservas, *Tabela()->TabCliente, copyCode, EditData->text(), EditCliente->text(),
                              EditObs->text(), &error)) {
    case Reservations::Added::Added:
        // The boxes are cleared only after a row was written. On Nothing they keep what was typed
        // so it can be corrected.
        EditData->setText(QString());
        EditCliente->clear();
        EditObs->clear();
        break;
    case Reservations::Added::Nothing:
        break;
    case Reservations::Added::Refused:
        Messages::error(QStringLiteral("** A reserva não foi gravada\n") + error);
        break;
    }
}

void TFormReserva::ExcluirClick()
{
    // Unposted grid edits are dropped first, so the confirmation and the removal act on the stored
    // row.
    RegistryBoxes::drop(*reservas);
    if (reservas->isEmpty())
        return;
    if (!Messages::askYesNo(QStringLiteral("Excluir essa reserva ?"), QStringLiteral("Excluir"), false))
        return;
    if (!reservas->remove())
        Messages::error(QStringLiteral("** A reserva não foi excluída\n") + reservas->lastError());
}

void TFormReserva::RetornaClick()
{
    // The dialog stays open while a grid edit cannot be posted.
    if (RegistryBoxes::post(*reservas))
        accept();
}

void TFormReserva::closeReservations()
{
    if (!reservas || !reservas->active())
        return;
    RegistryBoxes::drop(*reservas);
    reservas->close();
    // The filter is switched off after closing, so the next user of TabReserva sees every copy's
    // rows.
    reservas->setFiltered(false);
}
