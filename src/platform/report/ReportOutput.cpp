/*
 * Drives a report to files and printers. Each entry point starts a fresh run of the report into a
 * sink: a file sink from ReportExporter or a paint sink on a QPrinter. printNow can instead
 * repaint the pages of an earlier run without running again. preparePrinter runs before any
 * painting, because it sets the paper and the job name.
 */
#include "report/ReportOutput.h"

#include "report/ReportExporter.h"
#include "report/ReportPainter.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace ReportOutput {

bool exportTo(Report &report, ExportFormat format, const QString &path, QString *error)
{
    // The sink is owned here and lives until run returns, which is when the file is completed or
    // dropped.
    const auto sink = ReportExporter::fileSink(format, path);
    return report.run(*sink, error);
}

QString fileName(const QString &title, const QString &suffix)
{
    // Backslash, slash, colon, star, question mark, quote, angle brackets, pipe and control
    // characters.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // For example "Vendas 01/02" becomes "Vendas 01-02"; simplified then trims and collapses the
    // spaces.
    QString name = QString(title).replace(unsafe, QStringLiteral("-")).simplified();
    // A name of dots alone would be the folder itself or its parent.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        name = QStringLiteral("relatorio");
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

void preparePrinter(const Report &report, QPrinter &printer)
{
    printer.setDocName(fileName(report.title(), QString()));
    printer.setFullPage(true);
    printer.setPageLayout(report.page().pageLayout());
}

bool print(Report &report, QPrinter &printer, QString *error, int first, int last)
{
    preparePrinter(report, printer);
    ReportPaintSink sink(printer, first, last);
    return report.run(sink, error);
}

bool printNow(Report &report, QString *error, const ReportPages *ran)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("Nenhuma impressora padrão está configurada");
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    // Without earlier pages this is a fresh run; with them the report is not run again and its
    // pages are painted as they are.
    if (!ran)
        return print(report, printer, error);
    preparePrinter(report, printer);
    return ReportPainter::paint(printer, *ran, error);
}

}
