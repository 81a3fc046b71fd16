#pragma once

// The catalog and rental screens the main window's commands open, into the
// screen registry (one line per screen, by its form class).
void registerRentalScreens();
