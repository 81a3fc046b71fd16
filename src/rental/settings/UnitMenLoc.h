#pragma once
#include "settings/TicketMessageEditor.h"

// "Mensagem Locação": the lines at the foot of the rental ticket, kept in
// mensaloc.INI.
class TFormMenLoc : public TicketMessageEditor
{
    Q_OBJECT
public:
    static QString fileName() { return QStringLiteral("mensaloc.INI"); }
    explicit TFormMenLoc(QWidget *parent = nullptr);
};
