#pragma once
#include "report/ReportDocument.h"

#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

// Draws the pages of a run: on a screen image for the preview, on a printer
// or on a PDF writer. Positions come from the document in millimetres and
// are scaled to the painter's device.
namespace ReportPainter {
// Page index (from 0) on painter, whose origin is the paper's top left.
void paintPage(QPainter &painter, const ReportDocument &doc, int index);
// The page as an image of dotsPerMm resolution on white.
QImage pageImage(const ReportDocument &doc, int index, double dotsPerMm);
// Every page from first to last (from 0; last -1 for the end) on a printer
// or PDF writer, which the caller has set to the document's page layout.
bool paint(QPagedPaintDevice &device, const ReportDocument &doc, QString *error, int first = 0, int last = -1);
}
