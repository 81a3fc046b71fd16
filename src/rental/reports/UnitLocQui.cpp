/*
 * Builds the copies-out report form over TabLocarFic: the base form gets Letter pages, three
 * export formats and the company header with its title, then four columns are placed.
 */
#include "reports/UnitLocQui.h"

TFormLocQui::TFormLocQui(Dataset *tabLocarFic, Dataset *tabEmpresa)
    : ReportForm(tabLocarFic, tabEmpresa, PageSetup::letter(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 CompanyHeader::spec(QStringLiteral("Relatorio de Produtos Locados"), tabEmpresa, true))
{
    // Controle alone is right-aligned with the format "0"; the numbers place each column, and none
    // of them overlap.
    addColumns({{QStringLiteral("Controle"), QStringLiteral("CONTROLE"), 0, 18, Qt::AlignRight, QStringLiteral("0")},
                {QStringLiteral("Data"), QStringLiteral("DATA"), 22, 18},
                {QStringLiteral("Cliente"), QStringLiteral("CliNome"), 42, 60},
                {QStringLiteral("Produto"), QStringLiteral("NomeFilme"), 105, 90}});
}
