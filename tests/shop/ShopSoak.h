#pragma once
// The shop store the soak's counters share, known alike to the counters and
// to the checks: the products and customers the test seeds, and the numbers
// of the payable titles the counters register and settle.
#include <QString>
#include <QtGlobal>

namespace ShopSoak {

constexpr int Products = 10;
constexpr int Customers = 8;
// Customers 1 to 4 have a credit limit (CAPITAL), 5 to 8 none.
constexpr int LimitedCustomers = 4;
constexpr int Titles = 70;

inline QString productCode(int p) { return QStringLiteral("SP%1").arg(p, 4, 10, QLatin1Char('0')); }
inline QString productName(int p) { return QStringLiteral("PRODUTO %1").arg(p); }
// Every third product is sold by weight, from a scale label.
inline bool byWeight(int p) { return p % 3 == 0; }
inline qint64 priceCents(int p) { return 199 + 137 * p; }
// Stock at the start, in thousandths.
inline qint64 startMilli(int p) { return byWeight(p) ? 250250 + p : 400000 + 1000 * p; }

inline QString customerName(int c) { return QStringLiteral("CLIENTE %1").arg(c); }
// The credit limit in cents, 0 for none.
inline qint64 capitalCents(int c) { return c <= LimitedCustomers ? 6000 + 3000 * c : 0; }

inline QString titleNumber(int n) { return QStringLiteral("SK%1").arg(n, 3, 10, QLatin1Char('0')); }

}
