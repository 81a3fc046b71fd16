/*
 * Lays out the shared page-head block inside a report band: an optional large bold title across
 * the full width, caption and value rows on the left, an optional date and page column at the
 * right edge, and a rule under it all. Every x position comes from the page body's width, so the
 * right column always starts RightBlockWidth before the right edge. place returns handles to the
 * texts it made so the report can fill them in later, and value finds a row's value text by its
 * caption.
 */
#include "report/ReportHeaderBlock.h"

#include "base/Clock.h"
#include "data/Dataset.h"
#include "base/Format.h"

namespace {
constexpr double TitleHeight = 7;
constexpr double FirstLineTop = 9;
constexpr double CaptionWidth = 20;
constexpr double ValueLeft = 22;
constexpr double RightBlockWidth = 56; // caption 12, gap 1, value 43
}

ReportText *ReportHeaderBlock::value(const QString &caption) const
{
    // Linear search by caption text; with duplicate captions the first one wins. Both lists are
    // appended in the same loop, so index i pairs a caption with its value.
    for (int i = 0; i < captions.size(); ++i) {
        if (captions[i]->text() == caption)
            return values.value(i);
    }
    return nullptr;
}

ReportHeaderBlock ReportHeaderBlock::place(Report &report, const ReportHeaderSpec &spec, ReportBand *band, double top)
{
    if (!band)
        band = report.pageHeader();
    const double width = report.page().body().width();
    // Left edge of the date column; for example a body 190 mm wide gives 134.
    const double right = width - RightBlockWidth;
    ReportHeaderBlock b;
    // Without a title the lines start at the top.
    const double firstLineTop = spec.title.isEmpty() ? 0 : FirstLineTop;
    if (!spec.title.isEmpty()) {
        // The date block starts on the line under it: the title has the whole width.
        b.title = band->addText({0, top, width, TitleHeight}, spec.title);
        QFont big = report.font();
        big.setPointSize(12);
        big.setBold(true);
        b.title->setFont(big);
    }

    for (int i = 0; i < spec.lines.size(); ++i) {
        const ReportHeaderLine &line = spec.lines[i];
        // Each row is LineHeight below the one before; with a title and top 0 the rows sit at 9,
        // 13, 17 mm.
        const double y = top + firstLineTop + i * LineHeight;
        b.captions.append(band->addText({0, y, CaptionWidth, LineHeight}, line.caption));
        // The value box stops 2 mm short of the date column; with width 190 it runs from 22 to
        // 132, 110 mm wide.
        const QRectF box(ValueLeft, y, right - ValueLeft - 2, LineHeight);
        ReportText *v;
        // A dataset field takes precedence over a value function, and the fixed text is used only
        // when neither is set.
        if (line.dataset)
            v = band->addField(box, line.dataset, line.field);
        else if (line.value)
            v = band->addValue(box, line.value);
        else
            v = band->addText(box, line.text);
        b.values.append(v);
    }

    const double y = top + firstLineTop;
    if (spec.showDate) {
        if (!spec.dateCaption.isEmpty())
            b.dateCaption = band->addText({right, y, 12, LineHeight}, spec.dateCaption);
        // With a caption the value starts 13 mm in (caption 12, gap 1); with right at 134 it
        // starts at 147 and is 43 mm wide.
        const QRectF box = spec.dateCaption.isEmpty() ? QRectF(right, y, RightBlockWidth, LineHeight)
                                                      : QRectF(right + 13, y, RightBlockWidth - 13, LineHeight);
        b.date = spec.dateIsText ? band->addText(box, QString())
                                 : band->addValue(box, [] { return Format::formatDateTime(Clock::now()); });
    }
    if (spec.showPage) {
        band->addText({right, y + LineHeight, 12, LineHeight}, QStringLiteral("Página"));
        // The lambda holds report by reference, so report must outlive every print of this band;
        // with no current run the page text is empty.
        b.page = band->addValue({right + 13, y + LineHeight, RightBlockWidth - 13, LineHeight}, [&report] {
            return report.currentRun() ? QString::number(report.currentRun()->pageNumber()) : QString();
        });
    }

    // The right column takes one row for the date, or two when the page line is shown. Example: a
    // title, three lines, top 0 gives 0 + 9 + 12 + 3 = 24, with the rule at 23.
    const int rows = std::max<int>(int(spec.lines.size()), spec.showPage ? 2 : 1);
    b.height = top + firstLineTop + rows * LineHeight + 3;
    band->addLine({0, b.height - 1, width, 0}, 0.3);
    // The band only ever grows, so placing the block never cuts off items that are already lower
    // in the band.
    band->setHeight(std::max(band->height(), b.height));
    if (Dataset *source = spec.rowSource) {
        // This assignment replaces any beforePrint step the band already had.
        band->beforePrint = [source](ReportRun &) {
            source->first();
            return true;
        };
    }
    return b;
}
