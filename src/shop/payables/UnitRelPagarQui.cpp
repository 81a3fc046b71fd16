/*
 * Lays out the payable-titles listing for a PayablesListing, with one line per title and the
 * titles grouped under the listing's date column. Each group prints a caption and the date in its
 * header and "TOTAL DO DIA" in its footer, and the report ends with "TOTAL GERAL". Amounts are
 * taken as whole cents from the current row by cents(). The four sums add those cents and are
 * shown again as money just before their band prints. SetPeriodo fills the header's period line.
 */
#include "payables/UnitRelPagarQui.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "data/Dataset.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"

namespace {

constexpr double H = ReportForm::LineHeight;
// VALOR starts at 136 and JUROS at 157, each 20 wide. The column captions, the detail values and
// both totals lines use these same positions, so they stay aligned.
constexpr double ValorX = 136, JurosX = 157, AmountWidth = 20;

ReportHeaderSpec headerSpec(const QString &heading)
{
    ReportHeaderSpec spec;
    spec.title = heading;
    ReportHeaderLine empresa;
    empresa.caption = QStringLiteral("EMPRESA");
    empresa.value = [] { return CompanyName; };
    ReportHeaderLine periodo;
    periodo.caption = QStringLiteral("PERIODO");
    spec.lines = {empresa, periodo};
    spec.showPage = true;
    return spec;
}

// A date of the title, or the blank the listing shows for none.
QString dateText(const QVariant &date)
{
    // A null or invalid date prints as "  /  /", keeping the slashes of a blank date.
    return date.isNull() || !date.toDate().isValid() ? QStringLiteral("  /  /") : Format::formatDate(date.toDate());
}

// A total as the listing prints it: twelve characters, right-aligned; the
// number goes with it to a spreadsheet.
void showTotal(ReportText *text, qint64 cents)
{
    const double value = Amount::toDouble(cents);
    // The text is padded to 12 characters, while the number itself is also handed over with it for
    // spreadsheet export.
    text->setText(FormatFloatPadLeft(QStringLiteral("#,##0.00"), 12, value), value);
}

}

TFormRelPagarQui::TFormRelPagarQui(const PayablesListing &listing, Dataset *titles)
    : ReportForm(titles, nullptr, PageSetup::a4(), ExportFormat::RichText | ExportFormat::Spreadsheet | ExportFormat::Text,
                 headerSpec(listing.heading))
{
    m_report.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    ReportBand *head = m_report.columnHeader();
    const struct { const char *caption; double left, width; Qt::Alignment align; } columns[] = {
        {"TITULO", 0, 24, Qt::AlignLeft},       {"CODIGO", 25, 11, Qt::AlignLeft},     {"FORNECEDOR", 37, 46, Qt::AlignLeft},
        {"EMISSÃO", 84, 16, Qt::AlignLeft},     {"VENCIMENTO", 101, 18, Qt::AlignLeft}, {"BAIXA", 120, 15, Qt::AlignLeft},
        {"VALOR", ValorX, AmountWidth, Qt::AlignRight}, {"JUROS", JurosX, AmountWidth, Qt::AlignRight},
        {"TIPO", 179, 10, Qt::AlignRight}};
    // The header is 2 taller than a line, leaving room for the rule drawn across the body at H +
    // 1.
    head->setHeight(H + 2);
    for (const auto &c : columns)
        head->addText({c.left, 0, c.width, H}, QString::fromUtf8(c.caption), c.align);
    head->addLine({0, H + 1, bodyWidth(), 0});

    Dataset *rows = m_rows;
    const QString dateField = listing.dateColumn;
    ReportBand *detail = m_report.detail();
    detail->setHeight(H + 0.5);
    detail->addField({0, 0, 24, H}, rows, QStringLiteral("DUPLICATA"));
    // A null code prints blank rather than 0; TIPO below works the same way.
    detail->addValue({25, 0, 11, H}, [rows] {
        return rows->isNull(QStringLiteral("CODIGO")) ? QString() : QString::number(rows->asInt(QStringLiteral("CODIGO")));
    });
    detail->addField({37, 0, 46, H}, rows, QStringLiteral("NOME"));
    detail->addValue({84, 0, 16, H}, [rows] { return dateText(rows->value(QStringLiteral("EMISSAO"))); });
    detail->addValue({101, 0, 18, H}, [rows] { return dateText(rows->value(QStringLiteral("VENCIMENTO"))); });
    detail->addValue({120, 0, 15, H}, [rows] { return dateText(rows->value(QStringLiteral("BAIXA"))); });
    detail->addValue({ValorX, 0, AmountWidth, H}, [this] { return Amount::toDouble(cents(QStringLiteral("VALOR"))); },
                     QStringLiteral("#,##0.00"), Qt::AlignRight);
    detail->addValue({JurosX, 0, AmountWidth, H}, [this] { return Amount::toDouble(cents(QStringLiteral("JUROS"))); },
                     QStringLiteral("#,##0.00"), Qt::AlignRight);
    detail->addValue({179, 0, 10, H}, [rows] {
        return rows->isNull(QStringLiteral("TIPO")) ? QString() : QString::number(rows->asInt(QStringLiteral("TIPO")));
    }, QString(), Qt::AlignRight);

    // The group follows the listing's date column. Its header shows listing.groupCaption and, next
    // to it, the current row's date through dateText.
    ReportGroup *day = m_report.addGroup(dateField);
    day->header()->setHeight(H + 1.5);
    day->header()->addText({0, 0.5, 34, H}, listing.groupCaption);
    day->header()->addValue({35, 0.5, 20, H}, [rows, dateField] { return dateText(rows->value(dateField)); });

    ReportSection *main = m_report.mainSection();
    ReportBand *footer = day->footer();
    ReportBand *summary = m_report.summary();
    // Two sums feed each day's footer and two feed the summary. Each adds the row's amount in
    // cents as a double, which stays an exact whole number.
    ReportSum *dayValue = main->addSum([this] { return double(cents(QStringLiteral("VALOR"))); }, footer);
    ReportSum *dayInterest = main->addSum([this] { return double(cents(QStringLiteral("JUROS"))); }, footer);
    ReportSum *allValue = main->addSum([this] { return double(cents(QStringLiteral("VALOR"))); }, summary);
    ReportSum *allInterest = main->addSum([this] { return double(cents(QStringLiteral("JUROS"))); }, summary);

    const auto totalsLine = [this](ReportBand *band, const QString &caption, ReportSum *value, ReportSum *interest) {
        band->setHeight(H + 3);
        // The rule spans from the start of VALOR to the end of JUROS: 157 + 20 - 136 = 41 wide.
        band->addLine({ValorX, 0.5, JurosX + AmountWidth - ValorX, 0});
        band->addText({84, 1, 40, H}, caption);
        ReportText *v = band->addText({ValorX, 1, AmountWidth, H}, QString(), Qt::AlignRight);
        ReportText *j = band->addText({JurosX, 1, AmountWidth, H}, QString(), Qt::AlignRight);
        // The totals are filled in just before the band prints, and returning true lets it print.
        // For example, 10.10 and 0.20 sum to 1030 cents and print as 10,30 padded to 12
        // characters.
        band->beforePrint = [v, j, value, interest](ReportRun &) {
            showTotal(v, qint64(value->value()));
            showTotal(j, qint64(interest->value()));
            return true;
        };
    };
    totalsLine(footer, QStringLiteral("TOTAL DO DIA"), dayValue, dayInterest);
    totalsLine(summary, QStringLiteral("TOTAL GERAL"), allValue, allInterest);
}

void TFormRelPagarQui::SetPeriodo(const QString &first, const QString &last)
{
    header().value(QStringLiteral("PERIODO"))->setText(first + QStringLiteral(" A ") + last);
}

// A null amount counts as 0 cents, so it adds nothing to the totals and prints as 0,00.
qint64 TFormRelPagarQui::cents(const QString &field) const
{
    return m_rows->isNull(field) ? 0 : Amount::fromDouble(m_rows->asDouble(field));
}
