/*
 * An address-label report: one detail band per row, with five fields on four lines of 4.5. After
 * construction, SetLabelHeight converts the layout's screen pixels into the band height, and
 * SetTopMargin replaces only the page's top margin.
 */
#include "documents/UnitMalDirQui.h"

#include "report/ReportUnits.h"

namespace {
constexpr double Line = 4.5; // mm, each of the four lines of a label

PageSetup sheet()
{
    PageSetup page = PageSetup::a4();
    page.margins = QMarginsF(10, 7, 10, 7);
    return page;
}
}

TFormMalDirQui::TFormMalDirQui(Dataset *labels)
    : ReportForm(labels, sheet(), ExportFormat::Pdf, QStringLiteral("Mala Direta - Etiquetas Endereços"))
{
    m_report.setFont(QFont(QStringLiteral("Arial"), 10));
    ReportBand *band = m_report.detail();
    band->addField({0, 0, 120, Line}, labels, QStringLiteral("nome"));
    band->addField({0, Line, 120, Line}, labels, QStringLiteral("endereco"));
    // City and state share the third line: the city from 0 to 70, the state from 75.
    band->addField({0, 2 * Line, 70, Line}, labels, QStringLiteral("cidade"));
    band->addField({75, 2 * Line, 10, Line}, labels, QStringLiteral("Estado"));
    band->addField({0, 3 * Line, 40, Line}, labels, QStringLiteral("CEP"));
    // 95 pixels is the same height the address dialog falls back to.
    SetLabelHeight(95);
}

void TFormMalDirQui::SetLabelHeight(int pixels)
{
    m_report.detail()->setHeight(ReportUnits::toMm(pixels, ReportUnits::Unit::ScreenPixel));
}

void TFormMalDirQui::SetTopMargin(int mm)
{
    PageSetup page = m_report.page();
    // The value is already in millimetres; it passes through ReportUnits in the millimetre unit.
    page.margins.setTop(ReportUnits::toMm(mm, ReportUnits::Unit::Millimetre));
    m_report.setPage(page);
}
