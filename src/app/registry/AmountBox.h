#pragma once
#include "base/Amount.h"

#include <QString>
#include <optional>

class QLineEdit;

// The money boxes of the counter screens (discounts, amounts received, fees,
// prices), read by the one amount rule of Amount::parse.
namespace AmountBox {

// The cents the box holds (an empty box is 0), at most max. When it reads,
// the box is rewritten as money is shown ("3,50"), its text selected while
// it has the focus. When it does not, nothing: the operator is told why,
// naming the box, and the focus goes back into it with its text selected
// (from a leave hook that keeps the operator in the box).
std::optional<qint64> take(QLineEdit *box, const QString &boxName, qint64 max = Amount::MaxCents);

}
