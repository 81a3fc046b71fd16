#pragma once
#include "counter/PromotionDialog.h"

// ": Promoção Ativada - Promoção 02 :", the dialog of promotion 2.
class TFormVerProm2 : public PromotionDialog
{
    Q_OBJECT
public:
    explicit TFormVerProm2(const RentalRules::PromotionPrompt &prompt, QWidget *parent = nullptr)
        : PromotionDialog(2, prompt, parent)
    {
    }
};
