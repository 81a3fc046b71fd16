/*
 * Builds the dialog for one promotion by number of rentals, showing its description and its
 * programmed and acquired rental counts. Granting sets m_granted, writes "S" to the shared
 * PromotionGranted and accepts; the other button writes "N" and rejects. At any step other than
 * Offer, only that second button shows, as an acknowledgement. The constructor is protected, so
 * the dialog is built only through a derived class.
 */
#include "counter/PromotionDialog.h"

#include "base/Format.h"
#include "widgets/Input.h"
#include "shell/SharedState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PromotionDialog::PromotionDialog(int number, const RentalRules::PromotionPrompt &prompt, QWidget *parent)
    : QDialog(parent)
{
    // Each promotion number gets its own object name, for example FormVerProm3, while the title
    // pads the number to two digits, giving "Promoção 03".
    setObjectName(QStringLiteral("FormVerProm%1").arg(number));
    setWindowTitle(QStringLiteral(": Promoção Ativada - Promoção %1 :").arg(number, 2, 10, QLatin1Char('0')));
    // Counts are shown with at least three digits through the "000" pattern.
    const auto count = [](int n) { return Format::formatFloat(QStringLiteral("000"), n); };
    LabelDescricao = new QLabel(prompt.description, this);
    QFont bold = LabelDescricao->font();
    bold.setBold(true);
    LabelDescricao->setFont(bold);
    LabelProgramada = new QLabel(count(prompt.programmed), this);
    LabelAdquiridas = new QLabel(count(prompt.acquired), this);
    LabelProgramada->setFont(bold);
    LabelAdquiridas->setFont(bold);
    BitBtn1 = new QPushButton(QStringLiteral("&Conceder Promoção"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Não Conceder Promoção"), this);
    for (QPushButton *b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        // Enter on a focused button presses it.
        Input::enterPresses(b);
    }

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Descrição da Promoção"), this), 0, 0, 1, 2);
    grid->addWidget(LabelDescricao, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Locações Programada"), this), 2, 0);
    grid->addWidget(LabelProgramada, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Locações adquiridas"), this), 3, 0);
    grid->addWidget(LabelAdquiridas, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        m_granted = true;
        // PromotionGranted is shared state, so a caller can read the choice after the dialog is
        // gone.
        PromotionGranted = QStringLiteral("S");
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        PromotionGranted = QStringLiteral("N");
        reject();
    });
    // For a notice, the grant button is hidden, and the relabelled second button still rejects and
    // writes "N".
    if (prompt.step != RentalRules::PromotionStep::Offer) {
        BitBtn2->setText(QStringLiteral("Ciente da Promocao"));
        BitBtn1->hide();
    }
    // The focus line below uses isVisibleTo because the dialog is not shown yet. Promotion 1
    // focuses the grant button when it is visible; every other case focuses the second button.
    setMinimumWidth(420);
    (number == 1 && BitBtn1->isVisibleTo(this) ? BitBtn1 : BitBtn2)->setFocus();
}
