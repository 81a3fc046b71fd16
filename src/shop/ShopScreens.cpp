#include "ShopScreens.h"

#include "Screens.h"

void registerShopScreens()
{
}
