#pragma once
#include "printing/ReportForm.h"

// The A4 rental contract of one customer: Letter paper, portrait, 10 mm
// margins. The page header names the store and the date; the column header
// holds the whole contract (the customer's data, the photo and the text of
// contratoA4.doc, which runs over as many pages as it needs); the summary
// draws a rule across the page. The rows are TabCliente filtered to the
// customer; TabEmpresa is open while the form lives.
class TFormCliQui2 : public ReportForm
{
public:
    TFormCliQui2(Dataset *tabCliente, Dataset *tabEmpresa, int customerCode);

    ReportImage *QRImage1 = nullptr;       // the photo, 120 x 160 at the top right
    ReportRichText *QRRichText1 = nullptr; // the contract's text

    static constexpr double PhotoWidth = 31.75;  // 120 pixels of the layout
    static constexpr double PhotoHeight = 42.33; // 160 pixels
};
