#include "ShopScreens.h"

#include "shell/Screens.h"
#include "cash/UnitFecDia.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
}
