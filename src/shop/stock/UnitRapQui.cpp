/*
 * Builds a stock valuation report over the product query: code, name, supplier and stock per row,
 * plus a unit value (sale price or cost) and its line total, grouped by CLASSE with a total per
 * group and a grand total. Money stays in integer cents throughout: StockUnitCents turns the unit
 * field into cents, StockLineCents scales them by the stock in thousandths, and both sums add
 * those cents, which are turned back into amounts only for display.
 */
#include "stock/UnitRapQui.h"

#include "base/Amount.h"
#include "data/Dataset.h"
#include "stock/StockMovement.h"

#include <cmath>

namespace {
// Column positions in report units: the value column ends at 164 and the total column at 195.9.
constexpr double ValueLeft = 138, ValueWidth = 26, TotalLeft = 166, TotalWidth = 29.9;
const QString Money = QStringLiteral("##,##0.00");

// The sums hold cents, so they are converted to an amount only when printed.
QVariant money(const ReportSum *sum) { return Amount::toDouble(qint64(sum->value())); }
}

// A null unit value counts as 0 cents.
qint64 StockUnitCents(const QVariant &unitValue)
{
    return unitValue.isNull() ? 0 : Amount::fromDouble(unitValue.toDouble());
}

// Rounded to the nearest cent: 1250 cents at a stock of 2500 thousandths gives 1250 * 2500 / 1000
// = 3125 cents.
qint64 StockLineCents(qint64 unitCents, double stock)
{
    return qint64(std::llround(double(unitCents) * double(StockMovement::milliFromDouble(stock)) / 1000.0));
}

TFormRapQui::TFormRapQui(Dataset *qProd, Dataset *tabEmpresa, bool atSalePrice)
    : ReportForm(qProd, tabEmpresa, PageSetup::letter(),
                 ExportFormat::RichText | ExportFormat::Spreadsheet | ExportFormat::Text | ExportFormat::Pdf,
                 CompanyHeader::spec(QStringLiteral("Controle de Estoque - Estoque "), tabEmpresa, true))
{
    // The same switch picks the value column's heading, VENDA or CUSTO.
    const QString unitField = atSalePrice ? QStringLiteral("VALOR") : QStringLiteral("CUSTO");
    // The lambdas read the query's current row each time the report evaluates them.
    auto unit = [qProd, unitField] { return StockUnitCents(qProd->value(unitField)); };
    auto line = [qProd, unit] { return StockLineCents(unit(), qProd->asDouble(QStringLiteral("ESTGERAL"))); };

    addColumns({{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 0, 24},
                {QStringLiteral("PRODUTO"), QStringLiteral("NOME"), 26, 66},
                {QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR"), 94, 24, Qt::AlignRight},
                // The stock to the thousandth it is kept to, in its shortest form.
                {QStringLiteral("ATUAL"), QStringLiteral("ESTGERAL"), 120, 16, Qt::AlignRight, QStringLiteral("0.###")}});
    m_report.columnHeader()->addText({ValueLeft, 0, ValueWidth, LineHeight}, atSalePrice ? QStringLiteral("VENDA") : QStringLiteral("CUSTO"),
                                     Qt::AlignRight);
    m_report.columnHeader()->addText({TotalLeft, 0, TotalWidth, LineHeight}, QStringLiteral("TOTAL"), Qt::AlignRight);
    ReportBand *detail = m_report.detail();
    detail->addValue({ValueLeft, 0, ValueWidth, LineHeight}, [unit] { return Amount::toDouble(unit()); }, QStringLiteral("###0.00"),
                     Qt::AlignRight);
    detail->addValue({TotalLeft, 0, TotalWidth, LineHeight}, [line] { return Amount::toDouble(line()); }, Money, Qt::AlignRight);

    ReportGroup *group = m_report.addGroup(QStringLiteral("CLASSE"));
    group->header()->setHeight(LineHeight + 2);
    group->header()->addValue({0, 1, 100, LineHeight}, [qProd]() -> QVariant {
        return QStringLiteral("GRUPO/FAMILIA: ") + qProd->text(QStringLiteral("CLASSE"));
    });
    ReportBand *foot = group->footer();
    foot->setHeight(LineHeight + 3);
    foot->addLine({TotalLeft, 0.5, TotalWidth, 0});
    foot->addText({ValueLeft, 1, ValueWidth, LineHeight}, QStringLiteral("TOTAL "), Qt::AlignRight);
    ReportSection *rows = m_report.mainSection();
    // Both sums add the same line cents; one feeds the group footer and the other the summary.
    m_group = rows->addSum([line] { return double(line()); }, foot);
    m_grand = rows->addSum([line] { return double(line()); }, m_report.summary());
    foot->addValue({TotalLeft, 1, TotalWidth, LineHeight}, [this] { return money(m_group); }, Money, Qt::AlignRight);

    ReportBand *summary = m_report.summary();
    summary->setHeight(LineHeight + 4);
    summary->addLine({TotalLeft, 0.5, TotalWidth, 0}, 0.3);
    // The label starts 20 units further left than the value column, to fit "TOTAL GERAL".
    summary->addText({ValueLeft - 20, 1.5, ValueWidth + 20, LineHeight}, QStringLiteral("TOTAL GERAL"), Qt::AlignRight);
    summary->addValue({TotalLeft, 1.5, TotalWidth, LineHeight}, [this] { return money(m_grand); }, Money, Qt::AlignRight);
}
