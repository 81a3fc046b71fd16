#include "ShopScreens.h"

#include "shell/Screens.h"
#include "accounts/UnitCadDup.h"
#include "cash/UnitFecDia.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
    Screens::add(QStringLiteral("TFormCadDup"), Screens::modal<TFormCadDup>());
}
