#pragma once
#include "counter/PromotionDialog.h"

// ": Promoção Ativada - Promoção 03 :", the dialog of promotion 3.
class TFormVerProm3 : public PromotionDialog
{
    Q_OBJECT
public:
    explicit TFormVerProm3(const RentalRules::PromotionPrompt &prompt, QWidget *parent = nullptr)
        : PromotionDialog(3, prompt, parent)
    {
    }
};
