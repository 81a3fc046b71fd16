/*
 * Resets the shared SupervisorOk flag to N, runs the access dialog modally, and confirms only if
 * the flag then reads S.
 */
#include "UnitAcessos.h"

#include "Dataset.h"
#include "Messages.h"
#include "Passwords.h"
#include "SharedState.h"

bool confirmSupervisor(QWidget *parent)
{
    SupervisorOk = QStringLiteral("N");
    {
        TFormAcessos dialog(parent);
        dialog.exec();
    }
    return SupervisorOk == QLatin1String("S");
}
