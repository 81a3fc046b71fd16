#pragma once
#include "payables/PayablesListings.h"
#include "printing/ReportForm.h"

// The report of the payables listings, one form for the four (its heading
// and the date it groups by come from the listing): A4, portrait, over the
// titles as payablesListingRows reads them; a group per day of the
// listing's date with "TOTAL DO DIA", and "TOTAL GERAL" at the end. Totals
// are kept in cents and start from zero at each run, so printing from the
// preview totals afresh.
class TFormRelPagarQui : public ReportForm
{
public:
    TFormRelPagarQui(const PayablesListing &listing, Dataset *titles);
    // "PERIODO": the two dates as typed, joined by " A ".
    void SetPeriodo(const QString &first, const QString &last);

private:
    qint64 cents(const QString &field) const;
};
