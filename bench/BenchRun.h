#pragma once
// What the report benchmarks share: each case runs in a process of its own
// (the program started again with the case's name), so the peak resident
// memory it reports is its own; and the baseline that draws text lines
// straight on a QPdfWriter, page by page, without the report engine.
#include "BenchData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace BenchRun {

using BenchData::memoryKb;

// The median of times taken in turns.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The child's last words, read by the parent: time, peak memory, pages.
inline void report(double ms, int pages)
{
    std::printf("result %.1f %lld %d\n", ms, memoryKb("VmHWM:"), pages);
    std::fflush(stdout);
}

struct Result
{
    double ms = -1;
    qint64 peakKb = -1;
    int pages = 0;
    bool ok() const { return ms >= 0; }
};

// The pages of a PDF file: its page objects ("/Type /Page", not "/Pages").
// Read a block at a time: the file of a long report is larger than what
// the report itself holds, and the count must not show in the peak memory
// of the case that wrote it.
inline int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    static const QByteArray mark("/Type /Page");
    int pages = 0;
    QByteArray carry; // the end of the last block, for a mark cut between two
    while (!file.atEnd()) {
        const QByteArray block = carry + file.read(1 << 20);
        const bool last = file.atEnd();
        // A mark found here must have its next byte in the block, or be at the file's end.
        const qsizetype limit = last ? block.size() : block.size() - mark.size();
        qsizetype at = block.indexOf(mark);
        for (; at >= 0 && at < limit; at = block.indexOf(mark, at + 1)) {
            const qsizetype after = at + mark.size();
            if (after >= block.size() || block.at(after) != 's')
                ++pages;
        }
        carry = last ? QByteArray() : block.right(mark.size());
    }
    return pages;
}

// Runs this program again with args and reads its result line; the
// child's other output is passed on.
inline Result runCase(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    Result r;
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return r;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("result "))
            continue;
        const QList<QByteArray> parts = line.split(' ');
        r.ms = parts.value(1).toDouble();
        r.peakKb = parts.value(2).toLongLong();
        r.pages = parts.value(3).toInt();
    }
    return r;
}

// The best of runs tries of a case (each a new process), for time; the
// memory of the same try.
inline Result bestOf(int runs, const QStringList &args)
{
    Result best;
    for (int i = 0; i < runs; ++i) {
        const Result r = runCase(args);
        if (!r.ok())
            return r;
        if (!best.ok() || r.ms < best.ms)
            best = r;
    }
    return best;
}

inline void printRow(const char *what, const Result &r)
{
    std::printf("  %-46s %9.1f ms  pico %7.1f MB  %6d paginas\n", what, r.ms, r.peakKb / 1024.0, r.pages);
}

inline void printRatio(const char *what, const Result &engine, const Result &straight)
{
    std::printf("  %-46s %9.2f x tempo   %5.2f x memoria\n", what, engine.ms / straight.ms, double(engine.peakKb) / double(straight.peakKb));
}

// A case of the program's way and its baseline, each the best of runs
// tries with its own arguments: the two rows and their ratio printed under
// what; the program's result in engineResult when given. False, with a line
// on stderr, when either failed.
inline bool compare(const char *what, int runs, const QStringList &engine, const QStringList &straight,
                    Result *engineResult = nullptr)
{
    const Result e = bestOf(runs, engine);
    const Result s = bestOf(runs, straight);
    if (!e.ok() || !s.ok()) {
        std::fprintf(stderr, "%s: falhou\n", what);
        return false;
    }
    if (engineResult)
        *engineResult = e;
    std::printf("%s\n", what);
    printRow("relatorio -> PDF", e);
    printRow("consulta simples, direto no QPdfWriter", s);
    printRatio("relatorio / direto", e, s);
    std::fflush(stdout);
    return true;
}

// One text of a line: at left (mm from the paper's edge), right-aligned to
// left + width when asked.
struct Cell
{
    double left, width;
    bool right;
};

// Lines of cells drawn straight on a PDF writer: the header texts at the
// top of each page, then the body lines lineHeight apart from top +
// headerHeight to the bottom margin. nextLine fills the texts of the next
// line, false at the end. Returns the pages drawn.
struct HeaderText
{
    double left, top; // mm from the page's first line
    QString text;
};

inline int drawStraight(const QString &path, const QPageLayout &layout, const QFont &font, double top, double bottom,
                        const QList<HeaderText> &header, double headerHeight, const QList<Cell> &cells, double lineHeight,
                        const std::function<bool(QStringList *)> &nextLine)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setPageLayout(layout);
    QPainter p(&writer);
    p.setFont(font);
    const double dpm = writer.logicalDpiX() / 25.4;
    const QFontMetricsF fm(font, &writer);
    int pages = 0;
    double y = bottom; // forces the first page
    QStringList texts;
    while (nextLine(&texts)) {
        if (y + lineHeight > bottom) {
            if (pages > 0)
                writer.newPage();
            ++pages;
            for (const HeaderText &h : header)
                p.drawText(QPointF(h.left * dpm, (top + h.top) * dpm + fm.ascent()), h.text);
            y = top + headerHeight;
        }
        for (int c = 0; c < cells.size() && c < texts.size(); ++c) {
            double x = cells[c].left * dpm;
            if (cells[c].right)
                x = (cells[c].left + cells[c].width) * dpm - fm.horizontalAdvance(texts[c]);
            p.drawText(QPointF(x, y * dpm + fm.ascent()), texts[c]);
        }
        y += lineHeight;
    }
    if (pages == 0)
        pages = 1;
    p.end();
    return pages;
}

}
