#pragma once
#include <QString>
#include <QtGlobal>

// Money as the store keeps it: whole cents in 64 bits, read from what the
// operator typed by one rule for every money box, and turned into the double
// the columns hold only at the moment it is written.
//
// The rule: digits with at most one decimal comma (a "." typed alone reads
// as the comma, so "12.50" is 12,50; "1.234,56" with "." between thousands
// is read too), no sign, no exponent ("1e308" is no amount), no more
// decimals than cents, spaces around allowed. An empty box is 0. At most
// MaxCents, so that a sum of many such amounts stays exact in a double
// column and a balance stays readable.
namespace Amount {

constexpr qint64 MaxCents = Q_INT64_C(9999999999); // 99.999.999,99

enum class Problem { None, NotANumber, Negative, TooManyDecimals, TooLarge };

struct Reading
{
    qint64 value = 0; // in units of 10^-decimals (cents for money)
    Problem problem = Problem::None;
    bool empty = false; // nothing typed (value 0)
    bool ok() const { return problem == Problem::None; }
};

// A typed decimal with at most decimals places, at most max units of
// 10^-decimals. Money is parse(text) (cents); a quantity of three decimals
// (1,250 kg) is parse(text, 3, max).
Reading parse(const QString &text, int decimals = 2, qint64 max = MaxCents);

// An amount the program worked out (a sum, a product, a value read back from
// a column) held to the same limits: below zero is Negative, past max
// TooLarge, so that it is refused with the same message().
Reading check(qint64 value, qint64 max = MaxCents);

// What to tell the operator about a reading that is not ok, naming the box:
// "O valor de "Desconto" não é um número válido." (empty for an ok reading).
QString message(const Reading &reading, const QString &boxName, int decimals = 2, qint64 max = MaxCents);

// Cents and the double of a money column: the double rounded half away from
// zero to the cent (19.990000000000002 is 1999), and back.
qint64 fromDouble(double value);
inline double toDouble(qint64 cents) { return double(cents) / 100.0; }

// "3,50", "-12,00", "1234,56": the form a money box shows (no thousands).
QString text(qint64 cents);

// a * b / 10^decimals rounded half away from zero, for a price in cents times
// a quantity in thousandths (decimals 3); false when it does not fit MaxCents.
bool multiply(qint64 cents, qint64 scaled, int decimals, qint64 *result);

}
