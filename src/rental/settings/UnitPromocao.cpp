/*
 * Edits the price promotion through three shared datasets taken from Tabela(): the SETPROM
 * settings row, the LOCACAO copies and the PROMOCAO list. The PromotionPrice functions hold the
 * rules: normalising a yes/no box, storing the three settings, and appending a copy to the list.
 * TFormPromocao is the screen around them. Its constructor builds the boxes, grid and help panel,
 * then opens the datasets and shows the first settings row. Confirma stores the settings, and
 * Inserir and Excluir add and remove PROMOCAO rows. A grid cell is posted when its editor closes.
 * When the dialog finishes, pending edits are cancelled and all three datasets are closed.
 */
#include "settings/UnitPromocao.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "base/Amount.h"
#include "base/Format.h"
#include "registry/AmountBox.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "shell/SetPromRow.h"
#include "shell/SharedState.h"
#include "search/UnitFilmeBusca.h"
#include "database/UnitTabela.h"

#include <QAbstractItemDelegate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace PromotionPrice {

namespace {
// list() cuts the copy's name to these 30 characters before writing NOME.
const int NameSize = 30; // PROMOCAO.NOME; the copy's name may be longer

// PROMOCAO.CODIGO is a number: only a code of digits keeps its value there
// (codes are at most 14 characters, which a double holds exactly).
bool numericCode(const QString &code)
{
    // Surrounding spaces are ignored, so " 12 " counts as numeric.
    const QString c = code.trimmed();
    if (c.isEmpty())
        return false;
    // Only ASCII digits pass: "0012" passes, while "12A", "-5" and "1.5" are refused.
    for (const QChar ch : c)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}
}

// Only an exact "S" after trimming gives "S". "SIM", "s" and an empty box all give "N".
QString flagLeft(const QString &typed) { return typed.trimmed() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"); }

QString priceBox() { return QStringLiteral("Custo da locação"); }

bool store(Dataset &setProm, const QString &ativar, const QString &valor, const QString &todos, QString *error)
{
    // The price is parsed before the row is touched, so a bad amount leaves SETPROM unchanged.
    const Amount::Reading price = Amount::parse(valor);
    if (!price.ok()) {
        if (error)
            *error = Amount::message(price, priceBox());
        return false;
    }
    // If the settings row cannot be put into edit, nothing is set and false is returned.
    if (!SetPromRow::edit(setProm, error))
        return false;
    setProm.setValue(QStringLiteral("ATIVAR"), ativar);
    // VALOR is a floating field, so the parsed amount is converted to a double.
    setProm.setValue(QStringLiteral("VALOR"), Amount::toDouble(price.value));
    setProm.setValue(QStringLiteral("TODOS"), todos);
    return SetPromRow::post(setProm, error);
}

Listing list(Dataset &copies, Dataset &promotions, const QString &code, QString *error)
{
    // An unknown code returns before anything is inserted, and copies is left wherever locate
    // leaves it.
    if (!copies.locate(QStringLiteral("CODIGO"), code))
        return Listing::NotACopy;
    // The code is taken from the located row rather than from the typed text.
    const QString copyCode = copies.text(QStringLiteral("CODIGO"));
    if (!numericCode(copyCode))
        return Listing::NotNumeric;
    if (!promotions.insert()) {
        if (error)
            *error = promotions.lastError();
        return Listing::Refused;
    }
    // Trimmed and read as a number, so "0012" is stored as 12; numericCode has already ruled out
    // other characters.
    promotions.setValue(QStringLiteral("CODIGO"), copyCode.trimmed().toDouble());
    promotions.setValue(QStringLiteral("NOME"), copies.text(QStringLiteral("NOME")).left(NameSize));
    // A failed post cancels the insert, so PROMOCAO does not stay in Insert with a half-filled
    // row.
    if (!promotions.post()) {
        if (error)
            *error = promotions.lastError();
        promotions.cancel();
        return Listing::Refused;
    }
    return Listing::Listed;
}

}

namespace {

QString helpText()
{
    return QStringLiteral("Ativar Promoção:\n"
                          "   Com essa opção em S a tabela de promoção fica ativa para \n"
                          "   o dia de trabalho, caso no dia não queira trabalhar com \n"
                          "   promoção,  basta desativar com N.\n"
                          "\n"
                          "Custo da locação:\n"
                          "   Informar o custo da locação que será cobrado na promoção\n"
                          "\n"
                          "Somente para os filmes listados na promoção:\n"
                          "   Se essa opção estiver assinalada em S, somente os filmes \n"
                          "   listados na promoção farão parte da promoção, se essa \n"
                          "   opção estiver  em N, todos os filmes do acervo entrará na \n"
                          "   promoção");
}

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // Enter walks the fields; it must not press a button the operator is not on.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *edit(QWidget *parent, int chars)
{
    auto *e = new QLineEdit(parent);
    // The box is chars widths of 'W' plus 12 pixels, so the 14-character code box fits 14 wide
    // letters.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars + 12);
    return e;
}

}

TFormPromocao::TFormPromocao(QWidget *parent)
    : QDialog(parent)
    , setProm(Tabela()->TabSetProm)
    , copies(Tabela()->TabLocacao)
    , promotions(Tabela()->TabPromocao)
{
    setObjectName(QStringLiteral("FormPromocao"));
    setWindowTitle(QStringLiteral(".: Tabela de Promocao de Filmes :."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildSettings());
    // The help panel lies over the grid while it is shown.
    auto *centre = new QWidget(this);
    auto *stack = new QGridLayout(centre);
    stack->setContentsMargins(0, 0, 0, 0);
    // buildList creates DBGrid1, so it must run before the grid is added to the stack.
    QWidget *codeRow = buildList(centre);
    stack->addWidget(DBGrid1, 0, 0);
    // The help panel shares the grid's cell, centred over it. It is added after the grid and stays
    // hidden until AjudaClick.
    stack->addWidget(buildHelp(centre), 0, 0, Qt::AlignCenter);
    layout->addWidget(centre, 1);
    layout->addWidget(codeRow);

    // LOCACAO and PROMOCAO are ordered by Codigo, while SETPROM keeps its own order because only
    // its first row is read. A failed open is reported and the loop goes on to the next dataset.
    for (Dataset *d : {setProm, copies, promotions}) {
        if (d != setProm)
            d->setIndexFieldNames(QStringLiteral("Codigo"));
        if (!d->open())
            Messages::error(d->lastError());
    }
    showSettings();
    // The datasets are closed however the dialog ends, by Retornar's accept or by the close box,
    // and again from the destructor.
    connect(this, &QDialog::finished, this, &TFormPromocao::closeDatasets);
    resize(760, 560);
    EditAtivar->setFocus();
}

TFormPromocao::~TFormPromocao() { closeDatasets(); }

QWidget *TFormPromocao::buildSettings()
{
    auto *group = new QGroupBox(this);
    auto *grid = new QGridLayout(group);
    EditAtivar = edit(group, 3);
    EditValor = edit(group, 8);
    EditTodos = edit(group, 3);
    // Each entry's position gives its grid row, so Confirma, placed at row 2, sits beside the
    // third box.
    const struct { const char *caption; QLineEdit *edit; const char *hint; } rows[] = {
        {"Ativar promoção", EditAtivar, "(S/N)"},
        {"Custo da locação", EditValor, ""},
        {"Somente para os filmes listados na promoção", EditTodos, "(S/N) "},
    };
    int row = 0;
    for (const auto &r : rows) {
        Input::upperCase(r.edit);
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption), group), row, 0);
        grid->addWidget(r.edit, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(r.hint), group), row, 2);
        ++row;
    }
    Input::decimalComma(EditValor);
    EditValor->setAlignment(Qt::AlignRight);
    BtnConfirma = button(QStringLiteral("&C-Confirma"), group);
    BtnAjuda = new QToolButton(group);
    BtnAjuda->setText(QStringLiteral("?"));
    BtnAjuda->setToolTip(QStringLiteral("Veja aqui como configurar a tabela de promoção"));
    grid->addWidget(BtnConfirma, 2, 3);
    grid->addWidget(BtnAjuda, 0, 5, Qt::AlignRight | Qt::AlignTop);
    // Column 4 takes the spare width, which pushes the help button in column 5 to the right edge.
    grid->setColumnStretch(4, 1);

    Input::enterChain({EditAtivar, EditValor, EditTodos, BtnConfirma});
    // Leaving a flag box rewrites it as "S" or "N", so the box shows the value that will be
    // stored.
    Input::onLeave(EditAtivar, [this] { EditAtivar->setText(PromotionPrice::flagLeft(EditAtivar->text())); });
    // Leaving the price box checks it by the same AmountBox rule that Confirma applies.
    Input::onLeave(EditValor, [this] { AmountBox::take(EditValor, PromotionPrice::priceBox()); });
    Input::onLeave(EditTodos, [this] { EditTodos->setText(PromotionPrice::flagLeft(EditTodos->text())); });
    connect(BtnConfirma, &QPushButton::clicked, this, &TFormPromocao::ConfirmaClick);
    connect(BtnAjuda, &QToolButton::clicked, this, &TFormPromocao::AjudaClick);
    return group;
}

QWidget *TFormPromocao::buildList(QWidget *parent)
{
    DBGrid1 = new QTableView(parent);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    // The model shows PROMOCAO with CODIGO and NOME columns and allows editing; each edited cell
    // is posted in gridEditClosed.
    model = new DatasetModel(promotions, this);
    model->setColumns({{QStringLiteral("CODIGO"), QString(), QStringLiteral("0"), {}},
                       {QStringLiteral("NOME"), QStringLiteral("NOME_DO_FILME"), QString(), {}}});
    model->setReadOnly(false);
    model->attach(DBGrid1);
    const int digit = DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The code column is 16 digit widths wide, and the name column takes the rest.
    DBGrid1->setColumnWidth(0, digit * 16);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(model, &DatasetModel::refused, this, [](const QString &error) { Messages::error(error); });
    // A cell is written to the database as soon as its editor closes.
    connect(DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &TFormPromocao::gridEditClosed);

    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    EditCodigo = edit(panel, 14);
    // At most 14 characters, the longest code numericCode's double can keep exactly.
    EditCodigo->setMaxLength(14);
    BtnBusca = new QToolButton(panel);
    BtnBusca->setText(QStringLiteral("..."));
    BtnInserir = button(QStringLiteral("&I-Inserir na Lista"), panel);
    BtnExcluir = button(QStringLiteral("&E-Excluir da Lista"), panel);
    BtnRetornar = button(QStringLiteral("&R-Retornar"), panel);
    row->addWidget(new QLabel(QStringLiteral("Codigo do Filme"), panel));
    row->addWidget(EditCodigo);
    row->addWidget(BtnBusca);
    row->addStretch();
    row->addWidget(BtnInserir);
    row->addWidget(BtnExcluir);
    row->addWidget(BtnRetornar);
    connect(BtnBusca, &QToolButton::clicked, this, &TFormPromocao::BuscaClick);
    connect(BtnInserir, &QPushButton::clicked, this, &TFormPromocao::InserirClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFormPromocao::ExcluirClick);
    // Retornar only closes; settings typed but not confirmed are not stored.
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    return panel;
}

QWidget *TFormPromocao::buildHelp(QWidget *parent)
{
    PanelAjuda = new QGroupBox(QStringLiteral("| Ajuda / Promoção |"), parent);
    // The panel paints its own background so the grid under it does not show through.
    PanelAjuda->setAutoFillBackground(true);
    auto *lines = new QVBoxLayout(PanelAjuda);
    auto *memo = new QLabel(helpText(), PanelAjuda);
    memo->setTextFormat(Qt::PlainText);
    memo->setFrameShape(QFrame::StyledPanel);
    memo->setBackgroundRole(QPalette::Base);
    memo->setAutoFillBackground(true);
    memo->setMargin(8);
    lines->addWidget(memo);
    BtnFechaAjuda = button(QStringLiteral("Fechar"), PanelAjuda);
    lines->addWidget(BtnFechaAjuda, 0, Qt::AlignRight);
    PanelAjuda->hide();
    connect(BtnFechaAjuda, &QPushButton::clicked, this, &TFormPromocao::FechaAjudaClick);
    return PanelAjuda;
}

void TFormPromocao::showSettings()
{
    setProm->first();
    EditAtivar->setText(setProm->text(QStringLiteral("ATIVAR")));
    // VALOR is read as a double and shown in the amount text format used by the price box.
    EditValor->setText(Amount::text(Amount::fromDouble(setProm->asDouble(QStringLiteral("VALOR")))));
    EditTodos->setText(setProm->text(QStringLiteral("TODOS")));
}

void TFormPromocao::ConfirmaClick()
{
    // What is stored is what the boxes show once left, also when the button
    // is pressed by its key from inside a box.
    EditAtivar->setText(PromotionPrice::flagLeft(EditAtivar->text()));
    EditTodos->setText(PromotionPrice::flagLeft(EditTodos->text()));
    // A price that is no amount is told, naming its box, and nothing is stored.
    if (!AmountBox::take(EditValor, PromotionPrice::priceBox()))
        return;
    // No error text is asked for, so any refusal, whether of the amount or of the database, gets
    // one generic message.
    if (PromotionPrice::store(*setProm, EditAtivar->text(), EditValor->text(), EditTodos->text(), nullptr))
        Messages::show(QStringLiteral("   Atualizado com sucesso!!!    "));
    else
        Messages::error(QStringLiteral("   Erro na configuração da promoção    "));
}

void TFormPromocao::BuscaClick()
{
    TFormFilmeBusca search(*copies, this);
    search.exec();
    // The code box takes whatever SelectedProductCode holds once the search closes.
    EditCodigo->setText(SelectedProductCode);
}

void TFormPromocao::InserirClick()
{
    QString error;
    // A listed copy needs no message; the new PROMOCAO row appears in the grid through the model.
    switch (PromotionPrice::list(*copies, *promotions, EditCodigo->text(), &error)) {
    case PromotionPrice::Listing::Listed:
        break;
    case PromotionPrice::Listing::NotACopy:
        Messages::show(QStringLiteral("  Filme não Localizado...  "));
        break;
    case PromotionPrice::Listing::NotNumeric:
        Messages::show(QStringLiteral("  Somente filmes de código numérico podem entrar na promoção...  "),
                       QString(), Messages::Icon::Warning);
        break;
    case PromotionPrice::Listing::Refused:
        Messages::error(error);
        break;
    }
}

void TFormPromocao::ExcluirClick()
{
    if (!Messages::askYesNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("Excluir"), false))
        return;
    // A pending grid edit or insert is cancelled first, so the delete acts on a stored row.
    if (promotions->state() != Dataset::State::Browse)
        promotions->cancel();
    // A failed delete leaves the row listed, which the grid shows.
    if (!promotions->isEmpty())
        promotions->remove();
}

void TFormPromocao::AjudaClick()
{
    PanelAjuda->show();
    // The panel shares the grid's cell, so it is raised above the grid.
    PanelAjuda->raise();
}

void TFormPromocao::FechaAjudaClick()
{
    PanelAjuda->hide();
    // Focus returns to the code box, ready for the next copy to list.
    EditCodigo->setFocus();
}

void TFormPromocao::gridEditClosed()
{
    // Only a row in Edit is posted; an editor closed without a change leaves the dataset browsing,
    // and nothing is written.
    if (promotions->state() != Dataset::State::Edit)
        return;
    if (!promotions->post()) {
        Messages::error(promotions->lastError());
        // A refused post is cancelled, so the row goes back to what the database holds.
        promotions->cancel();
    }
}

void TFormPromocao::closeDatasets()
{
    for (Dataset *d : {setProm, promotions, copies}) {
        // Pending edits and inserts are dropped, not posted, before each dataset is closed.
        if (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert)
            d->cancel();
        d->close();
    }
}
