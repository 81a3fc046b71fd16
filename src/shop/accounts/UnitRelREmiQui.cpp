/*
 * Builds the statement report over TabBalancete. The header holds the company line and a "CLIENTE"
 * line with no text, which SetCliente fills. Six columns show the work table's fields.
 */
#include "accounts/UnitRelREmiQui.h"

namespace {
ReportHeaderSpec headerSpec(Dataset *empresa)
{
    ReportHeaderSpec spec;
    spec.title = QStringLiteral("Contas a Receber - Relatório de Conta Corrente - Cliente");
    spec.rowSource = empresa;
    ReportHeaderLine cliente;
    cliente.caption = QStringLiteral("CLIENTE");
    spec.lines = {CompanyHeader::line(empresa, QStringLiteral("EMPRESA"), QStringLiteral("Empresa")), cliente};
    return spec;
}
}

TFormRelREmiQui::TFormRelREmiQui(Dataset *tabBalancete, Dataset *tabEmpresa)
    : ReportForm(tabBalancete, tabEmpresa, PageSetup::a4(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 headerSpec(tabEmpresa))
{
    const QString cents = QStringLiteral("0.00");
    // The captions differ from the fields they print: "Débito" prints Valor, "Crédito" prints
    // Custo and "Saldo Devedor" prints Juros, each of these three with two decimals.
    addColumns({{QStringLiteral("Data"), QStringLiteral("DATA"), 0, 18},
                {QStringLiteral("Historico"), QStringLiteral("Historico"), 20, 50},
                {QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), 72, 20},
                {QStringLiteral("Débito"), QStringLiteral("Valor"), 94, 25, Qt::AlignRight, cents},
                {QStringLiteral("Crédito"), QStringLiteral("Custo"), 121, 25, Qt::AlignRight, cents},
                {QStringLiteral("Saldo Devedor"), QStringLiteral("Juros"), 148, 30, Qt::AlignRight, cents}});
}

void TFormRelREmiQui::SetCliente(const QString &line)
{
    // Finds the line by the caption set in headerSpec, so the two strings must stay equal.
    header().value(QStringLiteral("CLIENTE"))->setText(line);
}
