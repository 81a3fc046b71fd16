#include "RentalScreens.h"

#include "Screens.h"
#include "UnitGenero.h"
#include "UnitPromocao.h"
#include "UnitPromocao2.h"
#include "UnitTabLocar.h"
#include "UnitTabdata.h"
#include "UnitTipos.h"
#include "Unitforne.h"

void registerRentalScreens()
{
    Screens::add(QStringLiteral("TFormPromocao"), Screens::modal<TFormPromocao>());
    Screens::add(QStringLiteral("TFormPromocao2"), Screens::modal<TFormPromocao2>());
    Screens::add(QStringLiteral("TFormTabData"), Screens::modal<TFormTabData>());
    Screens::add(QStringLiteral("TFormTipos"), Screens::modal<TFormTipos>());
    Screens::add(QStringLiteral("TFormGenero"), Screens::modal<TFormGenero>());
    Screens::add(QStringLiteral("TFormTabLocar"), Screens::modal<TFormTabLocar>());
    Screens::add(QStringLiteral("TFormForne"), Screens::modal<TFormForne>());
}
