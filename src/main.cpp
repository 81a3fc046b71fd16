#include "RentalScreens.h"
#include "ShopScreens.h"
#include "database/UnitLogon.h"
#include "widgets/Application.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    registerRentalScreens();
    registerShopScreens();
    return runDravune(app);
}
