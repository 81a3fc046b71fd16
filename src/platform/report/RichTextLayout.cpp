/*
 * Lays out a clone of a rich text at 300 dpi for a fixed box width and records each visual line's
 * top and bottom in millimetres, with its character range and text, sorted by bottom. breakBefore
 * and nextBreakAfter answer page-break questions by walking those line bottoms. slice() packs the
 * lines that end inside a band into a RichText item that shares the cloned document, and the
 * painter draws that item line by line.
 */
#include "report/RichTextLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {
// Fonts are measured on a device of known resolution, so the layout is the
// same on a screen, a printer and in a test.
QPaintDevice *referenceDevice()
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // UnitsPerMm, about 11.81, gives 11811 dots per metre, which is 300 dpi.
        const int dpm = qRound(RichTextLayout::UnitsPerMm * 1000);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}
}

RichTextLayout::RichTextLayout(const QTextDocument &source, double widthMm) : m_doc(source.clone())
{
    m_doc->documentLayout()->setPaintDevice(referenceDevice());
    // With no margin, layout y 0 is the top of the first line, so millimetres map straight onto
    // layout units.
    m_doc->setDocumentMargin(0);
    m_doc->setTextWidth(widthMm * UnitsPerMm);
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    for (QTextBlock block = m_doc->begin(); block.isValid(); block = block.next()) {
        const QRectF br = layout->blockBoundingRect(block);
        const QTextLayout *tl = block.layout();
        if (!tl)
            continue;
        const QString text = block.text();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            Line l;
            l.top = (br.top() + line.y()) / UnitsPerMm;
            l.bottom = (br.top() + line.y() + line.height()) / UnitsPerMm;
            l.start = block.position() + line.textStart();
            l.end = l.start + line.textLength();
            l.text = text.mid(line.textStart(), line.textLength()).trimmed();
            m_lines.append(l);
        }
    }
    // Stable, so lines that share a bottom keep document order; breakBefore stops at the first
    // bottom past its limit, which relies on this sort.
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const Line &a, const Line &b) { return a.bottom < b.bottom; });
    m_height = m_doc->size().height() / UnitsPerMm;
    // The document's height can fall short of the last line's bottom; taking the larger keeps the
    // whole text within heightMm.
    if (!m_lines.isEmpty())
        m_height = std::max(m_height, m_lines.last().bottom);
}

double RichTextLayout::firstLineHeightMm() const
{
    return m_lines.isEmpty() ? 0 : m_lines.first().bottom;
}

double RichTextLayout::breakBefore(double limit) const
{
    // The 1e-9 tolerance absorbs rounding when limit is itself a line bottom passed back in.
    if (m_height <= limit + 1e-9)
        return m_height;
    double best = 0;
    for (const Line &l : m_lines) {
        if (l.bottom <= limit + 1e-9)
            best = l.bottom;
        else
            break;
    }
    return best;
}

double RichTextLayout::nextBreakAfter(double offset) const
{
    for (const Line &l : m_lines) {
        if (l.bottom > offset + 1e-9)
            return l.bottom;
    }
    return m_height;
}

ReportItem RichTextLayout::slice(double offset, double end) const
{
    ReportItem item;
    item.kind = ReportItem::Kind::RichText;
    item.document = m_doc;
    item.sliceTop = offset * UnitsPerMm;
    item.sliceHeight = (end - offset) * UnitsPerMm;
    item.firstChar = -1;
    QStringList texts;
    for (const Line &l : m_lines) {
        // Takes the lines whose bottom lies in (offset, end]: with offset 10 and end 20, a line
        // ending at 20 is taken and one ending at 10 is not.
        if (l.bottom <= offset + 1e-9 || l.bottom > end + 1e-9)
            continue;
        if (item.firstChar < 0 || l.start < item.firstChar)
            item.firstChar = l.start;
        item.endChar = std::max(item.endChar, l.end);
        item.lines.append({l.top - offset, l.text});
        texts.append(l.text);
    }
    // An empty slice starts at character 0, so the painter's findBlock gets a valid position.
    if (item.firstChar < 0)
        item.firstChar = 0;
    item.text = texts.join(QLatin1Char('\n'));
    return item;
}
