#include "ShopScreens.h"

#include "shell/Screens.h"
#include "cash/UnitAbrFec.h"
#include "cash/UnitFecDia.h"
#include "cash/UnitModVen.h"
#include "sale/UnitLcProd.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
    Screens::add(QStringLiteral("TFormModVen"), Screens::modal<TFormModVen>());
    Screens::add(QStringLiteral("TFormAbrFec"), Screens::modal<TFormAbrFec>());
    Screens::add(QStringLiteral("TFormLcPro"), Screens::modal<TFormLcPro>());
}
