#pragma once
#include "counter/RentalRules.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The dialog of one promotion by number of rentals, shown when a copy
// added to the cart makes the customer's counter reach its count (a
// notice: only "Ciente da Promocao") or pass it (an offer). It decides
// nothing itself: "&Conceder Promoção" closes it granted, and the rental
// screen moves the counters.
class PromotionDialog : public QDialog
{
    Q_OBJECT
public:
    bool granted() const { return m_granted; }

    QLabel *LabelDescricao = nullptr;
    QLabel *LabelProgramada = nullptr;
    QLabel *LabelAdquiridas = nullptr;
    QPushButton *BitBtn1 = nullptr; // "&Conceder Promoção"
    QPushButton *BitBtn2 = nullptr; // "&Não Conceder Promoção" or "Ciente da Promocao"

protected:
    PromotionDialog(int number, const RentalRules::PromotionPrompt &prompt, QWidget *parent);

private:
    bool m_granted = false;
};
