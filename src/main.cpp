#include "RentalScreens.h"
#include "ShopScreens.h"
#include "base/ProgramExit.h"
#include "database/UnitLogon.h"
#include "widgets/Application.h"

int main(int argc, char **argv)
{
    // Before any thread starts: a signal during start-up waits for the
    // program's own handler.
    ProgramExit::holdSignals();
    Application app(argc, argv);
    registerRentalScreens();
    registerShopScreens();
    return runDravune(app);
}
