/*
 * Builds the copies listing form over TabLocacao with Letter pages and five export formats. Six
 * columns end with a right-aligned Custo and Valor, and a summary band shows the two totals by
 * reading the running sums of CUSTO and VLR.
 */
#include "reports/UnitRelProQui.h"

TFormRelProQui::TFormRelProQui(Dataset *tabLocacao, Dataset *tabEmpresa)
    : ReportForm(tabLocacao, tabEmpresa, PageSetup::letter(),
                 ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText | ExportFormat::Pdf | ExportFormat::Html,
                 CompanyHeader::spec(QStringLiteral("Relação dos Produtos Cadastrados"), tabEmpresa, true))
{
    addColumns({{QStringLiteral("Controle"), QStringLiteral("CODIGO"), 0, 22},
                {QStringLiteral("Gênero"), QStringLiteral("NomeGenero"), 24, 30},
                {QStringLiteral("Tipo"), QStringLiteral("NomeTipo"), 56, 25},
                {QStringLiteral("Produto"), QStringLiteral("NOME"), 83, 65},
                {QStringLiteral("Custo"), QStringLiteral("CUSTO"), 150, 22, Qt::AlignRight, QStringLiteral("0.00")},
                {QStringLiteral("Valor"), QStringLiteral("VLR"), 174, 21.9, Qt::AlignRight, QStringLiteral("0.00")}});
    // The sums are kept in members so that the summary's value callbacks, TotalCusto and
    // TotalValor can all read them.
    m_custo = addSum(QStringLiteral("CUSTO"));
    m_valor = addSum(QStringLiteral("VLR"));
    ReportBand *summary = m_report.summary();
    summary->setHeight(LineHeight + 3);
    // The rule starts at 150 and is 45.9 wide, so it spans both money columns: Custo runs from 150
    // with width 22, and Valor ends at 174 + 21.9 = 195.9 = 150 + 45.9.
    summary->addLine({150, 0.5, 45.9, 0});
    summary->addText({0, 1.5, 30, LineHeight}, QStringLiteral("Total"));
    summary->addValue({150, 1.5, 22, LineHeight}, [this] { return m_custo->value(); }, QStringLiteral("0.00"), Qt::AlignRight);
    summary->addValue({174, 1.5, 21.9, LineHeight}, [this] { return m_valor->value(); }, QStringLiteral("0.00"), Qt::AlignRight);
}
