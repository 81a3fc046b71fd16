/*
 * Keeps the point of sale's rules apart from its window: it looks up typed codes and scale labels
 * in PRODUTOS, checks lines and adds them to the in-memory sale TabPedido, cancels lines, totals
 * them in cents and decides what F5 and each timer tick may do. open empties the sale and installs
 * the calculated Tot column, then opens the reference datasets and reads the cash number into the
 * global CurrentCashNumber, which isOpen, closingRefusal and statusLine all read. readLabel leaves
 * an exact quantity in m_label for the next add with the same code and quantity text; a successful
 * add and discard clear it. Every money value passes through qint64 cents and lineCents, so the
 * grid's Tot, totalCents and the closing agree.
 */
#include "sale/SaleDesk.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "base/Windows1252.h"
#include "cash/CashDesk.h"
#include "data/MemDataset.h"
#include "data/ReadRows.h"
#include "database/UnitTabela.h"
#include "sale/CouponSettings.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"
#include "stock/ProductCode.h"
#include "stock/StockMovement.h"

#include <QSqlQuery>
#include <cmath>

// The cash number shared by the sale screen: 0 means no desk is open, and isOpen tests only that.
// readCashNumber writes it, and openSale hands a copy to the closing.
int CurrentCashNumber = 0;

namespace {

// Field names of the sale's lines in TabPedido, shared by add, cancel, stockLeft, totalCents and
// the Tot calculation.
const QString Linha = QStringLiteral("Linha");
const QString Codigo = QStringLiteral("Codigo");
const QString Nome = QStringLiteral("Nome");
const QString Quantidade = QStringLiteral("Quantidade");
const QString Valor = QStringLiteral("Valor");
// Width of the code column: lookUp and storableCode refuse any longer code.
constexpr int CodeWidth = 14;

// Opens a dataset that is not active yet; when the open fails, the dataset's last error goes to
// error if error is given.
bool ensureOpen(Dataset &d, QString *error)
{
    // Short-circuit: an active dataset is not opened again.
    if (d.active() || d.open())
        return true;
    if (error)
        *error = d.lastError();
    return false;
}

// The code as it is stored: what the code column holds whole, in the
// printers' code page. A longer or unwritable code would be cut or changed
// into some other product's code.
bool storableCode(const QString &code)
{
    // Only the width and the encoding are tested, so an empty code passes.
    if (code.size() > CodeWidth)
        return false;
    for (const QChar c : code)
        if (!Windows1252::canEncode(c))
            return false;
    return true;
}

}

QString SaleDesk::closedMessage() { return QStringLiteral("|       Caixa Fechado...  Favor Abrir primeiro o Caixa.       |"); }
QString SaleDesk::notFoundQuestion() { return QStringLiteral("      Produto não Localizado, Deseja vender assim mesmo?"); }
QString SaleDesk::noStockMessage() { return QStringLiteral("| .....      Estoque insuficiente     ...... |"); }
QString SaleDesk::noQuantityMessage()
{
    return QStringLiteral("              Obrigatorio ") + QLatin1Char('\r') + QStringLiteral("    informar a quantidade      ");
}
QString SaleDesk::fillErrorMessage() { return QStringLiteral("  Erro no Preenchimento  "); }
QString SaleDesk::notAuthorizedMessage() { return QStringLiteral("|     Fechamento da venda - Não autorizado       |"); }
QString SaleDesk::finishFirstMessage() { return QStringLiteral("|       Concluir Venda Primeiro...       |"); }
QString SaleDesk::noSaleMessage() { return QStringLiteral("         Não Houve Venda           "); }
QString SaleDesk::badCodeMessage()
{
    return QStringLiteral("|    Código de produto inválido: até 14 letras e números, sem símbolos especiais    |");
}
QString SaleDesk::negativeQuantityMessage() { return QStringLiteral("|    Quantidade inválida: a quantidade não pode ser negativa    |"); }
QString SaleDesk::tooLargeMessage() { return QStringLiteral("|    Quantidade ou valor grande demais para uma venda    |"); }
QString SaleDesk::noClosingMessage() { return QStringLiteral("|    Fechamento da venda indisponível nesta instalação    |"); }

// Keeps a reference to the table set, which must outlive the desk, and its own QSqlDatabase handle
// for every query it runs.
SaleDesk::SaleDesk(TTabela &tables, const QSqlDatabase &db)
    : m_t(tables)
    , m_db(db)
{
}

bool SaleDesk::open(QString *error)
{
    // A new sale numbers its lines from 1, because add pre-increments the counter.
    m_counter = 0;
    m_label.reset();
    MemDataset &lines = *m_t.TabPedido;
    // TabPedido is made empty again before its Tot calculation is set.
    lines.createDataset();
    // Tot is worked out per row from Quantidade and Valor through lineCents, the same rounding
    // totalCents uses, so the grid's line totals add up to the sale total. For example, 1,25 at
    // 2,49 is 1.25 × 249 = 311.25 cents, which shows as 3,11. Any other field gives an empty
    // QVariant.
    lines.calculate = [](const Predicate::FieldReader &row, const QString &field) -> QVariant {
        if (field.compare(QStringLiteral("Tot"), Qt::CaseInsensitive) != 0)
            return QVariant();
        return Amount::toDouble(lineCents(row(Quantidade).toDouble(), Amount::fromDouble(row(Valor).toDouble())));
    };
    // The cash number is read only after the datasets opened.
    return reopen(error) && readCashNumber(error);
}

bool SaleDesk::reopen(QString *error)
{
    // Every dataset the closing reads must be open; the first that fails stops the loop and its
    // error is returned.
    for (Dataset *d : std::initializer_list<Dataset *>{m_t.TabEmpresa, m_t.TabCliente, m_t.TabProd, m_t.TabVendedor})
        if (!ensureOpen(*d, error))
            return false;
    // Clients and products drop any filter another screen left and go back to CODIGO order.
    for (Dataset *d : std::initializer_list<Dataset *>{m_t.TabCliente, m_t.TabProd}) {
        d->setFiltered(false);
        d->setIndexFieldNames(QStringLiteral("CODIGO"));
    }
    // Positions the sellers on seller 1, the seller that add writes on every line.
    m_t.TabVendedor->locate(QStringLiteral("CODIGO"), 1);
    return true;
}

void SaleDesk::close()
{
    m_label.reset();
    // Every dataset the screen touches is closed, TabPedido included.
    for (Dataset *d : std::initializer_list<Dataset *>{m_t.TabEmpresa, m_t.TabPedido, m_t.TabCliente, m_t.TabRecArq, m_t.TabProd,
                                                       m_t.TabEstFic, m_t.TabVendedor})
        d->close();
}

bool SaleDesk::readCashNumber(QString *error)
{
    // A fresh CashDesk reads the desk state. CurrentCashNumber changes only when that read
    // succeeds, so a failed read keeps the last number.
    CashDesk desk(m_db);
    if (!desk.refresh(error))
        return false;
    CurrentCashNumber = desk.state().open;
    return true;
}

QString SaleDesk::cashLabel() const
{
    return QStringLiteral("[Cx N.") + FormatFloatPadLeft(QStringLiteral("000000"), 7, CurrentCashNumber) + QLatin1Char(']');
}

QString SaleDesk::priceText(qint64 cents) { return Amount::text(cents); }

// Returns at most one row, because of SELECT FIRST 1. When the read fails, nothing is returned and
// error carries the reason. A missing product also returns nothing, so callers check error to tell
// the two cases apart.
std::optional<SaleDesk::Product> SaleDesk::product(const QString &code, QString *error)
{
    std::optional<Product> found;
    QSqlQuery q(m_db);
    const bool ok = ReadRows::run(
        q, QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOR, VALOR1, VALOR2 FROM PRODUTOS WHERE CODIGO = ?"), {code},
        [&found](const QSqlQuery &row) {
            Product p;
            // The code is trimmed, so tick can compare it with the trimmed text of the box.
            p.code = row.value(0).toString().trimmed();
            p.name = row.value(1).toString();
            // VALOR, VALOR1 and VALOR2 become the three prices in cents, in the order of Tier.
            for (int i = 0; i < 3; ++i)
                p.price[i] = Amount::fromDouble(row.value(2 + i).toDouble());
            found = p;
            return false;
        },
        error);
    if (!ok)
        return std::nullopt;
    return found;
}

SaleDesk::Lookup SaleDesk::lookUp(const QString &typed, Tier tier)
{
    Lookup out;
    const QString trimmed = typed.trimmed();
    // An empty box gives status Empty and nothing else.
    if (trimmed.isEmpty())
        return out;
    // The code is normalized by the product code rule before it is checked and looked up.
    out.code = normalizeProductCode(trimmed);
    // Both the typed length and the normalized code are checked. A refusal puts back what was
    // typed, not the normalized form.
    if (trimmed.size() > CodeWidth || !storableCode(out.code)) {
        out.status = Found::Refused;
        out.code = trimmed;
        out.message = badCodeMessage();
        return out;
    }
    QString error;
    const std::optional<Product> p = product(out.code, &error);
    // Failure is judged by a non-empty error, since product returns nothing both for a missing row
    // and for a failed query.
    if (!error.isEmpty()) {
        out.status = Found::Failed;
        out.message = error;
        return out;
    }
    if (!p) {
        out.status = Found::Unknown;
        return out;
    }
    // The stored code replaces the typed one, the name is cut to the 30 characters of the name
    // label, and the price is the chosen tier's.
    out.status = Found::Product;
    out.code = p->code;
    out.name = p->name.left(30);
    out.priceText = priceText(p->price[int(tier)]);
    return out;
}

bool SaleDesk::isScaleLabel(const QString &text)
{
    const QString t = text.trimmed();
    // Only the length and the leading 2 are tested here; readLabel checks that the amount is made
    // of digits.
    return t.size() == 13 && t.startsWith(QLatin1Char('2'));
}

SaleDesk::Label SaleDesk::readLabel(const QString &text)
{
    Label out;
    // Any earlier label quantity is dropped first, so a label that is not read leaves none behind.
    m_label.reset();
    const QString t = text.trimmed();
    if (!isScaleLabel(t))
        return out;
    // For "2001234012507" the code comes from "001234" and the amount is "01250", 1250 cents; the
    // last character is not read.
    out.code = normalizeProductCode(t.mid(1, 6));
    bool digits = false;
    out.amountCents = t.mid(7, 5).toLongLong(&digits);
    // A non-numeric or negative amount returns with found false and no look-up.
    if (!digits || out.amountCents < 0)
        return out;
    const std::optional<Product> p = product(out.code, &out.error);
    if (!p)
        return out;
    out.found = true;
    out.code = p->code;
    out.name = p->name.left(30);
    // The label always takes the tier A price, whatever tier the screen has chosen.
    out.priceCents = p->price[0];
    // With a price of 0 no quantity is worked out and nothing is kept; TimerTick then sends the
    // focus to the price box.
    if (out.priceCents > 0) {
        // For example, 500,00 on a label at 123,45 gives 4.050222…, which shows as "4,050".
        // Charging 4,050 would give 49997 cents, while the kept exact value gives 50000. It is
        // stored with its trimmed shown text so that quantityOf can recognise it.
        const double exact = double(out.amountCents) / double(out.priceCents);
        out.quantityText = FormatFloatPadLeft(QStringLiteral("#0.000"), 8, exact);
        m_label = LabelQuantity{out.code, out.quantityText.trimmed(), exact};
    }
    return out;
}

qint64 SaleDesk::lineCents(double quantity, qint64 priceCents)
{
    // Rounds quantity × price half away from zero to whole cents, so 1.5 × 3 cents = 4.5 gives 5.
    return qint64(Format::roundHalfAway(quantity * double(priceCents), 0));
}

std::optional<double> SaleDesk::quantityOf(const Line &line, bool *ok) const
{
    *ok = true;
    // The kept label quantity is used only while both the code and the shown text still match what
    // readLabel left. A quantity edited by hand is parsed instead.
    const QString shown = line.quantity.trimmed();
    if (m_label && m_label->code == line.code.trimmed() && m_label->shown == shown)
        return m_label->exact;
    bool number = false;
    const double q = Format::parseNumber(shown, &number);
    // ok is false only when the text is not a finite number; the sign is left to add.
    if (!number || !std::isfinite(q)) {
        *ok = false;
        return std::nullopt;
    }
    return q;
}

std::optional<qint64> SaleDesk::stockLeft(const QString &code, QString *error)
{
    qint64 stock = 0;
    // When the movements cannot be read, nothing is returned and error carries the reason.
    if (!StockMovement::stockFromMovements(m_db, code, &stock, error))
        return std::nullopt;
    // Each line as its exit will lower the stock: to the thousandth.
    const MemDataset &lines = *m_t.TabPedido;
    for (int i = 0, n = lineCount(); i < n; ++i)
        if (lines.valueAt(i, Codigo).toString() == code)
            stock -= StockMovement::milliFromDouble(lines.valueAt(i, Quantidade).toDouble());
    return stock;
}

SaleDesk::Added SaleDesk::add(const Line &line)
{
    // A closed desk is refused before anything else, and the focus goes back to the code.
    if (!isOpen())
        return {AddStatus::Closed, QString(), Field::Code};
    bool ok = false;
    const std::optional<double> quantity = quantityOf(line, &ok);
    if (!ok)
        return {AddStatus::BadQuantity, QString(), Field::Quantity};
    // A negative quantity is refused before any stock or price work.
    if (*quantity < 0)
        return {AddStatus::Refused, negativeQuantityMessage(), Field::Quantity};
    const QString code = line.code.trimmed();
    // Uses the same code rule as lookUp, so a line never stores a code the column would cut.
    if (!storableCode(code))
        return {AddStatus::Refused, badCodeMessage(), Field::Code};
    // Stock is checked only when the coupon settings ask for it, and a failed stock read refuses
    // the line. For example, a stock of 2000 (2 units) with 1,5 already in the sale leaves 500, so
    // a quantity of 0,6 (600) gets NoStock.
    if (CouponValues.checksStock()) {
        QString error;
        const std::optional<qint64> left = stockLeft(code, &error);
        if (!left)
            return {AddStatus::Failed, error, Field::Stay};
        if (StockMovement::milliFromDouble(*quantity) > *left)
            return {AddStatus::NoStock, noStockMessage(), Field::Stay};
    }
    const Amount::Reading price = Amount::parse(line.price);
    // A price that is not a number, or that is exactly 0, sends the focus to the price box with no
    // message; any other parse problem is refused with Amount's own message.
    if (price.problem == Amount::Problem::NotANumber || (price.ok() && price.value == 0))
        return {AddStatus::NoPrice, QString(), Field::Price};
    if (!price.ok())
        return {AddStatus::Refused, Amount::message(price, QStringLiteral("Valor")), Field::Price};
    // A quantity of 0 is checked after the price, so with both missing the price box gets the
    // focus first.
    if (*quantity == 0)
        return {AddStatus::NoQuantity, noQuantityMessage(), Field::Quantity};
    const double cents = *quantity * double(price.value);
    // Checks both the unrounded line and the sale total with this line against Amount::MaxCents.
    if (cents > double(Amount::MaxCents) || totalCents() + lineCents(*quantity, price.value) > Amount::MaxCents)
        return {AddStatus::Refused, tooLargeMessage(), Field::Quantity};

    // The number is taken before the insert, so a failed insert still uses it up and is returned
    // too.
    const int number = ++m_counter;
    MemDataset &lines = *m_t.TabPedido;
    bool written = lines.insert();
    if (written) {
        lines.setValue(Linha, number);
        lines.setValue(Codigo, code);
        lines.setValue(Nome, line.name.left(40));
        lines.setValue(Quantidade, *quantity);
        lines.setValue(Valor, Amount::toDouble(price.value));
        // Every line is written with seller 1, the seller reopen positions on.
        lines.setValue(QStringLiteral("Vendedor"), 1);
        written = lines.post();
    }
    // cancel undoes a half-written insert, so TabPedido never keeps a partial row.
    if (!written) {
        lines.cancel();
        return {AddStatus::Failed, fillErrorMessage(), Field::Code, number};
    }
    // The label quantity has served its line and is dropped.
    m_label.reset();
    return {AddStatus::Added, QString(), Field::Code, number};
}

QStringList SaleDesk::cancelNote(const QString &code, const QString &lineName, double quantity, double price)
{
    // Prefers the product's stored name, and falls back to the line's name when there is no
    // product or the read fails, since no error is asked for. The last row holds price, quantity
    // and the line total, rounded by lineCents as the grid's Tot is.
    const std::optional<Product> p = product(code, nullptr);
    const QString name = (p ? p->name : lineName).left(35);
    const qint64 cents = lineCents(quantity, Amount::fromDouble(price));
    return {QStringLiteral("  Conta Corrente Cliente"), QStringLiteral("  ----  Item Cancelado  ----"), name,
            QString(16, QLatin1Char(' ')) + FormatFloatPadLeft(QStringLiteral("####0.00"), 8, price) + QLatin1Char(' ')
                + FormatFloatPadLeft(QStringLiteral("####0.0"), 6, quantity) + QLatin1Char(' ')
                + FormatFloatPadLeft(QStringLiteral("####0.00"), 8, Amount::toDouble(cents)),
            QStringLiteral("  ----    ----")};
}

bool SaleDesk::cancel(const QString &lineText, QStringList *note)
{
    bool whole = false;
    // The text must be a whole number and a line with that Linha must exist; otherwise the result
    // is false and nothing changes. Numbers are not reused after a cancel, because m_counter only
    // grows.
    const int number = Format::parseInt(lineText, &whole);
    MemDataset &lines = *m_t.TabPedido;
    if (!whole || !lines.active() || !lines.locate(Linha, number))
        return false;
    // The note is built before remove, while the dataset still stands on the cancelled row.
    if (note && CouponValues.printsCancelNote())
        *note = cancelNote(lines.text(Codigo), lines.text(Nome), lines.asDouble(Quantidade), lines.asDouble(Valor));
    return lines.remove();
}

int SaleDesk::lineCount() const
{
    const MemDataset &lines = *m_t.TabPedido;
    // Gives 0 while TabPedido is not active, so the total then reads 0.
    return lines.active() ? lines.recordCount() : 0;
}

qint64 SaleDesk::totalCents() const
{
    const MemDataset &lines = *m_t.TabPedido;
    qint64 sum = 0;
    // Each line is rounded on its own, as Tot shows it, and the rounded lines are then added.
    for (int i = 0, n = lineCount(); i < n; ++i)
        sum += lineCents(lines.valueAt(i, Quantidade).toDouble(), Amount::fromDouble(lines.valueAt(i, Valor).toDouble()));
    return sum;
}

QString SaleDesk::totalText() const
{
    return FormatFloatPadLeft(QStringLiteral("#####0.00"), 12, Amount::toDouble(totalCents()));
}

void SaleDesk::discard()
{
    // Numbering starts again from 1, and no label quantity survives into the next sale.
    m_counter = 0;
    m_label.reset();
    m_t.TabPedido->createDataset();
}

QString SaleDesk::closingRefusal(const QString &operatorMaster, const QString &codeText) const
{
    // The checks run in order and the first that applies wins: operator master B, a code still in
    // the box, a sale with no total, a closed desk. The screen compares the result with these
    // texts to choose where the focus goes.
    if (operatorMaster == QLatin1String("B"))
        return notAuthorizedMessage();
    if (!codeText.trimmed().isEmpty())
        return finishFirstMessage();
    if (totalCents() == 0)
        return noSaleMessage();
    // The desk may have been closed from the screen's own menu with lines
    // open: the closing books under the open number, so it waits for one.
    if (!isOpen())
        return closedMessage();
    return QString();
}

OpenSale SaleDesk::openSale() const
{
    OpenSale sale;
    // The closing is given TabPedido itself, along with the cash number, the total in cents and as
    // trimmed text, and the shared coupon settings.
    sale.lines = m_t.TabPedido;
    sale.cashNumber = CurrentCashNumber;
    sale.totalCents = totalCents();
    sale.totalText = totalText().trimmed();
    sale.coupon = &CouponValues;
    return sale;
}

SaleDesk::Tick SaleDesk::tick(const QString &codeText, bool automaticSale)
{
    Tick out;
    const QString t = codeText.trimmed();
    if (t.isEmpty())
        return out;
    // A scale label acts only when its product is found, and its look-up error is passed on either
    // way.
    if (isScaleLabel(t)) {
        out.label = readLabel(t);
        out.error = out.label.error;
        if (out.label.found)
            out.action = TickAction::Label;
        return out;
    }
    // Any other code acts only with automatic sale on and a storable code. It is looked up without
    // normalizing, and the sale goes ahead only when the stored code equals the text exactly.
    if (!automaticSale || !storableCode(t))
        return out;
    out.product = product(t, &out.error);
    if (out.product && out.product->code == t)
        out.action = TickAction::AutoSale;
    return out;
}

QString SaleDesk::statusLine() const
{
    // A closed desk sells nothing: it is neither free nor busy.
    const QString state = !isOpen()            ? QStringLiteral("  -  CAIXA FECHADO!")
                          : totalCents() != 0 ? QStringLiteral("  -  CAIXA OCUPADO!")
                                              : QStringLiteral("  -  CAIXA LIVRE!");
    // For terminal 7 the text ends in "[T:007]", after the company name and the desk state.
    return CompanyName + state + QStringLiteral("  [T:") + FormatFloatPadLeft(QStringLiteral("000"), 3, TerminalNumber) + QLatin1Char(']');
}

QString SaleDesk::quantityFromAmount(const QString &answer, const QString &priceText)
{
    bool ok = false;
    // A price that cannot be read, or a price of 0, gives "1".
    const double price = Format::parseNumber(priceText.trimmed(), &ok);
    if (!ok || price == 0)
        return QStringLiteral("1");
    bool number = false;
    double amount = Format::parseNumber(answer.trimmed(), &number);
    // An answer that is not a number counts as the price, so the quantity is 1; 7,50 received at
    // 2,50 gives 3.
    if (!number)
        amount = price;
    const double q = amount / price;
    // A quotient that is not finite, such as one that overflows, also gives "1".
    if (!std::isfinite(q))
        return QStringLiteral("1");
    // Its shortest form, never the exponent one (0,01 over 9999,99 is
    // 0,000001000001, not 1,000001E-6).
    return Format::formatFloat(QStringLiteral("0.###############"), q);
}

QString SaleDesk::quantityRule(const QString &text)
{
    bool ok = false;
    Format::parseNumber(text.trimmed(), &ok);
    // A text that parses is kept as typed, not reformatted.
    return ok ? text : QStringLiteral("1");
}
