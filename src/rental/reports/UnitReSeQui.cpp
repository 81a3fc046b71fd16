/*
 * Builds the reserved-titles form over TabReserva: Letter pages, text, rich-text and spreadsheet
 * export, the company header, then five columns; Produto and Cliente print the looked-up names
 * from the reservation rows.
 */
#include "reports/UnitReSeQui.h"

TFormReSeQui::TFormReSeQui(Dataset *tabReserva, Dataset *tabEmpresa)
    : ReportForm(tabReserva, tabEmpresa, PageSetup::letter(), ExportFormat::Text | ExportFormat::RichText | ExportFormat::Spreadsheet,
                 CompanyHeader::spec(QStringLiteral("Relatorio de Filmes Reservados"), tabEmpresa, true))
{
    addColumns({{QStringLiteral("Controle"), QStringLiteral("CODIGO"), 0, 26, Qt::AlignRight},
                {QStringLiteral("Produto"), QStringLiteral("Nome"), 30, 58},
                {QStringLiteral("Cliente"), QStringLiteral("Cliente"), 91, 58},
                {QStringLiteral("Data"), QStringLiteral("DATA"), 152, 16},
                {QStringLiteral("Observação"), QStringLiteral("OBS"), 170, 26}});
}
