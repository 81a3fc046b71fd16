/*
 * Builds the sale screen around a SaleDesk: the code, quantity and value boxes, a grid bound to
 * TabPedido, the sub-total and status line, the item-cancel and unregistered-product panels, and
 * the menu. Focus moves drive the work. Leaving the code box looks the code up and fills the name
 * and price, Enter on the quantity adds the line, and each PollTimer tick reads scale labels or
 * sells automatically. Each step asks the desk, then shows the total and status again. m_taken and
 * m_tried remember the code already taken or tried, so a focus move or a tick does not repeat it.
 */
#include "sale/UnitFatura.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "data/DatasetModel.h"
#include "data/MemDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "files/Picture.h"
#include "login/UnitAcessos.h"
#include "print/PrintBuffer.h"
#include "printing/UnitVisao.h"
#include "sale/CouponSettings.h"
#include "sale/PollTimer.h"
#include "sale/ProductPicker.h"
#include "sale/UnitLcProd.h"
#include "sale/UnitMenComanda.h"
#include "sale/UnitSetCup.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

// Global S/N flag for automatic sale, set from the first line saveBarcodeFile writes.
QString AutoSaleFlag = QStringLiteral("N");

using AddStatus = SaleDesk::AddStatus;
using Field = SaleDesk::Field;
using Found = SaleDesk::Found;

namespace {

// Taken off the available screen size, so that the frame fits when the dialog fills the screen.
const QSize FrameSize(8, 34);
// Period in milliseconds of the tick that polls the code box and the serial reader.
constexpr int TickMs = 600;

QPushButton *button(const QString &caption, QWidget *parent, const QString &hint = QString())
{
    auto *b = new QPushButton(caption, parent);
    // autoDefault is off, so a focused button does not become the dialog's default for Enter;
    // Enter reaches buttons only through Input::enterPresses.
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

void tell(const QString &message, bool failure = false)
{
    // Empty messages are skipped, so callers pass desk results straight through. failure chooses
    // the error box over the plain one.
    if (message.isEmpty())
        return;
    if (failure)
        Messages::error(message);
    else
        Messages::show(message);
}

// "Calcular Quantidade": the amount received, pre-filled; a cancel keeps
// the text it was given.
QString askAmountReceived(const QString &prefill, QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Calcular Quantidade"));
    auto *edit = new QLineEdit(prefill, &dialog);
    // Accepts decimals written with a comma, the same as the value box it is pre-filled from.
    Input::decimalComma(edit);
    edit->selectAll();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Entre com o Valor Recebido"), &dialog));
    layout->addWidget(edit);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted ? edit->text() : prefill;
}

}

// Delegates with the shared table set from Tabela(), which is dereferenced and so must exist.
TFormFatura::TFormFatura(QWidget *parent)
    : TFormFatura(*Tabela(), parent)
{
}

TFormFatura::TFormFatura(TTabela &tables, QWidget *parent)
    : QDialog(parent)
    , m_t(tables)
    , m_desk(std::make_unique<SaleDesk>(tables, TLOGON::instance() ? TLOGON::instance()->Logon() : QSqlDatabase()))
{
    setObjectName(QStringLiteral("FormFatura"));
    setWindowTitle(QStringLiteral("Faturamento"));
    // Created before build and opening, because focus moving into the code box starts it.
    m_timer = new PollTimer(this, TickMs, [this] { TimerTick(); });
    // The widgets come first, then their connections, then opening, which loads data into both.
    build();
    wire();
    opening();
}

TFormFatura::~TFormFatura()
{
    // Hiding the dialog below moves the focus once more, after this class
    // is gone: the watch must not hear of it.
    disconnect(m_focusWatch);
    // Timer, reader and keys stop before the datasets close, so no tick or key reaches a closed
    // sale.
    m_timer->stop();
    m_reader.stop();
    m_keys.reset();
    m_desk->close();
}

void TFormFatura::build()
{
    buildMenu();
    Image1 = new QLabel(this);
    Image1->setFixedSize(150, 90);
    Image1->setAlignment(Qt::AlignCenter);
    // The product name label shows idleName while no product is taken.
    LabelNome = new QLabel(idleName(), this);
    QFont big = LabelNome->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    LabelNome->setFont(big);
    // An Ignored width lets a long product name be cut instead of widening the window.
    LabelNome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LabelNome->setFrameShape(QFrame::StyledPanel);
    LabelNome->setMinimumHeight(LabelNome->fontMetrics().height() + 12);
    LabelCaixa = new QLabel(this);
    LabelCaixa->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    auto *name = new QVBoxLayout;
    name->addWidget(new QLabel(QStringLiteral("Produto"), this));
    name->addWidget(LabelNome);
    name->addStretch();
    top->addLayout(name, 1);
    top->addWidget(LabelCaixa, 0, Qt::AlignTop);

    Grid = new QTableView(this);
    Grid->setToolTip(QStringLiteral("Tabela visuliza os produtos vendidos"));
    // The model reads TabPedido itself, so every insert and remove the desk makes shows in the
    // grid. Tot is the calculated column SaleDesk::open installs.
    m_model = new DatasetModel(m_t.TabPedido, Grid);
    m_model->setReadOnly(true);
    m_model->addColumn(QStringLiteral("Linha"), QStringLiteral("Linha"));
    m_model->addColumn(QStringLiteral("Nome"), QStringLiteral("Nome"));
    m_model->addColumn(QStringLiteral("Quantidade"), QStringLiteral("Quantidade"), QStringLiteral("0.000"));
    m_model->addColumn(QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("0.00"));
    m_model->addColumn(QStringLiteral("Tot"), QStringLiteral("Total"), QStringLiteral("0.00"));
    m_model->attach(Grid);
    // The grid never takes the focus, so it cannot break the typing path through the boxes.
    Grid->setFocusPolicy(Qt::NoFocus);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setVisible(false);

    auto *middle = new QHBoxLayout;
    middle->addWidget(Grid, 1);
    middle->addWidget(buildSide());

    StatusLine = new QLabel(this);
    StatusLine->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->addLayout(top);
    layout->addWidget(buildEntry());
    layout->addLayout(middle, 1);
    layout->addWidget(StatusLine);
    // The panels are built after the layout and are not part of it: they float over the screen at
    // fixed places.
    buildPanels();
    // Hidden buffer that holds the cancelled-item note for the viewer.
    impvorim = new PrintBuffer(this);
    impvorim->hide();

    // Shown maximized: the whole screen, frame included.
    if (const QScreen *screen = this->screen())
        resize(screen->availableGeometry().size() - FrameSize);
}

QWidget *TFormFatura::buildEntry()
{
    auto *box = new QWidget(this);
    EditCodigo = new QLineEdit(box);
    EditCodigo->setToolTip(QStringLiteral("Tecle 0 [Zero] para procurar produto ou o Codigo do produto"));
    Input::upperCase(EditCodigo);
    // The code box is sized for 14 characters, the width of the code column.
    EditCodigo->setFixedWidth(Input::widthForCharacters(EditCodigo, 14));
    EditQuant = new QLineEdit(QStringLiteral("1"), box);
    EditQuant->setToolTip(QStringLiteral("Informe a quantidade vendida"));
    EditQuant->setAlignment(Qt::AlignRight);
    Input::decimalComma(EditQuant);
    EditQuant->setFixedWidth(Input::widthForCharacters(EditQuant, 9));
    EditValor = new QLineEdit(box);
    EditValor->setToolTip(QStringLiteral("Informe o valor vendido"));
    EditValor->setAlignment(Qt::AlignRight);
    Input::decimalComma(EditValor);
    EditValor->setFixedWidth(Input::widthForCharacters(EditValor, 10));
    BtnIncluir = button(QString(), box, QStringLiteral("Incluir o produto na venda"));
    BtnIncluir->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BtnIncluir->setAccessibleName(QStringLiteral("Incluir"));
    ComboTab = new QComboBox(box);
    // Indexes 0, 1 and 2 map to tiers A, B and C through tier().
    ComboTab->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QFont entry = EditCodigo->font();
    entry.setPointSizeF(entry.pointSizeF() * 1.3);
    for (QLineEdit *e : {EditCodigo, EditQuant, EditValor})
        e->setFont(entry);
    // The widths are worked out again once the font has grown, for the new size.
    EditCodigo->setFixedWidth(Input::widthForCharacters(EditCodigo, 14));
    EditQuant->setFixedWidth(Input::widthForCharacters(EditQuant, 9));
    EditValor->setFixedWidth(Input::widthForCharacters(EditValor, 10));

    CheckAuto = new QCheckBox(QStringLiteral("Venda automatica"), box);
    CheckConf = new QCheckBox(QStringLiteral("Conf. Quant/Valor"), box);

    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Cod do Produto"), box), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Quantidade"), box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Valor"), box), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tab"), box), 0, 4);
    grid->addWidget(EditCodigo, 1, 0);
    grid->addWidget(EditQuant, 1, 1);
    grid->addWidget(EditValor, 1, 2);
    grid->addWidget(BtnIncluir, 1, 3);
    grid->addWidget(ComboTab, 1, 4);
    grid->addWidget(CheckAuto, 1, 6);
    grid->addWidget(CheckConf, 1, 7);
    // Column 5 takes the spare width and pushes the two checkboxes to the right.
    grid->setColumnStretch(5, 1);
    return box;
}

QWidget *TFormFatura::buildSide()
{
    auto *side = new QWidget(this);
    BtnPesqNome = button(QStringLiteral("[F6] PesqNome"), side, QStringLiteral("Procura produto no arquivo"));
    BtnExcluir = button(QStringLiteral("&Excluir [F8]"), side,
                        QStringLiteral("Selecione na tabela ao lodo o produto e click em excluir para excluir o venda"));
    BtnFechar = button(QStringLiteral("&Fechar Venda [F5]"), side);
    BtnSair = button(QStringLiteral("[F9] Sair"), side, QStringLiteral("Cancelar o venda "));
    BtnCliente = button(QStringLiteral("&Cadastro Cliente"), side);
    LabelTotal = new QLabel(side);
    QFont total = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    total.setBold(true);
    total.setPointSizeF(total.pointSizeF() * 2);
    LabelTotal->setFont(total);
    LabelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelTotal->setFrameShape(QFrame::StyledPanel);
    // Leaves room for 13 characters in the doubled fixed font, one more than totalText's 12.
    LabelTotal->setMinimumWidth(LabelTotal->fontMetrics().horizontalAdvance(QString(13, QLatin1Char('0'))));

    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Sub-Total"), side));
    layout->addWidget(LabelTotal);
    layout->addSpacing(12);
    for (QPushButton *b : {BtnPesqNome, BtnExcluir, BtnFechar, BtnCliente, BtnSair}) {
        b->setMinimumHeight(36);
        layout->addWidget(b);
    }
    layout->addStretch();
    return side;
}

void TFormFatura::buildPanels()
{
    PanelCancel = new QGroupBox(QStringLiteral("Cancelar Item"), this);
    EditLinha = new QLineEdit(PanelCancel);
    EditLinha->setToolTip(QStringLiteral("Informe a linha em que o produto se encontra na Tabela ao lado"));
    EditLinha->setFixedWidth(Input::widthForCharacters(EditLinha, 6));
    // The line number box takes digits only, which cancel parses as a whole number.
    Input::digitsOnly(EditLinha);
    BtnSim = button(QStringLiteral("&Sim"), PanelCancel, QStringLiteral("Conforme a exclusão do item"));
    BtnNao = button(QStringLiteral("&Não"), PanelCancel, QStringLiteral("Não confirme a exclusão do Item"));
    auto *cancel = new QGridLayout(PanelCancel);
    cancel->addWidget(new QLabel(QStringLiteral("Linha"), PanelCancel), 0, 0);
    cancel->addWidget(EditLinha, 0, 1);
    cancel->addWidget(new QLabel(QStringLiteral("Confirmar"), PanelCancel), 1, 0);
    cancel->addWidget(BtnSim, 1, 1);
    cancel->addWidget(BtnNao, 1, 2);
    // The panels lie over the screen's own labels: drawn opaque, or those
    // show through between their boxes.
    PanelCancel->setAutoFillBackground(true);
    PanelCancel->adjustSize();
    // Fixed position over the entry area, raised when shown.
    PanelCancel->move(420, 64);
    PanelCancel->hide();

    BoxAvulso = new QGroupBox(QStringLiteral("| Vende de Produto não cadastrado |"), this);
    EditAvulsoNome = new QLineEdit(QStringLiteral("Produto nao cadastrado"), BoxAvulso);
    // 40 characters, as many as add stores of a line's name.
    EditAvulsoNome->setMaxLength(40);
    Input::upperCase(EditAvulsoNome);
    EditAvulsoNome->setFixedWidth(Input::widthForCharacters(EditAvulsoNome, 40));
    EditAvulsoValor = new QLineEdit(BoxAvulso);
    EditAvulsoValor->setAlignment(Qt::AlignRight);
    Input::decimalComma(EditAvulsoValor);
    EditAvulsoValor->setFixedWidth(Input::widthForCharacters(EditAvulsoValor, 10));
    BtnAvulso = button(QStringLiteral("Confirmar"), BoxAvulso);
    auto *avulso = new QGridLayout(BoxAvulso);
    avulso->addWidget(new QLabel(QStringLiteral("Nome"), BoxAvulso), 0, 0);
    avulso->addWidget(EditAvulsoNome, 0, 1, 1, 2);
    avulso->addWidget(new QLabel(QStringLiteral("Valor de Venda"), BoxAvulso), 1, 0);
    avulso->addWidget(EditAvulsoValor, 1, 1);
    avulso->addWidget(BtnAvulso, 1, 2);
    BoxAvulso->setAutoFillBackground(true);
    BoxAvulso->adjustSize();
    BoxAvulso->move(32, 72);
    BoxAvulso->hide();
}

void TFormFatura::buildMenu()
{
    MainMenu = new QMenuBar(this);
    QMenu *caixa = MainMenu->addMenu(QStringLiteral("&1-Caixa"));
    caixa->addAction(QStringLiteral("&A-Abrir e fechar Caixa"), this, &TFormFatura::AbrirCaixaClick);
    caixa->addAction(QStringLiteral("&C-Fechamento do Caixa"), this, &TFormFatura::FechamentoClick);
    caixa->addSeparator();
    caixa->addAction(QStringLiteral("&F-Sair"));
    QMenu *config = MainMenu->addMenu(QStringLiteral("&2-Configurações"));
    config->addAction(QStringLiteral("&A-Configuração do Cupom"), this, &TFormFatura::ConfigCupomClick);
    config->addAction(QStringLiteral("&B-Mensagem do Cupom"), this, &TFormFatura::MensagemCupomClick);
    QMenu *sair = MainMenu->addMenu(QStringLiteral("&3-Sair"));
    sair->addAction(QStringLiteral("&F-Sair"), this, &QDialog::reject);
}

void TFormFatura::wire()
{
    // Entering the code box restarts polling, and leaving it runs the look-up.
    Input::onEnter(EditCodigo, [this] { EditCodigoEnter(); });
    Input::onLeave(EditCodigo, [this] { EditCodigoExit(); });
    // Enter takes the code as leaving the box does, and the look-up decides
    // where the focus goes; an empty box or a code already taken goes on
    // to the quantity. While the desk is closed the focus stays.
    Input::onKey(EditCodigo, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        // While the desk is closed, Enter shows the message and leaves the focus where it is.
        if (!m_desk->isOpen()) {
            Messages::show(SaleDesk::closedMessage());
            return true;
        }
        const QString code = EditCodigo->text().trimmed();
        if (code.isEmpty() || code == m_taken)
            EditQuant->setFocus(Qt::TabFocusReason);
        else
            EditCodigoExit();
        return true;
    });
    // Enter on the quantity goes through EditQuantEnterKey instead of moving on.
    Input::onKey(EditQuant, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        EditQuantEnterKey();
        return true;
    });
    Input::onLeave(EditQuant, [this] { EditQuantExit(); });
    // Enter on the value box goes to the Include button, and on the tier back to the code box.
    Input::enterMovesTo(EditValor, BtnIncluir);
    Input::enterMovesTo(ComboTab, EditCodigo);
    Input::enterMovesTo(EditLinha, BtnSim);
    // In the unregistered box, Enter walks from name to value to its Confirm button.
    Input::enterChain({EditAvulsoNome, EditAvulsoValor, BtnAvulso});
    for (QPushButton *b : {BtnIncluir, BtnPesqNome, BtnExcluir, BtnFechar, BtnSair, BtnCliente, BtnSim, BtnNao, BtnAvulso})
        Input::enterPresses(b);
    // Either checkbox saves both settings when it loses the focus.
    for (QCheckBox *c : {CheckAuto, CheckConf})
        Input::onLeave(c, [this] { saveBarcodeFile(); });

    connect(BtnIncluir, &QPushButton::clicked, this, &TFormFatura::IncluirClick);
    connect(BtnPesqNome, &QPushButton::clicked, this, &TFormFatura::PesqNomeClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFormFatura::ExcluirClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFormFatura::FecharVendaClick);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnCliente, &QPushButton::clicked, this, &TFormFatura::ClienteClick);
    connect(BtnSim, &QPushButton::clicked, this, &TFormFatura::SimClick);
    connect(BtnNao, &QPushButton::clicked, this, &TFormFatura::NaoClick);
    connect(BtnAvulso, &QPushButton::clicked, this, &TFormFatura::AvulsoClick);
    // Editing the code forgets the tried and taken marks, so a changed code is looked up or polled
    // again; typing the same code back keeps them.
    connect(EditCodigo, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.trimmed() != m_tried)
            m_tried.clear();
        if (text.trimmed() != m_taken)
            m_taken.clear();
    });
    // Leaving the unregistered product box in any way but its button
    // closes it too, and the sale goes on at the quantity.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Only focus moving to another widget of this window closes the box. Focus going to a
        // message box or to another window leaves it open.
        if (BoxAvulso->isVisible() && now && now->window() == this && !BoxAvulso->isAncestorOf(now))
            hideAvulso();
    });
}

void TFormFatura::opening()
{
    // The logo beside the data folder is shown when it exists and loads, scaled into the 150×90
    // image.
    const QString logo = DataFolder::parentFile(QStringLiteral("logo.jpg"));
    if (QFile::exists(logo)) {
        const Picture p = Picture::load(logo);
        if (!p.isNull())
            Image1->setPixmap(QPixmap::fromImage(p.image().scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    QString error;
    if (!m_desk->open(&error)) {
        Messages::error(error);
        // Without its datasets the screen can do nothing: it closes as soon as it shows.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    // The desk is shown even after a failed open, with whatever cash number is held.
    showDesk();
    readBarcodeFile();
    bool needsSetup = false;
    // The coupon settings go into the shared CouponValues. When they ask for setup, the settings
    // screen runs before any sale.
    CouponValues = CouponSettings::load(&needsSetup);
    if (needsSetup) {
        TFormSetCup settings(this);
        settings.exec();
    }
    // The function keys go to SaleFunctionKeys through a handler that must be reinstated after
    // child screens.
    m_keys = KeyHandlers::install(this, [this](QKeyEvent &e) { return SaleFunctionKeys(e); });
    showTotal();
    resetFields();
    EditCodigo->setFocus();
}

void TFormFatura::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The placing and the reader start are done on the first show only.
    if (m_shown)
        return;
    m_shown = true;
    // Moves to the top-left of the available area, to match the size build set.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().topLeft());
    QString message;
    // A reader that cannot start is reported after the show, queued so that the message opens over
    // the visible screen.
    if (!m_reader.start(&message))
        QMetaObject::invokeMethod(this, [message] { Messages::error(message); }, Qt::QueuedConnection);
    // The timer starts here only with the reader open; otherwise entering the code box starts it.
    if (m_reader.isOpen())
        m_timer->start();
}

void TFormFatura::done(int result)
{
    // m_closing is set first, so that the focus moves of closing do not make EditCodigoExit look
    // up a code.
    m_closing = true;
    m_timer->stop();
    m_reader.stop();
    QDialog::done(result);
}

// An index of -1, meaning no selection, counts as tier A.
SaleDesk::Tier TFormFatura::tier() const { return SaleDesk::Tier(qBound(0, ComboTab->currentIndex(), 2)); }

void TFormFatura::readBarcodeFile()
{
    const QStringList lines = LineFile::load(DataFolder::file(barcodeFileName()));
    AutoSaleFlag = QStringLiteral("N");
    CheckConf->setChecked(LineFile::line(lines, 1).trimmed() == QLatin1String("S"));
    CheckAuto->setChecked(AutoSaleFlag == QLatin1String("S"));
}

void TFormFatura::saveBarcodeFile()
{
    // Writes one S or N per line, automatic sale first and then confirmation. AutoSaleFlag follows
    // the auto box even when the save fails.
    auto yes = [](const QCheckBox *c) { return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N"); };
    const QStringList lines{yes(CheckAuto), yes(CheckConf)};
    QString error;
    if (!LineFile::save(DataFolder::file(barcodeFileName()), lines, &error))
        Messages::error(error);
    AutoSaleFlag = lines.at(0);
}

void TFormFatura::showTotal()
{
    LabelTotal->setText(m_desk->totalText());
    StatusLine->setText(m_desk->statusLine());
}

void TFormFatura::showDesk()
{
    LabelCaixa->setText(m_desk->cashLabel());
    StatusLine->setText(m_desk->statusLine());
}

void TFormFatura::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the panel it is typed in and nothing more: the screen
    // closes by its own ways out, never by a key that throws the sale away.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
        if (PanelCancel->isVisible())
            NaoClick();
        else if (BoxAvulso->isVisible())
            dropAvulso();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormFatura::resetFields()
{
    m_taken.clear();
    EditCodigo->clear();
    // m_taken is cleared too, so the next code is looked up, and the quantity goes back to 1.
    EditQuant->setText(QStringLiteral("1"));
    EditValor->clear();
}

void TFormFatura::focusField(Field field)
{
    QLineEdit *target = nullptr;
    // Stay leaves the focus as it is. Any other field gets the focus with its text selected, so
    // the next keystroke replaces it.
    switch (field) {
    case Field::Code: target = EditCodigo; break;
    case Field::Quantity: target = EditQuant; break;
    case Field::Price: target = EditValor; break;
    case Field::Stay: return;
    }
    target->setFocus();
    target->selectAll();
}

bool TFormFatura::SaleFunctionKeys(QKeyEvent &event)
{
    // Auto-repeat is ignored, so holding F5 does not start the closing twice. Keys with modifiers
    // are not handled either.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) || event.isAutoRepeat())
        return false;
    QPushButton *target = nullptr;
    switch (event.key()) {
    case Qt::Key_F5: target = BtnFechar; break;
    case Qt::Key_F6: target = BtnPesqNome; break;
    case Qt::Key_F8: target = BtnExcluir; break;
    case Qt::Key_F9: target = BtnSair; break;
    default: return false;
    }
    // A disabled button is not clicked, and the result is false in every case.
    if (target->isEnabled())
        target->click();
    return false;
}

// The code box

void TFormFatura::EditCodigoEnter()
{
    // Entering the code box restarts polling and clears the name. Products go back to code order
    // after any search.
    m_timer->start();
    LabelNome->setText(idleName());
    // The closed-desk message is shown on entering, but the focus stays in the box.
    if (!m_desk->isOpen())
        Messages::show(SaleDesk::closedMessage());
    m_t.TabProd->setIndexFieldNames(QStringLiteral("CODIGO"));
}

void TFormFatura::EditCodigoExit()
{
    // Polling stops while the focus is elsewhere.
    m_timer->stop();
    // Nothing is done while the dialog closes, for an empty box, or for the code already taken.
    if (m_closing || EditCodigo->text().trimmed().isEmpty() || EditCodigo->text().trimmed() == m_taken)
        return;
    if (!m_desk->isOpen()) {
        EditCodigo->setFocus();
        return;
    }
    // A 0 opens the picker. When it returns no product the box stays empty and keeps the focus.
    if (EditCodigo->text().trimmed() == QLatin1String("0")) {
        pickProduct();
        if (EditCodigo->text().trimmed().isEmpty()) {
            EditCodigo->setFocus();
            return;
        }
    }
    // A scale label typed by hand fills the quantity, code and name. The look-up below then runs
    // on the label's code and sets the tier price.
    if (SaleDesk::isScaleLabel(EditCodigo->text())) {
        const SaleDesk::Label label = m_desk->readLabel(EditCodigo->text());
        tell(label.error, true);
        if (label.found) {
            if (!label.quantityText.isEmpty())
                EditQuant->setText(label.quantityText);
            EditCodigo->setText(label.code);
            LabelNome->setText(label.name);
        }
    }
    const SaleDesk::Lookup found = m_desk->lookUp(EditCodigo->text(), tier());
    switch (found.status) {
    case Found::Empty: return;
    case Found::Product:
        EditCodigo->setText(found.code);
        // Marks the code as taken, so Enter or leaving the box again moves on without another
        // look-up.
        m_taken = found.code;
        LabelNome->setText(found.name);
        EditValor->setText(found.priceText);
        EditQuant->setFocus();
        EditQuant->selectAll();
        return;
    case Found::Unknown:
        EditCodigo->setText(found.code);
        // Asks whether to sell an unknown product anyway, with No as the default.
        if (Messages::ask({SaleDesk::notFoundQuestion(), QStringLiteral("Confirme"), Messages::Icon::Question,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
            == QMessageBox::Yes) {
            m_taken = found.code;
            // Once the move that left the code box is over, so that it does
            // not take the focus from the box at once.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    BoxAvulso->show();
                    BoxAvulso->raise();
                    EditAvulsoNome->setFocus();
                    EditAvulsoNome->selectAll();
                },
                Qt::QueuedConnection);
        } else {
            focusField(Field::Code);
        }
        return;
    case Found::Refused:
    case Found::Failed:
        // Failed shows an error box and Refused a plain message; both put the focus back on the
        // code.
        tell(found.message, found.status == Found::Failed);
        focusField(Field::Code);
        return;
    }
}

void TFormFatura::pickProduct()
{
    // Cleared first, so a picker closed without a choice leaves an empty box.
    EditCodigo->clear();
    {
        // The picker is scoped so that it is gone before the keys are reinstated and reopen puts
        // TabProd back unfiltered and in code order.
        TFormLcPro picker(m_desk->database().connectionName(), *m_t.TabProd, this);
        picker.exec();
    }
    m_keys.reinstate();
    QString error;
    m_desk->reopen(&error);
    tell(error, true);
    // The picker's choice comes back in PickedProductCode, and an empty value means nothing was
    // chosen.
    if (PickedProductCode.isEmpty())
        return;
    // The product is read again, so the price follows the tier chosen now.
    const std::optional<SaleDesk::Product> p = m_desk->product(PickedProductCode.trimmed(), &error);
    tell(error, true);
    if (!p)
        return;
    EditCodigo->setText(p->code);
    EditValor->setText(SaleDesk::priceText(p->price[int(tier())]));
    LabelNome->setText(p->name.left(30));
    EditCodigo->setFocus();
}

// The quantity and the line

void TFormFatura::EditQuantEnterKey()
{
    // V goes to the value box. With automatic sale on, or no code, the focus goes back to the code
    // box. With confirmation checked the value box comes first; otherwise the line is added at
    // once.
    if (EditQuant->text().trimmed().toUpper() == QLatin1String("V"))
        EditValor->setFocus();
    else if (CheckAuto->isChecked() || EditCodigo->text().trimmed().isEmpty())
        EditCodigo->setFocus();
    else if (CheckConf->isChecked())
        EditValor->setFocus();
    else
        addLine();
}

void TFormFatura::EditQuantExit()
{
    // V asks for the amount received, pre-filled with the value box, and turns it into a quantity;
    // any other text that is not a number becomes 1.
    if (EditQuant->text().trimmed().toUpper() == QLatin1String("V"))
        EditQuant->setText(SaleDesk::quantityFromAmount(askAmountReceived(EditValor->text(), this), EditValor->text()));
    else
        EditQuant->setText(SaleDesk::quantityRule(EditQuant->text()));
}

void TFormFatura::IncluirClick() { addLine(); }

bool TFormFatura::addLine()
{
    // The name comes from the name label, so a picked, looked-up or unregistered name goes with
    // the line.
    const SaleDesk::Added added = m_desk->add({EditCodigo->text(), LabelNome->text(), EditQuant->text(), EditValor->text()});
    if (added.status != AddStatus::Added) {
        tell(added.message, added.status == AddStatus::Failed);
        // A NoQuantity refusal empties the quantity box, so the next entry is typed fresh.
        if (added.status == AddStatus::NoQuantity)
            EditQuant->clear();
        // A value that is no number reads as 0, and the box says so.
        if (added.status == AddStatus::NoPrice && Amount::parse(EditValor->text()).problem == Amount::Problem::NotANumber)
            EditValor->setText(QStringLiteral("0"));
        if (added.status == AddStatus::Failed)
            showTotal();
        // The focus goes to the box the desk names for this refusal.
        focusField(added.focus);
        return false;
    }
    // On success the total is shown, the grid scrolls to the new row, the boxes reset, polling
    // restarts and the focus returns to the code for the next item.
    showTotal();
    Grid->scrollToBottom();
    resetFields();
    LabelNome->setText(idleName());
    m_timer->start();
    EditCodigo->setFocus();
    return true;
}

// Item cancel

void TFormFatura::ExcluirClick()
{
    // A code typed but not taken is dropped with the entry fields.
    EditCodigo->clear();
    PanelCancel->show();
    PanelCancel->raise();
    // The entry boxes are disabled while the panel is open, and TimerTick skips a disabled code
    // box, so nothing sells meanwhile.
    for (QWidget *w : std::initializer_list<QWidget *>{EditCodigo, EditQuant, EditValor})
        w->setEnabled(false);
    EditLinha->clear();
    EditLinha->setFocus();
    showTotal();
    EditQuant->clear();
    EditValor->clear();
}

void TFormFatura::NaoClick()
{
    // Re-enables the boxes and returns to a fresh entry without changing the sale.
    for (QWidget *w : std::initializer_list<QWidget *>{EditCodigo, EditQuant, EditValor})
        w->setEnabled(true);
    PanelCancel->hide();
    showTotal();
    resetFields();
    EditCodigo->setFocus();
}

void TFormFatura::SimClick()
{
    // The boxes are enabled again before the cancel, whatever its result.
    for (QWidget *w : std::initializer_list<QWidget *>{EditCodigo, EditQuant, EditValor})
        w->setEnabled(true);
    PanelCancel->hide();
    QStringList note;
    // The note goes to the viewer only when a line was removed and the settings produced a note.
    if (m_desk->cancel(EditLinha->text(), &note) && !note.isEmpty()) {
        impvorim->clear();
        for (const QString &line : note)
            impvorim->addLine(line);
        ShowInViewer(impvorim->toPlainText(), this);
        // The viewer is a child screen, so the function keys are reinstated after it.
        m_keys.reinstate();
    }
    showTotal();
    resetFields();
    EditCodigo->setFocus();
}

// The unregistered product

void TFormFatura::AvulsoClick()
{
    // The typed value and name go to the main boxes. The code stays as typed and taken, so add
    // stores it with this name.
    EditValor->setText(EditAvulsoValor->text());
    LabelNome->setText(EditAvulsoNome->text());
    hideAvulso();
}

void TFormFatura::hideAvulso()
{
    // Does nothing when the box is hidden, because the focus watch calls it on every focus move.
    if (!BoxAvulso->isVisible())
        return;
    BoxAvulso->hide();
    // The sale goes on at the quantity, as the wire comment states.
    EditQuant->setFocus();
    EditQuant->selectAll();
}

void TFormFatura::dropAvulso()
{
    // Escape in the box: the product is not sold after all, as when the
    // question is answered No; leaving the code box again asks again.
    if (QWidget *focused = focusWidget(); focused && BoxAvulso->isAncestorOf(focused))
        focused->clearFocus();
    BoxAvulso->hide();
    // m_taken is cleared, so leaving the code box asks about the product again.
    m_taken.clear();
    LabelNome->setText(idleName());
    focusField(Field::Code);
}

// F5, F6 and the menu

void TFormFatura::FecharVendaClick()
{
    const QString refusal = m_desk->closingRefusal(OperatorMaster, EditCodigo->text());
    // Refusals are recognised by their text. A non-master operator stops at once, and a code still
    // in the box also sends the focus back to it.
    if (refusal == SaleDesk::notAuthorizedMessage()) {
        Messages::show(refusal);
        return;
    }
    if (refusal == SaleDesk::finishFirstMessage()) {
        Messages::show(refusal);
        focusField(Field::Code);
        return;
    }
    // The printer type is settled before any remaining refusal or the closing.
    CouponValues.settlePrinterType();
    if (!refusal.isEmpty()) {
        Messages::show(refusal);
    } else if (std::unique_ptr<SaleCloser> closing = SaleClosings::create()) {
        // Polling stops while the closing runs.
        m_timer->stop();
        if (closing->close(m_desk->openSale(), this) == SaleCloser::End::Kept) {
            // Kept because the desk changed on another counter, or left by
            // Escape: the desk as it is now decides whether the screen sells,
            // and under which number.
            m_timer->start();
            QString error;
            if (!m_desk->reopen(&error) || !m_desk->readCashNumber(&error))
                Messages::error(error);
            showDesk();
        } else {
            // A finished closing empties the sale and numbers it from 1, hides the cancel panel
            // and enables the boxes again.
            m_desk->discard();
            for (QWidget *w : std::initializer_list<QWidget *>{EditCodigo, EditQuant, EditValor})
                w->setEnabled(true);
            PanelCancel->hide();
            resetFields();
            showTotal();
        }
    } else {
        Messages::show(SaleDesk::noClosingMessage());
    }
    // The quantity is 1 again whatever the outcome, and the keys are reinstated after the
    // closing's screens.
    EditQuant->setText(QStringLiteral("1"));
    m_keys.reinstate();
    EditCodigo->setFocus();
}

void TFormFatura::PesqNomeClick()
{
    pickProduct();
    // Products are put back unfiltered and in code order after the search.
    m_t.TabProd->setFiltered(false);
    m_t.TabProd->setIndexFieldNames(QStringLiteral("CODIGO"));
    EditCodigo->setFocus();
}

void TFormFatura::afterMenuScreen()
{
    // Shared tail of the menu screens: the keys come back and the closing's datasets are reopened.
    m_keys.reinstate();
    QString error;
    if (!m_desk->reopen(&error))
        Messages::error(error);
}

void TFormFatura::AbrirCaixaClick()
{
    // Only a supervisor may open the cash screen. Afterwards the cash number is read again, since
    // the desk may have opened or closed there.
    if (!confirmSupervisor(this)) {
        Messages::show(notAuthorizedUserMessage());
        return;
    }
    Screens::open(QStringLiteral("TFormAbrFec"), this);
    QString error;
    if (!m_desk->readCashNumber(&error))
        Messages::error(error);
    showDesk();
    afterMenuScreen();
}

void TFormFatura::FechamentoClick()
{
    Screens::open(QStringLiteral("TFormFechavenda"), this);
    afterMenuScreen();
}

void TFormFatura::ConfigCupomClick()
{
    {
        // Scoped, so the settings screen is gone before the keys are reinstated.
        TFormSetCup settings(this);
        settings.exec();
    }
    m_keys.reinstate();
    EditCodigo->setFocus();
}

void TFormFatura::MensagemCupomClick()
{
    {
        TFormMenComanda message(this);
        message.exec();
    }
    m_keys.reinstate();
}

void TFormFatura::ClienteClick()
{
    Screens::open(QStringLiteral("TFormCliente"), this);
    afterMenuScreen();
    // TabEstFic is opened again if the client screen left it closed.
    if (!m_t.TabEstFic->active())
        m_t.TabEstFic->open();
}

// The timer

void TFormFatura::TimerTick()
{
    const QString code = EditCodigo->text().trimmed();
    // A tick acts only on a non-empty code not already tried, with the code box enabled (no cancel
    // panel open), the unregistered box hidden and the desk open.
    if (!code.isEmpty() && code != m_tried && EditCodigo->isEnabled() && !BoxAvulso->isVisible() && m_desk->isOpen()) {
        const SaleDesk::Tick t = m_desk->tick(code, CheckAuto->isChecked());
        tell(t.error, true);
        bool added = false;
        if (t.action == SaleDesk::TickAction::Label) {
            if (!t.label.quantityText.isEmpty())
                EditQuant->setText(t.label.quantityText);
            EditCodigo->setText(t.label.code);
            LabelNome->setText(t.label.name);
            EditValor->setText(SaleDesk::priceText(t.label.priceCents));
            // A label with a price is added at once. With a price of 0, the price must be typed.
            if (t.label.priceCents != 0) {
                added = addLine();
            } else {
                // The label is taken: leaving the box for the price looks nothing up again.
                m_taken = t.label.code;
                focusField(Field::Price);
            }
        } else if (t.action == SaleDesk::TickAction::AutoSale) {
            // Automatic sale always charges the tier A price, whatever tier the screen has chosen.
            EditCodigo->setText(t.product->code);
            EditValor->setText(SaleDesk::priceText(t.product->price[0]));
            LabelNome->setText(t.product->name.left(30));
            added = addLine();
        }
        // What a tick could not sell is not tried again until the box changes,
        // so a refusal is told once.
        if (!added)
            m_tried = EditCodigo->text().trimmed();
    }
    // The serial reader is polled on each tick when enabled, and is given the code box.
    if (SerialEnabled == QLatin1String("S"))
        m_reader.poll(EditCodigo);
    // The status line is refreshed on every tick, even when the code box was skipped.
    StatusLine->setText(m_desk->statusLine());
}
