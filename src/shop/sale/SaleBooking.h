#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <optional>

// The writing of one confirmed shop sale, apart from the closing window (the
// window, the benchmarks and the tests that run several counters at once all
// book through here).

// The kinds of a sale by their digit, the first character of the closing's
// item and of RECARQ.DUPLICATA, which the cash-desk closing totals by.
namespace SaleKind {
constexpr int Cash = 0;
constexpr int Cheque = 1;
constexpr int CreditCard = 2;
constexpr int OnAccount = 3;
constexpr int DebitCard = 5;
}

// One line of the open sale, in Linha order.
struct SaleOrderLine
{
    QString code;              // the product's code, or the code typed for a product not in the file
    QString name;
    qint64 quantityMilli = 0;  // thousandths: a scale label's 1,250 kg is 1250
    qint64 priceCents = 0;     // the unit price
    // What the line charges, as the sale screen showed it: a scale label's
    // amount, which the quantity to the thousandth times the price need not
    // give to the cent (12,34 at 50,00 is 0,247, which gives 12,35). None:
    // the quantity times the price, to the cent.
    std::optional<qint64> amountCents = std::nullopt;

    qint64 amount() const;
};

struct SaleOrder
{
    int cashNumber = 0;        // the open cash number the sale screen read
    int kind = SaleKind::Cash;
    int customerCode = 0;      // 0: no customer (a sale on account needs one)
    QString customerLabel;     // "Consumidor", or "Cliente: " + the name
    int seller = 1;
    QDate date;                // every date column
    qint64 grossCents = 0;     // the sale's total, as the sale screen showed it
    qint64 discountCents = 0;  // from 0 to the gross
    QList<SaleOrderLine> lines;
    qint64 token = 0;          // LostCommit::newToken(), written with the sale to find it by
};

// The numbers a booked sale drew.
struct SaleNumbers
{
    int cashNumber = 0;
    int coupon = 0;            // the desk's coupon counter after the sale: 1 for its first
    int saleCounterBefore = 0; // EMPRESA.NUMERADOR before the sale (an empty one is 0)
    qint64 saleNumber = 0;     // cash 3, coupon 17: 300017

    QString cashText() const;   // "03"
    QString couponText() const; // "00017"
    QString header() const;     // "Cx:03 - Cupom Num:00017"
    QString duplicata(int kind) const; // "0-0300017"
};

// Writes the sale on db in one transaction, started over when another counter
// changed a row it writes meanwhile: the discount's DESPLOJA row, the sale
// counter and the desk's coupon counter raised in one statement, the
// LOCARCC debit of the net total on account (the credit limit checked on the
// customer's locked row against that debit), the settled RECARQ row, the
// FATURA row, and per line its ESTFIC exit with the stock lowered through
// StockMovement, carrying the line's amount. The cash number must still be
// the open one when it writes. False with the reason, and then nothing of
// it is written; numbers is filled only on success.
bool bookSale(const QSqlDatabase &db, const SaleOrder &order, SaleNumbers *numbers, QString *error);

// The booked sale that carries token, with its numbers; nothing when there is
// none; an error (and nothing) when the look failed. For a sale whose commit
// lost its answer (LostCommit). The numbers are those of its FATURA row:
// the cash number, the sale number and the coupon within it, which is what
// its coupon prints; saleCounterBefore is not kept there and stays 0.
std::optional<SaleNumbers> saleWritten(const QSqlDatabase &db, qint64 token, QString *error);

namespace SaleBookingText {
QString creditLimit();          // "limite de credito ultrapassado...  "
QString noCustomer();           // a sale on account with no customer looked up
QString deskChanged();          // the sale screen's closed-desk text: the desk is no longer the one it read
QString noDeskRow(int cashNumber); // the open cash number has no CONTDATA row
QString numberTooLarge();       // the sale number does not fit its columns
}
