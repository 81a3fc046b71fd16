/*
 * Pure rules of the rental counter, with no database or window: the promotion price of a copy
 * against its table price, the text forms of amounts, the numeric key a copy code has in the
 * promotion list, the due date with its one-day shift, the birthday window, and the three
 * rental-count promotions. addCopy drives promotionStep for each counter in turn and leaves the
 * dialogs to the caller's ask callback.
 */
#include "counter/RentalRules.h"

#include "base/Amount.h"
#include "shell/UnitBiblioteca.h"

namespace RentalRules {

QString openRentalCustomer(int code) { return QString::number(code); }

bool listDecides(const PriceSettings &settings) { return settings.todos.trimmed() == QLatin1String("S"); }

qint64 rentalPrice(qint64 tablePrice, const PriceSettings &settings, bool listed)
{
    const bool everyCopy = settings.ativar.trimmed() == QLatin1String("S") && settings.todos.trimmed() == QLatin1String("N");
    if (everyCopy || (listDecides(settings) && listed))
        return settings.valor;
    return tablePrice;
}

QString priceText(qint64 price) { return Amount::text(price); }

QString totalText(qint64 total) { return Amount::text(total).rightJustified(12); }

std::optional<double> promotionListKey(const QString &copyCode)
{
    const QString code = copyCode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return code.toDouble();
}

QDate dueDate(const QDate &today, int days, const std::function<bool(const QDate &)> &notCharged)
{
    const QDate first = today.addDays(days);
    // The shift happens once. If first is the 10th and the 10th is not charged, the 11th is
    // returned even when the 11th is not charged either. An empty notCharged always gives first.
    return notCharged && notCharged(first) ? first.addDays(1) : first;
}

bool birthdayNotice(const QDate &birth, const QDate &rentalDate, const QDate &today)
{
    if (!birth.isValid() || !rentalDate.isValid())
        return false;
    const QDate birthday(today.year(), birth.month(), birth.day());
    if (!birthday.isValid())
        return false;
    // Example: a rental on 10 March with a birthday on 12 March gives 2 and a notice; a birthday
    // on 13 March gives 3 and none, so the window is -2 to +2 days inclusive.
    const qint64 days = rentalDate.daysTo(birthday);
    return days > -3 && days < 3;
}

PromotionStep promotionStep(const CountPromotion &promotion, int counter)
{
    if (!promotion.active)
        return PromotionStep::None;
    // With count 10, a counter of 10 gives a notice, 11 or more an offer, and below 10 nothing.
    if (counter == promotion.count)
        return PromotionStep::Notice;
    return counter > promotion.count ? PromotionStep::Offer : PromotionStep::None;
}

PromotionOutcome addCopy(const Counters &before, const CountPromotions &promotions, const PromotionAsk &ask)
{
    PromotionOutcome out;
    for (int n = 0; n < 3; ++n) {
        out.after[n] = before[n] + 1;
        out.delta[n] = 1;
    }
    for (int n = 0; n < 3; ++n) {
        const CountPromotion &p = promotions[n];
        const PromotionStep step = promotionStep(p, out.after[n]);
        if (step == PromotionStep::None)
            continue;
        // Each dialog starts from "not granted": only the last one shown decides below.
        const bool granted = ask && ask({n, step, p.description, p.count, out.after[n]}) && step == PromotionStep::Offer;
        out.granted = granted;
        if (!granted)
            continue;
        // Example: count 10 and a stored counter of 10 give after 11; a granted offer brings it to
        // 1 with delta -9, and the step below then makes it 0 with delta -10.
        out.after[n] -= p.count;
        out.delta[n] -= p.count;
        if (n == 0)
            out.freeCopy = true;
    }
    // out.granted holds only the last dialog shown, so an earlier grant followed by a refused
    // dialog skips this decrement.
    if (out.granted) {
        for (int n = 0; n < 3; ++n) {
            --out.after[n];
            --out.delta[n];
        }
    }
    return out;
}

}
