#pragma once
#include "report/ReportDocument.h"

#include <QList>
#include <memory>

class QTextDocument;

// A copy of a rich text laid out at a fixed resolution for a box width in
// millimetres, with the places between its lines where a page may break.
class RichTextLayout
{
public:
    static constexpr double UnitsPerMm = 300 / 25.4; // the layout's own units: 300 dpi

    RichTextLayout(const QTextDocument &source, double widthMm);
    double heightMm() const { return m_height; }
    double firstLineHeightMm() const;
    // The lowest line end at or above limit (mm); 0 when not even the first line fits.
    double breakBefore(double limit) const;
    // The first line end below offset.
    double nextBreakAfter(double offset) const;
    // The part of the text from offset to end (mm), as an item without its place.
    ReportItem slice(double offset, double end) const;

private:
    struct Line { double top, bottom; int start, end; QString text; };
    std::shared_ptr<QTextDocument> m_doc;
    QList<Line> m_lines;
    double m_height = 0;
};
