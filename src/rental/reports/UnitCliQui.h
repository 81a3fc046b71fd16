#pragma once
#include "printing/ReportForm.h"

// The customers listing form: A4, portrait, two lines per customer. It
// opens TabCliente (in code order) and TabEmpresa, and closes both when freed.
class TFormCliQui : public ReportForm
{
public:
    TFormCliQui(Dataset *tabCliente, Dataset *tabEmpresa);
    ~TFormCliQui() override;
};
