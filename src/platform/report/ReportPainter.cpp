#include "report/ReportPainter.h"

#include "report/RichTextLayout.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <array>
#include <optional>

namespace {

class PagePainter
{
public:
    PagePainter(QPainter &painter) : m_p(painter), m_dpm(painter.device()->logicalDpiX() / 25.4) {}

    void paint(const ReportPage &page)
    {
        for (const ReportItem &item : page.items) {
            switch (item.kind) {
            case ReportItem::Kind::Text: text(item, mm(item.rect)); break;
            case ReportItem::Kind::Line: line(item); break;
            case ReportItem::Kind::Image: image(item); break;
            case ReportItem::Kind::Barcode: barcode(item); break;
            case ReportItem::Kind::RichText: richText(item); break;
            }
        }
    }

private:
    QRectF mm(const QRectF &r) const { return QRectF(r.x() * m_dpm, r.y() * m_dpm, r.width() * m_dpm, r.height() * m_dpm); }

    const QFontMetricsF &metrics(const QFont &font)
    {
        if (!m_metrics || !(m_font == font)) {
            m_font = font;
            m_metrics.emplace(font, m_p.device());
            m_advances.fill(-1);
        }
        return *m_metrics;
    }

    // At least the width of text laid out in the metrics' font: the sum of
    // its characters' advances, with room for what pairs of them may add.
    // Negative for a text with a character outside Latin-1, whose width is
    // only known laid out.
    double widthBound(const QString &text)
    {
        double sum = 0;
        for (QChar c : text) {
            const ushort u = c.unicode();
            if (u >= m_advances.size())
                return -1;
            if (m_advances[u] < 0)
                m_advances[u] = m_metrics->horizontalAdvance(c);
            sum += m_advances[u];
        }
        return sum * 1.1 + 1;
    }

    void text(const ReportItem &item, const QRectF &r)
    {
        if (item.text.isEmpty())
            return;
        // Setting the same font again is not free on a PDF writer, and most items share one.
        if (!m_fontSet || !(m_painterFont == item.font)) {
            m_p.setFont(item.font);
            m_painterFont = item.font;
            m_fontSet = true;
        }
        if (m_p.pen().color() != item.color || m_p.pen().style() != Qt::SolidLine || m_p.pen().widthF() != 0)
            m_p.setPen(item.color);
        if (item.wordWrap) {
            m_p.drawText(r, int(item.alignment) | Qt::TextWordWrap, item.text);
            return;
        }
        // One line placed by hand: much cheaper than a laid-out rectangle,
        // and clipped only when it does not fit its box. A text at the left
        // of its box is laid out only to tell whether it fits when its
        // characters' widths alone do not tell: laying it out costs as much
        // as drawing it.
        const QFontMetricsF &fm = metrics(item.font);
        const bool atLeft = !(item.alignment & (Qt::AlignRight | Qt::AlignHCenter));
        const double bound = atLeft ? widthBound(item.text) : -1;
        const bool fits = bound >= 0 && bound <= r.width();
        const double width = fits ? 0 : fm.horizontalAdvance(item.text);
        double x = r.left();
        if (item.alignment & Qt::AlignRight)
            x = r.right() - width;
        else if (item.alignment & Qt::AlignHCenter)
            x = r.left() + (r.width() - width) / 2;
        double y = r.top() + fm.ascent();
        if (item.alignment & Qt::AlignBottom)
            y = r.bottom() - fm.descent();
        else if (item.alignment & Qt::AlignVCenter)
            y = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
        const bool cut = (!fits && width > r.width() + 0.5) || fm.height() > r.height() + 0.5;
        if (cut) {
            m_p.save();
            m_p.setClipRect(r, Qt::IntersectClip);
        }
        m_p.drawText(QPointF(x, y), item.text);
        if (cut)
            m_p.restore();
    }

    void line(const ReportItem &item)
    {
        QPen pen(item.color);
        pen.setWidthF(std::max(item.penWidth * m_dpm, 1.0));
        m_p.setPen(pen);
        const QRectF r = mm(item.rect);
        m_p.drawLine(r.topLeft(), r.bottomRight());
    }

    void image(const ReportItem &item)
    {
        QRectF r = mm(item.rect);
        if (item.keepAspect && !item.image.isNull()) {
            QSizeF s = item.image.size().toSizeF();
            s.scale(r.size(), Qt::KeepAspectRatio);
            r = QRectF(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
        }
        m_p.drawImage(r, item.image);
    }

    void barcode(const ReportItem &item)
    {
        for (const QRectF &bar : item.bars)
            m_p.fillRect(mm(bar), item.color);
        if (item.alignment) {
            QRectF r = mm(item.rect);
            r.setTop(r.top() + r.height() * 0.8);
            ReportItem caption = item;
            caption.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
            text(caption, r);
        }
    }

    // Line by line rather than through the document's own drawing, which
    // also draws the line just above its clip: out of sight on paper, but a
    // PDF's text would hold the line before each page break twice.
    void richText(const ReportItem &item)
    {
        QTextDocument *doc = item.document.get();
        if (!doc)
            return;
        const QRectF r = mm(item.rect);
        const double scale = m_dpm / RichTextLayout::UnitsPerMm;
        m_p.save();
        m_p.translate(r.topLeft());
        m_p.scale(scale, scale);
        m_p.translate(0, -item.sliceTop);
        m_p.setClipRect(QRectF(0, item.sliceTop, doc->textWidth(), item.sliceHeight), Qt::IntersectClip);
        m_p.setPen(Qt::black);
        constexpr double Edge = 0.5; // layout units: slices end where one line ends and the next begins
        const double top = item.sliceTop - Edge;
        const double bottom = item.sliceTop + item.sliceHeight + Edge;
        for (QTextBlock block = doc->findBlock(item.firstChar); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            if (!layout)
                continue;
            const QPointF at = layout->position();
            if (at.y() > bottom)
                break;
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const double lineTop = at.y() + line.y();
                if (lineTop >= top && lineTop + line.height() <= bottom)
                    line.draw(&m_p, at);
            }
        }
        m_p.restore();
    }

    QPainter &m_p;
    double m_dpm;
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    std::array<double, 256> m_advances; // of the Latin-1 characters in m_font, -1 until needed
    QFont m_painterFont;
    bool m_fontSet = false;
};

}

namespace ReportPainter {

void paintPage(QPainter &painter, const ReportPage &page)
{
    PagePainter(painter).paint(page);
}

void paintPage(QPainter &painter, const ReportPages &pages, int index)
{
    if (index < 0 || index >= pages.pageCount())
        return;
    paintPage(painter, pages.pageAt(index));
}

QImage pageImage(const ReportPages &pages, int index, double dotsPerMm)
{
    const QSizeF size = pages.pageSetup().size() * dotsPerMm;
    QImage image(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintPage(painter, pages, index);
    return image;
}

bool paint(QPagedPaintDevice &device, const ReportPages &pages, QString *error, int first, int last)
{
    ReportPaintSink sink(device, first, last);
    ReportRunInfo info{pages.runTitle(), pages.pageSetup()};
    bool ok = sink.begin(info);
    for (int i = 0; ok && i < pages.pageCount(); ++i)
        ok = sink.addPage(pages.pageAt(i));
    ok = ok && sink.finish(QStringList());
    if (!ok && error)
        *error = sink.error();
    return ok;
}

}

ReportPaintSink::ReportPaintSink(QPagedPaintDevice &device, int first, int last) : m_device(device), m_first(first), m_last(last) {}

ReportPaintSink::~ReportPaintSink()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool ReportPaintSink::begin(const ReportRunInfo &)
{
    m_index = 0;
    m_painted = 0;
    if (!m_painter.begin(&m_device))
        return fail(QStringLiteral("Não foi possível iniciar a impressão"));
    return true;
}

bool ReportPaintSink::addPage(ReportPage &&page)
{
    const int index = m_index++;
    if (index < m_first || (m_last >= 0 && index > m_last))
        return true;
    if (m_painted > 0 && !m_device.newPage()) {
        m_painter.end();
        return fail(QStringLiteral("Não foi possível passar para a página %1").arg(index + 1));
    }
    ReportPainter::paintPage(m_painter, page);
    ++m_painted;
    return true;
}

void ReportPaintSink::abandon()
{
    if (auto *printer = dynamic_cast<QPrinter *>(&m_device))
        printer->abort();
    if (m_painter.isActive())
        m_painter.end();
}

bool ReportPaintSink::finish(const QStringList &)
{
    if (m_painter.isActive() && !m_painter.end())
        return fail(QStringLiteral("Não foi possível concluir a impressão"));
    return true;
}
