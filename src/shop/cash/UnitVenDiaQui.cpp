/*
 * Report form over the filtered sales table. It prints one line per sale in five columns, a
 * caption line for the cash number under the company block, and a summary with the total. A sum on
 * the main section keeps the total, and the summary reads it back.
 */
#include "cash/UnitVenDiaQui.h"

#include "base/Amount.h"
#include "data/Dataset.h"

namespace {

constexpr double ValueLeft = 160, ValueWidth = 35.9;

}

TFormVenDiaQui::TFormVenDiaQui(Dataset *tabFatura, Dataset *tabEmpresa)
    : ReportForm(tabFatura, tabEmpresa, PageSetup::letter(), ExportFormat::Spreadsheet | ExportFormat::RichText | ExportFormat::Text,
                 CompanyHeader::cityStateSpec(QStringLiteral("RELATÓRIO DE VENDA"), tabEmpresa))
{
    previewOptions.maximized = true;
    previewOptions.stayOnTop = true;
    previewOptions.zoom = PreviewZoom::PageWidth;

    ReportBand *head = m_report.pageHeader();
    // Left empty here; SetCaixa fills it after construction, before the report is shown.
    m_caixa = head->addText({0, m_header.height, 100, LineHeight}, QString());
    head->setHeight(m_header.height + LineHeight + 1);

    addColumns({{QStringLiteral("NOTA"), QStringLiteral("NOTA"), 0, 22},
                {QStringLiteral("DATA"), QStringLiteral("DATA"), 24, 18},
                {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 44, 80},
                {QStringLiteral("VENDEDOR"), QStringLiteral("VENDEDOR"), 126, 22, Qt::AlignRight},
                {QStringLiteral("VALOR"), QStringLiteral("VALOR"), ValueLeft, ValueWidth, Qt::AlignRight, QStringLiteral("0.00")}});
    m_report.columnHeader()->addLine({0, 0, bodyWidth(), 0});
    // Summed in cents: the total is the sum of the amounts as printed.
    m_total = m_report.mainSection()->addSum(
        [tabFatura] { return double(Amount::fromDouble(tabFatura->asDouble(QStringLiteral("VALOR")))); }, m_report.summary());

    ReportBand *summary = m_report.summary();
    summary->setHeight(LineHeight + 4);
    // The label sits in the seller column (126 mm, 22 wide) and the total in the value column, so
    // both line up with the rows above.
    summary->addText({126, 1, 22, LineHeight}, QStringLiteral("Total"), Qt::AlignRight);
    // The sum holds cents as a double and is turned back into an integer count before conversion,
    // so 1250 + 325 cents shows as 15.75.
    summary->addValue({ValueLeft, 1, ValueWidth, LineHeight}, [this] { return Amount::toDouble(qint64(m_total->value())); }, QStringLiteral("0.00"), Qt::AlignRight);
    summary->addLine({0, LineHeight + 2, bodyWidth(), 0});
}

void TFormVenDiaQui::SetCaixa(const QString &caption)
{
    m_caixa->setText(caption);
}
