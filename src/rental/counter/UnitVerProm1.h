#pragma once
#include "counter/PromotionDialog.h"

// ": Promoção Ativada - Promoção 01 :", the dialog of promotion 1.
class TFormVerProm1 : public PromotionDialog
{
    Q_OBJECT
public:
    explicit TFormVerProm1(const RentalRules::PromotionPrompt &prompt, QWidget *parent = nullptr)
        : PromotionDialog(1, prompt, parent)
    {
    }
};
