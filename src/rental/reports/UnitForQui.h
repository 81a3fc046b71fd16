#pragma once
#include "printing/ReportForm.h"

// The suppliers listing form: A4, portrait, two lines per supplier. It
// opens TabForne (in code order) and TabEmpresa; when freed it sets
// TabForne's order back to "Codigo" and closes both.
class TFormForQui : public ReportForm
{
public:
    TFormForQui(Dataset *tabForne, Dataset *tabEmpresa);
    ~TFormForQui() override;
};
