/*
 * Runs the stock movement entry screen. Code, date, history, invoice, kind (0 exit, 1 entry),
 * quantity, cost, price, supplier and validity are typed in. The product lookup, markup storage
 * and booking are delegated to a MovementDesk (m_desk) bound to the logon database. Focus-leave
 * handlers check each box as the user moves on. The kind box switches the entry-only boxes, and
 * the cost box derives a price from the stored markup. Confirm collects the boxes into a Typed
 * record, and when the desk refuses it, moves the focus to the box it names.
 */
#include "stock/UnitMovEst.h"

#include "base/Format.h"
#include "data/TableDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "registry/RegistryBoxes.h"
#include "sale/BarcodeReader.h"
#include "sale/ProductPicker.h"
#include "sale/UnitLcProd.h"
#include "search/UnitBuscaFor.h"
#include "shell/UnitBiblioteca.h"
#include "stock/ProductCode.h"
#include "stock/ProductFile.h"
#include "base/Amount.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QSqlDatabase database()
{
    TLOGON *logon = TLOGON::instance();
    // Without a logon this returns a default QSqlDatabase. The desk and the supplier lookup then
    // work against that.
    return logon ? logon->Logon() : QSqlDatabase();
}

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // Not auto-default, so Enter is left to the Input handlers set up in the constructor.
    b->setAutoDefault(false);
    return b;
}

QWidget *line(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    // No margins and a trailing stretch, so each form row starts flush and its widgets stay packed
    // to the left.
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch();
    return row;
}

}

TFormMovEst::TFormMovEst(QWidget *parent)
    : QDialog(parent)
    , m_desk(database())
{
    setObjectName(QStringLiteral("FormMovEst"));
    setWindowTitle(QStringLiteral("Movimenta Estoque"));

    auto *group = new QGroupBox(this);
    auto *form = new QFormLayout(group);

    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(14);
    Edit1->setToolTip(QStringLiteral("Codigo do Produto"));
    Input::upperCase(Edit1);
    RegistryBoxes::fitToCharacters(Edit1, 14);
    BtnProduto = button(QStringLiteral("..."), group);
    BtnProduto->setFocusPolicy(Qt::ClickFocus);
    // Sized to fit about four dots, keeping the picker buttons narrow.
    BtnProduto->setMaximumWidth(BtnProduto->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    LabelNome = new QLabel(QStringLiteral("Nome do Produto"), group);
    LabelNome->setMinimumWidth(LabelNome->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    form->addRow(QStringLiteral("Produto"), line(group, {Edit1, BtnProduto, LabelNome}));

    EditData = new MaskEdit(Input::DateMask, group);
    EditData->setToolTip(QStringLiteral("Data da movimentação"));
    RegistryBoxes::fitToCharacters(EditData, 9);
    form->addRow(QStringLiteral("Data"), line(group, {EditData}));

    EditHistorico = new QLineEdit(group);
    EditHistorico->setMaxLength(30);
    EditHistorico->setToolTip(QStringLiteral("Historico da movimentação"));
    Input::upperCase(EditHistorico);
    RegistryBoxes::fitToCharacters(EditHistorico, 30);
    form->addRow(QStringLiteral("Historico"), line(group, {EditHistorico}));

    EditNota = new QLineEdit(group);
    Input::digitsOnly(EditNota);
    EditNota->setMaxLength(9);
    RegistryBoxes::fitToCharacters(EditNota, 10);
    form->addRow(QStringLiteral("Nota Fiscal"), line(group, {EditNota}));

    // The mask allows one digit. The kind is checked when the box is left, by leaveKind.
    EditTipo = new MaskEdit(QStringLiteral("!9;1;_"), group);
    EditTipo->setToolTip(QStringLiteral("informe 0 para saida e 1 para entrada "));
    RegistryBoxes::fitToCharacters(EditTipo, 3);
    LabelTipo = new QLabel(QStringLiteral("(0) Saida / (1) Entrada"), group);
    form->addRow(QStringLiteral("Cod Movimento"), line(group, {EditTipo, LabelTipo}));

    EditQuantidade = new QLineEdit(group);
    EditQuantidade->setToolTip(QStringLiteral("Informar a quantidade movimentada,  (separar somente a fração)"));
    Input::decimalComma(EditQuantidade);
    RegistryBoxes::fitToCharacters(EditQuantidade, 12);
    form->addRow(QStringLiteral("Quantidade"), line(group, {EditQuantidade}));

    EditCusto = new QLineEdit(group);
    Input::decimalComma(EditCusto);
    RegistryBoxes::fitToCharacters(EditCusto, 12);
    form->addRow(QStringLiteral("Custo"), line(group, {EditCusto}));

    EditVenda = new QLineEdit(group);
    Input::decimalComma(EditVenda);
    RegistryBoxes::fitToCharacters(EditVenda, 16);
    form->addRow(QStringLiteral("Venda"), line(group, {EditVenda}));

    EditFornecedor = new QLineEdit(group);
    Input::digitsOnly(EditFornecedor);
    RegistryBoxes::fitToCharacters(EditFornecedor, 7);
    BtnFornecedor = button(QStringLiteral("..."), group);
    BtnFornecedor->setFocusPolicy(Qt::ClickFocus);
    BtnFornecedor->setMaximumWidth(BtnFornecedor->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    LabelFornecedor = new QLabel(group);
    LabelFornecedor->setMinimumWidth(LabelFornecedor->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 25);
    form->addRow(QStringLiteral("Fornecedor"), line(group, {EditFornecedor, BtnFornecedor, LabelFornecedor}));
    LabelTroca = new QLabel(group);
    form->addRow(QString(), LabelTroca);

    EditValidade = new MaskEdit(Input::DateMask, group);
    RegistryBoxes::fitToCharacters(EditValidade, 9);
    form->addRow(QStringLiteral("Validade\nproduto"), line(group, {EditValidade}));

    EditMarkup = new QLineEdit(group);
    Input::digitsOnly(EditMarkup);
    EditMarkup->setMaxLength(4);
    RegistryBoxes::fitToCharacters(EditMarkup, 5);
    // The tooltip lines are joined with carriage returns, so they show on separate lines.
    EditMarkup->setToolTip(QStringList{QStringLiteral("Informe aqui o percentual"), QStringLiteral("desejado para formar o preço"),
                                       QStringLiteral("de vanda. Ex: 50  = 50%"), QStringLiteral("para o sistema não calcular"),
                                       QStringLiteral("Informe 0")}
                               .join(QChar(u'\r')));
    form->addRow(QStringLiteral("Calcular Preço Venda"), line(group, {EditMarkup, new QLabel(QStringLiteral("%"), group)}));

    auto *stock = new QGroupBox(QStringLiteral("Estoque Atual"), this);
    stock->setToolTip(QStringLiteral("Informa o Estoque atual do produto"));
    auto *stockLine = new QVBoxLayout(stock);
    LabelEstoque = new QLabel(QStringLiteral("0.0"), stock);
    LabelEstoque->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stockLine->addWidget(LabelEstoque);

    BtnConfirme = button(QStringLiteral("&Confirme"), this);
    BtnConfirme->setToolTip(QStringLiteral("Confirmar a movimentação"));
    BtnNaoConfirmar = button(QStringLiteral("&Nao Confirmar"), this);
    BtnNaoConfirmar->setToolTip(QStringLiteral("Não confirmar a movimentação"));
    BtnRetornar = button(QStringLiteral("&Retornar"), this);
    BtnRetornar->setToolTip(QStringLiteral("Retornar ao menu principal"));
    auto *side = new QVBoxLayout;
    side->addWidget(stock);
    side->addWidget(BtnConfirme);
    side->addWidget(BtnNaoConfirmar);
    side->addWidget(BtnRetornar);
    side->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(side);

    // Enter moves through the boxes in form order and ends on Confirme. Markup and the picker
    // buttons are left out of the chain.
    Input::enterChain({Edit1, EditData, EditHistorico, EditNota, EditTipo, EditQuantidade, EditCusto, EditVenda,
                       EditFornecedor, EditValidade, BtnConfirme});
    Input::enterPresses(BtnNaoConfirmar);
    Input::enterPresses(BtnRetornar);
    Input::onEnter(Edit1, [this] { enterCode(); });
    Input::onLeave(Edit1, [this] { leaveCode(); });
    Input::onLeave(EditTipo, [this] { leaveKind(); });
    Input::onLeave(EditCusto, [this] { leaveCost(); });
    // The supplier picker button appears when the supplier box gains focus. enterCode hides it
    // again for each new code.
    Input::onEnter(EditFornecedor, [this] { BtnFornecedor->show(); });
    Input::onLeave(EditFornecedor, [this] { leaveSupplier(); });
    Input::onLeave(EditMarkup, [this] { leaveMarkup(); });
    connect(BtnConfirme, &QPushButton::clicked, this, &TFormMovEst::ConfirmeClick);
    connect(BtnNaoConfirmar, &QPushButton::clicked, this, &TFormMovEst::NaoConfirmarClick);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnProduto, &QPushButton::clicked, this, &TFormMovEst::ProdutoClick);
    connect(BtnFornecedor, &QPushButton::clicked, this, &TFormMovEst::FornecedorClick);

    QString error;
    // The error is shown after the constructor returns, through a zero-delay timer. The markup box
    // still shows m_markup either way.
    if (!m_desk.readMarkup(&m_markup, &error))
        QTimer::singleShot(0, this, [error] { Messages::error(error); });
    EditMarkup->setText(QString::number(m_markup));
    m_reader = new BarcodeReader(this);
    clearTyped();
    EditNota->clear();
    // The screen starts in the same state as when a new code is entered.
    enterCode();
    Edit1->setFocus();
}

TFormMovEst::~TFormMovEst()
{
    // The barcode reader is stopped before the dialog it reads into is destroyed.
    if (m_reader)
        m_reader->stop();
}

void TFormMovEst::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Polling starts once the dialog is shown, feeding the code box. Any message it returns is
    // shown later, on the event loop.
    const QString message = m_reader->startPollingOnce(Edit1);
    if (!message.isEmpty())
        QTimer::singleShot(0, this, [message] { Messages::show(message); });
}

// Invoice, supplier, validity and markup are not cleared here. They carry over into the next
// movement.
void TFormMovEst::clearTyped()
{
    Edit1->clear();
    EditHistorico->clear();
    EditQuantidade->clear();
    EditCusto->clear();
    EditVenda->clear();
    EditData->setText(QString());
    EditTipo->setText(QString());
}

void TFormMovEst::setEntryBoxes(bool entry)
{
    // For an entry, cost, price and supplier are shown and validity is enabled. For an exit, they
    // are hidden and validity is disabled.
    for (QWidget *w : {static_cast<QWidget *>(EditCusto), static_cast<QWidget *>(EditVenda),
                       static_cast<QWidget *>(EditFornecedor), static_cast<QWidget *>(LabelFornecedor)})
        w->setVisible(entry);
    BtnFornecedor->setVisible(entry);
    EditValidade->setEnabled(entry);
}

void TFormMovEst::enterCode()
{
    // Resets what the previous product showed: supplier picker hidden, stock back to 0.0, and cost
    // and price visible and editable again.
    BtnFornecedor->hide();
    EditFornecedor->clear();
    LabelFornecedor->hide();
    LabelTroca->hide();
    EditValidade->setEnabled(false);
    LabelEstoque->setText(QStringLiteral("0.0"));
    EditTipo->setEnabled(true);
    EditCusto->setVisible(true);
    EditVenda->setVisible(true);
    EditCusto->setEnabled(true);
    EditVenda->setEnabled(true);
}

void TFormMovEst::leaveCode()
{
    // The text is read before clearTyped clears the box. The trimmed copy decides whether anything
    // was typed, and the raw text is what the desk looks up.
    const QString typed = Edit1->text().trimmed();
    const QString kept = Edit1->text();
    clearTyped();
    LabelTipo->setText(QStringLiteral("(0) Saida / (1) Entrada"));
    if (typed.isEmpty()) {
        LabelNome->setText(QString());
        // An empty code sends the focus to Retornar, so leaving the screen is one key away.
        BtnRetornar->setFocus();
        return;
    }
    QString error;
    // A failed read leaves the typed boxes cleared and the focus back in the code box.
    if (!m_desk.lookUp(kept, &error)) {
        Messages::error(error);
        Edit1->setFocus();
        return;
    }
    if (!m_desk.product()) {
        // An unknown code is still shown normalized, together with the stock the desk reports for
        // it.
        Edit1->setText(normalizeProductCode(typed));
        LabelNome->setText(MovementDesk::NotFound);
        LabelEstoque->setText(MovementDesk::stockText(m_desk.onHandMilli()));
        Messages::show(MovementDesk::NotFound);
        Edit1->setFocus();
        return;
    }
    showProduct();
}

void TFormMovEst::showProduct()
{
    const MovementDesk::Product &p = *m_desk.product();
    Edit1->setText(p.code);
    LabelNome->setText(p.name);
    // Cost and price are formatted with two decimals, and the padding is trimmed away.
    EditCusto->setText(FormatFloatPadLeft(QStringLiteral("0.00"), 12, p.cost.toDouble()).trimmed());
    EditVenda->setText(FormatFloatPadLeft(QStringLiteral("0.00"), 12, p.price.toDouble()).trimmed());
    // A product without a supplier leaves the supplier box empty.
    EditFornecedor->setText(p.supplier.isNull() ? QString() : QString::number(p.supplier.toInt()));
    LabelFornecedor->setText(p.supplierName);
    LabelFornecedor->show();
    LabelTroca->hide();
    LabelEstoque->setText(MovementDesk::stockText(p.onHandMilli));
}

void TFormMovEst::leaveKind()
{
    const QString kind = EditTipo->text().trimmed();
    if (kind == QLatin1String("1")) {
        LabelTipo->setText(QStringLiteral("Entrada"));
        setEntryBoxes(true);
    } else if (kind == QLatin1String("0")) {
        LabelTipo->setText(QStringLiteral("Saida"));
        setEntryBoxes(false);
    } else if (focusWidget() != BtnNaoConfirmar && focusWidget() != BtnRetornar && focusWidget() != Edit1) {
        EditTipo->setFocus();
    }
}

void TFormMovEst::leaveCost()
{
    // A cost that is no number leaves the price as it was, and the focus
    // with the cost.
    const QString cost = EditCusto->text().trimmed();
    if (!cost.isEmpty() && !Amount::parse(cost).ok()) {
        if (focusWidget() != BtnNaoConfirmar && focusWidget() != BtnRetornar)
            EditCusto->setFocus();
        return;
    }
    // An empty or numeric cost goes to markupPrice. The price box changes only when that call
    // returns a price.
    if (const std::optional<QString> price = MovementDesk::markupPrice(cost, m_markup))
        EditVenda->setText(*price);
}

void TFormMovEst::leaveSupplier()
{
    const QString typed = EditFornecedor->text().trimmed();
    if (typed.isEmpty())
        return;
    // A supplier code that has a name is accepted as typed.
    if (!ProductFile::supplierName(database(), typed.toInt()).isEmpty())
        return;
    Messages::show(QStringLiteral("        Fornecedor não Localizado          "));
    // An unknown supplier is replaced by the current product's own supplier, or by nothing when
    // there is no product or no supplier.
    const QVariant own = m_desk.product() ? m_desk.product()->supplier : QVariant();
    EditFornecedor->setText(own.isNull() ? QString() : QString::number(own.toInt()));
    EditFornecedor->setFocus();
}

void TFormMovEst::leaveMarkup()
{
    bool ok = false;
    const int markup = Format::parseInt(EditMarkup->text(), &ok);
    // Text that is not a number counts as 0. A value equal to the stored markup writes nothing.
    const int value = ok ? markup : 0;
    if (value == m_markup)
        return;
    QString error;
    if (m_desk.writeMarkup(value, &error))
        m_markup = value;
    else
        Messages::error(error);
    // After a failed write, the box shows the markup still stored rather than the typed value.
    EditMarkup->setText(QString::number(m_markup));
}

void TFormMovEst::ConfirmeClick()
{
    BtnFornecedor->hide();
    MovementDesk::Typed t;
    t.code = Edit1->text();
    t.date = EditData->text();
    t.history = EditHistorico->text();
    t.invoice = EditNota->text();
    t.kind = EditTipo->text();
    t.quantity = EditQuantidade->text();
    t.cost = EditCusto->text();
    t.price = EditVenda->text();
    t.validity = EditValidade->text();
    QString message, focus;
    // When the desk refuses the movement, it returns a message and the name of the box to fix. An
    // empty or unknown name sends the focus to the code box.
    if (!m_desk.book(t, &message, &focus)) {
        Messages::show(message);
        QWidget *box = Edit1;
        if (focus == QLatin1String("Data"))
            box = EditData;
        else if (focus == QLatin1String("Quantidade"))
            box = EditQuantidade;
        else if (focus == QLatin1String("Custo"))
            box = EditCusto;
        else if (focus == QLatin1String("Venda"))
            box = EditVenda;
        else if (focus == QLatin1String("Validade"))
            box = EditValidade;
        box->setFocus();
        return;
    }
    // The stock shown is the product's as the desk holds it after booking.
    if (m_desk.product())
        LabelEstoque->setText(MovementDesk::stockText(m_desk.product()->onHandMilli));
    // Only code, quantity, cost, price and date are cleared. History, invoice, kind and validity
    // stay for the next movement.
    Edit1->clear();
    EditQuantidade->clear();
    EditCusto->clear();
    EditVenda->clear();
    EditData->setText(QString());
    Edit1->setFocus();
}

void TFormMovEst::NaoConfirmarClick()
{
    clearTyped();
    Edit1->setFocus();
}

void TFormMovEst::ProdutoClick()
{
    {
        // The picker is scoped so it is destroyed before the shared products are closed below.
        TFormLcPro picker(this);
        picker.exec();
    }
    Tabela()->TabProd->close();
    QString error;
    // The desk loads the code the picker left in PickedProductCode. A failed read is shown, and
    // any product the desk still holds is displayed.
    if (!m_desk.take(PickedProductCode, &error))
        Messages::error(error);
    if (m_desk.product()) {
        Edit1->setText(m_desk.product()->code);
        LabelNome->setText(m_desk.product()->name);
    }
    Edit1->setFocus();
}

void TFormMovEst::FornecedorClick()
{
    TableDataset *suppliers = Tabela()->TabForne;
    // An already open supplier table is reused. One that fails to open stops here with its error.
    if (!suppliers->active() && !suppliers->open()) {
        Messages::error(suppliers->lastError());
        return;
    }
    {
        TFormBuscaFor search(*suppliers, this);
        search.exec();
    }
    // The supplier on the table's current row is shown as the new one and its code put in the box.
    // The table is then put back in code order and closed.
    LabelTroca->setText(QStringLiteral("Troca:") + suppliers->text(QStringLiteral("NOME")));
    LabelTroca->show();
    EditFornecedor->setText(QString::number(suppliers->asInt(QStringLiteral("CODIGO"))));
    suppliers->setIndexFieldNames(QStringLiteral("CODIGO"));
    suppliers->close();
    EditFornecedor->setFocus();
}
