/*
 * The rental counter screen: a customer code, copies looked up and added to a cart in
 * TabLocPedido, a total, and a confirmation that hands payment and ticket to a RentalCheckout; a
 * second tab takes payments on a customer's account. A RentalDesk (m_desk) keeps the customer,
 * copy, cart and booking of the rental tab, and an AccountPaymentDesk (m_account) keeps those of
 * the account tab, both on the logon connection. Each code field is looked up on leaving and
 * remembered in m_checkedCustomer, m_checkedCopy or m_checkedAccount, so a command first takes any
 * text typed since then. A confirmation whose database answer was lost is kept and settled through
 * LostCommit before another is tried, and the function keys installed in opening() are reinstated
 * after every screen opened from here.
 */
#include "counter/UnitLocar.h"

#include "catalog/TitleCopy.h"
#include "base/Amount.h"
#include "base/Clock.h"
#include "files/DataFolder.h"
#include "data/ConnectionLoss.h"
#include "data/DatasetModel.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "data/LostCommit.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "files/Picture.h"
#include "print/PrintBuffer.h"
#include "account/ReceiptOutput.h"
#include "counter/RentalCheckout.h"
#include "account/CustomerCode.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "login/UnitAcessos.h"
#include "tools/UnitAjuda.h"
#include "counter/UnitAnirv.h"
#include "search/UnitBusca.h"
#include "search/UnitFilmeBusca.h"
#include "reports/UnitHistQui.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "counter/UnitVerProm1.h"
#include "counter/UnitVerProm2.h"
#include "counter/UnitVerProm3.h"

#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace RentalRules;
using CustomerStatus = RentalDesk::CustomerStatus;
using CopyStatus = RentalDesk::CopyStatus;

namespace {

// Shown in the name labels while no customer or copy is chosen.
const QString NoName = QStringLiteral("[]");
// Window title and heading of the connection-loss and lost-commit dialogs.
const QString Caption = QStringLiteral(":. Locação de Filmes :.");

// Buttons are made with autoDefault off, so Enter in a field never clicks whichever button last
// had the focus; wire() gives Enter its meaning widget by widget.
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// A framed, fixed-size label that holds a centred picture; its fixed size is also the size
// showPicture scales to.
QLabel *picture(int width, int height, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFixedSize(width, height);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// A picture file of the images folder shown in label with its proportions;
// a missing or unreadable file leaves the label empty.
// path: a file of the pictures folder, empty for none.
void showPicture(QLabel *label, const QString &path)
{
    // Cleared first, so a file that fails below never leaves the previous customer's or title's
    // picture on show.
    label->clear();
    if (path.isEmpty())
        return;
    if (!QFile::exists(path))
        return;
    const Picture p = Picture::load(path);
    if (p.isNull())
        return;
    // Scaled into the label's fixed box keeping proportions: a 380 x 540 cover in the 190 x 270
    // label becomes 190 x 270, and a 400 x 400 photo in the 120 x 161 label becomes 120 x 120.
    label->setPixmap(QPixmap::fromImage(p.image().scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The focus back in a code field after a refusal, its text selected so
// that the next code typed replaces it.
void backTo(QLineEdit *edit)
{
    edit->setFocus();
    edit->selectAll();
}

// A failure of the database is told with the offer to connect again when
// the connection was lost.
void tell(const QString &message, bool failure = false)
{
    // An empty message means nothing to report, so callers may pass every check's message without
    // testing it first.
    if (message.isEmpty())
        return;
    if (failure)
        ConnectionLoss::report(Caption, message);
    else
        Messages::show(message);
}

// Names the rental in lost-commit messages, e.g. control 1234 gives "locação 1234".
QString rentalWhat(int control)
{
    return QStringLiteral("locação %1").arg(control);
}

// Names the account payment in the same lost-commit messages.
const QString PaymentWhat = QStringLiteral("pagamento em C/Corrente");

}

// Delegates to the main constructor with the shared tables from Tabela().
TFormLocar::TFormLocar(QWidget *parent)
    : TFormLocar(*Tabela(), parent)
{
}

// Both desks get the logon connection when a TLOGON instance exists, otherwise a default
// QSqlDatabase. The widgets must exist before wire() connects them, and both before opening()
// fills them, hence build, wire, opening in that order.
TFormLocar::TFormLocar(TTabela &tables, QWidget *parent)
    : QDialog(parent)
    , m_t(tables)
    , m_desk(std::make_unique<RentalDesk>(tables, TLOGON::instance() ? TLOGON::instance()->Logon() : QSqlDatabase()))
    , m_account(std::make_unique<AccountPaymentDesk>(TLOGON::instance() ? TLOGON::instance()->Logon() : QSqlDatabase()))
{
    setObjectName(QStringLiteral("FormLocar"));
    setWindowTitle(Caption);
    build();
    wire();
    opening();
}

// The key handlers are removed before the desk closes, so no function key can reach a closed desk.
TFormLocar::~TFormLocar()
{
    m_keys.reset();
    m_desk->close();
}

// One tab holds the rental: customer, copy and cart stacked on the left, pictures and history list
// on the right; the other holds the account payment.
void TFormLocar::build()
{
    PageControl1 = new QTabWidget(this);
    auto *page = new QWidget(PageControl1);
    auto *left = new QVBoxLayout;
    left->addWidget(buildCustomerBox());
    left->addWidget(buildCopyBox());
    left->addWidget(buildCartBox(), 1);
    auto *row = new QHBoxLayout(page);
    row->addLayout(left, 1);
    row->addWidget(buildSideColumn());
    PageControl1->addTab(page, QStringLiteral(": Locação :"));
    PageControl1->addTab(buildAccountPage(), QStringLiteral(": C/Corrente :"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PageControl1);
    // As large as a counter's 1024 x 768 screen allows, with room for its frame.
    resize(1000, 680);
}

// Edit1 takes a customer code of up to 14 upper-case characters; Label5 shows the name, Label12
// the chosen dependant, Label26 the account balance and Label27 the copies held.
QWidget *TFormLocar::buildCustomerBox()
{
    auto *box = new QGroupBox(this);
    Edit1 = new QLineEdit(box);
    Edit1->setMaxLength(14);
    Edit1->setFixedWidth(90);
    Input::upperCase(Edit1);
    SpeedButton1 = button(QStringLiteral("F9"), box);
    SpeedButton1->setFixedWidth(40);
    Label5 = new QLabel(NoName, box);
    QFont strong = Label5->font();
    strong.setBold(true);
    strong.setPointSizeF(strong.pointSizeF() * 1.2);
    Label5->setFont(strong);
    Label5->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label12 = new QLabel(box);
    Label12->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label26 = new QLabel(box);
    Label27 = new QLabel(box);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QLabel *l : {Label26, Label27}) {
        l->setFont(fixed);
        // Ten digits of the fixed font plus 8 pixels for the panel frame, enough for a balance or
        // count without resizing.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('0'))) + 8);
        l->setFrameShape(QFrame::StyledPanel);
    }
    BitBtn6 = button(QStringLiteral("Histórico Loc/Cliente"), box);
    BitBtn9 = button(QStringLiteral("&C-Cadstro Cliente"), box);

    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Codigo do Cliente"), box), 0, 0);
    auto *code = new QHBoxLayout;
    code->addWidget(Edit1);
    code->addWidget(SpeedButton1);
    grid->addLayout(code, 1, 0);
    grid->addWidget(Label5, 1, 1, 1, 4);
    grid->addWidget(Label12, 2, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Conta Corrente"), box), 3, 0);
    grid->addWidget(Label26, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Filmes em seu poder"), box), 3, 2, Qt::AlignRight);
    grid->addWidget(Label27, 3, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn6);
    buttons->addWidget(BitBtn9);
    grid->addLayout(buttons, 4, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    return box;
}

QWidget *TFormLocar::buildCopyBox()
{
    auto *box = new QGroupBox(this);
    Edit2 = new QLineEdit(box);
    Edit2->setMaxLength(14);
    // About 10.7 widths of "W": with an advance of 150 pixels for fifteen, 150 / 1.4 gives 107,
    // truncated to an int.
    Edit2->setFixedWidth(Edit2->fontMetrics().horizontalAdvance(QString(15, QLatin1Char('W'))) / 1.4);
    Input::upperCase(Edit2);
    SpeedButton2 = button(QStringLiteral("F6"), box);
    SpeedButton2->setFixedWidth(40);
    Label9 = new QLabel(NoName, box);
    QFont strong = Label9->font();
    strong.setBold(true);
    Label9->setFont(strong);
    Label9->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MaskEdit3 = new MaskEdit(Input::DateMask, box);
    MaskEdit3->setFixedWidth(90);
    // The price starts disabled; only F4 with a supervisor's confirmation opens it, and
    // takeTypedPrice disables it again.
    Edit3 = new QLineEdit(QStringLiteral("0,00"), box);
    Edit3->setFixedWidth(80);
    Edit3->setAlignment(Qt::AlignRight);
    Edit3->setEnabled(false);
    Input::decimalComma(Edit3);
    SpeedButton3 = button(QStringLiteral("[F4] Alterar valor"), box);
    BitBtn2 = button(QStringLiteral("[F3] Incluir"), box);

    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Codigo do\nFilme/Cd/DVD/Games"), box), 0, 0, 1, 2);
    auto *code = new QHBoxLayout;
    code->addWidget(Edit2);
    code->addWidget(SpeedButton2);
    grid->addLayout(code, 1, 0, 1, 2);
    grid->addWidget(Label9, 1, 2, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Data para devolução"), box), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("R$"), box), 2, 1);
    grid->addWidget(MaskEdit3, 3, 0);
    grid->addWidget(Edit3, 3, 1);
    grid->addWidget(SpeedButton3, 3, 2);
    grid->addWidget(BitBtn2, 3, 3);
    grid->setColumnStretch(5, 1);
    return box;
}

QWidget *TFormLocar::buildCartBox()
{
    auto *box = new QWidget(this);
    DBGrid1 = new QTableView(box);
    // The cart grid reads TabLocPedido directly: code, the TABELA value shown as "Valor" with two
    // decimals, title and due date.
    m_cartModel = new DatasetModel(m_t.TabLocPedido, DBGrid1);
    m_cartModel->addColumn(QStringLiteral("CODIGO"), QStringLiteral("CODIGO"));
    m_cartModel->addColumn(QStringLiteral("TABELA"), QStringLiteral("Valor"), QStringLiteral("0.00"));
    m_cartModel->addColumn(QStringLiteral("FILME"), QStringLiteral("FILME"));
    m_cartModel->addColumn(QStringLiteral("DEVOLUCAO"), QStringLiteral("DEVOLUCAO"));
    m_cartModel->attach(DBGrid1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    const int digit = DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths in digit units: 15 for the code, 9 for the value, and three quarters of twenty "M"
    // for the title; the due date takes the rest.
    DBGrid1->setColumnWidth(0, digit * 15);
    DBGrid1->setColumnWidth(1, digit * 9);
    DBGrid1->setColumnWidth(2, DBGrid1->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('M'))) * 3 / 4);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // The total starts at zero and is rewritten by showTotal after every add or removal.
    Label11 = new QLabel(totalText(0), box);
    QFont total = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    total.setBold(true);
    total.setPointSizeF(total.pointSizeF() * 1.4);
    Label11->setFont(total);
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BitBtn3 = button(QStringLiteral("[F7] Extornar locação"), box);
    MaskEdit2 = new MaskEdit(Input::DateMask, box);
    MaskEdit2->setFixedWidth(90);
    BitBtn5 = button(QStringLiteral("[F5] Confirmar locação\nEncerrar / Imprimir"), box);
    BitBtn1 = button(QStringLiteral("[F8] Retornar"), box);
    BitBtn7 = button(QStringLiteral("Mensagem"), box);

    auto *totals = new QHBoxLayout;
    totals->addWidget(BitBtn3);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Total a Pagar"), box));
    totals->addWidget(Label11);
    auto *closing = new QHBoxLayout;
    auto *date = new QVBoxLayout;
    date->addWidget(new QLabel(QStringLiteral("Data Locação"), box));
    date->addWidget(MaskEdit2);
    closing->addLayout(date);
    closing->addStretch();
    closing->addWidget(BitBtn7);
    closing->addWidget(BitBtn5);
    closing->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(totals);
    layout->addLayout(closing);
    return box;
}

// Pictures of the cover and the customer side by side above the history list; the list never takes
// focus, so Tab and Enter skip it.
QWidget *TFormLocar::buildSideColumn()
{
    auto *side = new QWidget(this);
    ListBox1 = new QListWidget(side);
    QFont listFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    listFont.setPointSizeF(listFont.pointSizeF() * 0.9);
    ListBox1->setFont(listFont);
    ListBox1->setFocusPolicy(Qt::NoFocus);
    Image1 = picture(190, 270, side);
    Image3 = picture(120, 161, side);
    auto *pictures = new QGridLayout;
    pictures->addWidget(new QLabel(QStringLiteral("Foto Capa do Filme"), side), 0, 0);
    pictures->addWidget(new QLabel(QStringLiteral("Foto do Cliemte"), side), 0, 1);
    pictures->addWidget(Image1, 1, 0, Qt::AlignTop);
    pictures->addWidget(Image3, 1, 1, Qt::AlignTop);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pictures);
    layout->addWidget(new QLabel(QStringLiteral("Historico do Cliente / Pendencia"), side));
    layout->addWidget(ListBox1, 1);
    // Wide enough for a whole line of the list: two dates and a title of 30.
    side->setFixedWidth(qMax(190 + 120 + 16, ListBox1->fontMetrics().horizontalAdvance(QString(55, QLatin1Char('0'))) + 12));
    return side;
}

// Code, name, debt, amount, date and history of one account payment, with impvorim as the buffer
// its receipt is built in.
QWidget *TFormLocar::buildAccountPage()
{
    auto *page = new QWidget(PageControl1);
    auto *box = new QGroupBox(page);
    Edit7 = new QLineEdit(QStringLiteral("0"), box);
    Edit7->setMaxLength(14);
    Edit7->setFixedWidth(90);
    Input::upperCase(Edit7);
    SpeedButton4 = button(QStringLiteral("F9"), box);
    SpeedButton4->setFixedWidth(40);
    Label40 = new QLabel(box);
    QFont strong = Label40->font();
    strong.setBold(true);
    strong.setPointSizeF(strong.pointSizeF() * 1.2);
    Label40->setFont(strong);
    Label40->setMinimumWidth(Label40->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('M'))) * 3 / 4);
    Label41 = new QLabel(box);
    Label41->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Label41->setMinimumWidth(Label41->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('0'))) + 8);
    Label41->setFrameShape(QFrame::StyledPanel);
    Edit8 = new QLineEdit(QStringLiteral("0"), box);
    Edit8->setFixedWidth(100);
    Edit8->setAlignment(Qt::AlignRight);
    Input::decimalComma(Edit8);
    MaskEdit4 = new MaskEdit(Input::DateMask, box);
    MaskEdit4->setFixedWidth(90);
    Edit9 = new QLineEdit(box);
    Edit9->setMaxLength(20);
    Input::upperCase(Edit9);
    Edit9->setFixedWidth(Input::widthForCharacters(Edit9, 20));
    BitBtn17 = button(QStringLiteral("Confirmar / Imprimir"), box);
    // Owned by the page; printReceipt refills it for each receipt.
    impvorim = new PrintBuffer(page);

    auto *grid = new QGridLayout(box);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("Codigo Cliente"), box), 0, 0);
    auto *code = new QHBoxLayout;
    code->addWidget(Edit7);
    code->addWidget(SpeedButton4);
    code->addStretch();
    grid->addLayout(code, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nome"), box), 1, 0);
    grid->addWidget(Label40, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Saldo devedor"), box), 2, 0);
    grid->addWidget(Label41, 2, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Valor Recebido"), box), 3, 0);
    grid->addWidget(Edit8, 3, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Data"), box), 4, 0);
    grid->addWidget(MaskEdit4, 4, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Historico"), box), 5, 0);
    grid->addWidget(Edit9, 5, 1, Qt::AlignLeft);
    grid->addWidget(BitBtn17, 6, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    // The fields keep their place at the top left, as on the rental tab.
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

// The window is centred only on its first show; m_placed keeps later shows where the operator left
// it.
void TFormLocar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        // frameGeometry includes the window frame, so the whole window, not only its contents, is
        // centred in the screen's available area.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormLocar::wire()
{
    // Enter takes the code as leaving the box does, and goes on to the copy
    // code only for a customer who may rent.
    Input::onKey(Edit1, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        Edit1Exit();
        if (m_desk->customer() && Edit2->isEnabled())
            Edit2->setFocus(Qt::TabFocusReason);
        return true;
    });
    // Enter walks copy code, due date and Include; in the price it jumps to Include, and in the
    // rental date back to the copy code.
    Input::enterChain({Edit2, MaskEdit3, BitBtn2});
    Input::enterMovesTo(Edit3, BitBtn2);
    Input::enterMovesTo(MaskEdit2, Edit2);
    // These buttons are pressed by Enter when they have the focus, as autoDefault is off.
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn5, BitBtn6, BitBtn7, BitBtn9, SpeedButton1, SpeedButton2, SpeedButton3})
        Input::enterPresses(b);

    // Entering the customer code drops the dependant of an earlier search, as a dependant comes
    // only with a search's choice.
    Input::onEnter(Edit1, [this] {
        SelectedDependent.clear();
        Label12->clear();
    });
    Input::onLeave(Edit1, [this] { Edit1Exit(); });
    Input::onEnter(Edit2, [this] { Edit2Enter(); });
    Input::onLeave(Edit2, [this] { Edit2Exit(); });
    // Leaving the price takes it at once, so the cart never gets a price that was typed but not
    // checked.
    Input::onLeave(Edit3, [this] { takeTypedPrice(); });

    connect(SpeedButton1, &QPushButton::clicked, this, &TFormLocar::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFormLocar::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TFormLocar::SpeedButton3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormLocar::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormLocar::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormLocar::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormLocar::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormLocar::BitBtn7Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormLocar::BitBtn9Click);
    // "[F8] Retornar" closes the screen without confirming anything.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // The account tab. Enter in the code takes it and goes on to the amount
    // only for a customer found.
    Input::onKey(Edit7, [this](QKeyEvent *event) {
        if (!Input::isEnterKey(event))
            return false;
        // Looked up only when the text changed since the last look-up, so pressing Enter and then
        // leaving does not report the same customer twice.
        if (Edit7->text().trimmed() != m_checkedAccount)
            takeAccountCustomer();
        if (m_account->customer())
            Edit8->setFocus(Qt::TabFocusReason);
        return true;
    });
    // Entering the code starts a new payment unless backToAccountCode is returning the operator to
    // correct it.
    Input::onEnter(Edit7, [this] { Edit7Enter(); });
    Input::onLeave(Edit7, [this] { Edit7Exit(); });
    Input::enterChain({Edit8, MaskEdit4, Edit9, BitBtn17});
    for (QPushButton *b : {SpeedButton4, BitBtn17})
        Input::enterPresses(b);
    connect(SpeedButton4, &QPushButton::clicked, this, &TFormLocar::SpeedButton4Click);
    connect(BitBtn17, &QPushButton::clicked, this, &TFormLocar::BitBtn17Click);
}

// Opens the desk's datasets, offering to reconnect on failure, then resets every field for a first
// customer.
void TFormLocar::opening()
{
    if (!ConnectionLoss::retry(Caption, [this](QString *error) { return m_desk->open(error); })) {
        // Without its datasets the screen can do nothing: it closes as soon as it shows.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    // The function keys go through RentalFunctionKeys from here on; screens opened later call
    // m_keys.reinstate() to get them back.
    m_keys = KeyHandlers::install(this, [this](QKeyEvent &e) { return RentalFunctionKeys(e); });
    Edit1->clear();
    // A copy code of "0" left unchanged opens the title search in Edit2Exit, so this is the
    // field's "search" value.
    Edit2->setText(QStringLiteral("0"));
    m_checkedCustomer.clear();
    m_checkedCopy.clear();
    // The rental date defaults to today; customer and copy checks and the add use the date in this
    // field.
    MaskEdit2->setText(Format::formatDate(Clock::today()));
    ListBox1->clear();
    // With no customer yet, showCustomer disables the copy fields, shows NoName and empties the
    // balance and count.
    showCustomer(RentalDesk::leavingHeader());
    ListBox1->clear();
    refreshCover();
    Edit1->setFocus();
}

// Maps unmodified F3 to F9 onto the buttons their captions name, and F1 to help. Returns true for
// each of these keys even when the button is disabled, so they never reach the focused widget; any
// other key returns false and goes on as usual.
bool TFormLocar::RentalFunctionKeys(QKeyEvent &event)
{
    // Ctrl, Alt or Shift with any key is left to the widgets.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    QPushButton *target = nullptr;
    switch (event.key()) {
    case Qt::Key_F1: {
        TFormAjuda help(this);
        help.exec();
        return true;
    }
    case Qt::Key_F3: target = BitBtn2; break;
    case Qt::Key_F4: target = SpeedButton3; break;
    case Qt::Key_F5: target = BitBtn5; break;
    case Qt::Key_F6: target = SpeedButton2; break;
    case Qt::Key_F7: target = BitBtn3; break;
    case Qt::Key_F8: target = BitBtn1; break;
    case Qt::Key_F9: target = SpeedButton1; break;
    default: return false;
    }
    // An auto-repeated key is swallowed: holding F3 adds one copy, and holding F5 confirms once.
    if (target->isEnabled() && !event.isAutoRepeat())
        target->click();
    return true;
}

// A code field is pending while it holds a text other than the one last
// looked up: leaving it, or a command that needs it, looks it up first.
bool TFormLocar::customerFieldPending() const { return Edit1->text().trimmed() != m_checkedCustomer; }

// As for the customer field: "0" or a new code differs from m_checkedCopy, which takeCopy sets and
// an add clears.
bool TFormLocar::copyFieldPending() const { return Edit2->text().trimmed() != m_checkedCopy; }

// Checks the typed code against the rental date and writes back the code text the desk returns,
// recording it as checked so leaving again does not repeat the check. Returns true only for an
// accepted customer; a failure offers a reconnection, and any refusal but NoCode returns the focus
// to the code with its text selected.
bool TFormLocar::takeCustomer(const QString &header)
{
    const RentalDesk::CustomerCheck check = m_desk->checkCustomer(Edit1->text(), Format::parseDate(MaskEdit2->text()));
    Edit1->setText(check.codeText);
    m_checkedCustomer = check.codeText;
    tell(check.message, check.status == CustomerStatus::Failed);
    showCustomer(header);
    if (check.status == CustomerStatus::Accepted) {
        // An accepted customer on their birthday gets the TFormAniv notice before the rental goes
        // on.
        if (check.birthday) {
            TFormAniv notice(m_desk->customer()->name, m_desk->customer()->birth, this);
            notice.exec();
        }
        return true;
    }
    if (check.status != CustomerStatus::NoCode && Edit1->isEnabled())
        backTo(Edit1);
    return false;
}

// Fills the customer part of the screen from whatever the desk holds after the last check,
// including nothing.
void TFormLocar::showCustomer(const QString &header)
{
    const auto &c = m_desk->customer();
    // Copies are looked up and added only for a customer who may rent.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit2, SpeedButton2, MaskEdit3, SpeedButton3, BitBtn2})
        w->setEnabled(c.has_value());
    Label5->setText(c ? c->name : NoName);
    // Balance and count come from the desk only with a customer; without one the labels are blank.
    Label26->setText(c ? m_desk->balance().text : QString());
    Label27->setText(c ? m_desk->copiesHeld().text : QString());
    QString error;
    ListBox1->clear();
    // The history list is rebuilt under the given header each time; an error reading it is told
    // with the offer to reconnect, and the list then holds what heldCopies returned.
    ListBox1->addItems(m_desk->heldCopies(header, &error));
    tell(error, true);
    refreshPhoto();
}

// Looks up only a changed code, so focus moving in and out of the field costs no query.
void TFormLocar::Edit1Exit()
{
    if (customerFieldPending())
        takeCustomer(RentalDesk::leavingHeader());
}

// The copy field without a customer says so and opens the customer search at once.
void TFormLocar::Edit2Enter()
{
    if (m_desk->customer())
        return;
    Messages::show(RentalDesk::selectCustomerMessage());
    SpeedButton1Click();
}

// An unchanged field does nothing; "0" opens the title search, and any other text is looked up.
void TFormLocar::Edit2Exit()
{
    if (!copyFieldPending())
        return;
    if (Edit2->text().trimmed() == QLatin1String("0"))
        SpeedButton2Click();
    else
        takeCopy(Edit2->text());
}

// The trimmed code is recorded as checked before the look-up, so a refused code is not looked up
// again on leaving unless it is changed. Messages are told one by one, a failure offering
// reconnection. A copy already in the cart sends the focus back without touching the copy shown.
void TFormLocar::takeCopy(const QString &code)
{
    Edit2->setText(code.trimmed());
    m_checkedCopy = Edit2->text();
    const RentalDesk::CopyCheck check = m_desk->lookupCopy(code);
    for (const QString &m : check.messages)
        tell(m, check.status == CopyStatus::Failed);
    if (check.status == CopyStatus::InCart) {
        backTo(Edit2);
        return;
    }
    // For any other outcome the copy shown, its price, due date, cover and the photo follow the
    // desk.
    showCopy();
    refreshPhoto();
    switch (check.status) {
    case CopyStatus::Found:
        // A reserved copy opens the reservation screen and then moves on to the due date; a copy
        // out on rent sends the focus back to the code.
        if (check.reserved) {
            Screens::open(QStringLiteral("TFormReserva"), this);
            m_keys.reinstate();
            MaskEdit3->setFocus();
        } else if (check.rented) {
            backTo(Edit2);
        }
        break;
    case CopyStatus::Empty:
        break;
    default:
        backTo(Edit2);
    }
}

// With no copy the title shows NoName, the price zero and the due date blank.
void TFormLocar::showCopy()
{
    const auto &c = m_desk->copy();
    Label9->setText(c ? c->title : NoName);
    Edit3->setText(priceText(c ? c->price : 0));
    MaskEdit3->setText(c ? Format::formatDate(c->due) : QString());
    refreshCover();
}

void TFormLocar::showTotal() { Label11->setText(totalText(m_desk->total())); }

void TFormLocar::refreshCover()
{
    // A typed code names a file only as the title registry lets it ("../x" none).
    showPicture(Image1, TitleCopy::coverFile(Edit2->text()));
}

// The photo is the file "C", then the customer code's text, then ".jpg" in the images folder; no
// customer clears it.
void TFormLocar::refreshPhoto()
{
    const auto &c = m_desk->customer();
    showPicture(Image3, c ? DataFolder::image(QStringLiteral("C") + CustomerCode::text(c->code) + QStringLiteral(".jpg")) : QString());
}

void TFormLocar::lockCustomer()
{
    // The cart belongs to the customer on screen until it is empty again.
    const bool free = !m_desk->customerLocked();
    // The code field, its search and the registration button are disabled while the desk holds the
    // customer locked to a non-empty cart.
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(SpeedButton1), static_cast<QWidget *>(BitBtn9)})
        w->setEnabled(free);
}

// Refused with a message while the cart holds copies. Otherwise clears the dependant and the
// selected code, so what the search or registration screen sets is the only choice
// takeSelectedCustomer will read.
bool TFormLocar::customerMayChange()
{
    if (m_desk->customerLocked()) {
        Messages::show(RentalDesk::customerLockedMessage());
        return false;
    }
    SelectedDependent.clear();
    SelectedCustomerCode.clear();
    return true;
}

// F9: the customer search, whose choice is read from SelectedCustomerCode and SelectedDependent
// after it closes.
void TFormLocar::SpeedButton1Click()
{
    if (!customerMayChange())
        return;
    {
        TFormBusca search(*m_t.TabCliente, this);
        search.exec();
    }
    // A dependant other than blank is shown with a prefix, e.g. "MARIA" becomes "Dep.:MARIA";
    // blank leaves the label empty.
    if (!SelectedDependent.trimmed().isEmpty())
        SelectedDependent = QStringLiteral("Dep.:") + SelectedDependent;
    Label12->setText(SelectedDependent);
    takeSelectedCustomer();
}

// An empty or unreadable selection, as when the search was left without a choice, changes nothing.
// Otherwise the code goes into Edit1 and is checked under the search header, and an accepted
// customer moves the focus to the copy code.
void TFormLocar::takeSelectedCustomer()
{
    const std::optional<int> code = CustomerCode::parse(SelectedCustomerCode);
    if (!code)
        return;
    Edit1->setText(CustomerCode::text(*code));
    if (takeCustomer(RentalDesk::searchHeader()))
        Edit2->setFocus();
}

// Opens the customer registration screen, then reopens TabCliente before the code it left selected
// is looked up.
void TFormLocar::BitBtn9Click()
{
    if (!customerMayChange())
        return;
    Screens::open(QStringLiteral("TFormCliente"), this);
    m_keys.reinstate();
    m_t.TabCliente->open();
    Label12->clear();
    refreshCover();
    takeSelectedCustomer();
}

// F6: the title search. No choice clears the copy and its field; a choice is taken as if typed.
void TFormLocar::SpeedButton2Click()
{
    {
        TFormFilmeBusca search(*m_t.TabLocacao, this);
        search.exec();
    }
    if (SelectedProductCode.isEmpty()) {
        m_desk->clearCopy();
        Edit2->clear();
        m_checkedCopy.clear();
        showCopy();
    } else {
        takeCopy(SelectedProductCode);
    }
    // takeCopy may have moved the focus to the due date for a reserved copy; that focus is kept.
    if (!MaskEdit3->hasFocus())
        Edit2->setFocus();
}

// F4: the price field opens only after a supervisor's confirmation.
void TFormLocar::SpeedButton3Click()
{
    if (confirmSupervisor(this)) {
        Edit3->setEnabled(true);
        Edit3->setFocus();
        Edit3->selectAll();
    }
}

// Shows one promotion prompt and returns what the operator granted. PromotionGranted is reset to
// "N" first; index 0 and 1 pick the first two dialogs and any other index the third.
bool TFormLocar::ask(const PromotionPrompt &prompt)
{
    PromotionGranted = QStringLiteral("N");
    auto run = [](auto &&dialog) {
        dialog.exec();
        return dialog.granted();
    };
    switch (prompt.index) {
    case 0: return run(TFormVerProm1(prompt, this));
    case 1: return run(TFormVerProm2(prompt, this));
    default: return run(TFormVerProm3(prompt, this));
    }
}

bool TFormLocar::takeTypedPrice()
{
    // A text that is no amount (or is below zero, or emptied) is told, and
    // the copy keeps the price it had: a slip of the key never rents it for
    // nothing.
    Amount::Reading price = Amount::parse(Edit3->text());
    // An emptied field counts as not a number, so clearing it never sets the price to zero.
    if (price.empty)
        price.problem = Amount::Problem::NotANumber;
    if (price.ok())
        m_desk->setPrice(price.value);
    // The field shows the accepted amount, or else the copy's own price, or zero without a copy;
    // e.g. "abc" typed over a copy priced 3,50 shows 3,50 again.
    Edit3->setText(priceText(price.ok() ? price.value : m_desk->copy() ? m_desk->copy()->price : 0));
    // Disabling moves the focus, which leaves the field again: by then it
    // holds an amount, so that second pass changes nothing.
    Edit3->setEnabled(false);
    if (!price.ok())
        tell(Amount::message(price, RentalDesk::priceBoxName()));
    return price.ok();
}

void TFormLocar::BitBtn2Click()
{
    // What is typed but not yet left is taken first, with its checks and
    // messages; the copy goes in at the next press.
    if (Edit1->isEnabled() && customerFieldPending()) {
        Edit1Exit();
        return;
    }
    if (copyFieldPending()) {
        Edit2Exit();
        return;
    }
    // A refused price adds nothing and returns the focus to the copy code.
    if (Edit3->isEnabled() && !takeTypedPrice()) {
        Edit2->setFocus();
        return;
    }
    // The desk adds the copy with the due date text and the rental date; promotions are asked
    // through ask() while it adds.
    const RentalDesk::Step step = m_desk->add(Edit2->text(), MaskEdit3->text(), [this](const PromotionPrompt &p) { return ask(p); },
                                              Format::parseDate(MaskEdit2->text()));
    // On a refusal the focus goes to the copy code if a customer is held, else to the customer
    // code.
    if (!step.ok) {
        tell(step.message);
        (m_desk->customer() ? Edit2 : Edit1)->setFocus();
        return;
    }
    // After an add the total and lock follow the cart, and the emptied copy field and cleared
    // m_checkedCopy leave no code pending.
    showTotal();
    lockCustomer();
    Edit2->clear();
    m_checkedCopy.clear();
    showCopy();
    Edit2->setFocus();
}

// F7: removes the cart's current row after a confirmation that defaults to No. Total and lock are
// refreshed in every case, so emptying the cart frees the customer field.
void TFormLocar::BitBtn3Click()
{
    if (m_desk->cartSize() > 0 && Messages::askYesNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("Excluir"), false)) {
        m_desk->removeCurrent();
        Edit2->setFocus();
    }
    showTotal();
    lockCustomer();
}

void TFormLocar::BitBtn5Click()
{
    // Message boxes and the checkout run nested event loops; this flag, reset on every return by
    // the rollback, makes a second F5 during them do nothing.
    if (m_confirming)
        return;
    const QScopedValueRollback<bool> once(m_confirming, true);
    // A customer code typed but not yet left is checked first; the rental is confirmed at the next
    // press.
    if (Edit1->isEnabled() && customerFieldPending()) {
        Edit1Exit();
        return;
    }
    // A rental whose commit answer was lost is settled before a new control number is taken.
    if (m_unsettledCheckout && !settleUnsettledRental())
        return;
    // The control number comes from the "FOTOS" generator, offering reconnection while an error is
    // set; giving up ends the press.
    if (!ConnectionLoss::retry(Caption, [](QString *error) {
            RentalControl = NextGeneratorValue(QStringLiteral("FOTOS"), error);
            return error->isEmpty();
        }))
        return;
    if (!m_desk->customer()) {
        Messages::show(RentalDesk::chooseCustomerFirstMessage());
        return;
    }
    // The rental date must convert to a date; otherwise its message is shown and the focus goes to
    // the date.
    QDate rentalDate;
    try {
        rentalDate = Format::toDate(MaskEdit2->text());
    } catch (const ConversionError &e) {
        Messages::error(e.message());
        MaskEdit2->setFocus();
        return;
    }
    // A non-empty message from dueBeforeRental refuses the confirmation and returns to the date.
    if (const QString late = m_desk->dueBeforeRental(rentalDate); !late.isEmpty()) {
        Messages::show(late);
        MaskEdit2->setFocus();
        return;
    }
    const auto &c = *m_desk->customer();
    const qint64 total = m_desk->total();
    // Everything the checkout needs is taken at this moment, including the shown balance, the
    // dependant and the cart dataset.
    const RentalSummary summary{RentalControl, c.code, CustomerCode::text(c.code), c.name, SelectedDependent,
                                Label26->text(), m_desk->balance().cents, rentalDate, MaskEdit2->text(),
                                total, totalText(total), m_t.TabLocPedido};
    // RentalConfirmed stays "S" only if the checkout's take goes on; payment form 0 is the
    // starting choice.
    RentalConfirmed = QStringLiteral("S");
    RentalPaymentForm = 0;
    std::unique_ptr<RentalCheckout> checkout = RentalCheckouts::create();
    if (!checkout->take(summary, this))
        RentalConfirmed = QStringLiteral("N");
    // The checkout's dialog has closed: function keys are reinstated and the grid repainted.
    m_keys.reinstate();
    DBGrid1->viewport()->update();
    if (RentalConfirmed != QLatin1String("S")) {
        Messages::show(QStringLiteral("  Locação não Realizada  "));
        return;
    }
    const int control = RentalControl;
    // The desk books the rental under this control number, with the checkout's rows written in its
    // transaction.
    const RentalDesk::Step step = m_desk->confirm(control, rentalDate, RentalPaymentForm, *checkout);
    if (!step.ok) {
        // A failed booking asks whether the control number is booked after all. Only Written goes
        // on to the ticket. Unsettled keeps the checkout and number so the next F5 settles them
        // first; any other outcome just shows the error.
        const LostCommit::Settled settled = LostCommit::settle(Caption, rentalWhat(control), step.message,
                                                               [this, control](QString *e) { return m_desk->isBooked(control, e); });
        if (settled.outcome != LostCommit::Outcome::Written) {
            Messages::error(settled.message);
            if (settled.outcome == LostCommit::Outcome::Unsettled) {
                m_unsettledCheckout = std::move(checkout);
                m_unsettledControl = control;
            }
            return;
        }
        Messages::show(settled.message);
        m_desk->bookedAfterAll();
    }
    rented(*checkout);
}

// Returns whether the new confirmation may go on. If the kept rental proves booked, its ticket
// goes out through the kept checkout and the screen closes.
bool TFormLocar::settleUnsettledRental()
{
    const int control = m_unsettledControl;
    // Found, that rental is the one written: its ticket goes out and the
    // screen closes, as after any rental.
    const bool goOn = LostCommit::settleBeforeRetry(Caption, rentalWhat(control),
                                                    [this, control](QString *e) { return m_desk->isBooked(control, e); },
                                                    [this] {
                                                        m_desk->bookedAfterAll();
                                                        const std::unique_ptr<RentalCheckout> checkout = std::move(m_unsettledCheckout);
                                                        rented(*checkout);
                                                    });
    // Only when settling lets the press go on is the kept checkout dropped; otherwise it stays for
    // the next F5.
    if (goOn)
        m_unsettledCheckout.reset();
    return goOn;
}

// After the commit: the checkout gets its turn (per its class, the ticket), the history list is
// emptied and the screen closes as accepted.
void TFormLocar::rented(RentalCheckout &checkout)
{
    checkout.committed(this);
    ListBox1->clear();
    accept();
}

void TFormLocar::BitBtn6Click()
{
    // An unreadable code previews history for code 0; the heading is the typed code, " - " and the
    // first 20 characters of the name shown.
    const std::optional<int> code = CustomerCode::parse(Edit1->text());
    PreviewCustomerHistory(code ? *code : 0, Edit1->text().trimmed() + QStringLiteral(" - ") + Label5->text().left(20), this,
                           showHistory);
    m_keys.reinstate();
}

void TFormLocar::BitBtn7Click()
{
    // Opens the rental messages screen and takes the function keys back after it.
    Screens::open(QStringLiteral("TFormMenLoc"), this);
    m_keys.reinstate();
}

// The account tab

void TFormLocar::backToAccountCode()
{
    // The code stays for the operator to correct: this entry is no new payment.
    const QScopedValueRollback<bool> keep(m_keepAccountFields, true);
    // Focusing the code runs Edit7Enter, which returns early while m_keepAccountFields is set; the
    // rollback clears the flag again after the focus moves.
    backTo(Edit7);
}

// Each entry into the code clears the desk, every field and the checked code, and shows no
// customer, so a payment never inherits the last one's values.
void TFormLocar::Edit7Enter()
{
    if (m_keepAccountFields)
        return;
    // Each payment starts afresh: nothing of the one before is taken for this one.
    m_account->reset();
    m_checkedAccount.clear();
    Edit7->setText(QStringLiteral("0"));
    Edit7->selectAll();
    Edit8->setText(QStringLiteral("0"));
    MaskEdit4->setText(QString());
    Edit9->clear();
    showAccountCustomer();
}

// Only a changed code is looked up on leaving.
void TFormLocar::Edit7Exit()
{
    if (Edit7->text().trimmed() != m_checkedAccount)
        takeAccountCustomer();
}

// The code is recorded as checked before the look-up, so a code not found is not looked up again
// until it changes; a failure is told with the offer to reconnect.
void TFormLocar::takeAccountCustomer()
{
    m_checkedAccount = Edit7->text().trimmed();
    const AccountPaymentDesk::Lookup lookup = m_account->lookUp(Edit7->text());
    tell(lookup.message, lookup.status == AccountPaymentDesk::Status::Failed);
    showAccountCustomer();
}

void TFormLocar::showAccountCustomer()
{
    // The labels show the customer found, or nothing: a name left from an
    // earlier look-up would head the receipt of someone else's payment.
    const auto &c = m_account->customer();
    Label40->setText(c ? c->name : QString());
    QString error;
    const std::optional<AccountBalance> balance = m_account->balance(&error);
    Label41->setText(balance ? balance->text : QString());
    // A balance error is told only when a customer was found; with none the blank labels say
    // enough.
    if (c && !balance)
        tell(error, true);
}

void TFormLocar::SpeedButton4Click()
{
    // The dependant the rental tab's search chose stays the rental's.
    const QString dependent = SelectedDependent;
    SelectedCustomerCode.clear();
    {
        TFormBusca search(*m_t.TabCliente, this);
        search.exec();
    }
    SelectedDependent = dependent;
    const std::optional<int> code = CustomerCode::parse(SelectedCustomerCode);
    if (!code)
        return;
    // The code goes in as a plain number and is looked up at once; a customer found moves on to
    // the amount.
    Edit7->setText(QString::number(*code));
    takeAccountCustomer();
    if (m_account->customer())
        Edit8->setFocus();
}

void TFormLocar::BitBtn17Click()
{
    // A payment whose answer was lost is looked for before another is booked.
    if (m_account->unsettled()) {
        if (!LostCommit::settleBeforeRetry(Caption, PaymentWhat, [this](QString *e) { return m_account->findUnsettled(e); },
                                           [this] { accountPaid(m_account->takeUnsettled()); }))
            return;
        // Reached only when settleBeforeRetry lets the press go on: the kept payment is dropped
        // before a new one is taken.
        m_account->dropUnsettled();
    }
    if (Edit7->text().trimmed() != m_checkedAccount) {
        // A code typed but not yet looked up is taken first, with its message.
        takeAccountCustomer();
        // An unknown code is never paid on; the operator returns to the code with its text kept.
        if (!m_account->customer()) {
            backToAccountCode();
            return;
        }
    }
    // The desk takes amount, date and history as typed and returns either a receipt or a message.
    const AccountPaymentDesk::Payment payment = m_account->pay(Edit8->text(), MaskEdit4->text(), Edit9->text());
    // A failed booking is looked for. Written goes on to the receipt, NotWritten drops the kept
    // payment, and Unsettled keeps it for the next press; the error is shown and the focus goes to
    // the amount, or to the code without a customer.
    if (!payment.booked) {
        const LostCommit::Settled settled =
            LostCommit::settle(Caption, PaymentWhat, payment.message, [this](QString *e) { return m_account->findUnsettled(e); });
        if (settled.outcome == LostCommit::Outcome::Written) {
            Messages::show(settled.message);
            accountPaid(m_account->takeUnsettled());
            return;
        }
        if (settled.outcome == LostCommit::Outcome::NotWritten)
            m_account->dropUnsettled();
        Messages::error(settled.message);
        if (m_account->customer())
            Edit8->setFocus();
        else
            backToAccountCode();
        return;
    }
    accountPaid(payment.receipt);
}

void TFormLocar::accountPaid(const PaymentReceipt &receipt)
{
    // Booked and committed: the fields are emptied before anything is
    // printed, so whatever the printer does the payment cannot be taken twice.
    m_account->reset();
    // "0" matches the code field's new text, so leaving it does not look up customer 0.
    m_checkedAccount = QStringLiteral("0");
    Edit7->setText(QStringLiteral("0"));
    Edit8->setText(QStringLiteral("0"));
    MaskEdit4->setText(QString());
    Edit9->clear();
    showAccountCustomer();
    // The receipt is offered with No as default; declined, the payment stays booked and nothing is
    // printed.
    if (Messages::askYesNo(QStringLiteral("Imprimir Recibo ?"), QStringLiteral("Confirme"), false))
        printReceipt(receipt);
    Edit7->setFocus();
}

void TFormLocar::printReceipt(const PaymentReceipt &receipt)
{
    // The receipt is built into impvorim and sent through ReceiptOutput with the account desk's
    // database and receiptPrinter.
    buildPaymentReceipt(impvorim, receipt);
    ReceiptOutput(impvorim, m_account->database(), this, receiptPrinter);
}
