#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// The rules of the rental counter that need neither the database nor a
// window: the open rental's customer, the price of a copy, its due date, the
// birthday notice and the promotions by number of rentals.
namespace RentalRules {

// The open rental's customer

// The code as the open rentals hold it: the whole number as text ("123").
QString openRentalCustomer(int code);

// Price

// The promotion price of the settings row: ATIVAR, TODOS and VALOR (cents).
struct PriceSettings
{
    QString ativar;
    QString todos;
    qint64 valor = 0;
};

// Whether the copy's listing in PROMOCAO decides its price (TODOS "S").
bool listDecides(const PriceSettings &settings);
// The price of a copy: its price table's value, or the promotion price when
// ATIVAR is "S" and TODOS "N" (every copy), or when TODOS is "S" and the
// copy is listed (whatever ATIVAR holds).
// Prices in cents.
qint64 rentalPrice(qint64 tablePrice, const PriceSettings &settings, bool listed);
// A price in cents as its field shows it ("3,50").
QString priceText(qint64 price);
// A total in cents as its label shows it: "#0.00" right-aligned in 12.
QString totalText(qint64 total);
// The number a listed copy's code stands for in PROMOCAO.CODIGO, which is
// numeric; codes with anything but digits cannot be listed.
std::optional<double> promotionListKey(const QString &copyCode);

// Due date

// Today plus the price table's days, one day later when that date is not
// charged, never further.
QDate dueDate(const QDate &today, int days, const std::function<bool(const QDate &)> &notCharged);

// Birthday

// Whether the birthday notice shows: the day and month of birth in the year
// of today fall within two days before or after the rental date. No birth
// date, or a birthday that does not exist this year (29 February), gives none.
bool birthdayNotice(const QDate &birth, const QDate &rentalDate, const QDate &today);

// Promotions by number of rentals

struct CountPromotion
{
    bool active = false;  // PSNn is "S"
    QString description;  // PDSn
    int count = 0;        // PNn: the rentals that earn it
};
using CountPromotions = std::array<CountPromotion, 3>;
using Counters = std::array<int, 3>;

// What a copy added to the cart shows for promotion n: its counter reaching
// the count gives a notice, passing it an offer.
enum class PromotionStep { None, Notice, Offer };
PromotionStep promotionStep(const CountPromotion &promotion, int counter);

// One dialog to show: which promotion (0, 1, 2), notice or offer, and the
// two numbers it shows. The answer is whether the promotion was granted.
struct PromotionPrompt
{
    int index = 0;
    PromotionStep step = PromotionStep::None;
    QString description;
    int programmed = 0;
    int acquired = 0;
};
using PromotionAsk = std::function<bool(const PromotionPrompt &)>;

// What adding one copy does to the customer's counters: each rises by 1;
// the dialogs are asked in order; granting promotion n takes its count off
// its counter and, for the first promotion, makes the copy free; when the
// last dialog shown granted, every counter falls by 1 again, so the granted
// copy counts toward none.
struct PromotionOutcome
{
    Counters delta{};      // to add to the stored counters
    Counters after{};      // the counters once delta is added
    bool freeCopy = false;
    bool granted = false;  // the verdict of the last dialog shown
};
PromotionOutcome addCopy(const Counters &before, const CountPromotions &promotions, const PromotionAsk &ask);

}
