#include "RentalScreens.h"
#include "ShopScreens.h"
#include "database/UnitLogon.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    registerRentalScreens();
    registerShopScreens();
    return runDravune(app);
}
