#include "ShopScreens.h"

#include "shell/Screens.h"
#include "cash/UnitAbrFec.h"
#include "cash/UnitFecDia.h"
#include "cash/UnitModVen.h"
#include "sale/UnitFatura.h"
#include "sale/UnitLcProd.h"
#include "sale/UnitMenComanda.h"
#include "sale/UnitSetCup.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
    Screens::add(QStringLiteral("TFormModVen"), Screens::modal<TFormModVen>());
    Screens::add(QStringLiteral("TFormAbrFec"), Screens::modal<TFormAbrFec>());
    Screens::add(QStringLiteral("TFormLcPro"), Screens::modal<TFormLcPro>());
    Screens::add(QStringLiteral("TFormFatura"), Screens::modal<TFormFatura>());
    Screens::add(QStringLiteral("TFormSetCup"), Screens::modal<TFormSetCup>());
    Screens::add(QStringLiteral("TFormMenComanda"), Screens::modal<TFormMenComanda>());
}
