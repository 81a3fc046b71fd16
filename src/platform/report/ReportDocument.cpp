/*
 * Reads a page's texts back as visual lines, and passes a run's pages to sinks. pieces() collects
 * the text-bearing pieces sorted by top, and groupLines() buckets them into lines and orders each
 * line by left edge. ReportPage::lines, ReportPages::lines and reportTextLines are built on that
 * grouping. ReportDocumentSink keeps the pages in a ReportDocument. ReportTeeSink forwards each
 * call to its sinks in order, stopping at the first failure and taking its error.
 */
#include "report/ReportDocument.h"

#include <algorithm>

namespace {
// Tops closer than this share a line: the elements of one row of a band are
// placed by hand and seldom line up to the hundredth of a millimetre.
constexpr double LineTolerance = 1.5;

using Piece = ReportTextPiece;

// Images and lines add nothing, and a rich text slice adds one piece per laid-out line. Each piece
// points into page.items, so the page must outlive the pieces. The stable sort keeps item order
// for equal tops.
QList<Piece> pieces(const ReportPage &page)
{
    QList<Piece> out;
    for (const ReportItem &item : page.items) {
        switch (item.kind) {
        case ReportItem::Kind::Text:
        case ReportItem::Kind::Barcode:
            out.append(Piece{item.rect.top(), &item, item.text});
            break;
        case ReportItem::Kind::RichText:
            for (const auto &line : item.lines)
                out.append(Piece{line.top, &item, line.text});
            break;
        default:
            break;
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Piece &a, const Piece &b) { return a.top < b.top; });
    return out;
}

// A line is measured from its first piece's top, not the previous piece. Tops 10, 11 and 12 give
// lines {10, 11} and {12}, because 12 is at least 10 + 1.5.
QList<QList<Piece>> groupLines(const ReportPage &page)
{
    QList<QList<Piece>> lines;
    double lineTop = 0;
    for (const Piece &p : pieces(page)) {
        if (lines.isEmpty() || p.top >= lineTop + LineTolerance) {
            lines.append(QList<Piece>());
            lineTop = p.top;
        }
        lines.last().append(p);
    }
    for (auto &line : lines)
        std::stable_sort(line.begin(), line.end(), [](const Piece &a, const Piece &b) { return a.item->rect.left() < b.item->rect.left(); });
    return lines;
}
}

// A line whose texts are all blank still yields a string, made only of separators or empty.
QStringList ReportPage::lines(const QString &separator) const
{
    QStringList out;
    for (const auto &line : groupLines(*this)) {
        QStringList texts;
        for (const Piece &p : line)
            texts.append(p.text.trimmed());
        out.append(texts.join(separator));
    }
    return out;
}

// Matches whole item text only, so a rich text slice matches on all of its plain text, not per
// line. The matches are returned as copies.
QList<ReportItem> ReportPage::find(const QString &text) const
{
    QList<ReportItem> out;
    for (const ReportItem &item : items) {
        if (item.text.trimmed() == text)
            out.append(item);
    }
    return out;
}

QStringList ReportPages::lines(const QString &separator) const
{
    QStringList out;
    for (int i = 0; i < pageCount(); ++i)
        out += pageAt(i).lines(separator);
    return out;
}

bool ReportDocumentSink::begin(const ReportRunInfo &info)
{
    // Resets the document so that a sink reused for another run starts with no pages or warnings.
    m_doc = ReportDocument();
    m_doc.title = info.title;
    m_doc.page = info.page;
    return true;
}

bool ReportDocumentSink::addPage(ReportPage &&page)
{
    m_doc.pages.append(std::move(page));
    return true;
}

bool ReportDocumentSink::finish(const QStringList &warnings)
{
    m_doc.warnings = warnings;
    return true;
}

// On failure, the failing sink's error becomes the tee's error.
bool ReportTeeSink::check(ReportPageSink *sink, bool ok)
{
    return ok || fail(sink->error());
}

bool ReportTeeSink::begin(const ReportRunInfo &info)
{
    // Sinks after the first failing one never get begin().
    for (ReportPageSink *s : std::as_const(m_sinks)) {
        if (!check(s, s->begin(info)))
            return false;
    }
    return true;
}

bool ReportTeeSink::addPage(ReportPage &&page)
{
    // Each sink before the last gets its own copy, because a sink may consume the page it is
    // given.
    for (int i = 0; i < m_sinks.size(); ++i) {
        // The last sink may take the page itself; the others get a copy.
        const bool ok = i + 1 < m_sinks.size() ? m_sinks[i]->addPage(ReportPage(page)) : m_sinks[i]->addPage(std::move(page));
        if (!check(m_sinks[i], ok))
            return false;
    }
    return true;
}

bool ReportTeeSink::finish(const QStringList &warnings)
{
    for (ReportPageSink *s : std::as_const(m_sinks)) {
        if (!check(s, s->finish(warnings)))
            return false;
    }
    return true;
}

// Every sink is told, whether or not it failed earlier.
void ReportTeeSink::abandon()
{
    for (ReportPageSink *sink : std::as_const(m_sinks))
        sink->abandon();
}

// The returned pieces point into page.items, so page must stay alive while they are used.
QList<QList<ReportTextPiece>> reportTextLines(const ReportPage &page)
{
    return groupLines(page);
}
