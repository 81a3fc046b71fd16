#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class MemDataset;
class QWidget;
struct CouponSettings;

// What the sale screen hands the sale closing when "&Fechar Venda [F5]" is
// pressed, only for a sale with lines, a code box left empty and an open
// cash desk. The lines are the data module's TabPedido, in Linha order:
// Linha, Codigo (the product code, or the code typed for a product not in
// the file), Nome, Quantidade (exact, a scale label's too), Valor (the unit
// price, to the cent) and Vendedor (1). The total is what the screen shows:
// the sum of each line's SaleDesk::lineCents. The data module's TabCliente
// and TabProd are open in Codigo order, TabEmpresa open, TabVendedor on
// seller 1. The coupon message is CouponMessage's (Comanda.INI).
struct OpenSale
{
    MemDataset *lines = nullptr;
    int cashNumber = 0;      // the open cash desk, never 0 here
    qint64 totalCents = 0;
    QString totalText;       // "2345,60", as the total shows it, trimmed
    int seller = 1;
    const CouponSettings *coupon = nullptr; // Cupom.INI as in force now
};

// The closing of one sale. The sale screen creates one per F5 and calls
// close(). A sale booked or given up ("&Retornar") is discarded afterwards;
// one the operator left the closing with otherwise (Escape, the close box),
// or that the closing could not book for a reason the sale screen must mend
// first (the cash desk closed meanwhile on another counter), keeps its lines.
class SaleCloser
{
public:
    enum class End {
        Booked,   // written: the lines go
        Returned, // given up: the lines go, nothing written
        Kept,     // not written, and the lines stay to be closed again
    };
    virtual ~SaleCloser() = default;
    virtual End close(const OpenSale &sale, QWidget *parent) = 0;
};

// Where the sale screen gets its closing. The closing screen registers its
// own; until one is registered F5 tells that the closing is not available
// and the lines stay.
namespace SaleClosings {
using Factory = std::function<std::unique_ptr<SaleCloser>()>;
void set(Factory factory); // an empty factory: none
bool available();
std::unique_ptr<SaleCloser> create(); // null when none is registered
}
