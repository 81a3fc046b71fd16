#include "sale/SaleClosing.h"

namespace {
SaleClosings::Factory &factory()
{
    static SaleClosings::Factory f;
    return f;
}
}

namespace SaleClosings {
void set(Factory f) { factory() = std::move(f); }
bool available() { return bool(factory()); }
std::unique_ptr<SaleClosing> create() { return factory() ? factory()() : nullptr; }
}
