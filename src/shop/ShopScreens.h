#pragma once

// The shop, cash-desk and account screens the main window's commands open,
// into the screen registry (one line per screen, by its form class).
void registerShopScreens();
