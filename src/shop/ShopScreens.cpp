/*
 * Registers the shop, cash-desk and account screens with the Screens registry under their form
 * class names, so a command that opens a screen by name gets the matching dialog. Most entries use
 * Screens::modal for a single form type. The payables listings share one dialog class, built with
 * each listing's kind. The sale closing is handed to SaleClosings rather than registered as a
 * screen.
 */
#include "ShopScreens.h"

#include "shell/Screens.h"
#include "accounts/UnitCadDup.h"
#include "accounts/UnitRelBaixa.h"
#include "accounts/UnitRelEmi.h"
#include "cash/UnitAbrFec.h"
#include "cash/UnitFecDia.h"
#include "cash/UnitFechaVenda.h"
#include "cash/UnitModVen.h"
#include "cash/UnitVenDia.h"
#include "payables/PayablesListings.h"
#include "payables/UnitCadDupX.h"
#include "payables/UnitFicMovX.h"
#include "payables/UnitRelPagarX.h"
#include "sale/UnitFatura.h"
#include "sale/UnitFecVen.h"
#include "sale/UnitLcProd.h"
#include "sale/UnitMenComanda.h"
#include "sale/UnitSetCup.h"
#include "stock/UnitFicMov.h"
#include "stock/UnitImpRap.h"
#include "stock/UnitMovEst.h"
#include "stock/UnitProd.h"

void registerShopScreens()
{
    Screens::add(QStringLiteral("TFormFecDia"), Screens::modal<TFormFecDia>());
    Screens::add(QStringLiteral("TFormModVen"), Screens::modal<TFormModVen>());
    Screens::add(QStringLiteral("TFormAbrFec"), Screens::modal<TFormAbrFec>());
    Screens::add(QStringLiteral("TFormLcPro"), Screens::modal<TFormLcPro>());
    Screens::add(QStringLiteral("TFormCadDup"), Screens::modal<TFormCadDup>());
    Screens::add(QStringLiteral("TFormRelBaixa"), Screens::modal<TFormRelBaixa>());
    Screens::add(QStringLiteral("TFormRelEmi"), Screens::modal<TFormRelEmi>());
    Screens::add(QStringLiteral("TFormFechavenda"), Screens::modal<TFormFechavenda>());
    Screens::add(QStringLiteral("TFormVenDia"), Screens::modal<TFormVenDia>());
    Screens::add(QStringLiteral("TFormFicMov"), Screens::modal<TFormFicMov>());
    Screens::add(QStringLiteral("TFormImpRap"), Screens::modal<TFormImpRap>());
    Screens::add(QStringLiteral("TFormCadDupX"), Screens::modal<TFormCadDupX>());
    Screens::add(QStringLiteral("TFormFicMovX"), Screens::modal<TFormFicMovX>());
    // The four payables listings: one dialog, told apart by the listing.
    for (const PayablesListing &listing : payablesListings())
        Screens::add(listing.formClass, [kind = listing.kind](QWidget *parent) {
            // The dialog lives on the stack, and exec blocks until it is closed.
            TFormRelPagarX form(kind, parent);
            form.exec();
        });
    Screens::add(QStringLiteral("TFormProd"), Screens::modal<TFormProd>());
    Screens::add(QStringLiteral("TFormMovEst"), Screens::modal<TFormMovEst>());
    Screens::add(QStringLiteral("TFormFatura"), Screens::modal<TFormFatura>());
    // The sale screen's F5 hands its sale to this closing.
    SaleClosings::set(&FecVenCloser::create);
    Screens::add(QStringLiteral("TFormSetCup"), Screens::modal<TFormSetCup>());
    Screens::add(QStringLiteral("TFormMenComanda"), Screens::modal<TFormMenComanda>());
}
