#include "ShopScreens.h"

#include "shell/Screens.h"
#include "cash/UnitFecDia.h"
#include "cash/UnitFechaVenda.h"
#include "cash/UnitVenDia.h"
#include "stock/UnitFicMov.h"
#include "stock/UnitImpRap.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
    Screens::add(QStringLiteral("TFormFechavenda"), Screens::modal<TFormFechavenda>());
    Screens::add(QStringLiteral("TFormVenDia"), Screens::modal<TFormVenDia>());
    Screens::add(QStringLiteral("TFormFicMov"), Screens::modal<TFormFicMov>());
    Screens::add(QStringLiteral("TFormImpRap"), Screens::modal<TFormImpRap>());
}
