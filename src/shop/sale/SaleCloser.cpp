/*
 * Keeps the single registered closing factory in a function-local static that set, available and
 * create all share.
 */
#include "sale/SaleCloser.h"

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
std::unique_ptr<SaleCloser> create() { return factory() ? factory()() : nullptr; }
}
