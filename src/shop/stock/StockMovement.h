#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One change of a product's stock: an ESTFIC row and PRODUTOS.ESTGERAL moved
// with it, in one transaction. The movement screen, the initial stock and the
// sale closing all go through here; nothing else writes ESTGERAL.
//
// Two statements: the product row's update, then the movement row. The
// update adds the quantity (ESTGERAL = ROUND(COALESCE(ESTGERAL, 0) + ?, 3)),
// never posting back a stock read earlier: two counters moving one product
// both count, and the stock stays exact to the thousandth however many
// movements it takes. The same statement moves ESTMOV, the stock the
// product's movements add up to, and works out the average cost of an
// entry from it and MEDIO as the locked row holds them, not from figures a
// screen read before; so an entry costs the same whatever the product's
// history. A counter that moved the product meanwhile makes the transaction
// start over (TransactionScope::run).
//
// Called with no transaction open, the movement runs in its own and is
// committed when book() returns true. Called inside an open TransactionScope
// on the same connection (the sale closing books one exit per line in its
// own), it joins that scope: nothing is committed here, and a failure makes
// the outer commit fail, so the caller's rows and the stock go together.
struct StockMovement
{
    enum class Kind {
        Entry,   // ENTRADA; ESTGERAL goes up
        Exit,    // SAIDA; ESTGERAL goes down
        Initial, // ENTRADA; ESTGERAL is set to the quantity outright
    };

    // The product: its PRODUTOS.ID when known; the row then must exist and
    // its CODIGO is what the ESTFIC row gets. With 0, code picks the product
    // (the first by ID with that CODIGO); a code that is no product still
    // gets its ESTFIC row (a sale line sold under a typed name) and no
    // product changes.
    int productId = 0;
    QString code;

    Kind kind = Kind::Entry;
    // In thousandths (1,250 kg is 1250). None: the row carries no quantity
    // and the stock stays (a movement that changes only cost and price).
    std::optional<qint64> quantityMilli;

    // ESTFIC columns; none leaves the column empty. HISTORICO is cut to its
    // 30 characters.
    std::optional<QDate> date;
    QString history;
    std::optional<qint64> valueCents; // VALOR: the unit cost, or the unit price of a sale exit
    std::optional<qint64> amountCents; // TOTAL: what the line came to; a sale exit's amount charged
    std::optional<int> invoice;       // NFISCAL (the sale number of a sale exit)
    std::optional<int> order;         // PEDIDO
    std::optional<int> seller;        // VENDEDOR
    std::optional<int> customer;      // CLIENTE
    std::optional<int> costCentre;    // CCUSTO
    std::optional<int> cashNumber;    // CAIXA
    std::optional<int> terminal;      // TERMINAL

    // What an entry also changes on the product (ignored for exits and the
    // initial stock). With updateCost and valueCents: MEDIO becomes
    // (Q x C + M x S) / (S + Q), S being the product's stock from its
    // movements before this one (ESTMOV, to three decimals) and M its MEDIO,
    // then VALIDADE becomes validity when given; when S + Q is 0 both stay.
    // CUSTO becomes the cost either way.
    bool updateCost = false;
    std::optional<QDate> validity;
    std::optional<qint64> salePriceCents; // VALOR of the product

    struct Result
    {
        bool ok = false;
        QString error;
        bool productFound = false;    // whether a product row moved
        double stock = 0;             // its ESTGERAL afterwards
        std::optional<double> average; // its MEDIO afterwards (none while empty)
        // Its stock on hand afterwards, as the row keeps it (ESTMOV), in
        // thousandths; none while the row keeps none (no quantity moved yet).
        std::optional<qint64> onHandMilli;
    };

    Result book(const QSqlDatabase &db) const;

    // A quantity typed or computed as a number, rounded to thousandths.
    static qint64 milliFromDouble(double quantity);
    // The stock a code's movements add up to: the sum of ENTRADA - SAIDA of
    // its ESTFIC rows, rounded to thousandths (what the movement screen
    // shows, what the sale screen checks a line against). The sale exits
    // kept from a product deleted since (EXCLUIDO) are no movements of
    // whatever product has the code now.
    static bool stockFromMovements(const QSqlDatabase &db, const QString &code, qint64 *milli, QString *error);

    static constexpr int HistoryWidth = 30;
};
