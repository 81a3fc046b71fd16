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

// A sink that writes a run to path as its pages come: PDF, text and HTML
// page by page, rich text through a temporary body, the spreadsheet from a
// spill file once the columns of every page are known. The file appears
// whole when the run finishes, or not at all when it fails.
std::unique_ptr<ReportPageSink> fileSink(ExportFormat format, const QString &path);

// The same from pages already laid out.
bool write(const ReportPages &pages, ExportFormat format, const QString &path, QString *error);
bool toPdf(const ReportPages &pages, const QString &path, QString *error);
bool toXlsx(const ReportPages &pages, const QString &path, QString *error);
QString toHtml(const ReportPages &pages);
// Lines end in CR LF; each page after the first starts with a form feed.
QString toText(const ReportPages &pages);
// The pages as paragraphs of a fixed-pitch font, rich text kept as it is.
std::unique_ptr<QTextDocument> toTextDocument(const ReportPages &pages);

// The page's lines as a character grid: each text at the column of its place
// (right-aligned texts end there), never written over another.
QStringList textGrid(const PageSetup &setup, const ReportPage &page);
QStringList textGrid(const ReportPages &pages, const ReportPage &page);
}
