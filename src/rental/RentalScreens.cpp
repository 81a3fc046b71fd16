#include "RentalScreens.h"

#include "Screens.h"

void registerRentalScreens()
{
}
