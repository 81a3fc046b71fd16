#include "ShopScreens.h"

#include "shell/Screens.h"
#include "accounts/UnitCadDup.h"
#include "accounts/UnitRelBaixa.h"
#include "accounts/UnitRelEmi.h"
#include "cash/UnitFecDia.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
    Screens::add(QStringLiteral("TFormCadDup"), Screens::modal<TFormCadDup>());
    Screens::add(QStringLiteral("TFormRelBaixa"), Screens::modal<TFormRelBaixa>());
    Screens::add(QStringLiteral("TFormRelEmi"), Screens::modal<TFormRelEmi>());
}
