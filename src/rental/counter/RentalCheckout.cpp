#include "counter/RentalCheckout.h"

namespace {

// No payment screen: the rental is booked with no rows of its own.
class DirectCheckout : public RentalCheckout
{
public:
    bool take(const RentalSummary &, QWidget *) override { return true; }
};

RentalCheckouts::Factory &registered()
{
    static RentalCheckouts::Factory factory;
    return factory;
}

}

namespace RentalCheckouts {

void set(Factory factory) { registered() = std::move(factory); }

std::unique_ptr<RentalCheckout> create()
{
    if (registered())
        if (auto checkout = registered()())
            return checkout;
    return std::make_unique<DirectCheckout>();
}

}
