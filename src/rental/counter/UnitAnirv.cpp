/*
 * Builds the birthday notice: a large red heading, the customer's name and the birth date as
 * Format::formatDate writes it, and a single Ok button that accepts the dialog. Nothing is read or
 * written.
 */
#include "counter/UnitAnirv.h"

#include "base/Format.h"
#include "widgets/Input.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormAniv::TFormAniv(const QString &name, const QDate &birth, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAniv"));
    setWindowTitle(QStringLiteral("Aniversariante"));
    auto *heading = new QLabel(QStringLiteral("A  V  I  S  O"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    heading->setFont(big);
    heading->setStyleSheet(QStringLiteral("color: red"));
    heading->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(QStringLiteral("Cliente Aniversariando"), this);
    text->setAlignment(Qt::AlignCenter);
    LabelCliente = new QLabel(QStringLiteral("Cliente: ") + name, this);
    LabelData = new QLabel(QStringLiteral("Data   : ") + Format::formatDate(birth), this);
    BitBtn1 = new QPushButton(QStringLiteral("Ok"), this);
    // Auto-default is off, so Qt does not make Ok the default button. Enter is left to
    // Input::enterPresses.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    Input::enterPresses(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addSpacing(8);
    layout->addWidget(LabelCliente);
    layout->addWidget(LabelData);
    layout->addSpacing(8);
    layout->addWidget(BitBtn1, 0, Qt::AlignCenter);
    setMinimumWidth(360);
    // Focus starts on Ok, so the operator can close the notice at once.
    BitBtn1->setFocus();
}
