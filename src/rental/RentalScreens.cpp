#include "RentalScreens.h"

#include "Screens.h"
#include "UnitCancel.h"
#include "UnitPromocao.h"
#include "UnitPromocao2.h"
#include "Unitdovolucao2.h"

void registerRentalScreens()
{
    Screens::add(QStringLiteral("TFormPromocao"), Screens::modal<TFormPromocao>());
    Screens::add(QStringLiteral("TFormPromocao2"), Screens::modal<TFormPromocao2>());
    Screens::add(QStringLiteral("TFormDevolucao2"), Screens::modal<TFormDevolucao2>());
    Screens::add(QStringLiteral("TFormCancel"), Screens::modal<TFormCancel>());
}
