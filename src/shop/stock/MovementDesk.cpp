/*
 * Backs the stock movement screen with one database connection. load() resolves a code to a held
 * product and its stock on hand; lookUp() and take() pass it the code in two forms. book() checks
 * the typed boxes against that held product, books a StockMovement and refreshes the held stock
 * from its result. The markup helpers read and write EMPRESA.VENDA and derive a sale price from
 * it, apart from the held product.
 */
#include "stock/MovementDesk.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "data/SqlSteps.h"
#include "shell/UnitBiblioteca.h"
#include "stock/ProductCode.h"
#include "stock/ProductFile.h"
#include "stock/StockMovement.h"

#include <QSqlError>
#include <QSqlQuery>

const QString MovementDesk::NotFound = QStringLiteral("        Produto Nao Localizado          ");

MovementDesk::MovementDesk(const QSqlDatabase &db)
    : m_db(db)
{
}

// Thousandths become units before formatting: 1250 is shown as 1.250 with three decimals, padded
// on the left to 12 characters.
QString MovementDesk::stockText(qint64 milli) { return FormatFloatPadLeft(QStringLiteral("###0.000"), 12, double(milli) / 1000.0); }

bool MovementDesk::load(const QString code, QString *error)
{
    // Cleared first, so any early return, success or failure, leaves no stale product held.
    m_product.reset();
    m_onHandMilli = 0;
    if (code.isEmpty())
        return true;
    QSqlQuery q(m_db);
    if (!SqlSteps::run(q, QStringLiteral("SELECT FIRST 1 ID, CODIGO, NOME, CUSTO, VALOR, FORNECEDOR FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID"),
                        {code}, error))
        return false;
    // No row means either no match or a failed fetch, and the error state tells them apart. A code
    // with no product still gets the sum of its movements.
    if (!q.next()) {
        if (q.lastError().isValid())
            return SqlSteps::failed(q, error);
        return StockMovement::stockFromMovements(m_db, code, &m_onHandMilli, error);
    }
    Product p;
    p.id = q.value(0).toInt();
    // The stored code, trimmed, is what the movement sum uses and what book() later compares with
    // the box's code normalized again.
    p.code = q.value(1).toString().trimmed();
    p.name = q.value(2).toString();
    p.cost = q.value(3);
    p.price = q.value(4);
    p.supplier = q.value(5);
    p.supplierName = ProductFile::supplierName(m_db, p.supplier);
    // m_product is set only after this succeeds, so a failed sum leaves nothing held.
    if (!StockMovement::stockFromMovements(m_db, p.code, &p.onHandMilli, error))
        return false;
    m_onHandMilli = p.onHandMilli;
    m_product = p;
    return true;
}

bool MovementDesk::lookUp(const QString &typed, QString *error) { return load(normalizeProductCode(typed), error); }

// Only trimmed: the picker hands over a code as stored, and normalization could turn a stored "12"
// into "000012".
bool MovementDesk::take(const QString &code, QString *error) { return load(code.trimmed(), error); }

std::optional<QString> MovementDesk::markupPrice(const QString &cost, int markup)
{
    if (markup == 0)
        return std::nullopt;
    const Amount::Reading c = Amount::parse(cost);
    if (!c.ok() || c.empty)
        return std::nullopt;
    // With markup 30, a cost of 10 gives 10 x (0.3 + 1) = 13.
    return Format::shortest(Amount::toDouble(c.value) * (markup / 100.0 + 1.0));
}

bool MovementDesk::readMarkup(int *markup, QString *error)
{
    QSqlQuery q(m_db);
    if (!SqlSteps::run(q, QStringLiteral("SELECT FIRST 1 VENDA FROM EMPRESA"), {}, error))
        return false;
    if (!q.next())
        return !q.lastError().isValid() ? (*markup = 0, true) : SqlSteps::failed(q, error);
    if (q.value(0).isNull()) {
        *markup = 0;
        return SqlSteps::exec(m_db, QStringLiteral("UPDATE EMPRESA SET VENDA = 0 WHERE VENDA IS NULL"), {}, error);
    }
    *markup = q.value(0).toInt();
    return true;
}

bool MovementDesk::writeMarkup(int markup, QString *error)
{
    return SqlSteps::exec(m_db, QStringLiteral("UPDATE EMPRESA SET VENDA = ?"), {markup}, error);
}

bool MovementDesk::book(const Typed &typed, QString *message, QString *focus)
{
    const auto refuse = [&](const QString &text, const QString &box) {
        *message = text;
        if (focus)
            *focus = box;
        return false;
    };
    // The box may have been edited since the lookup, so the held product books only while its code
    // equals the box's code normalized again.
    if (!m_product || m_product->code != normalizeProductCode(typed.code))
        return refuse(NotFound, QStringLiteral("Produto"));

    StockMovement m;
    m.productId = m_product->id;
    // Any value other than "0", blank included, books an entry.
    m.kind = typed.kind.trimmed() == QLatin1String("0") ? StockMovement::Kind::Exit : StockMovement::Kind::Entry;
    m.history = typed.history;

    // Reports as blank a box holding only separators or mask underscores, so a caller can accept
    // an empty box yet refuse a typed non-date.
    const auto dateOf = [](const QString &text, bool *blank) {
        QString digits = text;
        digits.remove(QLatin1Char('/')).remove(QLatin1Char('_'));
        *blank = digits.trimmed().isEmpty();
        bool ok = false;
        const QDate d = Format::parseDate(text, &ok);
        return ok ? d : QDate();
    };
    bool blank = false;
    const QDate day = dateOf(typed.date, &blank);
    // The blank flag is not consulted here: a movement must carry a parsed date.
    if (!day.isValid())
        return refuse(QStringLiteral("A \"Data\" informada não é uma data válida."), QStringLiteral("Data"));
    m.date = day;

    const QString quantity = typed.quantity.trimmed();
    if (!quantity.isEmpty()) {
        // Read to three decimals, in thousandths, up to Amount::MaxCents.
        const Amount::Reading q = Amount::parse(quantity, 3, Amount::MaxCents);
        if (!q.ok())
            return refuse(Amount::message(q, QStringLiteral("Quantidade"), 3, Amount::MaxCents), QStringLiteral("Quantidade"));
        m.quantityMilli = q.value;
    }
    bool ok = false;
    const int invoice = Format::parseInt(typed.invoice, &ok);
    // An invoice that is no whole number is left out rather than refused.
    if (ok)
        m.invoice = invoice;

    const QString cost = typed.cost.trimmed();
    const Amount::Reading c = Amount::parse(cost);
    if (m.kind == StockMovement::Kind::Exit) {
        // An exit keeps the unit cost shown on its row; the product's stays.
        if (!cost.isEmpty() && c.ok())
            m.valueCents = c.value;
    } else {
        if (!cost.isEmpty()) {
            // An entry refuses a cost it cannot read, and one it reads also updates the product's
            // cost and average.
            if (!c.ok())
                return refuse(Amount::message(c, QStringLiteral("Custo")), QStringLiteral("Custo"));
            m.valueCents = c.value;
            m.updateCost = true;
        }
        const QString price = typed.price.trimmed();
        if (!price.isEmpty()) {
            const Amount::Reading p = Amount::parse(price);
            if (!p.ok())
                return refuse(Amount::message(p, QStringLiteral("Venda")), QStringLiteral("Venda"));
            m.salePriceCents = p.value;
        }
        bool noValidity = false;
        const QDate validity = dateOf(typed.validity, &noValidity);
        // A blank validity is allowed; only typed text that is not a date is refused.
        if (!noValidity && !validity.isValid())
            return refuse(QStringLiteral("A \"Validade\" informada não é uma data válida."), QStringLiteral("Validade"));
        if (validity.isValid())
            m.validity = validity;
    }

    const StockMovement::Result r = m.book(m_db);
    if (!r.ok)
        return refuse(QStringLiteral("** O movimento não foi gravado\n") + r.error, QStringLiteral("Produto"));
    // The stock on hand shown counts this movement, as the product row keeps
    // it: no sum over the product's history again.
    if (r.onHandMilli)
        m_onHandMilli = m_product->onHandMilli = *r.onHandMilli;
    return true;
}
