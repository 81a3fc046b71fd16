/*
 * Builds a small dialog that takes one quantity for an already registered product. Confirming
 * parses it and passes it with the product's ID, the shared rows and today's date to
 * ProductFile::bookInitialStock. The dialog closes only when that call succeeds.
 */
#include "stock/UnitEstIni.h"

#include "base/Amount.h"
#include "base/Clock.h"
#include "stock/ProductFile.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormEstIni::TFormEstIni(TableDataset &rows, int productId, QWidget *parent)
    : QDialog(parent)
    , m_rows(rows)
    , m_productId(productId)
{
    setWindowTitle(QStringLiteral("Estoque Inicial"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Informe o Estoque Inicial"), this));
    auto *line = new QHBoxLayout;
    EditEstoque = new QLineEdit(QStringLiteral("0"), this);
    EditEstoque->setObjectName(QStringLiteral("Edit1"));
    Input::decimalComma(EditEstoque);
    EditEstoque->setMinimumWidth(Input::widthForCharacters(EditEstoque, 12));
    auto *label = new QLabel(QStringLiteral("&Estoque"), this);
    label->setBuddy(EditEstoque);
    line->addWidget(label);
    line->addWidget(EditEstoque);
    layout->addLayout(line);
    BtnConfirme = new QPushButton(QStringLiteral("&Confirme"), this);
    BtnConfirme->setAutoDefault(false);
    layout->addWidget(BtnConfirme);
    // Enter is handled by these two calls rather than by a default button. Enter in the box moves
    // to the button, and Enter on the button presses it.
    Input::enterMovesTo(EditEstoque, BtnConfirme);
    Input::enterPresses(BtnConfirme);
    connect(BtnConfirme, &QPushButton::clicked, this, &TFormEstIni::ConfirmeClick);
    EditEstoque->selectAll();
    EditEstoque->setFocus();
}

void TFormEstIni::ConfirmeClick()
{
    // Reads up to three decimals, capped by Amount::MaxCents. A reading that fails keeps the
    // dialog open with the focus back in the box.
    const Amount::Reading stock = Amount::parse(EditEstoque->text(), 3, Amount::MaxCents);
    if (!stock.ok()) {
        Messages::show(QStringLiteral("    valor tem quer ser numerico      "));
        EditEstoque->setFocus();
        return;
    }
    QString error;
    // When the write fails, the database's reason is appended to the message and the dialog stays
    // open, so Confirme can be pressed again.
    if (!ProductFile::bookInitialStock(m_rows, m_productId, stock.value, Clock::today(), &error)) {
        Messages::error(QStringLiteral("** O estoque inicial não foi gravado\n") + error);
        return;
    }
    accept();
}
