#include "RentalScreens.h"

#include "Screens.h"
#include "UnitCancel.h"
#include "UnitFilme.h"
#include "UnitGenero.h"
#include "UnitHist.h"
#include "UnitLocados.h"
#include "UnitMasiLoc.h"
#include "UnitPesquisa.h"
#include "UnitPromocao.h"
#include "UnitPromocao2.h"
#include "UnitRelCli.h"
#include "UnitRelFor.h"
#include "UnitRelLOc.h"
#include "UnitRelPro.h"
#include "UnitTabLocar.h"
#include "UnitTabdata.h"
#include "UnitTipos.h"
#include "UnitVerReserva.h"
#include "Unitdovolucao2.h"
#include "Unitforne.h"

void registerRentalScreens()
{
    Screens::add(QStringLiteral("TFormPromocao"), Screens::modal<TFormPromocao>());
    Screens::add(QStringLiteral("TFormPromocao2"), Screens::modal<TFormPromocao2>());
    Screens::add(QStringLiteral("TFormHist"), Screens::modal<TFormHist>());
    Screens::add(QStringLiteral("TFormRelLoc"), Screens::modal<TFormRelLoc>());
    Screens::add(QStringLiteral("TFormMaisLoc"), Screens::modal<TFormMaisLoc>());
    Screens::add(QStringLiteral("TFormLocados"), Screens::modal<TFormLocados>());
    Screens::add(QStringLiteral("TFormRelPro"), Screens::modal<TFormRelPro>());
    Screens::add(QStringLiteral("TFormRelCli"), Screens::modal<TFormRelCli>());
    Screens::add(QStringLiteral("TFormRelFor"), Screens::modal<TFormRelFor>());
    Screens::add(QStringLiteral("TFormTabData"), Screens::modal<TFormTabData>());
    Screens::add(QStringLiteral("TFormTipos"), Screens::modal<TFormTipos>());
    Screens::add(QStringLiteral("TFormGenero"), Screens::modal<TFormGenero>());
    Screens::add(QStringLiteral("TFormTabLocar"), Screens::modal<TFormTabLocar>());
    Screens::add(QStringLiteral("TFormForne"), Screens::modal<TFormForne>());
    Screens::add(QStringLiteral("TFormDevolucao2"), Screens::modal<TFormDevolucao2>());
    Screens::add(QStringLiteral("TFormCancel"), Screens::modal<TFormCancel>());
    Screens::add(QStringLiteral("TFormFilme"), Screens::modal<TFormFilme>());
    Screens::add(QStringLiteral("TFormPesquisa"), Screens::modal<TFormPesquisa>());
    Screens::add(QStringLiteral("TFormVerReserva"), Screens::modal<TFormVerReserva>());
}
