#include "print/Printing.h"

#include "files/SafeFile.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

namespace Printing {

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString printerLabel(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName();
    return printer.printerName();
}

struct PageRange
{
    int first = 1;
    int last = 0; // 0: to the end
};

PageRange rangeOf(const QPrinter &printer)
{
    PageRange r;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        r.first = printer.fromPage();
        r.last = printer.toPage();
    }
    return r;
}

// Lays doc out on the device's page (its resolution and page size) and
// draws the pages of range; false when the device refused a page.
bool paintPages(const QTextDocument &doc, QPagedPaintDevice &device, const PageRange &range, QPainter &painter)
{
    // Laid out again on a copy: the layout must measure with the device's
    // own resolution, or the text comes out at screen size on the page.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->documentLayout()->setPaintDevice(&device);
    copy->setDocumentMargin(0);
    const QSizeF body(device.width(), device.height());
    copy->setPageSize(body);

    const int pages = copy->pageCount();
    const int first = range.first;
    const int last = range.last > 0 ? qMin(pages, range.last) : pages;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage())
            return false;
        const QRectF area(0, (page - 1) * body.height(), body.width(), body.height());
        painter.save();
        painter.translate(0, -area.top());
        painter.setClipRect(area);
        // A line that starts exactly at the page's end belongs to the next
        // page; with the full area it would also go into this page's output,
        // hidden by the clip but still there for anything reading the text.
        context.clip = area.adjusted(0, 0.5, 0, -0.5);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return true;
}

}

bool printDocument(const QTextDocument &doc, QPrinter &printer, const QString &title, QString *error)
{
    printer.setDocName(title);
    const PageRange range = rangeOf(printer);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Printed to a file: written whole or not at all. Through the
        // printer a full disk leaves an empty file and says nothing.
        return SafeFile::write(printer.outputFileName(), [&](QIODevice &device, QString *why) {
            QPdfWriter writer(&device);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("Ziraroda Dravune"));
            writer.setResolution(printer.resolution());
            writer.setPageLayout(printer.pageLayout());
            QPainter painter;
            if (!painter.begin(&writer))
                return fail(why, QStringLiteral("Não foi possível iniciar a impressão em %1").arg(printerLabel(printer)));
            const bool drawn = paintPages(doc, writer, range, painter);
            if (!painter.end() || !drawn)
                return fail(why, QStringLiteral("Erro na impressão em %1").arg(printerLabel(printer)));
            return true;
        }, error);
    }
    if (!printer.isValid())
        return fail(error, QStringLiteral("Impressora não disponível: %1").arg(printerLabel(printer)));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(error, QStringLiteral("Não foi possível iniciar a impressão em %1").arg(printerLabel(printer)));
    const bool drawn = paintPages(doc, printer, range, painter);
    const bool ended = painter.end();
    if (!drawn || !ended || printer.printerState() == QPrinter::Error)
        return fail(error, QStringLiteral("Erro na impressão em %1").arg(printerLabel(printer)));
    return true;
}

bool printLines(const QStringList &lines, const QFont &font, QPrinter &printer, const QString &title, QString *error)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setPlainText(lines.join(QLatin1Char('\n')));
    return printDocument(doc, printer, title, error);
}

QPrinterInfo printerNamed(const QString &name)
{
    QPrinterInfo info = name.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    return info;
}

namespace {
template <typename Print>
bool onPrinter(const QString &printerName, QString *error, Print print)
{
    const QPrinterInfo info = printerNamed(printerName);
    if (info.isNull())
        return fail(error, QStringLiteral("Nenhuma impressora instalada"));
    QPrinter printer(info, QPrinter::HighResolution);
    return print(printer);
}
}

bool printLinesOn(const QString &printerName, const QStringList &lines, const QFont &font, const QString &title,
                  QString *error)
{
    return onPrinter(printerName, error,
                     [&](QPrinter &printer) { return printLines(lines, font, printer, title, error); });
}

bool printDocumentOn(const QString &printerName, const QTextDocument &doc, const QString &title, QString *error)
{
    return onPrinter(printerName, error,
                     [&](QPrinter &printer) { return printDocument(doc, printer, title, error); });
}

}
