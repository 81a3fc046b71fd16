/*
 * Works out the closing of one shop sale without showing anything. The constructor copies the open
 * sale's lines, each with the amount it charged to the cent. Afterwards the window sets the
 * discount, the amount given, the kind and the customer step by step, and these members hold the
 * state. The customer fields are cleared back to the consumer by codeEdited and by lookUp's "0"
 * path, and they are marked as looked up only in chosen. lookUp also reaches chosen when it finds
 * a customer. refusal, givenRefusal and creditAllowed are asked before the booking; order() then
 * feeds bookSale, and coupon() with saleCouponLines turns the returned numbers into the printed
 * coupon.
 */
#include "sale/SaleClosing.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "account/AccountFigures.h"
#include "account/AccountPayment.h"
#include "account/CustomerCode.h"
#include "data/Dataset.h"
#include "data/MemDataset.h"
#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "sale/SaleDesk.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"
#include "tools/UnitEmpresa.h"

namespace SaleKindText {

QStringList items()
{
    return {QStringLiteral("0-Venda a Vista"), QStringLiteral("5-Venda Cartão "), QStringLiteral("3-C/Corrente Cliente")};
}

int kindOf(const QString &item)
{
    // An empty item gives a null QChar, which is no digit, so the kind falls back to cash;
    // "5-Venda Cartão " gives 5.
    const QChar digit = item.isEmpty() ? QChar() : item.at(0);
    return digit.isDigit() ? digit.digitValue() : SaleKind::Cash;
}

QString couponWord(int kind)
{
    // Any kind not listed here, cash among them, prints "DINHEIRO".
    switch (kind) {
    case SaleKind::Cheque: return QStringLiteral("CHEQUE");
    case SaleKind::CreditCard: return QStringLiteral("C.CREDITO");
    case SaleKind::OnAccount: return QStringLiteral("REC.DIVERSOS");
    case SaleKind::DebitCard: return QStringLiteral("C. DEBITO");
    default: return QStringLiteral("DINHEIRO");
    }
}

}

namespace {

// The coupon's width in characters: its rules and the reflowed message lines are cut to it.
constexpr int CouponWidth = 39;

// Turns the cents into a double and formats them with pattern, padded on the left to width.
QString money(const QString &pattern, int width, qint64 cents) { return FormatFloatPadLeft(pattern, width, Amount::toDouble(cents)); }

QString totalLine(const QString &caption, qint64 cents)
{
    // A 27-column caption plus a 12-column amount fills exactly the 39 columns of the coupon.
    return PadRight(caption, 27) + money(QStringLiteral("###0.00"), 12, cents);
}

}

QStringList saleCouponLines(const SaleCoupon &c)
{
    const QString rule = RepeatString(QStringLiteral("-"), CouponWidth);
    QStringList lines{
        QStringLiteral("CUPOM NAO FISCAL"),
        c.companyName.trimmed().left(38),
        c.companyAddress.trimmed(),
        (c.companyCity + QStringLiteral("  -  ") + c.companyState).trimmed(),
        QStringLiteral("CNPJ ") + c.companyCnpj + QStringLiteral(" Fone:") + c.phone,
        c.customerLabel.left(36),
        QStringLiteral("Term:") + FormatFloatPadLeft(QStringLiteral("##0"), 3, c.terminal) + QStringLiteral("   ") + c.header,
        Format::formatDate(c.at.date()) + QStringLiteral(" - ") + Format::formatTime(c.at.time()),
        RepeatString(QStringLiteral("="), CouponWidth),
        QStringLiteral("Descricao      Valor    Qtdes     Total"),
        RepeatString(QStringLiteral("="), CouponWidth),
    };
    // Each sale line prints on two coupon lines. The first is its name cut to 34 characters. The
    // second is 13 spaces, then the price, the quantity and the line's amount, each 8 wide and
    // split by single spaces, 39 columns in all; a quantityMilli of 1250 prints as 1.25 to three
    // decimals.
    for (const SaleCouponLine &l : c.lines)
        lines << l.line.name.left(34)
              << QString(13, u' ') + money(QStringLiteral("####0.00"), 8, l.line.priceCents) + QLatin1Char(' ')
                     + FormatFloatPadLeft(QStringLiteral("0.000"), 8, double(l.line.quantityMilli) / 1000.0) + QLatin1Char(' ')
                     + money(QStringLiteral("####0.00"), 8, l.cents);
    // The discount lines appear only when a discount is set. The dashes sit under the 12-column
    // amount, so the net reads as a subtraction.
    lines << rule << totalLine(QStringLiteral("Total"), c.grossCents);
    if (c.discountCents != 0)
        lines << totalLine(QStringLiteral("DESCONTO"), c.discountCents) << PadRight(QStringLiteral("  "), 27) + QString(12, u'-')
              << totalLine(QStringLiteral("Total c/desconto"), c.grossCents - c.discountCents);
    // Skipped when received is 0, which happens when a discount equal to the gross leaves a net of
    // 0 and nothing was given.
    if (c.receivedCents > 0)
        lines << totalLine(QStringLiteral("Recebido"), c.receivedCents);
    // The store's message is typed in a box of any width: it is broken to
    // the coupon's, so the printer does not run it off the paper.
    lines << PadRight(SaleKindText::couponWord(c.kind), 27) << QStringLiteral("Op.: ") + c.operatorName << rule
          << ReflowLines(c.messages, CouponWidth) << rule;
    // Blank lines at the end, endLines of them, 8 by default.
    for (int i = 0; i < c.endLines; ++i)
        lines << QString();
    return lines;
}

QString couponPhone()
{
    // A telefone.tel in the data folder takes precedence; when it is missing, the store phone is
    // used instead.
    const QString file = DataFolder::file(QStringLiteral("telefone.tel"));
    return LineFile::exists(file) ? LineFile::read(file, 0).trimmed() : readStorePhone().trimmed();
}

SaleClosing::SaleClosing(const OpenSale &sale, const QSqlDatabase &db)
    : m_db(db)
    , m_cashNumber(sale.cashNumber)
    , m_seller(sale.seller)
    , m_gross(sale.totalCents)
    , m_grossText(sale.totalText.trimmed())
    , m_label(consumer())
{
    // A null lines dataset leaves the closing with no lines.
    if (const MemDataset *lines = sale.lines) {
        for (int row = 0; row < lines->recordCount(); ++row) {
            const double quantity = lines->valueAt(row, QStringLiteral("Quantidade")).toDouble();
            SaleOrderLine line;
            line.code = lines->valueAt(row, QStringLiteral("Codigo")).toString().trimmed();
            line.name = lines->valueAt(row, QStringLiteral("Nome")).toString();
            // The quantity is kept in thousandths, rounded half away from zero: 1.25 becomes 1250.
            line.quantityMilli = qint64(Format::roundHalfAway(quantity * 1000.0, 0));
            line.priceCents = Amount::fromDouble(lines->valueAt(row, QStringLiteral("Valor")).toDouble());
            // What the line charged is the sale screen's, from the exact
            // quantity, so the coupon's lines add up to the total it showed;
            // its stock exit carries it to the closing.
            line.amountCents = SaleDesk::lineCents(quantity, line.priceCents);
            // The amount is also kept beside the line for the coupon's Total column.
            m_lines.append({line, *line.amountCents});
        }
    }
}

QString SaleClosing::discountBox() { return QStringLiteral("Desconto"); }
QString SaleClosing::notFoundMessage() { return QStringLiteral("|      Cliente não Localizado...        |"); }
QString SaleClosing::consumer() { return QStringLiteral("Consumidor"); }
QString SaleClosing::givenBox() { return QStringLiteral("Valor Entregue"); }
QString SaleClosing::printQuestion() { return QStringLiteral("           Imprimir Cupom?        "); }
QString SaleClosing::printCaption() { return QStringLiteral("Imprimir"); }

int SaleClosing::percentOf(const QString &typed)
{
    bool ok = false;
    const int percent = Format::parseInt(typed, &ok);
    // Text that does not parse, a zero and a negative all give 0, which setPercent takes as
    // leaving the discount alone.
    return ok && percent > 0 ? percent : 0;
}

bool SaleClosing::setPercent(int percent, QString *error)
{
    // A percent of 0 or less keeps the current discount and reports success.
    if (percent <= 0)
        return true;
    // Past 100 the discount would pass the gross; refused before it is worked
    // out, so the product cannot overflow either.
    if (percent > 100) {
        if (error)
            *error = Amount::message(Amount::check(m_gross + 1, m_gross), discountBox(), 2, m_gross);
        return false;
    }
    // The share is rounded to the nearest cent, with halves going up: a gross of 1999 at 15% gives
    // (29985 + 50) / 100 = 300. It goes through setDiscount, so it is checked the same way as a
    // typed value.
    return setDiscount((m_gross * percent + 50) / 100, error);
}

bool SaleClosing::setDiscount(qint64 cents, QString *error)
{
    // The reading against the gross decides the outcome. When it is not ok, m_discount keeps its
    // old value and error names the Desconto box.
    const Amount::Reading reading = Amount::check(cents, m_gross);
    if (!reading.ok()) {
        if (error)
            *error = Amount::message(reading, discountBox(), 2, m_gross);
        return false;
    }
    m_discount = cents;
    return true;
}

QString SaleClosing::discountText() const { return Amount::text(m_discount); }
QString SaleClosing::subTotalText() const { return money(QStringLiteral("#####0.00"), 12, net()); }
QString SaleClosing::givenText() const { return money(QStringLiteral("###,##0.00"), 12, m_given); }
QString SaleClosing::changeText() const { return money(QStringLiteral("###,##0.00"), 12, change()); }
// The change goes below zero only when an amount given is below the net: a net of 1000 with 800
// given shows "Falta".
QString SaleClosing::changeCaption() const { return change() >= 0 ? QStringLiteral("Troco") : QStringLiteral("Falta"); }

QString SaleClosing::firstCustomerCode(Dataset &customers)
{
    // An inactive or empty dataset gives "0", and so does a first row with a blank code.
    if (!customers.active() || customers.isEmpty())
        return QStringLiteral("0");
    // The caller's current row is bookmarked and returned to, so reading the first code does not
    // move the dataset.
    const QVariant mark = customers.bookmark();
    customers.first();
    const QString code = customers.text(QStringLiteral("CODIGO")).trimmed();
    if (mark.isValid())
        customers.gotoBookmark(mark);
    return code.isEmpty() ? QStringLiteral("0") : code;
}

std::optional<QString> SaleClosing::start(const QString &code, QString *error)
{
    codeEdited(code);
    m_label = consumer();
    // The balance is read for the code as passed; when SaldoDevedor fails, nothing is returned and
    // error keeps its reason.
    const std::optional<AccountBalance> balance = SaldoDevedor(m_db, code, error);
    return balance ? std::optional<QString>(balance->text) : std::nullopt;
}

SaleClosing::Lookup SaleClosing::lookUp(const QString &typed)
{
    Lookup out;
    const QString code = typed.trimmed();
    // "0", or text that parses to 0, selects the consumer with no database read. Text that does
    // not parse goes on to the desk's look-up.
    if (code == QLatin1String("0") || CustomerCode::parse(code) == 0) {
        m_code = 0;
        m_label = consumer();
        m_lookedUp = false;
        out.status = Lookup::Status::Consumer;
        out.code = QStringLiteral("0");
        out.label = m_label;
        out.balance = balanceFigure(0, 0).text;
        return out;
    }
    // A desk Failed stays Failed and any other status that is not Found becomes NotFound. An empty
    // message is replaced by the not-found text.
    AccountPaymentDesk desk(m_db, notFoundMessage());
    const AccountPaymentDesk::Lookup found = desk.lookUp(code);
    if (found.status != AccountPaymentDesk::Status::Found) {
        out.status = found.status == AccountPaymentDesk::Status::Failed ? Lookup::Status::Failed : Lookup::Status::NotFound;
        out.message = found.message.isEmpty() ? notFoundMessage() : found.message;
        return out;
    }
    // A customer the desk found is taken through chosen, the same way as the search's choice.
    return chosen(desk.customer()->code, desk.customer()->name);
}

SaleClosing::Lookup SaleClosing::chosen(int code, const QString &name)
{
    Lookup out;
    QString error;
    const std::optional<AccountBalance> balance = SaldoDevedor(m_db, QString::number(code), &error);
    // When the balance cannot be read, the customer state is left untouched and the read's error
    // is returned.
    if (!balance) {
        out.status = Lookup::Status::Failed;
        out.message = error;
        return out;
    }
    // This is the only place where the customer is marked as looked up.
    m_code = code;
    m_label = QStringLiteral("Cliente: ") + name;
    m_lookedUp = true;
    out.status = Lookup::Status::Found;
    out.code = QString::number(code);
    out.label = m_label;
    out.balance = balance->text;
    return out;
}

void SaleClosing::codeEdited(const QString &text)
{
    const std::optional<int> code = CustomerCode::parse(text);
    // An edit that still names the customer already looked up keeps it. Any other edit drops the
    // look-up, and text that does not parse sets the code to 0.
    if (m_lookedUp && code == m_code)
        return;
    m_lookedUp = false;
    m_code = code.value_or(0);
    m_label = consumer();
}

QString SaleClosing::refusal() const
{
    // A sale on account needs a looked-up customer with a code other than 0; no other kind is
    // refused here.
    if (m_kind == SaleKind::OnAccount && (!m_lookedUp || m_code == 0))
        return SaleBookingText::noCustomer();
    return QString();
}

QString SaleClosing::givenRefusal() const
{
    // Only a cash sale with something given below the net is refused: a net of 1000 with 800 given
    // names 2,00 missing.
    if (m_kind != SaleKind::Cash || m_given == 0 || m_given >= net())
        return QString();
    return QStringLiteral("|    Valor Entregue menor que o total da venda: faltam %1.    |").arg(Amount::text(net() - m_given));
}

std::optional<bool> SaleClosing::creditAllowed(QString *error) const
{
    if (m_kind != SaleKind::OnAccount)
        return true;
    // Only a sale on account is checked, by its net against the customer's limit; a failed read
    // passes through as nothing.
    return CreditLimit::allows(m_db, m_code, net(), error);
}

SaleOrder SaleClosing::order(const QDate &date, qint64 token) const
{
    SaleOrder o;
    o.cashNumber = m_cashNumber;
    o.kind = m_kind;
    // A code the box only started at, or was typed without a look-up, is
    // no customer the operator chose.
    o.customerCode = m_lookedUp ? m_code : 0;
    o.customerLabel = m_label;
    o.seller = m_seller;
    o.date = date;
    o.grossCents = m_gross;
    o.discountCents = m_discount;
    // The lines already carry their amountCents, so the coupon's separate cents are not needed
    // here.
    for (const SaleCouponLine &l : m_lines)
        o.lines.append(l.line);
    o.token = token;
    return o;
}

SaleCoupon SaleClosing::coupon(const SaleNumbers &numbers, const QDateTime &at, const QString &phone, const QStringList &messages) const
{
    // The company, terminal and operator come from this run's shared globals, and the header from
    // the numbers the booking drew.
    SaleCoupon c;
    c.companyName = CompanyName;
    c.companyAddress = CompanyAddress;
    c.companyCity = CompanyCity;
    c.companyState = CompanyState;
    c.companyCnpj = CompanyCnpj;
    c.phone = phone;
    c.terminal = int(TerminalNumber);
    c.operatorName = OperatorName;
    c.messages = messages;
    c.customerLabel = m_label;
    c.header = numbers.header();
    c.at = at;
    c.lines = m_lines;
    c.grossCents = m_gross;
    c.discountCents = m_discount;
    // received() is the net when nothing was given, so the coupon's "Recebido" always shows a
    // figure for a sale with a net.
    c.receivedCents = received();
    c.kind = m_kind;
    return c;
}
