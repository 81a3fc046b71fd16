#include "ShopScreens.h"

#include "Screens.h"
#include "UnitFecDia.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
}
