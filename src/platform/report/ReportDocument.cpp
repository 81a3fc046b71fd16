#include "report/ReportDocument.h"

#include <algorithm>

namespace {
// Tops closer than this share a line: the elements of one row of a band are
// placed by hand and seldom line up to the hundredth of a millimetre.
constexpr double LineTolerance = 1.5;

using Piece = ReportTextPiece;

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

QList<ReportItem> ReportPage::find(const QString &text) const
{
    QList<ReportItem> out;
    for (const ReportItem &item : items) {
        if (item.text.trimmed() == text)
            out.append(item);
    }
    return out;
}

QStringList ReportDocument::lines(const QString &separator) const
{
    QStringList out;
    for (const ReportPage &p : pages)
        out += p.lines(separator);
    return out;
}

QList<QList<ReportTextPiece>> reportTextLines(const ReportPage &page)
{
    return groupLines(page);
}

bool ReportDocument::complete(QString *error) const
{
    if (readError.isEmpty())
        return true;
    if (error)
        *error = readError;
    return false;
}
