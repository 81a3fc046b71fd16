/*
 * The return ticket's message editor; the base class loads and writes MensaDev.INI.
 */
#include "settings/UnitMenDev.h"

TFormMenDev::TFormMenDev(QWidget *parent)
    : TicketMessageEditor(fileName(), QStringLiteral("Mensagem Devolução"), parent)
{
    setObjectName(QStringLiteral("FormMenDev"));
}
