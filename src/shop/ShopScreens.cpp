#include "ShopScreens.h"

#include "shell/Screens.h"
#include "cash/UnitFecDia.h"
#include "payables/UnitCadDupX.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
    Screens::add(QStringLiteral("TFormCadDupX"), Screens::modal<TFormCadDupX>());
}
