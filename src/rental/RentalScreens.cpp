/*
 * Fills the screen registry with every catalog, report and rental form on the rental side. Each
 * form is registered under its class name written as a string, with the entry built by
 * Screens::modal for that class. The function then hands FechaCheckout::create to RentalCheckouts.
 * The key and the class are written separately, so the key text, not the class or header name, is
 * what a lookup has to match.
 */
#include "RentalScreens.h"

#include "RentalCheckout.h"
#include "Screens.h"
#include "UnitCancel.h"
#include "UnitCliente.h"
#include "UnitEditor.h"
#include "UnitEditorA4.h"
#include "UnitEtiqueta.h"
#include "UnitFecha.h"
#include "UnitFilme.h"
#include "UnitGenero.h"
#include "UnitHist.h"
#include "UnitLocados.h"
#include "UnitLocar.h"
#include "UnitMalaDir.h"
#include "UnitMasiLoc.h"
#include "UnitPesquisa.h"
#include "UnitPromocao.h"
#include "UnitPromocao2.h"
#include "UnitRelAniCas.h"
#include "UnitRelCli.h"
#include "UnitRelFor.h"
#include "UnitRelLOc.h"
#include "UnitRelPro.h"
#include "UnitReserva.h"
#include "UnitTabLocar.h"
#include "UnitTabdata.h"
#include "UnitTipos.h"
#include "UnitVerReserva.h"
#include "Unitdovolucao2.h"
#include "Unitforne.h"

// Keys follow the class names, not the header names: TFormMaisLoc comes from UnitMasiLoc.h and
// TFormDevolucao2 from Unitdovolucao2.h.
void registerRentalScreens()
{
    // Each line pairs a literal key with the same class as the template argument, so renaming a
    // form class leaves its key unchanged unless the string is edited too.
    Screens::add(QStringLiteral("TFormPromocao"), Screens::modal<TFormPromocao>());
    Screens::add(QStringLiteral("TFormPromocao2"), Screens::modal<TFormPromocao2>());
    Screens::add(QStringLiteral("TFormHist"), Screens::modal<TFormHist>());
    Screens::add(QStringLiteral("TFormRelLoc"), Screens::modal<TFormRelLoc>());
    Screens::add(QStringLiteral("TFormMaisLoc"), Screens::modal<TFormMaisLoc>());
    Screens::add(QStringLiteral("TFormLocados"), Screens::modal<TFormLocados>());
    Screens::add(QStringLiteral("TFormRelPro"), Screens::modal<TFormRelPro>());
    Screens::add(QStringLiteral("TFormRelCli"), Screens::modal<TFormRelCli>());
    Screens::add(QStringLiteral("TFormRelFor"), Screens::modal<TFormRelFor>());
    Screens::add(QStringLiteral("TFormEtiqueta"), Screens::modal<TFormEtiqueta>());
    Screens::add(QStringLiteral("TFormMalaDir"), Screens::modal<TFormMalaDir>());
    Screens::add(QStringLiteral("TFormRelAniCas"), Screens::modal<TFormRelAniCas>());
    Screens::add(QStringLiteral("TFormTabData"), Screens::modal<TFormTabData>());
    Screens::add(QStringLiteral("TFormTipos"), Screens::modal<TFormTipos>());
    Screens::add(QStringLiteral("TFormGenero"), Screens::modal<TFormGenero>());
    Screens::add(QStringLiteral("TFormTabLocar"), Screens::modal<TFormTabLocar>());
    Screens::add(QStringLiteral("TFormForne"), Screens::modal<TFormForne>());
    Screens::add(QStringLiteral("TFormCliente"), Screens::modal<TFormCliente>());
    Screens::add(QStringLiteral("TFormDevolucao2"), Screens::modal<TFormDevolucao2>());
    Screens::add(QStringLiteral("TFormCancel"), Screens::modal<TFormCancel>());
    Screens::add(QStringLiteral("TFormEditor"), Screens::modal<TFormEditor>());
    Screens::add(QStringLiteral("TFormEditorA4"), Screens::modal<TFormEditorA4>());
    Screens::add(QStringLiteral("TFormLocar"), Screens::modal<TFormLocar>());
    Screens::add(QStringLiteral("TFormFilme"), Screens::modal<TFormFilme>());
    Screens::add(QStringLiteral("TFormPesquisa"), Screens::modal<TFormPesquisa>());
    Screens::add(QStringLiteral("TFormReserva"), Screens::modal<TFormReserva>());
    // The checkout factory is passed as a function pointer, after the screens are registered.
    Screens::add(QStringLiteral("TFormVerReserva"), Screens::modal<TFormVerReserva>());
    // The rental screen's "[F5]" takes its payment here.
    RentalCheckouts::set(&FechaCheckout::create);
}
