/*
 * Builds one customer's contract report. The page header shows the store line and the current date
 * and time. The detail band is switched off, so the column header carries the whole contract: the
 * title, the customer fields beside a photo slot, and then the rich-text contract body. Before the
 * column header prints, its hook moves the company table to its first row and the customer table
 * to the chosen code.
 */
#include "documents/UnitCliQui2.h"

#include "base/Clock.h"
#include "data/Dataset.h"
#include "base/Format.h"
#include "documents/RentalContracts.h"

namespace {

// The header takes its rows from the company dataset. The date caption is cleared and a text line
// labelled DATA is added instead, whose value comes from Clock::now() each time its function runs.
ReportHeaderSpec headerSpec(Dataset *empresa)
{
    ReportHeaderSpec spec;
    spec.rowSource = empresa;
    spec.lines = {CompanyHeader::line(empresa, QStringLiteral("LOCADORA"), QStringLiteral("Empresa"))};
    ReportHeaderLine when;
    when.caption = QStringLiteral("DATA");
    when.value = [] { return Format::formatDateTime(Clock::now()); };
    spec.lines.append(when);
    spec.dateCaption.clear();
    spec.dateIsText = true;
    return spec;
}

// Customer fields step down by Line from DataTop, which is below the 8-high title. Captions are 22
// wide, and values start at ValueLeft, 2 to the right of them.
constexpr double Line = 5;
constexpr double CaptionWidth = 22;
constexpr double ValueLeft = 24;
constexpr double DataTop = 12;

}

TFormCliQui2::TFormCliQui2(Dataset *tabCliente, Dataset *tabEmpresa, int customerCode)
    : ReportForm(tabCliente, tabEmpresa, PageSetup::letter(), ExportFormat::Pdf, headerSpec(tabEmpresa))
{
    m_report.setTitle(QStringLiteral("Contrato de Locação"));
    m_header.date->setValueFunction([] { return Clock::today(); });
    // No detail line: the customer's data is in the contract itself.
    m_report.detail()->setEnabled(false);

    const double width = bodyWidth();
    // The photo sits flush with the right edge of the body, and the value fields stop 3 short of
    // it.
    const double photoLeft = width - PhotoWidth;
    ReportBand *band = m_report.columnHeader();
    ReportText *title = band->addText({0, 0, width, 8}, QStringLiteral("Contrato de Locação"), Qt::AlignHCenter);
    QFont big = m_report.font();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);

    QRImage1 = band->addImage({photoLeft, 10, PhotoWidth, PhotoHeight});
    const double valueWidth = photoLeft - ValueLeft - 3;
    double y = DataTop;
    // The lambda captures y by reference, so each call places its row at the current y and moves y
    // down by Line. An empty caption leaves only the value.
    const auto field = [&](const QString &caption, const QString &name, const QString &pattern = QString()) {
        if (!caption.isEmpty())
            band->addText({0, y, CaptionWidth, Line}, caption);
        band->addField({ValueLeft, y, valueWidth, Line}, tabCliente, name, pattern);
        y += Line;
    };
    field(QStringLiteral("Codigo"), QStringLiteral("CODIGO"), QStringLiteral("000000"));
    field(QStringLiteral("Cliente :"), QStringLiteral("NOME"));
    field(QStringLiteral("Endereço :"), QStringLiteral("ENDERECO"));
    field(QStringLiteral("CPF :"), QStringLiteral("CNPJ"));
    field(QStringLiteral("R.G. :"), QStringLiteral("RG"));
    // The five dependant fields DEPEN1 to DEPEN5 follow, and only the first carries a caption.
    // From DataTop 12, the five named fields end at y 37 and the dependants at y 62.
    for (int i = 1; i <= 5; ++i)
        field(i == 1 ? QStringLiteral("Depend") : QString(), QStringLiteral("DEPEN%1").arg(i));

    // The text starts 3 below whichever is lower: the last field row or the photo's bottom (10 +
    // 42.33 = 52.33). With y at 62, textTop is 65 and the band is 77 high.
    const double textTop = std::max(y, 10 + PhotoHeight) + 3;
    QRRichText1 = band->addRichText({0, textTop, width, 10});
    band->setHeight(textTop + 12);
    RentalContracts::loadContractA4(QRRichText1->document());

    // customerCode is captured by value. Returning true lets the band print with both datasets on
    // the wanted rows.
    band->beforePrint = [tabCliente, tabEmpresa, customerCode](ReportRun &) {
        tabEmpresa->first();
        tabCliente->locate(QStringLiteral("CODIGO"), customerCode);
        return true;
    };

    // A 4-high summary band holds a 0.3-thick rule halfway down, across the body width.
    m_report.summary()->setHeight(4);
    m_report.summary()->addLine({0, 2, width, 0}, 0.3);
}
