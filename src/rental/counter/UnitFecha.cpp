/*
 * Checkout window of a rental and the checkout object built on it. TFormFecha shows the rental
 * value, the discount and other-receipts boxes and the five payment kinds. It updates a
 * RentalPayment each time a box is left. On confirmation it checks the credit limit, retrying on
 * connection loss, and records the time and store phone before copying the payment into
 * m_confirmed. FechaCheckout::take runs the window modally and keeps that payment. writeRows then
 * writes its rows in the caller's transaction, and committed builds and sends the ticket only
 * after the commit.
 */
#include "account/AccountFigures.h"
#include "counter/UnitFecha.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "data/ConnectionLoss.h"
#include "widgets/Input.h"
#include "registry/AmountBox.h"
#include "widgets/Messages.h"
#include "print/PrintBuffer.h"
#include "shell/SharedState.h"
#include "counter/TicketOutput.h"
#include "tools/UnitEmpresa.h"
#include "printing/UnitImprime.h"
#include "database/UnitLogon.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel *figure(QWidget *parent, const QFont &font)
{
    auto *l = new QLabel(parent);
    l->setFont(font);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    // The width fits eleven digits plus padding, so large amounts show without clipping in the
    // right-aligned panel.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(11, QLatin1Char('0'))) + 8);
    return l;
}

QLineEdit *amountBox(QWidget *parent, const QFont &font)
{
    auto *e = new QLineEdit(QStringLiteral("0,00"), parent);
    e->setFont(font);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(11, QLatin1Char('0'))) + 16);
    Input::decimalComma(e);
    return e;
}

}

TFormFecha::TFormFecha(const RentalSummary &rental, QWidget *parent)
    : QDialog(parent)
    , m_payment(rental)
{
    setObjectName(QStringLiteral("FormFecha"));
    setWindowTitle(QStringLiteral("Fechamento"));

    // A fixed-pitch font keeps digits aligned between the labels and the boxes. It is bolded and
    // enlarged by 1.3.
    QFont figures = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    figures.setBold(true);
    figures.setPointSizeF(figures.pointSizeF() * 1.3);

    auto *kinds = new QGroupBox(QStringLiteral("Forma de Pagamento"), this);
    auto *kindLines = new QVBoxLayout(kinds);
    RadioGroup2 = new QButtonGroup(this);
    for (int item = 0; item < RentalPaymentKind::Count; ++item) {
        auto *choice = new QRadioButton(RentalPaymentKind::caption(item), kinds);
        // Button ids equal the RentalPaymentKind items 0 to 4, so checkedId maps straight onto
        // setKind.
        RadioGroup2->addButton(choice, item);
        kindLines->addWidget(choice);
    }
    // Cash starts checked, so checkedId is not -1 when the window opens.
    RadioGroup2->button(RentalPaymentKind::Cash)->setChecked(true);
    kindLines->addStretch();

    auto *amounts = new QGroupBox(this);
    auto *grid = new QGridLayout(amounts);
    Label5 = figure(amounts, figures);
    Edit2 = amountBox(amounts, figures);
    Edit3 = amountBox(amounts, figures);
    Label12 = figure(amounts, figures);
    Label13 = figure(amounts, QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const auto R = [amounts] { return new QLabel(QStringLiteral("R$"), amounts); };
    grid->addWidget(new QLabel(QStringLiteral("Valor da Locação"), amounts), 0, 0);
    grid->addWidget(R(), 0, 1);
    grid->addWidget(Label5, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Descontos"), amounts), 1, 0);
    grid->addWidget(R(), 1, 1);
    grid->addWidget(Edit2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Outros Recebimentos\nCredito em C/Corrente"), amounts), 2, 0);
    grid->addWidget(R(), 2, 1);
    grid->addWidget(Edit3, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Total Recebido"), amounts), 3, 0);
    grid->addWidget(R(), 3, 1);
    grid->addWidget(Label12, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Saldo "), amounts), 4, 0);
    grid->addWidget(Label13, 4, 2);

    BitBtn3 = new QPushButton(QStringLiteral("Confirmar Locação\n e Imprimir &Ticket"), this);
    Button1 = new QPushButton(QStringLiteral("Retornar/Cancelar"), this);
    for (QPushButton *b : {BitBtn3, Button1})
        b->setAutoDefault(false);
    BitBtn3->setMinimumHeight(BitBtn3->sizeHint().height() + 8);

    auto *top = new QHBoxLayout;
    top->addWidget(kinds);
    top->addWidget(amounts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    Label5->setText(rental.totalText.trimmed());
    // Discount and other receipts start at 0, so the total first equals the rental value.
    Label12->setText(Amount::text(m_payment.received()));
    Label13->setText(rental.balanceText);

    Input::enterChain({Edit2, Edit3, BitBtn3});
    Input::onLeave(Edit2, [this] { amountsLeft(); });
    Input::onLeave(Edit3, [this] { amountsLeft(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TFormFecha::BitBtn3Click);
    connect(Button1, &QPushButton::clicked, this, &TFormFecha::Button1Click);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, BitBtn3);
    setTabOrder(BitBtn3, Button1);
    setTabOrder(Button1, RadioGroup2->button(RentalPaymentKind::Cash));
    Edit2->setFocus();
    Edit2->selectAll();
}

// Both boxes are read each time, so the order they are typed in does not
// change the total. A box that does not hold an amount it may take (above
// all a discount past the rental value) is refused, naming it, and keeps
// the operator; the total shows what the other boxes make.
bool TFormFecha::amountsLeft()
{
    const std::optional<qint64> discount = AmountBox::take(Edit2, RentalPayment::discountBox(), m_payment.maxDiscount());
    if (discount)
        m_payment.setDiscount(*discount);
    // Other receipts are read only when the discount was taken. A refused discount leaves the
    // other figure as it was and makes the result false.
    const std::optional<qint64> other = discount ? AmountBox::take(Edit3, RentalPayment::otherReceiptsBox(), m_payment.maxOther())
                                                 : std::nullopt;
    if (other)
        m_payment.setOther(*other);
    // The total is redrawn even after a refusal, from the figures last accepted. Example: value
    // 15,00, discount 2,00 and other 5,00 give 18,00.
    Label12->setText(Amount::text(m_payment.received()));
    return discount && other;
}

void TFormFecha::BitBtn3Click()
{
    // A click can still arrive after the button was disabled below, and it is ignored.
    if (!BitBtn3->isEnabled())
        return;
    if (!amountsLeft())
        return;
    // qMax turns -1, meaning no button checked, into Cash.
    m_payment.setKind(qMax(0, RadioGroup2->checkedId()));
    std::optional<bool> allowed;
    // The closure succeeds only when allowed has a value. A false from retry means the operator
    // gave up, and the window stays open.
    if (!ConnectionLoss::retry(windowTitle(), [this, &allowed](QString *error) {
            allowed = m_payment.allowed(TLOGON::instance()->Logon(), error);
            return allowed.has_value();
        }))
        return;
    if (!*allowed) {
        // Another payment kind may still be chosen, or the rental left.
        Messages::show(CreditLimit::message());
        return;
    }
    // Disabling the button first stops a second press from confirming the same rental twice.
    BitBtn3->setEnabled(false);
    m_time = Clock::now().time();
    m_phone = readStorePhone();
    RentalPaymentForm = 0;
    // m_confirmed is set only here and cleared in reject, so it holds the figures as they were at
    // confirmation.
    m_confirmed = m_payment;
    accept();
}

void TFormFecha::Button1Click() { reject(); }

void TFormFecha::reject()
{
    // reject also runs on Escape, so every way of leaving without confirming marks the rental as
    // not confirmed and drops the payment.
    RentalConfirmed = QStringLiteral("N");
    m_confirmed.reset();
    QDialog::reject();
}

std::unique_ptr<RentalCheckout> FechaCheckout::create() { return std::make_unique<FechaCheckout>(); }

bool FechaCheckout::take(const RentalSummary &rental, QWidget *parent)
{
    TFormFecha form(rental, parent);
    // An accepted window without a confirmed payment counts as not taken.
    if (form.exec() != QDialog::Accepted || !form.payment())
        return false;
    m_payment = form.payment();
    m_time = form.confirmedAt();
    m_phone = form.storePhone();
    return true;
}

bool FechaCheckout::writeRows(const QSqlDatabase &db, QString *error)
{
    // Without a taken payment this fails and leaves error unset.
    return m_payment && m_payment->writeRows(db, error);
}

void FechaCheckout::committed(QWidget *parent)
{
    if (!m_payment)
        return;
    // The ticket is built from the payment, which read the cart in its constructor, because the
    // cart is empty by now.
    RentalTicket ticket = m_payment->ticket(m_time, m_phone);
    ticket.companyName = CompanyName;
    ticket.companyAddress = CompanyAddress;
    ticket.companyCity = CompanyCity;
    ticket.companyState = CompanyState;
    ticket.messages = ticketMessageLines(QStringLiteral("mensaloc.INI"));

    TicketSettings settings;
    QString error;
    // The rows are already committed, so the operator is only told that the ticket could not be
    // printed.
    if (!readTicketSettings(TLOGON::instance()->Logon(), &settings, &error)) {
        Messages::error(QStringLiteral("** A locação foi gravada; o ticket não pôde ser impresso\n") + error);
        return;
    }
    ticket.endLines = ticketEndLines(settings.lFinal);
    // ticketLines is filled even when TIPOCUPOM "S" suppresses sending.
    ticketLines = rentalTicketLines(ticket);
    if (!settings.sendsTickets())
        return;
    PrintBuffer buffer;
    PrepareBuffer(&buffer);
    for (const QString &line : ticketLines)
        buffer.addLine(line);
    // The rental is booked: whatever the output does now, it is neither
    // undone nor booked again.
    for (int copy = 0; copy < 2; ++copy)
        if (askPrintTicket())
            TicketOutput(&buffer, settings, parent, printer);
}
