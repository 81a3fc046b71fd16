#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class QueryDataset;

// The four listings of the payable titles of a period: one dialog and one
// report, told apart by this table. Each lists the titles whose own date
// (settlement, issue or due date) falls in the period, grouped by that
// date with a total per day and a grand total.
enum class PayablesListingKind { Settled, Issued, Due, BySupplier };

struct PayablesListing
{
    PayablesListingKind kind;
    QString formClass;     // the screen's name in the registry ("TFormRelBaixaX")
    QString menuText;      // its entry in the menu "&F-C. Pagar"
    QString caption;       // the dialog's caption
    QString titleLine;     // the line at the top of the dialog
    QString supplierLabel; // the supplier code's label; empty: no supplier code
    bool supplierButton;   // the supplier finder beside the code
    bool badCodeCloses;    // leaving the code with no number in it closes the dialog
    bool kindList;         // the settlement-kind list ("000 Todos" first)
    bool stateBox;         // "So em aberto", "Baixados", "Todos"
    QString dateColumn;    // the date of the period and of the groups
    QString groupCaption;  // beside the date at the head of each day
    QString heading;       // the report's page heading
    bool staysOpen;        // the dialog stays for another report
};

const QList<PayablesListing> &payablesListings();
const PayablesListing &payablesListing(PayablesListingKind kind);

// What the titles of a listing are chosen by.
struct PayablesFilter
{
    enum class State { Open, Settled, All };
    QDate first, last;    // both included
    int supplier = 0;     // 0: every supplier
    int kind = 0;         // 0: every settlement kind
    State state = State::Open;
};

// The titles of the listing in one forward-only statement over the index of
// its date: in date order, titles of one day in number order (as text, so
// "10" comes before "9"). Only the filters the listing has are applied.
std::unique_ptr<QueryDataset> payablesListingRows(const QSqlDatabase &db, const PayablesListing &listing,
                                                  const PayablesFilter &filter);
