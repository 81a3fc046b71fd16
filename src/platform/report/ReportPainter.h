#pragma once
#include "report/ReportDocument.h"

#include <QImage>
#include <QPainter>
#include <QString>

class QPagedPaintDevice;

// Draws the pages of a run: on a screen image for the preview, on a printer
// or on a PDF writer. Positions come from the document in millimetres and
// are scaled to the painter's device.
namespace ReportPainter {
// A page on painter, whose origin is the paper's top left.
void paintPage(QPainter &painter, const ReportPage &page);
void paintPage(QPainter &painter, const ReportPages &pages, int index); // index from 0
// The page as an image of dotsPerMm resolution on white.
QImage pageImage(const ReportPages &pages, int index, double dotsPerMm);
// Every page from first to last (from 0; last -1 for the end) on a printer
// or PDF writer, which the caller has set to the document's page layout.
bool paint(QPagedPaintDevice &device, const ReportPages &pages, QString *error, int first = 0, int last = -1);
}

// A sink that paints each page of a run on a printer or PDF writer as the
// run lays it out (the caller sets the device to the report's page layout
// first). Pages first to last, from 0 (last -1: to the end); the others are
// laid out and passed over, so the totals are those of the whole run.
class ReportPaintSink : public ReportPageSink
{
public:
    explicit ReportPaintSink(QPagedPaintDevice &device, int first = 0, int last = -1);
    ~ReportPaintSink() override;
    bool begin(const ReportRunInfo &info) override;
    bool addPage(ReportPage &&page) override;
    bool finish(const QStringList &warnings) override;
    void abandon() override; // a printer's job is cancelled
    int pagesPainted() const { return m_painted; }

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
    int m_first, m_last;
    int m_index = 0;
    int m_painted = 0;
};
