#include "sale/SaleBooking.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "cash/CashDesk.h"
#include "account/AccountPayment.h"
#include "data/SqlSteps.h"
#include "data/Transaction.h"
#include "account/AccountFigures.h"
#include "sale/SaleDesk.h"
#include "shell/UnitBiblioteca.h"
#include "stock/StockMovement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <limits>

namespace {

// Column widths of the texts written.
constexpr int ReceivableNameWidth = 30; // RECARQ.NOME
constexpr int SaleCustomerWidth = 25;   // FATURA.CLIENTE
constexpr int ExpenseTextWidth = 40;    // DESPLOJA.HISTORICO
constexpr int DuplicataWidth = 15;      // RECARQ.DUPLICATA

// Every sale steps the same two counter rows, so counters confirming at
// one moment take turns: each waits for the one before it and then starts
// over, as often as others come first. Each start-over means another sale
// went through, so many are allowed; with the usual few, four busy counters
// refused about a quarter of their sales.
constexpr int BookingAttempts = 50;

constexpr qint64 IntegerColumnMax = std::numeric_limits<qint32>::max();
constexpr int CouponDigits = 5; // "00017"

QString cashTextOf(int cashNumber) { return FormatFloatPadLeft(QStringLiteral("#00"), 7, cashNumber).trimmed(); }
QString couponTextOf(int coupon) { return FormatFloatPadLeft(QStringLiteral("#00000"), 6, coupon).trimmed(); }

// The cash text followed by the coupon text, read as a number: cash 3 and
// coupon 17 give 300017. Nothing when it does not fit the INTEGER columns
// that take it (NFISCAL, NOTA); worked out on the texts, so that no
// product overflows on the way.
std::optional<qint64> saleNumberOf(int cashNumber, qint64 coupon)
{
    if (cashNumber <= 0 || coupon <= 0)
        return std::nullopt;
    const QString digits = QString::number(cashNumber)
        + QString::number(coupon).rightJustified(CouponDigits, QLatin1Char('0'));
    if (digits.size() > 10)
        return std::nullopt;
    const qint64 number = digits.toLongLong();
    if (number > IntegerColumnMax)
        return std::nullopt;
    return number;
}

bool isKind(int kind)
{
    using namespace SaleKind;
    return kind == Cash || kind == Cheque || kind == CreditCard || kind == OnAccount || kind == DebitCard;
}

// The figures of the order as amounts; the reason it is refused otherwise.
QString refusal(const SaleOrder &order)
{
    if (!isKind(order.kind))
        return QStringLiteral("Tipo de venda inválido: %1.").arg(order.kind);
    const Amount::Reading gross = Amount::check(order.grossCents);
    if (!gross.ok())
        return Amount::message(gross, QStringLiteral("Valor da Venda"));
    const Amount::Reading discount = Amount::check(order.discountCents, order.grossCents);
    if (!discount.ok())
        return Amount::message(discount, QStringLiteral("Desconto"), 2, order.grossCents);
    for (const SaleOrderLine &line : order.lines) {
        const Amount::Reading price = Amount::check(line.priceCents);
        if (!price.ok())
            return Amount::message(price, QStringLiteral("Valor"));
        const Amount::Reading amount = Amount::check(line.amount());
        if (!amount.ok())
            return Amount::message(amount, QStringLiteral("Valor"));
        // A scale label's weight may come below the thousandth the stock
        // holds (0,01 at 999,99): the line still charges its amount.
        Amount::Reading quantity = Amount::check(line.quantityMilli);
        if (quantity.ok() && line.quantityMilli == 0 && line.amount() == 0)
            quantity.problem = Amount::Problem::NotANumber;
        if (!quantity.ok())
            return Amount::message(quantity, QStringLiteral("Quantidade"), 3);
        if (line.code.trimmed().isEmpty())
            return QStringLiteral("Item da venda sem código.");
    }
    if (order.kind == SaleKind::OnAccount && order.customerCode == 0)
        return SaleBookingText::noCustomer();
    // The cash number alone already too long for the sale number: told
    // before anything is written.
    if (order.cashNumber > 0 && !saleNumberOf(order.cashNumber, 1))
        return SaleBookingText::numberTooLarge();
    return QString();
}

// The numbers a sale draws, in one statement, as three steps in order: the
// desk's row read locked to the end of the transaction (a closing on another
// counter waits for this sale, or, when it came first, makes this
// transaction start over and read it closed), and only while it still holds
// the cash number the sale screen read, the sale counter and the desk's
// coupon counter each raised where they stand. Several CONTDATA rows of one
// cash number (which no screen writes) count on the first, as the screens
// read it. A counter that found no row to raise comes back null.
// The block's names go without their colon where the engine allows it, and
// with a space after it where it does not: Qt takes ":NAME" for a
// placeholder of its own.
const QString DrawNumbers = QStringLiteral(
    "EXECUTE BLOCK (SHOWN_CASH INTEGER = ?) RETURNS (OPEN_CASH INTEGER, SALE_COUNTER BIGINT, COUPON BIGINT) AS "
    "BEGIN "
    "  SELECT FIRST 1 CAIXA FROM CONTCAIXA ORDER BY ID WITH LOCK INTO OPEN_CASH; "
    "  IF (OPEN_CASH IS NOT DISTINCT FROM SHOWN_CASH) THEN "
    "  BEGIN "
    "    UPDATE EMPRESA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1 RETURNING NUMERADOR INTO SALE_COUNTER; "
    "    IF (SALE_COUNTER IS NOT NULL) THEN "
    "      UPDATE CONTDATA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1 "
    "        WHERE ID = (SELECT FIRST 1 ID FROM CONTDATA WHERE CAIXA = : SHOWN_CASH ORDER BY ID) RETURNING NUMERADOR INTO COUPON; "
    "  END "
    "  SUSPEND; "
    "END");

// The sale counter after one more sale and the desk's coupon counter after
// it, while the desk still has the cash number open.
bool drawNumbers(const QSqlDatabase &db, int cashNumber, qint64 *counter, qint64 *coupon, QString *error)
{
    if (cashNumber <= 0) {
        *error = SaleBookingText::deskChanged();
        return false;
    }
    QSqlQuery q(db);
    if (!SqlSteps::run(q, DrawNumbers, {cashNumber}, error))
        return false;
    // The block runs as its row is fetched: a conflict met there starts
    // the booking over as one met by a statement does.
    const auto fetchFailed = [&] {
        TransactionScope::noteFailure(db, q.lastError());
        return SqlSteps::failed(q, error);
    };
    if (!q.next())
        return fetchFailed();
    const QVariantList drawn{q.value(0), q.value(1), q.value(2)};
    // Read to its end, so that the block has finished when the row is used.
    if (q.next() || q.lastError().isValid())
        return fetchFailed();
    if (drawn.at(0).isNull() || drawn.at(0).toInt() != cashNumber) {
        *error = SaleBookingText::deskChanged();
        return false;
    }
    if (drawn.at(1).isNull()) {
        *error = Counter::noRowText(QStringLiteral("EMPRESA"));
        return false;
    }
    if (drawn.at(2).isNull()) {
        *error = SaleBookingText::noDeskRow(cashNumber);
        return false;
    }
    *counter = drawn.at(1).toLongLong();
    *coupon = drawn.at(2).toLongLong();
    return true;
}

bool writeSale(const QSqlDatabase &db, const SaleOrder &order, SaleNumbers *drawn, QString *error)
{
    qint64 counter = 0, coupon = 0;
    if (!drawNumbers(db, order.cashNumber, &counter, &coupon, error))
        return false;
    const qint64 net = order.grossCents - order.discountCents;
    if (order.kind == SaleKind::OnAccount) {
        const std::optional<bool> allowed = CreditLimit::allows(db, order.customerCode, net, error);
        if (!allowed)
            return false;
        if (!*allowed) {
            *error = SaleBookingText::creditLimit();
            return false;
        }
    }

    const std::optional<qint64> saleNumber = saleNumberOf(order.cashNumber, coupon);
    if (!saleNumber || counter > IntegerColumnMax) {
        *error = SaleBookingText::numberTooLarge();
        return false;
    }
    SaleNumbers n;
    n.cashNumber = order.cashNumber;
    n.coupon = int(coupon);
    n.saleCounterBefore = int(counter - 1);
    n.saleNumber = *saleNumber;

    const QVariant date(order.date);
    if (order.discountCents != 0
        && !SqlSteps::exec(db, QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) VALUES (GEN_ID(DESPLOJA, 1), ?, ?, ?, ?)"),
                            {date, (QStringLiteral("Desconto Compra / Cupom ") + QString::number(n.saleCounterBefore)).left(ExpenseTextWidth),
                             Amount::toDouble(order.discountCents), order.cashNumber},
                            error))
        return false;
    if (order.kind == SaleKind::OnAccount
        && !SqlSteps::exec(db, QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, DEBITO, HISTORICO) VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, 'Debito')"),
                            {order.customerCode, date, Amount::toDouble(net)}, error))
        return false;
    if (!SqlSteps::exec(db, QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VENDEDOR, NFISCAL, VALOR, CAIXA) "
                                            "VALUES (GEN_ID(RECARQ, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {n.duplicata(order.kind).left(DuplicataWidth), order.customerCode, order.customerLabel.left(ReceivableNameWidth),
                          date, date, date, order.seller, n.saleNumber, Amount::toDouble(order.grossCents), order.cashNumber},
                         error))
        return false;
    if (!SqlSteps::exec(db, QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA, LANCAMENTO) "
                                            "VALUES (GEN_ID(FATURA, 1), ?, ?, ?, ?, ?, ?, ?)"),
                         {n.saleNumber, date, order.customerLabel.left(SaleCustomerWidth), Amount::toDouble(net), order.seller,
                          order.cashNumber, tokenValue(order.token)},
                         error))
        return false;

    const QString customerText = QStringLiteral("Cli: ") + QString::number(order.customerCode) + QStringLiteral("   Valor: ");
    for (const SaleOrderLine &line : order.lines) {
        StockMovement exit;
        exit.code = line.code;
        exit.kind = StockMovement::Kind::Exit;
        exit.quantityMilli = line.quantityMilli;
        exit.date = order.date;
        exit.history = customerText + Format::shortest(Amount::toDouble(line.priceCents));
        exit.valueCents = line.priceCents;
        exit.amountCents = line.amount();
        exit.invoice = int(n.saleNumber);
        exit.seller = order.seller;
        exit.customer = order.customerCode;
        exit.cashNumber = order.cashNumber;
        const StockMovement::Result moved = exit.book(db);
        if (!moved.ok) {
            *error = moved.error;
            return false;
        }
    }
    *drawn = n;
    return true;
}

}

qint64 SaleOrderLine::amount() const
{
    if (amountCents)
        return *amountCents;
    return qint64(Format::roundHalfAway(double(quantityMilli) * double(priceCents) / 1000.0, 0));
}

QString SaleNumbers::cashText() const { return cashTextOf(cashNumber); }
QString SaleNumbers::couponText() const { return couponTextOf(coupon); }
QString SaleNumbers::header() const { return QStringLiteral("Cx:") + cashText() + QStringLiteral(" - Cupom Num:") + couponText(); }
QString SaleNumbers::duplicata(int kind) const
{
    return QString::number(kind) + QLatin1Char('-') + cashText() + couponText();
}

bool bookSale(const QSqlDatabase &db, const SaleOrder &order, SaleNumbers *numbers, QString *error)
{
    const QString refused = refusal(order);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    SaleNumbers drawn;
    QString unitError, runError;
    const bool ok = TransactionScope::run(db, [&] {
        unitError.clear();
        return writeSale(db, order, &drawn, &unitError);
    }, &runError, BookingAttempts);
    if (!ok) {
        // The scope's own words when it gave up (another counter at every
        // attempt, a refused commit) say more than the last statement's.
        if (error)
            *error = runError.isEmpty() ? unitError : runError;
        return false;
    }
    if (numbers)
        *numbers = drawn;
    return true;
}

std::optional<SaleNumbers> saleWritten(const QSqlDatabase &db, qint64 token, QString *error)
{
    QSqlQuery q(db);
    if (!SqlSteps::run(q, QStringLiteral("SELECT FIRST 1 NOTA, CAIXA FROM FATURA WHERE LANCAMENTO = ? ORDER BY ID"), {token}, error))
        return std::nullopt;
    if (!q.next()) {
        if (q.lastError().isValid())
            SqlSteps::failed(q, error);
        else if (error)
            error->clear();
        return std::nullopt;
    }
    SaleNumbers n;
    n.saleNumber = q.value(0).toLongLong();
    n.cashNumber = q.value(1).toInt();
    // NOTA is the cash number's digits followed by the coupon's.
    const QString digits = QString::number(n.saleNumber);
    const QString cash = QString::number(n.cashNumber);
    n.coupon = digits.startsWith(cash) ? digits.mid(cash.size()).toInt() : int(n.saleNumber % 100000);
    return n;
}

namespace SaleBookingText {
QString creditLimit() { return CreditLimit::message(); }
QString noCustomer() { return QStringLiteral("|    Venda em conta corrente: informe o cliente.    |"); }
QString deskChanged() { return SaleDesk::closedMessage(); }
QString noDeskRow(int cashNumber)
{
    return QStringLiteral("|    Caixa %1 sem abertura registrada: nada foi gravado.    |").arg(CashDesk::numberText(cashNumber));
}
QString numberTooLarge() { return QStringLiteral("|    Número da venda grande demais para ser gravado.    |"); }
}
