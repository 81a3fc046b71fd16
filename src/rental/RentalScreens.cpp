#include "RentalScreens.h"

#include "Screens.h"
#include "UnitPromocao.h"
#include "UnitPromocao2.h"

void registerRentalScreens()
{
    Screens::add(QStringLiteral("TFormPromocao"), Screens::modal<TFormPromocao>());
    Screens::add(QStringLiteral("TFormPromocao2"), Screens::modal<TFormPromocao2>());
}
