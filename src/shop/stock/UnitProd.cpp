/*
 * Builds the product registration dialog over the data module's product rows: a code box driven by
 * RegistryCodeBox, data boxes bound to the current row, navigation and action buttons, a grid and
 * a hidden stock panel. The code box's lookedUp outcome drives the shared state: a registration
 * records the new row's ID in m_newId and enables cloning, and followRow drops that ID once
 * another row becomes current. Most actions first call Code->postPending to write the row being
 * typed, and stop when it refuses. Confirming the row held in m_newId goes through the initial
 * stock dialog before the ID is cleared, and finish, reached from both the finished signal and the
 * destructor, cleans up only once.
 */
#include "stock/UnitProd.h"

#include "data/DatasetModel.h"
#include "data/PacedCount.h"
#include "data/TableDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "registry/RegistryBoxes.h"
#include "registry/RegistryCodeBox.h"
#include "sale/BarcodeReader.h"
#include "sale/UnitLcProd.h"
#include "search/NameSearchDialog.h"
#include "search/UnitBuscaFor.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"
#include "stock/ProductCode.h"
#include "stock/ProductFile.h"
#include "stock/UnitEstIni.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Field names shared by the look-ups, the grid, the count and the ID checks.
const QString Codigo = QStringLiteral("CODIGO");
const QString Id = QStringLiteral("ID");
// Separator that joined() puts between tooltip lines.
const QChar CR(u'\r');

using Letters = RegistryBoxes::Letters;
// The order here is relied on: the constructor takes boxes by position (0 Referencia, 3
// Fornecedor, 12 Custo, 13 Venda), so inserting or moving an entry shifts those indexes. The list
// is built once and reused.
const QList<RegistryBoxes::Box> &dataBoxes()
{
    static const QList<RegistryBoxes::Box> boxes = {
        {"Referencia", "REFERENCIA"},
        {"Produto", "NOME"},
        {"Unidade", "UNIDADE"},
        {"Fornecedor", "FORNECEDOR", Letters::Upper, false},
        {"Minimo", "MINIMO", Letters::AsTyped},
        {"ICMS I/Fiscal", "IMPFISCAL"},
        {"Localização", "LOCACAO"},
        {"Cor", "COR"},
        {"Garantia", "GARANTIA"},
        {"Validade", "VALIDADE"},
        {"Num/Tamanho", "NUMERO"},
        {"Comissão %", "COMISSAO", Letters::AsTyped},
        // Money by the one amount rule, as the stock movement reads them.
        RegistryBoxes::moneyBox("Custo", "CUSTO"),
        RegistryBoxes::moneyBox("Venda ", "VALOR"),
    };
    return boxes;
}

// With autoDefault off, a focused button does not become the dialog's default, which leaves Enter
// to the Input chains set up in the constructor.
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// With no logon instance this gives a default-constructed, invalid QSqlDatabase, which is then
// passed as is to ProductFile.
QSqlDatabase database()
{
    TLOGON *logon = TLOGON::instance();
    return logon ? logon->Logon() : QSqlDatabase();
}

// Converts each UTF-8 line and joins them with CR, so {"a", "b"} becomes "a\rb".
QString joined(std::initializer_list<const char *> lines)
{
    QStringList all;
    for (const char *l : lines)
        all << QString::fromUtf8(l);
    return all.join(CR);
}

}

TFormProd::TFormProd(QWidget *parent)
    : QDialog(parent)
    , rows(Tabela()->TabProd)
{
    setObjectName(QStringLiteral("FormProd"));
    setWindowTitle(QStringLiteral(".:  Cadastro de Produto  :."));

    // A failed open does not stop construction; the error is shown from the event loop, after the
    // constructor has returned.
    QString error;
    if (!ProductFile::openInCodeOrder(*rows, &error))
        QTimer::singleShot(0, this, [error] { Messages::error(error); });
    // The supplier's name beside its code is the rows' lookup into it.
    if (TableDataset *suppliers = Tabela()->TabForne)
        suppliers->open();

    auto *group = new QGroupBox(QStringLiteral("|  Produtos |"), this);
    auto *form = new QFormLayout(group);
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Fourteen characters, matching the width the box is sized to on the next lines.
    Edit1->setMaxLength(14);
    Input::upperCase(Edit1);
    RegistryBoxes::fitToCharacters(Edit1, 14);
    Edit1->setToolTip(joined({"Digitar o codigo do produto e teclar ENTER", "para CADASTRAR novo produto utilize a tecla novo",
                              "o sistema criará seguencialmente o proximo codigo",
                              "se não sabe o codigo do produto pode-se usar o botão",
                              "\"Localizar\", a busca será feira atraves do nome do produto", "ou parte do nome"}));
    auto *codeRow = new QWidget(group);
    auto *codeLine = new QHBoxLayout(codeRow);
    codeLine->setContentsMargins(0, 0, 0, 0);
    LabelContagem = new QLabel(codeRow);
    // Counting 50,000 products takes longer than opening the screen: the
    // count fills in once the window shows, a slice at a time.
    m_count = new PacedCount(rows->connectionName(), QStringLiteral("PRODUTOS"), Id, this);
    // Each counted signal rewrites the label; the padded number is trimmed, so only the formatted
    // count follows the caption.
    connect(m_count, &PacedCount::counted, this, [this](int count) {
        LabelContagem->setText(QStringLiteral("Prod Cadastrado.: ") + FormatFloatPadLeft(QStringLiteral("#000"), 7, count).trimmed());
    });
    codeLine->addWidget(Edit1);
    codeLine->addStretch();
    codeLine->addWidget(LabelContagem);
    form->addRow(QStringLiteral("Codigo"), codeRow);
    // The boxes come back in dataBoxes() order, which the index-based assignments below depend on.
    DataBoxes = RegistryBoxes::add(form, rows, dataBoxes());
    EditReferencia = DataBoxes.at(0);
    EditFornecedor = DataBoxes.at(3);
    EditCusto = DataBoxes.at(12);
    EditVenda = DataBoxes.at(13);
    DataBoxes.at(1)->setToolTip(QStringLiteral("Nome do produto \"tente abreviar para que caiba no espaço (40 Caracteres)"));
    DataBoxes.at(2)->setToolTip(QStringLiteral("Informar a Unidade \"EX: PC, KG, MT UN....\""));
    EditFornecedor->setToolTip(QStringLiteral("Codigo do Fornecedor"));
    DataBoxes.at(4)->setToolTip(joined({"Informar a quantidade minima que", "deve haver no estoque deste produto",
                                        "informação necessaria para que o sistema ",
                                        "possa atraves de relatorio solicitar reposição"}));
    DataBoxes.at(5)->setToolTip(QStringLiteral("informar aliquota do ICMS para venda \"EX: 1700  = 17%"));
    DataBoxes.at(6)->setToolTip(joined({"Informe aqui a localização", "do produto no seu estoque",
                                        "Ex:  A-001  (Estante A Prateleira 001)"}));
    EditCusto->setToolTip(QStringLiteral("Custo do produto, \"só usar a virgula para separar centavos\""));
    EditVenda->setToolTip(QStringLiteral("Valor de venda do produto, \"só usar a virgula para separar centavos\""));

    // The supplier's search button and name beside its code.
    {
        // Rebuilds the supplier's form row as one line of code box, search button and supplier
        // name, keeping the original label widget. This happens only when the box is found in the
        // form.
        int at = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(EditFornecedor, &at, &role);
        auto *line = new QWidget(group);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        BtnFornecedor = button(QStringLiteral("..."), line);
        BtnFornecedor->setToolTip(QStringLiteral("Visualiza Classe"));
        // Click focus only, so Tab and the Enter chain pass over the button.
        BtnFornecedor->setFocusPolicy(Qt::ClickFocus);
    BtnFornecedor->setMaximumWidth(BtnFornecedor->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        LabelFornecedor = new QLabel(line);
        // Room for about 30 wide characters of supplier name.
        LabelFornecedor->setMinimumWidth(LabelFornecedor->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
        if (at >= 0) {
            // takeRow hands back layout items owned by the caller; their widgets are reused in the
            // new row, so deleting the items below frees only the wrappers.
            QFormLayout::TakeRowResult taken = form->takeRow(at);
            h->addWidget(EditFornecedor);
            h->addWidget(BtnFornecedor);
            h->addWidget(LabelFornecedor, 1);
            form->insertRow(at, taken.labelItem ? taken.labelItem->widget() : nullptr, line);
            delete taken.fieldItem;
            delete taken.labelItem;
        }
    }

    auto *figures = new QWidget(this);
    auto *figureLines = new QVBoxLayout(figures);
    figureLines->setContentsMargins(0, 0, 0, 0);
    LabelMedio = new QLabel(figures);
    LabelMargem = new QLabel(figures);
    figureLines->addWidget(new QLabel(QStringLiteral("Custo Medio"), figures));
    figureLines->addWidget(LabelMedio);
    figureLines->addWidget(new QLabel(QStringLiteral("Margem"), figures));
    figureLines->addWidget(LabelMargem);
    figureLines->addWidget(new QLabel(QStringLiteral("Coloque o mouse, sobre as celulas"), figures));
    figureLines->addWidget(new QLabel(QStringLiteral("e receberá ajuda"), figures));

    // Each navigation button calls move with its Dataset step.
    const RegistryBoxes::Navigation nav = RegistryBoxes::navigation(this, [this](RegistryBoxes::Step step) { move(step); });
    BtnPrimeiro = nav.first;
    BtnAnterior = nav.prior;
    BtnProximo = nav.next;
    BtnUltimo = nav.last;

    auto *side = new QVBoxLayout;
    side->addWidget(nav.bar);
    side->addWidget(makeButtons());
    side->addWidget(figures);
    side->addWidget(makeStockPanel());
    side->addStretch();

    // VALOR is shown with two decimals; the name column (index 1) takes the spare width.
    DBGrid1 = makeSearchGrid(*rows, {Codigo, QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("CLASSE")}, {}, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Tabela com todos os produtos cadastrados"));
    if (auto *model = qobject_cast<DatasetModel *>(DBGrid1->model())) {
        model->setColumns({{Codigo, QString(), QString(), {}},
                           {QStringLiteral("NOME"), QString(), QString(), {}},
                           {QStringLiteral("VALOR"), QString(), QStringLiteral("0.00"), {}},
                           {QStringLiteral("CLASSE"), QString(), QString(), {}}});
    }
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid1->setMinimumHeight(160);

    auto *top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    // Text codes are normalized before the look-up; an unknown code asks to register with Yes as
    // the default, and declining shows the current row again.
    RegistryCodeBox::Rules rules;
    rules.kind = RegistryCodeBox::Kind::Text;
    rules.normalize = normalizeProductCode;
    rules.question = QStringLiteral("Produto nao Localizado, Cadastra?");
    rules.title = QStringLiteral("Aviso");
    rules.yesIsDefault = true;
    rules.declineShowsCurrent = true;
    Code = new RegistryCodeBox(Edit1, rows, Codigo, rules);
    Code->setNextBox(EditReferencia);
    // NoCode closes the screen from the event loop, so the slot finishes first. Registered keeps
    // the new row's ID and allows cloning into it. The count is refreshed only after Registered or
    // Taken, and the figures after every outcome.
    connect(Code, &RegistryCodeBox::lookedUp, this, [this](RegistryCodeBox::Outcome outcome) {
        switch (outcome) {
        case RegistryCodeBox::Outcome::NoCode:
            // Leaving the code box empty is a way out of the screen.
            QTimer::singleShot(0, this, &TFormProd::RetornarClick);
            break;
        case RegistryCodeBox::Outcome::Registered:
            m_newId = rows->asInt(Id);
            BtnClonar->setEnabled(true);
            break;
        default:
            break;
        }
        // Counting 50,000 products costs more than the look-up itself: the
        // count is read again when it may have changed.
        if (outcome == RegistryCodeBox::Outcome::Registered || outcome == RegistryCodeBox::Outcome::Taken)
            showCount();
        showFigures();
    });
    // Every Enter in the code box turns cloning off; only a Registered outcome turns it back on.
    Input::onEnter(Edit1, [this] { BtnClonar->setEnabled(false); });
    // A row change may end "new" (followRow); any data change refreshes the figures.
    connect(rows, &Dataset::currentChanged, this, &TFormProd::followRow);
    connect(rows, &Dataset::dataChanged, this, &TFormProd::showFigures);

    // Enter runs from the code box through every data box to Confirme, which Enter then presses.
    Input::enterMovesTo(Edit1, EditReferencia);
    QList<QWidget *> chain(DataBoxes.cbegin(), DataBoxes.cend());
    chain << BtnConfirme;
    Input::enterChain(chain);
    Input::enterPresses(BtnConfirme);

    m_reader = new BarcodeReader(this);
    // Closing cleans up through finish; the destructor calls it again and the m_finished flag
    // makes that second call do nothing.
    connect(this, &QDialog::finished, this, &TFormProd::finish);
    showFigures();
    Edit1->selectAll();
    Edit1->setFocus();
}

TFormProd::~TFormProd() { finish(); }

QWidget *TFormProd::makeButtons()
{
    auto *bar = new QWidget(this);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    // Button pointer, caption and slot for each button, created top to bottom in this order.
    const struct { QPushButton **button; const char *caption; void (TFormProd::*click)(); } buttons[] = {
        {&BtnNovo, "&Novo", &TFormProd::NovoClick},
        {&BtnAutomatico, "Novo numeração\n&Automatico", &TFormProd::AutomaticoClick},
        {&BtnExcluir, "&Excluir", &TFormProd::ExcluirClick},
        {&BtnLocalizar, "&Loc p/Nome", &TFormProd::LocalizarClick},
        {&BtnConfirme, "&Confirme", &TFormProd::ConfirmeClick},
        {&BtnVerEstoque, "&Ver estoque", &TFormProd::VerEstoqueClick},
        {&BtnClonar, "Copiar/Colar Reg", &TFormProd::ClonarClick},
        {&BtnRetornar, "&Retornar", &TFormProd::RetornarClick},
    };
    for (const auto &b : buttons) {
        *b.button = button(QString::fromUtf8(b.caption), bar);
        column->addWidget(*b.button);
        connect(*b.button, &QPushButton::clicked, this, b.click);
    }
    BtnConfirme->setToolTip(QStringLiteral("Confirme a alteração, cadastro"));
    BtnClonar->setToolTip(joined({"Esse comando é utilizado para clonar", "os dados de outro registro",
                                  "evitando a necessidade de redigita-lo"}));
    BtnClonar->setEnabled(false);
    // BtnFornecedor already exists here, since the constructor builds it before calling
    // makeButtons.
    connect(BtnFornecedor, &QPushButton::clicked, this, &TFormProd::FornecedorClick);
    return bar;
}

// The panel stays hidden until "Ver estoque"; its "Fechar" only hides it again.
QWidget *TFormProd::makeStockPanel()
{
    PanelEstoque = new QGroupBox(this);
    auto *form = new QFormLayout(PanelEstoque);
    LabelEstoqueCodigo = new QLabel(PanelEstoque);
    LabelEstoqueNome = new QLabel(PanelEstoque);
    LabelEstoque = new QLabel(PanelEstoque);
    form->addRow(QStringLiteral("Codigo"), LabelEstoqueCodigo);
    form->addRow(QStringLiteral("Produto"), LabelEstoqueNome);
    form->addRow(QStringLiteral("Estoque"), LabelEstoque);
    auto *close = button(QStringLiteral("&Fechar"), PanelEstoque);
    form->addRow(close);
    connect(close, &QPushButton::clicked, PanelEstoque, &QWidget::hide);
    PanelEstoque->hide();
    return PanelEstoque;
}

// The count starts on the first show only, while barcode polling is requested on every show; any
// message from it is shown after the event returns.
void TFormProd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // Counted once the window is up: its first slice comes after the first paint.
        m_shown = true;
        QTimer::singleShot(0, this, &TFormProd::showCount);
    }
    const QString message = m_reader->startPollingOnce(Edit1);
    if (!message.isEmpty())
        QTimer::singleShot(0, this, [message] { Messages::show(message); });
}

// Drops "new" when the rows close or the current ID no longer matches the registered one, so
// cloning cannot target another row.
void TFormProd::followRow()
{
    // "New" belongs to the row registered: another row never inherits it.
    if (m_newId != 0 && (!rows->active() || rows->asInt(Id) != m_newId)) {
        m_newId = 0;
        BtnClonar->setEnabled(false);
    }
    showFigures();
}

void TFormProd::showCount() { m_count->start(); }

// With no active or no non-empty rows, the figures show zero and the supplier name is blank.
void TFormProd::showFigures()
{
    const bool any = rows->active() && !rows->isEmpty();
    LabelMedio->setText(FormatFloatPadLeft(QStringLiteral("##0.00"), 12, any ? rows->value(QStringLiteral("MEDIO")).toDouble() : 0));
    LabelMargem->setText(any ? ProductFile::marginText(rows->value(QStringLiteral("VALOR")), rows->value(QStringLiteral("CUSTO")))
                             : QStringLiteral("0.0%"));
    LabelFornecedor->setText(any ? rows->text(QStringLiteral("NomeForne")) : QString());
}

// If the pending row cannot be written the step is skipped, but the code box still shows the
// current row.
void TFormProd::move(void (Dataset::*step)())
{
    BtnClonar->setEnabled(false);
    // A row typed into is written before another becomes current.
    if (Code->postPending())
        (rows->*step)();
    Code->showCurrent();
}

// Goes to the last row and clears the code box, so the next code typed is looked up or registered.
void TFormProd::NovoClick()
{
    if (!Code->postPending())
        return;
    rows->last();
    Edit1->clear();
    LabelMedio->clear();
    Edit1->setFocus();
}

// The next numeric code is only placed in the box; nothing is registered until the code box looks
// it up.
void TFormProd::AutomaticoClick()
{
    if (!Code->postPending())
        return;
    QString code, error;
    if (!ProductFile::nextNumericCode(database(), &code, &error)) {
        Messages::error(error);
        return;
    }
    LabelMedio->clear();
    Edit1->setText(code);
    Edit1->setFocus();
}

void TFormProd::ExcluirClick()
{
    BtnClonar->setEnabled(false);
    // Nothing to delete when there are no rows and none is being inserted.
    if (rows->isEmpty() && rows->state() != Dataset::State::Insert)
        return;
    if (!Messages::askYesNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("Excluir"), false)) {
        Code->showCurrent();
        return;
    }
    // After the delete attempt the rows are refreshed and recounted whether or not it succeeded.
    RegistryBoxes::drop(*rows);
    QString error;
    if (!ProductFile::deleteProduct(database(), rows->asInt(Id), &error))
        Messages::error(QStringLiteral("** O produto não foi excluído\n") + error);
    rows->refresh();
    Code->showCurrent();
    showCount();
}

// The picker is destroyed before the rows are touched again.
void TFormProd::LocalizarClick()
{
    BtnClonar->setEnabled(false);
    if (!Code->postPending())
        return;
    {
        TFormLcPro picker(this);
        picker.exec();
    }
    // The picker leaves the rows on the product picked, in its own order.
    rows->setIndexFieldNames(Codigo);
    rows->locate(Codigo, PickedProductCode);
    Code->showCurrent();
    showFigures();
    Edit1->setFocus();
}

void TFormProd::ConfirmeClick()
{
    BtnClonar->setEnabled(false);
    if (rows->isEmpty() && rows->state() != Dataset::State::Insert)
        return;
    // A product registered on this opening is stored through the initial stock dialog, which gets
    // the code through SelectedProductCode and the ID.
    if (m_newId != 0 && rows->asInt(Id) == m_newId) {
        const int id = m_newId;
        SelectedProductCode = rows->text(Codigo).trimmed();
        {
            TFormEstIni initial(*rows, id, this);
            if (initial.exec() != QDialog::Accepted) {
                // Closed without a stock: the product keeps what was typed,
                // and stays new until its stock is given.
                Code->postPending();
                return;
            }
        }
        m_newId = 0;
        // The refresh can move the current row, so the new product is found again by its ID.
        rows->refresh();
        rows->locate(Id, id);
    } else if (!Code->postPending()) {
        return; // refused: shown, and the row stays in edit
    }
    showCount();
    showFigures();
    Code->showCurrent();
    Edit1->setFocus();
}

// Fills the panel from the current row, with the stock on hand in ESTGERAL shown to one decimal.
void TFormProd::VerEstoqueClick()
{
    LabelEstoqueCodigo->setText(rows->text(Codigo));
    LabelEstoqueNome->setText(rows->text(QStringLiteral("NOME")));
    LabelEstoque->setText(FormatFloatPadLeft(QStringLiteral("0.0"), 12, rows->value(QStringLiteral("ESTGERAL")).toDouble()).trimmed());
    PanelEstoque->show();
}

void TFormProd::ClonarClick()
{
    // Cloning only fills the product registered on this opening.
    if (m_newId == 0)
        return;
    const QString source = Messages::askText(QStringLiteral("Digiteo Codigo a ser clonado.."), QStringLiteral("Clonar Codigo"));
    QString error;
    // A failure with an empty error shows nothing; the rows are then brought back to the new
    // product if cloning moved them.
    if (!ProductFile::cloneInto(*rows, m_newId, source, &error) && !error.isEmpty())
        Messages::error(QStringLiteral("** O registro não foi clonado\n") + error);
    if (rows->asInt(Id) != m_newId)
        rows->locate(Id, m_newId);
    showFigures();
    EditReferencia->setFocus();
}

// The suppliers are opened on demand, and after the search the code of their current row is
// written into FORNECEDOR, which needs the product row in edit.
void TFormProd::FornecedorClick()
{
    TableDataset *suppliers = Tabela()->TabForne;
    if (!suppliers->active() && !suppliers->open()) {
        Messages::error(suppliers->lastError());
        return;
    }
    {
        TFormBuscaFor search(*suppliers, this);
        search.exec();
    }
    if (!rows->edit()) {
        Messages::error(rows->lastError());
        return;
    }
    rows->setValue(QStringLiteral("FORNECEDOR"), suppliers->value(QStringLiteral("CODIGO")));
    showFigures();
    EditFornecedor->setFocus();
}

// Closes only when the pending row is written or there is none.
void TFormProd::RetornarClick()
{
    if (Code->postPending())
        accept();
}

// Stops the barcode polling, drops the row's pending edits and closes the product and supplier
// rows.
void TFormProd::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_reader)
        m_reader->stop();
    if (rows) {
        RegistryBoxes::drop(*rows);
        rows->close();
    }
    if (TableDataset *suppliers = Tabela()->TabForne)
        suppliers->close();
}
