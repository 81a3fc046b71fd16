#include "RentalScreens.h"

#include "Screens.h"
#include "UnitLocar.h"

void registerRentalScreens()
{
    Screens::add(QStringLiteral("TFormLocar"), Screens::modal<TFormLocar>());
}
