#include "RentalScreens.h"

#include "Screens.h"
#include "UnitEditor.h"
#include "UnitEditorA4.h"
#include "UnitHist.h"
#include "UnitLocados.h"
#include "UnitMasiLoc.h"
#include "UnitPromocao.h"
#include "UnitPromocao2.h"
#include "UnitRelCli.h"
#include "UnitRelFor.h"
#include "UnitRelLOc.h"
#include "UnitRelPro.h"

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
    Screens::add(QStringLiteral("TFormEditor"), Screens::modal<TFormEditor>());
    Screens::add(QStringLiteral("TFormEditorA4"), Screens::modal<TFormEditorA4>());
}
