/*
 * Reads a money box as cents through Amount::parse with two decimals. It either rewrites the box
 * in money form, or reports the refusal and sends the focus back to the box.
 */
#include "registry/AmountBox.h"

#include "widgets/Messages.h"

#include <QLineEdit>

namespace AmountBox {

std::optional<qint64> take(QLineEdit *box, const QString &boxName, qint64 max)
{
    const Amount::Reading reading = Amount::parse(box->text(), 2, max);
    if (!reading.ok()) {
        Messages::error(Amount::message(reading, boxName, 2, max));
        box->setFocus();
        box->selectAll();
        return std::nullopt;
    }
    box->setText(Amount::text(reading.value));
    if (box->hasFocus())
        box->selectAll();
    return reading.value;
}

}
