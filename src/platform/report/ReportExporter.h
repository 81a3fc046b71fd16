#pragma once
#include "report/Report.h"
#include "report/ReportDocument.h"

#include <QString>
#include <memory>

class QTextDocument;

// Files made from a run: PDF as printed, HTML with the items in their
// places, plain text on a character grid, a spreadsheet with one row per
// printed line and rich text. Files are written whole or not at all.
namespace ReportExporter {
QString caption(ExportFormat format);    // the preview's button
QString fileFilter(ExportFormat format); // for the save dialog
QString suffix(ExportFormat format);

bool write(const ReportDocument &doc, ExportFormat format, const QString &path, QString *error);

bool toPdf(const ReportDocument &doc, const QString &path, QString *error);
bool toXlsx(const ReportDocument &doc, const QString &path, QString *error);
QString toHtml(const ReportDocument &doc);
// Lines end in CR LF; each page after the first starts with a form feed.
QString toText(const ReportDocument &doc);
// The pages as paragraphs of a fixed-pitch font, rich text kept as it is.
std::unique_ptr<QTextDocument> toTextDocument(const ReportDocument &doc);

// The page's lines as a character grid: each text at the column of its place
// (right-aligned texts end there), never written over another.
QStringList textGrid(const ReportDocument &doc, const ReportPage &page);
}
