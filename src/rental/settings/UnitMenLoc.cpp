/*
 * The rental ticket's message editor; the base class loads and writes mensaloc.INI.
 */
#include "settings/UnitMenLoc.h"

TFormMenLoc::TFormMenLoc(QWidget *parent)
    : TicketMessageEditor(fileName(), QStringLiteral("Mensagem Locação"), parent)
{
    setObjectName(QStringLiteral("FormMenLoc"));
}
