/*
 * Closes an open sale: the dialog shows the sale kind, the customer, the discount and the amount
 * given. It keeps every figure in m_closing, a SaleClosing. Each box hands its value over as the
 * focus leaves it, and showFigures then repaints the sub-total and the change from m_closing.
 * Confirming reads the boxes again, checks the refusals and the credit limit, and books the order
 * tagged with a fresh token. A commit whose answer was lost is settled through LostCommit by
 * looking for that token. m_end records whether the window ended Booked, Returned or Kept, and
 * FecVenCloser returns it after a modal run.
 */
#include "sale/UnitFecVen.h"

#include "base/Clock.h"
#include "data/ConnectionLoss.h"
#include "data/Dataset.h"
#include "data/LostCommit.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "printing/UnitVisao.h"
#include "registry/AmountBox.h"
#include "sale/CouponSettings.h"
#include "search/UnitBusca.h"
#include "account/CustomerCode.h"
#include "shell/SharedState.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Fechar Venda");

QString saleWhat() { return QStringLiteral("venda"); }

// A right-aligned, framed label that is at least as wide as thirteen zeros in the given font plus
// 8 pixels, so that figures end at the same edge.
QLabel *figure(QWidget *parent, const QFont &font)
{
    auto *l = new QLabel(parent);
    l->setFont(font);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(13, QLatin1Char('0'))) + 8);
    return l;
}

// A right-aligned edit that starts with start and is at least as wide as characters zeros plus 16
// pixels, with Input::decimalComma applied to it.
QLineEdit *numberBox(QWidget *parent, const QFont &font, const QString &start, int characters)
{
    auto *e = new QLineEdit(start, parent);
    e->setFont(font);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + 16);
    Input::decimalComma(e);
    return e;
}

// The text is left selected, so the first key typed replaces the value instead of adding to it.
void focusSelected(QLineEdit *edit)
{
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
}

}

TFormFecVen::TFormFecVen(const OpenSale &sale, Dataset &customers, const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent)
    , m_closing(sale, db)
    , m_customers(customers)
{
    setObjectName(QStringLiteral("FormFecVen"));
    setWindowTitle(Caption);
    setWindowState(windowState() | Qt::WindowMaximized);

    // A bold fixed-width font at one and a half times its size, so that digits in the figures line
    // up column by column.
    QFont figures = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    figures.setBold(true);
    figures.setPointSizeF(figures.pointSizeF() * 1.5);

    auto *kindBox = new QGroupBox(QStringLiteral("Tipo de Venda"), this);
    auto *kindLine = new QHBoxLayout(kindBox);
    ComboBox1 = new QComboBox(kindBox);
    ComboBox1->addItems(SaleKindText::items());
    ComboBox1->setFont(figures);
    kindLine->addWidget(ComboBox1);
    kindLine->addStretch();

    auto *customerBox = new QGroupBox(QStringLiteral("Cliente/Código"), this);
    auto *customerGrid = new QGridLayout(customerBox);
    EditCodigo = new QLineEdit(customerBox);
    EditCodigo->setFont(figures);
    EditCodigo->setToolTip(QStringLiteral("Informe o codigo do cliente ou tecle ENTER para Consumidor"));
    // Wide enough for eight digits plus a margin.
    EditCodigo->setMinimumWidth(EditCodigo->fontMetrics().horizontalAdvance(QString(8, QLatin1Char('0'))) + 16);
    Input::decimalComma(EditCodigo);
    BtnBusca = new QPushButton(QStringLiteral("&Busca"), customerBox);
    BtnBusca->setToolTip(QStringLiteral("Produca Cliente no arquivo"));
    LabelCliente = new QLabel(SaleClosing::consumer(), customerBox);
    LabelCliente->setFont(figures);
    LabelSaldo = figure(customerBox, figures);
    customerGrid->addWidget(EditCodigo, 0, 0);
    customerGrid->addWidget(BtnBusca, 0, 1);
    customerGrid->addWidget(LabelCliente, 0, 2, 1, 3);
    customerGrid->addWidget(new QLabel(QStringLiteral("Saldo devedo"), customerBox), 1, 3, Qt::AlignRight);
    customerGrid->addWidget(LabelSaldo, 1, 4);
    customerGrid->setColumnStretch(2, 1);

    auto *amounts = new QGroupBox(this);
    auto *grid = new QGridLayout(amounts);
    LabelValor = figure(amounts, figures);
    EditPercent = numberBox(amounts, figures, QStringLiteral("0"), 4);
    Input::digitsOnly(EditPercent);
    EditDesconto = numberBox(amounts, figures, QStringLiteral("0,00"), 12);
    LabelSubTotal = figure(amounts, figures);
    EditEntregue = numberBox(amounts, figures, QStringLiteral("0,00"), 12);
    LabelTroco = new QLabel(QStringLiteral("Troco"), amounts);
    DisplayTroco = figure(amounts, figures);
    const auto caption = [amounts](const QString &text) { return new QLabel(text, amounts); };
    grid->addWidget(caption(QStringLiteral("Valor da Venda")), 0, 0);
    grid->addWidget(caption(QStringLiteral("R$")), 0, 1);
    grid->addWidget(LabelValor, 0, 2);
    grid->addWidget(caption(QStringLiteral("Desconto")), 1, 0);
    auto *discountLine = new QHBoxLayout;
    discountLine->addWidget(EditPercent);
    discountLine->addWidget(caption(QStringLiteral("%")));
    discountLine->addStretch();
    grid->addLayout(discountLine, 1, 2);
    grid->addWidget(caption(QStringLiteral("R$")), 2, 1);
    grid->addWidget(EditDesconto, 2, 2);
    grid->addWidget(caption(QStringLiteral("Sub-Total")), 3, 0);
    grid->addWidget(caption(QStringLiteral("R$")), 3, 1);
    grid->addWidget(LabelSubTotal, 3, 2);
    grid->addWidget(caption(QStringLiteral("Valor Entregue")), 4, 0);
    grid->addWidget(caption(QStringLiteral("R$")), 4, 1);
    grid->addWidget(EditEntregue, 4, 2);
    grid->addWidget(LabelTroco, 5, 0);
    grid->addWidget(caption(QStringLiteral("R$")), 5, 1);
    grid->addWidget(DisplayTroco, 5, 2);
    grid->setColumnStretch(3, 1);

    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    BtnRetornar = new QPushButton(QStringLiteral("&Retornar"), this);
    BtnRetornar->setToolTip(QStringLiteral("Cancelar a venda."));
    // With autoDefault off, Enter in a box follows the Input chains below instead of pressing
    // whichever button the dialog would make default.
    for (QPushButton *b : {BtnBusca, BtnConfirmar, BtnAlterar, BtnRetornar})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BtnConfirmar, BtnAlterar, BtnRetornar}) {
        b->setMinimumHeight(b->sizeHint().height() + 12);
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(kindBox);
    layout->addWidget(customerBox);
    layout->addWidget(amounts);
    layout->addStretch();
    layout->addLayout(buttons);

    // Read when the window opens, as the coupon prints them.
    m_phone = couponPhone();
    m_message = CouponMessage::printedLines();

    // The code box is seeded with the dataset's first customer code. start() gives that customer's
    // balance text, or an error that is shown while the window still opens with the balance label
    // left blank.
    const QString code = SaleClosing::firstCustomerCode(m_customers);
    EditCodigo->setText(code);
    QString error;
    if (const std::optional<QString> balance = m_closing.start(code, &error))
        LabelSaldo->setText(*balance);
    else
        Messages::error(error);
    // The gross is read once; only the figures derived from it are repainted later.
    LabelValor->setText(m_closing.grossText());
    showFigures();

    // The list chooses by the arrows and the mouse; a typed letter would pick
    // another kind without the operator seeing it.
    Input::onKey(ComboBox1, [](QKeyEvent *event) { return !event->text().isEmpty() && event->text().at(0).isPrint(); });
    // m_closing follows the list on every index change, so on-account rules already apply when the
    // next box is left.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { m_closing.setKind(SaleKindText::kindOf(ComboBox1->currentText())); });
    // Enter walks kind, percent, value and given to Confirmar. The code box is not in that chain:
    // Enter there goes to the discount value, and codeLeft runs on the way out and may pull the
    // focus back.
    Input::enterChain({ComboBox1, EditPercent, EditDesconto, EditEntregue, BtnConfirmar});
    Input::enterMovesTo(EditCodigo, EditDesconto);
    // An on-account sale goes straight to the code box, with its text selected, so that a customer
    // is put in.
    Input::onLeave(ComboBox1, [this] {
        if (m_closing.kind() == SaleKind::OnAccount)
            focusSelected(EditCodigo);
    });
    Input::onLeave(EditCodigo, [this] { codeLeft(); });
    Input::onLeave(EditPercent, [this] { percentLeft(); });
    Input::onLeave(EditDesconto, [this] { discountLeft(); });
    Input::onLeave(EditEntregue, [this] { givenLeft(); });
    // textEdited fires only on typing, never on setText, so the codes that lookups write into the
    // box do not come back through codeEdited.
    connect(EditCodigo, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_closing.codeEdited(text);
        // The name shown is the one the sale is booked under.
        LabelCliente->setText(m_closing.customerLabel());
    });
    connect(BtnBusca, &QPushButton::clicked, this, &TFormFecVen::BuscaClick);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormFecVen::ConfirmarClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFormFecVen::AlterarClick);
    connect(BtnRetornar, &QPushButton::clicked, this, &TFormFecVen::RetornarClick);
    // The Tab order follows the layout and includes BtnBusca, which the Enter chain skips.
    setTabOrder(ComboBox1, EditCodigo);
    setTabOrder(EditCodigo, BtnBusca);
    setTabOrder(BtnBusca, EditPercent);
    setTabOrder(EditPercent, EditDesconto);
    setTabOrder(EditDesconto, EditEntregue);
    setTabOrder(EditEntregue, BtnConfirmar);
    setTabOrder(BtnConfirmar, BtnAlterar);
    setTabOrder(BtnAlterar, BtnRetornar);
    ComboBox1->setFocus();
}

// Puts a lookup's code, label and balance into the three customer widgets at once.
void TFormFecVen::showLookup(const SaleClosing::Lookup &lookup)
{
    EditCodigo->setText(lookup.code);
    LabelCliente->setText(lookup.label);
    LabelSaldo->setText(lookup.balance);
}

// Every shown figure is taken again from m_closing. The caption over the change comes from there
// too, so it can switch along with the figures.
void TFormFecVen::showFigures()
{
    LabelSubTotal->setText(m_closing.subTotalText());
    LabelTroco->setText(m_closing.changeCaption());
    DisplayTroco->setText(m_closing.changeText());
}

// An empty code opens the search instead of a lookup. Otherwise lookUp classifies the code: Found
// and Consumer are shown and go on to the discount value. NotFound is told as a message and Failed
// as an error, and both leave the focus in the code box for retyping.
void TFormFecVen::codeLeft()
{
    if (EditCodigo->text().trimmed().isEmpty()) {
        BuscaClick();
        return;
    }
    const SaleClosing::Lookup lookup = m_closing.lookUp(EditCodigo->text());
    switch (lookup.status) {
    case SaleClosing::Lookup::Status::Found:
    case SaleClosing::Lookup::Status::Consumer:
        showLookup(lookup);
        focusSelected(EditDesconto);
        break;
    case SaleClosing::Lookup::Status::NotFound:
        Messages::show(lookup.message);
        focusSelected(EditCodigo);
        break;
    case SaleClosing::Lookup::Status::Failed:
        Messages::error(lookup.message);
        focusSelected(EditCodigo);
        break;
    }
}

void TFormFecVen::BuscaClick()
{
    // Cleared first, so a search closed without a choice leaves nothing that parse could read as a
    // code.
    SelectedCustomerCode.clear();
    {
        // The search dialog is destroyed at the end of this block, before its choice is read.
        TFormBusca search(m_customers, this);
        search.exec();
    }
    const std::optional<int> code = CustomerCode::parse(SelectedCustomerCode);
    // An unreadable code or code 0 changes nothing. The name passed along is read from the
    // customers dataset as the search left it.
    if (code && *code != 0) {
        const SaleClosing::Lookup lookup = m_closing.chosen(*code, m_customers.text(QStringLiteral("NOME")));
        if (lookup.status == SaleClosing::Lookup::Status::Found) {
            showLookup(lookup);
            EditCodigo->setText(CustomerCode::text(*code));
        } else {
            Messages::error(lookup.message);
        }
    }
    // Reached on every path, so the focus is back in the code box whatever the search gave.
    focusSelected(EditCodigo);
}

void TFormFecVen::percentLeft()
{
    // The box is rewritten with the integer that percentOf made of its text, so it shows the
    // percent that is in force.
    const int percent = SaleClosing::percentOf(EditPercent->text());
    EditPercent->setText(QString::number(percent));
    QString error;
    // A refused percent is told, and the box keeps the focus with its text selected.
    if (!m_closing.setPercent(percent, &error)) {
        Messages::show(error);
        focusSelected(EditPercent);
        return;
    }
    // Only a percent above zero recomputes the discount value. With 0, a value typed by hand stays
    // as it is.
    if (percent > 0) {
        // The value box may have taken the focus already: it starts selected.
        EditDesconto->setText(m_closing.discountText());
        if (EditDesconto->hasFocus())
            EditDesconto->selectAll();
    }
    showFigures();
}

bool TFormFecVen::discountLeft()
{
    // AmountBox::take reads the box by the discount rules, given the gross. When it reads nothing,
    // the discount stays as it was, but the figures are still repainted.
    const std::optional<qint64> discount = AmountBox::take(EditDesconto, SaleClosing::discountBox(), m_closing.gross());
    if (discount)
        m_closing.setDiscount(*discount, nullptr);
    showFigures();
    return discount.has_value();
}

bool TFormFecVen::givenLeft()
{
    // An amount that does not read is told and kept in the box: booked as
    // nothing given it would be paid to the cent unseen.
    const std::optional<qint64> given = AmountBox::take(EditEntregue, SaleClosing::givenBox());
    if (!given)
        return false;
    m_closing.setGiven(*given);
    // The box is rewritten with m_closing's own text of the amount, so it shows the figure that
    // will be booked.
    EditEntregue->setText(m_closing.givenText().trimmed());
    if (EditEntregue->hasFocus())
        EditEntregue->selectAll();
    showFigures();
    return true;
}

void TFormFecVen::AlterarClick() { focusSelected(EditEntregue); }

// A booked sale stays Booked. Calling QDialog::reject directly skips this class's reject, which
// would otherwise turn Returned into Kept.
void TFormFecVen::RetornarClick()
{
    if (m_end != SaleCloser::End::Booked)
        m_end = SaleCloser::End::Returned;
    QDialog::reject();
}

void TFormFecVen::reject()
{
    // Only "&Retornar" gives the sale up: Escape or the close box go back to
    // the sale screen with its lines, to be closed again.
    if (m_end != SaleCloser::End::Booked)
        m_end = SaleCloser::End::Kept;
    QDialog::reject();
}

// The returned callback asks the database for the sale written with token and stores its numbers
// in *found. It returns nullopt, with the error copied into e when e is given, if the search
// itself failed; otherwise it returns whether the sale was found. It captures this and found, so
// it must only be called while both still exist.
LostCommit::Finder TFormFecVen::finder(qint64 token, std::optional<SaleNumbers> *found) const
{
    return [this, token, found](QString *e) -> std::optional<bool> {
        QString error;
        *found = saleWritten(m_closing.database(), token, &error);
        if (!error.isEmpty()) {
            if (e)
                *e = error;
            return std::nullopt;
        }
        return found->has_value();
    };
}

void TFormFecVen::ConfirmarClick()
{
    // Does nothing while the button is disabled, as it is from the booking until the commit is
    // settled.
    if (!BtnConfirmar->isEnabled())
        return;
    if (m_unsettledToken != 0) {
        // The last try may be in the database: it is looked for before
        // anything is booked again.
        const qint64 token = m_unsettledToken;
        std::optional<SaleNumbers> found;
        // settleBeforeRetry looks for the earlier try through finder. The callback passes what it
        // found to booked, with the print choice of that try. A false result stops this
        // confirmation here.
        const bool goOn = LostCommit::settleBeforeRetry(Caption, saleWhat(), finder(token, &found),
                                                        [this, &found] { booked(*found, m_unsettledPrint); });
        if (!goOn)
            return;
        // The earlier try has been dealt with, so the next failure may keep a new token.
        m_unsettledToken = 0;
    }
    // The figures as the boxes hold them now, whatever was left last.
    if (!discountLeft() || !givenLeft())
        return;
    // The kind is set again from the list, so the order carries exactly what the list shows.
    m_closing.setKind(SaleKindText::kindOf(ComboBox1->currentText()));

    // A refusal about kind or customer sends the operator to the code box; a refusal about the
    // amount given sends them to the given box.
    if (const QString refusal = m_closing.refusal(); !refusal.isEmpty()) {
        Messages::show(refusal);
        focusSelected(EditCodigo);
        return;
    }
    if (const QString refusal = m_closing.givenRefusal(); !refusal.isEmpty()) {
        Messages::show(refusal);
        focusSelected(EditEntregue);
        return;
    }
    std::optional<bool> allowed;
    // The lambda counts a call as done only when creditAllowed gave a definite answer. If retry
    // gives up, the confirmation ends here.
    if (!ConnectionLoss::retry(Caption, [this, &allowed](QString *error) {
            allowed = m_closing.creditAllowed(error);
            return allowed.has_value();
        }))
        return;
    if (!*allowed) {
        // Another kind or customer may still be chosen, or the sale returned.
        Messages::show(SaleBookingText::creditLimit());
        return;
    }
    // Asked before the booking, so that printing follows the commit without a question in between.
    const bool printCoupon = Messages::askYesNo(SaleClosing::printQuestion(), SaleClosing::printCaption(), true);

    // Kept disabled through bookSale and the settling below, so the same sale cannot be confirmed
    // twice meanwhile.
    BtnConfirmar->setEnabled(false);
    // Each try gets its own token, which is written with the order so that a lost commit can be
    // found afterwards.
    const qint64 token = LostCommit::newToken();
    SaleNumbers numbers;
    QString error;
    // The order is dated today and carries the token.
    if (bookSale(m_closing.database(), m_closing.order(Clock::today(), token), &numbers, &error)) {
        booked(numbers, printCoupon);
        return;
    }
    std::optional<SaleNumbers> found;
    // After a failure, settle uses the token to decide whether the sale was Written, NotWritten or
    // Unsettled.
    const LostCommit::Settled settled = LostCommit::settle(Caption, saleWhat(), error, finder(token, &found));
    BtnConfirmar->setEnabled(true);
    // A commit that went through even though its answer was lost is finished as booked, with the
    // numbers found.
    if (settled.outcome == LostCommit::Outcome::Written && found) {
        Messages::show(settled.message);
        booked(*found, printCoupon);
        return;
    }
    // An unsettled try keeps its token and print choice, for the search at the start of the next
    // Confirmar.
    if (settled.outcome == LostCommit::Outcome::Unsettled) {
        m_unsettledToken = token;
        m_unsettledPrint = printCoupon;
    }
    Messages::error(settled.message);
    // This refusal is the only one that closes the window. The sale is handed back as Kept,
    // without passing through reject.
    if (settled.outcome == LostCommit::Outcome::NotWritten && error == SaleBookingText::deskChanged()) {
        // The sale screen must read the desk again before this sale can go.
        m_end = SaleCloser::End::Kept;
        QDialog::reject();
    }
}

void TFormFecVen::booked(const SaleNumbers &numbers, bool printCoupon)
{
    // Set first, so that any reject reached after this leaves the result Booked.
    m_end = SaleCloser::End::Booked;
    if (printCoupon) {
        // The phone and message used here are the ones read when the window opened. The lines are
        // kept in m_coupon for couponLines.
        m_coupon = saleCouponLines(m_closing.coupon(numbers, Clock::now(), m_phone, m_message));
        ShowInViewer(m_coupon.join(QLatin1Char('\n')), this);
    }
    accept();
}

// Gives the sale screen a new closer behind the SaleCloser interface.
std::unique_ptr<SaleCloser> FecVenCloser::create() { return std::make_unique<FecVenCloser>(); }

SaleCloser::End FecVenCloser::close(const OpenSale &sale, QWidget *parent)
{
    TTabela *t = Tabela();
    // Runs the dialog modally over the data module's customer table and the logon database, and
    // returns the result it ended with.
    TFormFecVen form(sale, *t->TabCliente, TLOGON::instance()->Logon(), parent);
    form.exec();
    return form.end();
}
