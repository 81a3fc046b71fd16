#pragma once
// The fixture is shared by the tests of every area from tests/support; this
// name stays for tests that include it from here.
#include "../support/AccountsFixture.h"
