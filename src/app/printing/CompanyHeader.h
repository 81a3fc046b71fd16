#pragma once
#include "report/ReportHeaderBlock.h"

class Dataset;

// The company block of the store's report page headers: the captions
// beside the fields of the company row (TabEmpresa), placed through the
// shared header block.
namespace CompanyHeader {
ReportHeaderLine line(Dataset *empresa, const QString &caption, const QString &field);
// caption beside the city and the state on one line: "CAMPINAS - SP".
ReportHeaderLine cityLine(Dataset *empresa, const QString &caption);
// "EMPRESA", "ENDEREÇO", "CIDADE", "ESTADO" and, when asked, "CNPJ".
QList<ReportHeaderLine> lines(Dataset *empresa, bool withCnpj);
// A page header titled title over the company row, with "DATA" and the date and time.
ReportHeaderSpec spec(const QString &title, Dataset *empresa, bool withCnpj);
// The shorter one of the shop's sales reports: "EMPRESA", "ENDEREÇO",
// "CIDADE" with the state beside it and "CNPJ", no date.
ReportHeaderSpec cityStateSpec(const QString &title, Dataset *empresa);
}
