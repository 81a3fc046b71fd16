#include "print/Printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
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

}

bool printDocument(const QTextDocument &doc, QPrinter &printer, const QString &title, QString *error)
{
    printer.setDocName(title);
    if (!printer.isValid())
        return fail(error, QStringLiteral("Impressora não disponível: %1").arg(printerLabel(printer)));

    // Laid out again on a copy: the layout must measure with the printer's
    // own resolution, or the text comes out at screen size on the page.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(error, QStringLiteral("Não foi possível iniciar a impressão em %1").arg(printerLabel(printer)));
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    const QSizeF body(printer.width(), printer.height());
    copy->setPageSize(body);

    const int pages = copy->pageCount();
    int first = 1;
    int last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        if (printer.toPage() > 0)
            last = qMin(last, printer.toPage());
    }

    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    bool ok = true;
    for (int page = first; page <= last && ok; ++page) {
        if (page > first && !printer.newPage()) {
            ok = false;
            break;
        }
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
    const bool ended = painter.end();
    if (!ok || !ended || printer.printerState() == QPrinter::Error)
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
