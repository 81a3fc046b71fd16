#include "ShopScreens.h"

#include "shell/Screens.h"
#include "cash/UnitAbrFec.h"
#include "cash/UnitFecDia.h"
#include "cash/UnitModVen.h"
#include "sale/UnitLcProd.h"
#include "stock/UnitMovEst.h"
#include "stock/UnitProd.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
    Screens::add(QStringLiteral("TFormModVen"), Screens::modal<TFormModVen>());
    Screens::add(QStringLiteral("TFormAbrFec"), Screens::modal<TFormAbrFec>());
    Screens::add(QStringLiteral("TFormLcPro"), Screens::modal<TFormLcPro>());
    Screens::add(QStringLiteral("TFormProd"), Screens::modal<TFormProd>());
    Screens::add(QStringLiteral("TFormMovEst"), Screens::modal<TFormMovEst>());
}
