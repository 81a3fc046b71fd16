/*
 * A small dialog over the caller's AccountDesk. The number typed in the box goes to removeEntry,
 * so only an entry of the customer that desk has chosen can be deleted, and the dialog closes
 * after every confirm.
 */
#include "accounts/UnitExcLan.h"

#include "accounts/AccountDesk.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormExcLan::TFormExcLan(AccountDesk &desk, QWidget *parent) : QDialog(parent), m_desk(desk)
{
    setWindowTitle(QStringLiteral(".: Excluir lançamento :."));
    auto *warning = new QLabel(QStringLiteral("Esse processo é irreversível"), this);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    warning->setStyleSheet(QStringLiteral("color: red"));
    // Because the box starts at "0", a confirm with nothing typed deletes nothing.
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setMaxLength(10);
    Edit1->setFixedWidth(Input::widthForCharacters(Edit1, 10));
    Input::digitsOnly(Edit1);
    BitBtn1 = new QPushButton(QStringLiteral("Confirmar"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Retornar"), this);
    // Neither button is auto-default: Enter goes from the box to Confirmar through the enter
    // chain.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(new QLabel(QStringLiteral("Lançamento"), this));
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    Input::enterChain({Edit1, BitBtn1});
    Input::enterPresses(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormExcLan::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TFormExcLan::BitBtn1Click()
{
    int removed = 0;
    QString error;
    // A number no entry carries is no failure; a delete the database refused is.
    if (!m_desk.removeEntry(Edit1->text(), &removed, &error))
        Messages::error(error);
    // Accepted after an error too; the account screen reads the statement again either way.
    accept();
}
