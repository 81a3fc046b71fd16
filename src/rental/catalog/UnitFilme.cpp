/*
 * Runs the title registry dialog on the shared TabLocacao dataset. The constructor opens it along
 * with the price table, rental, genre, type and customer datasets, then builds the main box, three
 * tabs and a side column of cover and buttons. A text RegistryCodeBox looks up copy codes, and new
 * or edited rows stay pending until Code->postPending() writes them. Every move, search, status
 * flip and confirmation goes through that call first. showCopy() refreshes the holder line and the
 * cover after each change of copy. closeTables() drops pending edits and closes all six datasets,
 * whether on finish or on destruction.
 */
#include "catalog/UnitFilme.h"

#include "widgets/BoundWidgets.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "shell/Logo.h"
#include "widgets/Messages.h"
#include "registry/RegistryBoxes.h"
#include "registry/RegistryCodeBox.h"
#include "shell/SharedState.h"
#include "catalog/TitleCopy.h"
#include "catalog/TitleCopyView.h"
#include "search/UnitFilmeBusca.h"
#include "catalog/UnitHistFilme.h"
#include "database/UnitTabela.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Codigo = QStringLiteral("CODIGO");
// This message is shown by ConfirmeClick when the code box is empty or holds "0".
const QString MissingCode = QStringLiteral("|       Faltando codigo do Produto        |");

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // With auto-default off, Enter is never taken by a button. It is handled by the chains set up
    // in wireEnter().
    b->setAutoDefault(false);
    return b;
}

void showRefusals(BoundField *binding)
{
    // The binding is the connection's context, so the message handler goes away together with the
    // binding.
    QObject::connect(binding, &BoundField::editRefused, binding, [](const QString &error) {
        Messages::error(QStringLiteral("** O registro não pode ser alterado\n") + error);
    });
}

QComboBox *lookupCombo(QWidget *parent, TableDataset *rows, const QString &field, int characters)
{
    auto *combo = new QComboBox(parent);
    // The object name comes from the field, so TIPO gives "ComboTIPO".
    combo->setObjectName(QStringLiteral("Combo") + field);
    combo->setMinimumContentsLength(characters);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *binding = new BoundLookupCombo(combo, rows, field);
    showRefusals(binding);
    return combo;
}

// The price tables by name and value, as the operator picks them.
void fillPriceTables(QComboBox *combo, Dataset &tables)
{
    // This relies on the combo having been built by lookupCombo, which puts the BoundLookupCombo
    // under it.
    auto *binding = combo->findChild<BoundLookupCombo *>();
    QList<BoundLookupCombo::Item> items;
    // Each item is the table's CODIGO with a label made from the name and price. A NOME of "
    // Semana " gives "Semana  R$ " followed by VALOR formatted with the "0.00" pattern. The list
    // is read once, when the tab is built.
    for (int i = 0; i < tables.recordCount(); ++i)
        items.append({tables.valueAt(i, Codigo),
                      tables.valueAt(i, QStringLiteral("NOME")).toString().trimmed() + QStringLiteral("  R$ ")
                          + Format::formatFloat(QStringLiteral("0.00"), tables.valueAt(i, QStringLiteral("VALOR")).toDouble())});
    binding->setItems(items);
}

QPlainTextEdit *memo(QWidget *parent, TableDataset *rows, const QString &field)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QStringLiteral("Memo") + field);
    // Tab leaves the memo rather than inserting a tab character, so it does not trap keyboard
    // movement.
    edit->setTabChangesFocus(true);
    showRefusals(new BoundMemo(edit, rows, field));
    return edit;
}

void swallowEnter(QWidget *widget)
{
    // The handler claims every Enter key, so Enter on this widget neither moves on nor reaches the
    // dialog.
    Input::onKey(widget, [](QKeyEvent *event) { return Input::isEnterKey(event); });
}

}

TFormFilme::TFormFilme(QWidget *parent)
    : QDialog(parent)
    , rows(Tabela()->TabLocacao)
{
    setWindowTitle(QStringLiteral("Cadastro de Filmes/CD/DVD/Games"));
    TTabela *t = Tabela();
    rows->setFiltered(false);
    rows->setIndexFieldNames(Codigo);
    // Each dataset is opened on its own. A failure is shown, and the screen is still built over
    // whatever did open.
    for (Dataset *ds : std::initializer_list<Dataset *>{rows, t->TabLocarTab, t->TabLocarFic, t->TabGenero, t->TabLocarTip, t->TabCliente})
        if (!ds->open())
            Messages::error(ds->lastError());
    rows->first();

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(makeMain());
    Tabs = new QTabWidget(this);
    Tabs->addTab(makeInformacao(), QStringLiteral("Informação"));
    Tabs->addTab(makeResumo(), QStringLiteral("Resumo"));
    Tabs->addTab(makeExtras(), QStringLiteral("Extras"));
    left->addWidget(Tabs, 1);
    layout->addLayout(left, 1);
    layout->addWidget(makeSide());

    RegistryCodeBox::Rules rules;
    rules.kind = RegistryCodeBox::Kind::Text;
    rules.question = QStringLiteral("Filme Nao Cadastrado");
    rules.title = QStringLiteral("Cadastra?");
    rules.yesIsDefault = true;
    // New rows are not posted at once. They stay pending until a move, "Confirme" or closing posts
    // them through the code box.
    rules.postAtOnce = false;
    rules.declineKeepsCode = true;
    Code = new RegistryCodeBox(EditCodigo, rows, Codigo, rules);
    Code->setNextBox(ComboTipo);
    // Every new copy starts out as "Disponivel".
    Code->fillNewRow = [](Dataset &row) { row.setValue(QStringLiteral("STATUS"), TitleCopy::Available); };
    connect(Code, &RegistryCodeBox::lookedUp, this, [this](RegistryCodeBox::Outcome outcome) {
        // An empty code box closes the registry.
        if (outcome == RegistryCodeBox::Outcome::NoCode)
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        showCopy();
    });
    wireEnter();
    choosePicture = [this] { return QFileDialog::getOpenFileName(this, QString(), QString(), Logo::openDialogFilter()); };
    // closeTables runs on any finish, and again from the destructor.
    connect(this, &QDialog::finished, this, &TFormFilme::closeTables);
    showCopy();
    EditCodigo->setFocus();
}

TFormFilme::~TFormFilme() { closeTables(); }

QWidget *TFormFilme::makeMain()
{
    auto *box = new QGroupBox(this);
    auto *form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    EditCodigo = new QLineEdit(box);
    EditCodigo->setObjectName(QStringLiteral("EditCodigo"));
    // Codes are limited to 14 characters and forced to upper case. The box is sized to match.
    EditCodigo->setMaxLength(14);
    Input::upperCase(EditCodigo);
    RegistryBoxes::fitToCharacters(EditCodigo, 14);
    form->addRow(QStringLiteral("Codigo"), EditCodigo);
    ComboTipo = lookupCombo(box, rows, QStringLiteral("TIPO"), 15);
    ComboTipo->findChild<BoundLookupCombo *>()->setItems(Tabela()->TabLocarTip, Codigo, QStringLiteral("NOME"));
    form->addRow(QStringLiteral("Tipo/Produto"), ComboTipo);
    ComboGenero = lookupCombo(box, rows, QStringLiteral("GENERO"), 20);
    ComboGenero->findChild<BoundLookupCombo *>()->setItems(Tabela()->TabGenero, Codigo, QStringLiteral("GENERO"));
    form->addRow(QStringLiteral("Genero"), ComboGenero);
    // The order decides the indices: 0 Dub/Leg, 1 Nome, 2 Diretor, 3 Artista. EditNome and
    // EditArtista are taken by those positions.
    DataBoxes = RegistryBoxes::add(form, rows, {{"Dub/Leg", "ESTANTE"}, {"Nome", "NOME"}, {"Diretor", "DIRETOR"}, {"Artista", "ARTISTA"}});
    EditNome = DataBoxes.at(1);
    EditArtista = DataBoxes.at(3);

    auto *status = new QHBoxLayout;
    // STATUS is only displayed here. It changes only through "Inverter Status" or when a new row
    // is filled in.
    EditStatus = RegistryBoxes::display(box, rows, QStringLiteral("STATUS"));
    status->addWidget(EditStatus);
    Holder = new HolderDisplay(box);
    status->addWidget(Holder);
    BtnStatus = button(QStringLiteral("Inverter\nStatus"), box);
    connect(BtnStatus, &QPushButton::clicked, this, &TFormFilme::StatusClick);
    status->addWidget(BtnStatus);
    status->addStretch();
    form->addRow(QString(), status);
    return box;
}

QWidget *TFormFilme::makeInformacao()
{
    auto *page = new QWidget(this);
    auto *columns = new QHBoxLayout(page);
    auto *first = new QFormLayout;
    ComboValor = lookupCombo(page, rows, QStringLiteral("VALOR"), 24);
    // This needs TabLocarTab open, which the constructor has done before building the tabs.
    fillPriceTables(ComboValor, *Tabela()->TabLocarTab);
    first->addRow(QStringLiteral("Cod Tab Locação"), ComboValor);
    // bought holds the purchase date at index 0 and the cost at index 1.
    const QList<QLineEdit *> bought = RegistryBoxes::add(first, rows, {{"Data da aquisição", "DATACOMPRA"}, RegistryBoxes::moneyBox("Valor da Aquisição", "CUSTO")});
    EditDataCompra = bought.at(0);
    EditCusto = bought.at(1);
    // The rental count is display only.
    EditLocacoes = RegistryBoxes::display(page, rows, QStringLiteral("LOCACAO"));
    first->addRow(QStringLiteral("Num de Locações"), EditLocacoes);
    auto *second = new QFormLayout;
    InfoBoxes = RegistryBoxes::add(second, rows, {{"Classificação", "CLASSIFICACAO"}, {"Ano/lançam.", "ANOLANC"},
                                                  {"Pais/Prod", "PAISANO"}, {"Idioma Orig", "IDIOMA"}, {"Tipo Audio", "AUDIO"}});
    columns->addLayout(first);
    columns->addLayout(second);
    columns->addStretch();
    return page;
}

QWidget *TFormFilme::makeResumo()
{
    auto *page = new QGroupBox(QStringLiteral("| Resumo |"), this);
    auto *layout = new QVBoxLayout(page);
    MemoResumo = memo(page, rows, QStringLiteral("RESUNO"));
    layout->addWidget(MemoResumo);
    return page;
}

QWidget *TFormFilme::makeExtras()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    EditOriginal = RegistryBoxes::add(form, rows, {{"Título Original", "TORIGINAL"}}).first();
    MemoExtras = memo(page, rows, QStringLiteral("EXTRAS"));
    form->addRow(QStringLiteral("Extras"), MemoExtras);
    return page;
}

QWidget *TFormFilme::makeSide()
{
    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    Cover = new CoverBox(side);
    column->addWidget(Cover);
    BtnFoto = button(QStringLiteral("Inserir Foto"), side);
    connect(BtnFoto, &QPushButton::clicked, this, &TFormFilme::InserirFotoClick);
    column->addWidget(BtnFoto);

    const RegistryBoxes::Navigation navigation = RegistryBoxes::navigation(side, [this](RegistryBoxes::Step step) { move(step); });
    BtnPrimeiro = navigation.first;
    BtnAnterior = navigation.prior;
    BtnProximo = navigation.next;
    BtnUltimo = navigation.last;
    column->addWidget(navigation.bar);

    // The buttons are laid out two per row by i / 2 and i % 2: Novo and Pesquisar, then Excluir
    // and Histórico, then Confirme and Retornar.
    const struct { QPushButton **button; const char *caption; void (TFormFilme::*click)(); } buttons[] = {
        {&BtnNovo, "Novo", &TFormFilme::NovoClick},
        {&BtnPesquisar, "&Pesquisar", &TFormFilme::PesquisarClick},
        {&BtnExcluir, "&Excluir", &TFormFilme::ExcluirClick},
        {&BtnHistorico, "Histórico", &TFormFilme::HistoricoClick},
        {&BtnConfirme, "&Confirme ", &TFormFilme::ConfirmeClick},
        {&BtnRetornar, "&Retornar", &TFormFilme::RetornarClick},
    };
    auto *grid = new QGridLayout;
    int i = 0;
    for (const auto &b : buttons) {
        *b.button = button(QString::fromUtf8(b.caption), side);
        connect(*b.button, &QPushButton::clicked, this, b.click);
        grid->addWidget(*b.button, i / 2, i % 2);
        ++i;
    }
    column->addLayout(grid);
    column->addStretch();
    return side;
}

void TFormFilme::wireEnter()
{
    // The boxes above the tabs in their order, ending at "Artista", where
    // Enter goes no further; on the first tab date, cost and "&Confirme ".
    QList<QWidget *> top{EditCodigo, ComboTipo, ComboGenero};
    for (QLineEdit *box : std::as_const(DataBoxes))
        top << box;
    Input::enterChain(top);
    // "Artista" is the end of the top chain, so Enter is swallowed there.
    swallowEnter(EditArtista);
    Input::enterChain({EditDataCompra, EditCusto, BtnConfirme});
    for (QWidget *box : std::initializer_list<QWidget *>{ComboValor, EditOriginal})
        swallowEnter(box);
    for (QLineEdit *box : std::as_const(InfoBoxes))
        swallowEnter(box);
}

void TFormFilme::showCopy()
{
    // The holder is looked up by the current row's stored code. An inactive table passes an empty
    // code, which gives the placeholders.
    Holder->showHolder(*Tabela()->TabLocarFic, *Tabela()->TabCliente, rows->active() ? rows->text(Codigo) : QString());
    fotoClick();
}

// The cover follows the code box's text, so a typed code that was not found still shows a cover
// file if one exists under that name.
void TFormFilme::fotoClick() { Cover->showCover(EditCodigo->text().trimmed()); }

void TFormFilme::closeTables()
{
    TTabela *t = Tabela();
    // With no data module or no table there is nothing to close.
    if (!t || !rows)
        return;
    // Pending edits are dropped before the tables close.
    RegistryBoxes::drop(*rows);
    for (Dataset *ds : std::initializer_list<Dataset *>{rows, t->TabLocarTab, t->TabGenero, t->TabLocarTip, t->TabLocarFic, t->TabCliente})
        ds->close();
}

void TFormFilme::move(RegistryBoxes::Step step)
{
    // If the pending row cannot be written, the screen stays on it.
    if (!Code->postPending())
        return;
    (rows->*step)();
    // The code box is brought back to the row the step landed on, then the holder and cover follow
    // it.
    Code->showCurrent();
    showCopy();
}

void TFormFilme::NovoClick() { Code->proposeNext(); }

void TFormFilme::PesquisarClick()
{
    // Pending edits are written before the search reorders the table.
    if (!Code->postPending())
        return;
    {
        TFormFilmeBusca search(*rows, this);
        search.exec();
    }
    // Read again in code order, on the copy the search left current.
    const QString code = rows->text(Codigo);
    rows->close();
    rows->setIndexFieldNames(Codigo);
    if (!rows->open()) {
        // A failed reopen leaves the screen as it was, with the error shown.
        Messages::error(rows->lastError());
        return;
    }
    // Once reopened in code order, the table moves back to the copy the search ended on.
    rows->locate(Codigo, code);
    Code->showCurrent();
    showCopy();
}

void TFormFilme::ExcluirClick()
{
    // A new row still being typed is cancelled, not deleted, after the same confirmation.
    const bool inserting = rows->state() == Dataset::State::Insert;
    if (rows->isEmpty() && !inserting)
        return;
    if (!Messages::askYesNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("Excluir"), false))
        return;
    if (inserting)
        rows->cancel(); // never written
    else if (!rows->remove())
        Messages::error(QStringLiteral("** O filme não foi excluído\n") + rows->lastError());
    Code->showCurrent();
    showCopy();
}

void TFormFilme::HistoricoClick()
{
    TFormHistFilme history(this);
    history.exec();
}

void TFormFilme::StatusClick()
{
    // toggleStatus refuses any state but Browse, so pending edits must be written first. If that
    // write fails, nothing is flipped.
    if (Code->postPending())
        ToggleStatusConfirmed(this, *rows);
}

void TFormFilme::InserirFotoClick()
{
    // A code that cannot name a file has no cover: nothing is asked or touched.
    const QString code = EditCodigo->text().trimmed();
    if (TitleCopy::coverFile(code).isEmpty())
        return;
    const QString chosen = choosePicture ? choosePicture() : QString();
    if (chosen.isEmpty())
        return;
    QImage stored;
    // A picture that cannot be read or stored leaves the old cover in place.
    if (TitleCopy::storeCover(chosen, code, &stored))
        Cover->showPicture(stored);
}

void TFormFilme::ConfirmeClick()
{
    const QString code = EditCodigo->text().trimmed();
    // Empty and "0" are both treated as a missing code, and nothing is posted.
    if (code.isEmpty() || code == QLatin1String("0")) {
        Messages::show(MissingCode);
    } else if (Code->postPending()) {
        // After a successful post, the code box is brought back in step with the stored row.
        Code->showCurrent();
    }
    // Focus returns to the code box whatever happened, ready for the next code.
    EditCodigo->setFocus();
}

void TFormFilme::RetornarClick()
{
    // A new copy not confirmed is not kept; changes to a stored one are.
    if (rows->state() == Dataset::State::Insert)
        rows->cancel();
    // A refused post of changes to a stored copy keeps the registry open.
    if (RegistryBoxes::post(*rows))
        accept();
}
