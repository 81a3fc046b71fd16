#pragma once
#include "settings/TicketMessageEditor.h"

// "Mensagem Devolução": the lines at the foot of the return ticket, kept in
// MensaDev.INI.
class TFormMenDev : public TicketMessageEditor
{
    Q_OBJECT
public:
    static QString fileName() { return QStringLiteral("MensaDev.INI"); }
    explicit TFormMenDev(QWidget *parent = nullptr);
};
