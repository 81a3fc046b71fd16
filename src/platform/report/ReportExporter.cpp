/*
 * Turns the pages of a run into files in five formats. Each format is a ReportPageSink returned by
 * fileSink(), and write() drives one from any ReportPages: begin, then each page, then finish. The
 * PDF, HTML, text and RTF sinks derive from SaveFileSink, which writes through SafeFile::Writer
 * and commits only in finish(); subclasses fill in start, writePage and end. The spreadsheet sink
 * spills pages to a ReportPageStore instead, since its columns depend on every page, and writeXlsx
 * reads them back. Text output rests on textGrid, which places each visual line's texts on a grid
 * of GridCharWidth millimetres per character.
 */
#include "report/ReportExporter.h"

#include "print/Rtf.h"
#include "files/SafeFile.h"
#include "report/ReportPageStore.h"
#include "report/ReportPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <xlsxwriter.h>

namespace {

// One character of the text grid: a fixed-pitch 8-point letter is about this
// wide, so a Letter page body holds some 110 columns.
constexpr double GridCharWidth = 1.8;

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Two decimals with the unit, so 12.5 becomes "12.50mm".
QString mm(double v)
{
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString cssFont(const QFont &f)
{
    QString css = QStringLiteral("font-family:'%1';font-size:%2pt;").arg(f.family().toHtmlEscaped()).arg(f.pointSizeF());
    if (f.bold())
        css += QStringLiteral("font-weight:bold;");
    if (f.italic())
        css += QStringLiteral("font-style:italic;");
    if (f.underline())
        css += QStringLiteral("text-decoration:underline;");
    return css;
}

QString boxStyle(const QRectF &r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

// Encodes the image as PNG in memory and inlines it as base64, so the HTML needs no side files.
QString pngDataUri(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// Copies characters firstChar to endChar of the shared document as a fragment. A reversed range
// becomes an empty selection through max. The fragment's HTML is a whole document, so only what
// lies between the body tag's '>' and the last </body> is kept. If either is missing, the full
// HTML is returned.
QString fragmentHtml(const ReportItem &item)
{
    QTextCursor cursor(item.document.get());
    cursor.setPosition(item.firstChar);
    cursor.setPosition(std::max(item.firstChar, item.endChar), QTextCursor::KeepAnchor);
    QString html = QTextDocumentFragment(cursor).toHtml();
    const int bodyStart = int(html.indexOf(QStringLiteral("<body")));
    if (bodyStart >= 0) {
        const int open = int(html.indexOf(QLatin1Char('>'), bodyStart));
        const int close = int(html.lastIndexOf(QStringLiteral("</body>")));
        if (open > 0 && close > open)
            html = html.mid(open + 1, close - open - 1);
    }
    return html;
}

// Each item becomes an element placed by its rect in mm. Divs are absolute through the .page rule
// in htmlHead, while svg and img carry position:absolute themselves.
QString htmlItem(const ReportItem &item)
{
    switch (item.kind) {
    case ReportItem::Kind::Text: {
        QString align = QStringLiteral("left");
        // Right takes precedence over centre; any other alignment renders left.
        if (item.alignment & Qt::AlignRight)
            align = QStringLiteral("right");
        else if (item.alignment & Qt::AlignHCenter)
            align = QStringLiteral("center");
        // Word wrap replaces the page rule's white-space:pre with pre-wrap, so long text breaks
        // inside its box.
        return QStringLiteral("<div style=\"%1text-align:%2;%3%4\">%5</div>\n")
            .arg(boxStyle(item.rect), align, cssFont(item.font),
                 item.wordWrap ? QStringLiteral("white-space:pre-wrap;") : QString(), item.text.toHtmlEscaped());
    }
    case ReportItem::Kind::Line:
        // The viewBox equals the rect's size in mm, so one user unit is one millimetre and the pen
        // width keeps its size. The line runs from the box's top left to its bottom right. The
        // 0.01 floor keeps the viewBox non-empty for purely horizontal or vertical lines.
        return QStringLiteral("<svg style=\"position:absolute;overflow:visible;%1\" viewBox=\"0 0 %2 %3\">"
                              "<line x1=\"0\" y1=\"0\" x2=\"%2\" y2=\"%3\" stroke=\"black\" stroke-width=\"%4\"/></svg>\n")
            .arg(boxStyle(item.rect))
            .arg(std::max(item.rect.width(), 0.01))
            .arg(std::max(item.rect.height(), 0.01))
            .arg(item.penWidth);
    case ReportItem::Kind::Image:
        return QStringLiteral("<img style=\"position:absolute;object-fit:%1;%2\" src=\"%3\" alt=\"\">\n")
            .arg(item.keepAspect ? QStringLiteral("contain") : QStringLiteral("fill"), boxStyle(item.rect),
                 pngDataUri(item.image));
    // The bars are already page millimetres. Any alignment set adds the human-readable text in the
    // rect's bottom fifth: a 20 mm tall rect puts the text box 16 mm down, 4 mm high.
    case ReportItem::Kind::Barcode: {
        QString out;
        for (const QRectF &bar : item.bars)
            out += QStringLiteral("<div style=\"background:black;%1\"></div>").arg(boxStyle(bar));
        if (item.alignment) {
            QRectF r = item.rect;
            r.setTop(r.top() + r.height() * 0.8);
            out += QStringLiteral("<div style=\"text-align:center;%1%2\">%3</div>")
                       .arg(boxStyle(r), cssFont(item.font), item.text.toHtmlEscaped());
        }
        return out + QLatin1Char('\n');
    }
    case ReportItem::Kind::RichText:
        return QStringLiteral("<div style=\"white-space:normal;%1\">%2</div>\n").arg(boxStyle(item.rect), fragmentHtml(item));
    }
    return QString();
}

// Spreadsheet columns: the places where the report's texts start (or end, for
// right-aligned ones), merged when closer than a millimetre.
QList<double> columnAnchors(const ReportPages &pages)
{
    // A set, not a list: a long report repeats the same few places on every line.
    std::set<double> anchors;
    for (int p = 0; p < pages.pageCount(); ++p) {
        for (const ReportItem &item : pages.pageAt(p).items) {
            if (item.kind == ReportItem::Kind::Text || item.kind == ReportItem::Kind::Barcode
                || item.kind == ReportItem::Kind::RichText)
                anchors.insert(item.rect.left());
        }
    }
    QList<double> merged;
    // Each anchor is compared with the last one kept. So 10.0, 10.6 and 11.2 give 10.0 and 11.2,
    // because 11.2 is 1.2 from 10.0.
    for (double a : anchors) {
        if (merged.isEmpty() || a - merged.last() >= 1.0)
            merged.append(a);
    }
    return merged;
}

// Declared ahead because columnWidths uses it before its definition.
int columnOf(const QList<double> &anchors, double left);

// Each column's width is the widest item rect, in mm, that maps to it on any page.
QList<double> columnWidths(const ReportPages &pages, const QList<double> &anchors)
{
    QList<double> widths(anchors.size(), 0);
    for (int p = 0; p < pages.pageCount(); ++p) {
        for (const auto &line : reportTextLines(pages.pageAt(p))) {
            for (const ReportTextPiece &piece : line) {
                const int col = columnOf(anchors, piece.item->rect.left());
                widths[col] = std::max(widths[col], piece.item->rect.width());
            }
        }
    }
    return widths;
}

// upper_bound finds the first anchor more than about 1 mm to the right, and the column is the one
// before it. With anchors {10, 25}: left 24.5 maps to column 1, left 23 to column 0. Lefts before
// the first anchor clamp to 0.
int columnOf(const QList<double> &anchors, double left)
{
    const auto it = std::upper_bound(anchors.begin(), anchors.end(), left + 0.999);
    return std::max(0, int(it - anchors.begin()) - 1);
}

// Counts the characters after the last comma of the trimmed text, so "1.234,56" gives 2. Text
// without a comma gives 0.
int decimalsOf(const QString &text)
{
    const int comma = int(text.lastIndexOf(QLatin1Char(',')));
    return comma < 0 ? 0 : int(text.trimmed().length()) - int(text.trimmed().lastIndexOf(QLatin1Char(','))) - 1;
}

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

}

namespace ReportExporter {

// User-facing names of the formats, in Portuguese like the rest of the interface.
QString caption(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("PDF");
    case ExportFormat::Html: return QStringLiteral("HTML");
    case ExportFormat::Text: return QStringLiteral("Texto");
    case ExportFormat::Spreadsheet: return QStringLiteral("Planilha");
    case ExportFormat::RichText: return QStringLiteral("RTF");
    }
    return QString();
}

// Without the leading dot.
QString suffix(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("pdf");
    case ExportFormat::Html: return QStringLiteral("html");
    case ExportFormat::Text: return QStringLiteral("txt");
    case ExportFormat::Spreadsheet: return QStringLiteral("xlsx");
    case ExportFormat::RichText: return QStringLiteral("rtf");
    }
    return QString();
}

QString fileFilter(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("Documento PDF (*.pdf)");
    case ExportFormat::Html: return QStringLiteral("Página HTML (*.html *.htm)");
    case ExportFormat::Text: return QStringLiteral("Arquivo Texto (*.txt)");
    case ExportFormat::Spreadsheet: return QStringLiteral("Planilha Excel (*.xlsx)");
    case ExportFormat::RichText: return QStringLiteral("Texto formatado (*.rtf)");
    }
    return QString();
}

}

namespace {

QString writeError(const QString &path, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar %1: %2").arg(path, reason);
}

// The page size from the PageSetup sizes each .page box in mm. Text divs default to absolute
// position and unwrapped text, and page-break-after puts each page on its own sheet when printed.
// Print media drops the grey background and the margins.
QString htmlHead(const ReportRunInfo &info)
{
    const QSizeF size = info.page.size();
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n<style>\n"
                          "body{background:#808080;margin:0}\n"
                          ".page{position:relative;overflow:hidden;background:white;margin:6mm auto;width:%2;height:%3;"
                          "page-break-after:always}\n"
                          ".page div{position:absolute;white-space:pre;overflow:hidden;line-height:1.15}\n"
                          "@media print{body{background:none}.page{margin:0}}\n</style></head><body>\n")
        .arg(info.title.toHtmlEscaped(), mm(size.width()), mm(size.height()));
}

QString htmlPage(const ReportPage &page)
{
    QString out = QStringLiteral("<div class=\"page\">\n");
    for (const ReportItem &item : page.items)
        out += htmlItem(item);
    out += QStringLiteral("</div>\n");
    return out;
}

const QString HtmlTail = QStringLiteral("</body></html>\n");

// Pages are separated by a form feed placed before every page but the first, and lines end in
// CRLF.
QString textPage(const PageSetup &setup, const ReportPage &page, bool first)
{
    QString out;
    if (!first)
        out += QLatin1Char('\f');
    for (const QString &line : ReportExporter::textGrid(setup, page))
        out += line + QStringLiteral("\r\n");
    return out;
}

// One page as paragraphs of a fixed-pitch font, rich text kept as it is.
void appendTextPage(QTextCursor &cursor, const PageSetup &setup, const ReportPage &page, bool pageBreakBefore, bool *firstBlock)
{
    // Plain lines use an 8-point fixed-pitch font, which matches the grid's GridCharWidth.
    QTextCharFormat fixed;
    fixed.setFontFamilies({QStringLiteral("Courier New")});
    fixed.setFontFixedPitch(true);
    fixed.setFontPointSize(8);
    const QStringList grid = ReportExporter::textGrid(setup, page);
    const auto lines = reportTextLines(page);
    const ReportItem *lastRich = nullptr;
    bool pageStart = true;
    // Index l of lines matches row l of grid, since textGrid makes one row for each visual line,
    // blank ones included.
    for (int l = 0; l < lines.size(); ++l) {
        const ReportItem *rich = nullptr;
        for (const ReportTextPiece &p : lines[l]) {
            if (p.item->kind == ReportItem::Kind::RichText)
                rich = p.item;
        }
        // A rich slice spans several visual lines, so its fragment is inserted once, at its first
        // line, and the next lines of the same slice are skipped. Other texts on a line that holds
        // rich text are not written.
        if (rich && rich == lastRich)
            continue;
        // firstBlock is shared across pages, so only the very first text reuses the document's
        // initial empty block.
        if (!*firstBlock)
            cursor.insertBlock();
        QTextBlockFormat block;
        // Only a page's first block may force a page break, and only for pages after the first.
        block.setPageBreakPolicy(pageStart && pageBreakBefore ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        cursor.setBlockFormat(block);
        if (rich) {
            QTextCursor source(rich->document.get());
            source.setPosition(rich->firstChar);
            source.setPosition(std::max(rich->firstChar, rich->endChar), QTextCursor::KeepAnchor);
            cursor.insertFragment(QTextDocumentFragment(source));
            lastRich = rich;
        } else {
            cursor.insertText(grid.value(l), fixed);
        }
        *firstBlock = false;
        pageStart = false;
    }
}

// A file written whole or not at all: the bytes go beside it as the pages
// come and reach the path only when the last page is in, all on the disk.
class SaveFileSink : public ReportPageSink
{
public:
    explicit SaveFileSink(const QString &path) : m_path(path), m_file(path) {}

    // begin opens the file before the format's start hook, and resets the page count for this run.
    bool begin(const ReportRunInfo &info) override
    {
        m_info = info;
        m_pages = 0;
        QString why;
        if (!m_file.open(&why))
            return fail(why);
        return start();
    }
    bool addPage(ReportPage &&page) override
    {
        const bool ok = writePage(page);
        // The page is counted even when writing failed; TextSink and RtfSink use the count to tell
        // the first page.
        ++m_pages;
        return ok;
    }
    bool finish(const QStringList &) override
    {
        // A failing trailer means commit is never reached.
        if (!end())
            return false;
        QString why;
        return m_file.commit(&why) || fail(why);
    }

protected:
    virtual bool start() { return true; }
    virtual bool writePage(const ReportPage &page) = 0;
    virtual bool end() { return true; }
    // Records the write failure as this sink's error.
    bool put(const QByteArray &bytes)
    {
        QString why;
        return m_file.put(bytes, &why) || fail(why);
    }

    QString m_path;
    SafeFile::Writer m_file;
    ReportRunInfo m_info;
    int m_pages = 0;
};

class PdfSink : public SaveFileSink
{
public:
    using SaveFileSink::SaveFileSink;

protected:
    bool start() override
    {
        // The PDF bytes go to the writer's device, so they reach the path only on commit, like the
        // other formats. 600 dpi is the resolution the painter draws at.
        m_writer = std::make_unique<QPdfWriter>(&m_file.device());
        m_writer->setResolution(600);
        m_writer->setTitle(m_info.title);
        m_writer->setPageLayout(m_info.page.pageLayout());
        m_paint = std::make_unique<ReportPaintSink>(*m_writer);
        return m_paint->begin(m_info) || fail(m_paint->error());
    }
    // ReportPaintSink takes pages by rvalue, while writePage gets a const reference, hence the
    // copy.
    bool writePage(const ReportPage &page) override { return m_paint->addPage(ReportPage(page)) || fail(m_paint->error()); }
    bool end() override
    {
        // The painter's error is read before it is destroyed.
        const bool ok = m_paint->finish(QStringList());
        const QString reason = m_paint->error();
        m_paint.reset();
        m_writer.reset(); // writes what the PDF still lacks to the file
        return ok || fail(reason);
    }

private:
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<ReportPaintSink> m_paint;
};

class TextSink : public SaveFileSink
{
public:
    using SaveFileSink::SaveFileSink;

protected:
    // The page count tells whether to add the form feed.
    bool writePage(const ReportPage &page) override { return put(textPage(m_info.page, page, m_pages == 0).toUtf8()); }
};

class HtmlSink : public SaveFileSink
{
public:
    using SaveFileSink::SaveFileSink;

protected:
    // The head, then one div per page, then the tail.
    bool start() override { return put(htmlHead(m_info).toUtf8()); }
    bool writePage(const ReportPage &page) override { return put(htmlPage(page).toUtf8()); }
    bool end() override { return put(HtmlTail.toUtf8()); }
};

// Rich text: the paragraphs of each page go to a temporary body file, the
// font table they need goes first when the last page is in.
class RtfSink : public SaveFileSink
{
public:
    using SaveFileSink::SaveFileSink;

protected:
    bool start() override
    {
        // The temporary body holds the paragraphs until the header can be written.
        if (!m_body.open())
            return fail(writeError(m_path, m_body.errorString()));
        m_writer = std::make_unique<Rtf::Writer>(&m_body);
        return true;
    }
    bool writePage(const ReportPage &page) override
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        bool firstBlock = true;
        // Every page after the first starts on a new RTF page.
        appendTextPage(cursor, m_info.page, page, m_pages > 0, &firstBlock);
        return m_writer->append(doc) || fail(writeError(m_path, m_body.errorString()));
    }
    bool end() override
    {
        // Order matters: header, then the body copied after it, then the closing brace of the RTF
        // document.
        if (!put(m_writer->header()))
            return false;
        // The body's last bytes reach its file only here, as it is rewound.
        if (!m_body.seek(0))
            return fail(writeError(m_path, m_body.errorString()));
        while (!m_body.atEnd()) {
            // Copies in 64 KiB blocks (1 << 16 bytes), so a long body is never in memory whole.
            if (!put(m_body.read(1 << 16)))
                return false;
        }
        return put("}\n");
    }

private:
    QTemporaryFile m_body;
    std::unique_ptr<Rtf::Writer> m_writer;
};

// The spreadsheet's columns come from every page, so the pages wait in a
// spill file and the sheet is written from it when the last one is in.
class XlsxSink : public ReportPageSink
{
public:
    explicit XlsxSink(const QString &path) : m_path(path) {}
    // Pages only go to the store here; nothing is written to path until finish.
    bool begin(const ReportRunInfo &info) override { return m_store.begin(info) || fail(m_store.error()); }
    bool addPage(ReportPage &&page) override { return m_store.addPage(std::move(page)) || fail(m_store.error()); }
    bool finish(const QStringList &warnings) override
    {
        QString error;
        if (!m_store.finish(warnings) || !writeXlsx(m_store, m_path, &error))
            return fail(error.isEmpty() ? m_store.error() : error);
        return true;
    }

    // Static so toXlsx can write any ReportPages without a sink or a store.
    static bool writeXlsx(const ReportPages &pages, const QString &path, QString *error);

private:
    QString m_path;
    ReportPageStore m_store;
};

bool XlsxSink::writeXlsx(const ReportPages &pages, const QString &path, QString *error)
{
    // libxlsxwriter writes by name: a file beside the target, renamed over it at the end.
    const QFileInfo target(path);
    // The temporary file sits in the target's directory. It is closed at once so that
    // libxlsxwriter can create it by name.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".xlsx-XXXXXX")));
    if (!temp.open()) {
        setError(error, writeError(path, temp.errorString()));
        return false;
    }
    const QString tempPath = temp.fileName();
    temp.close();

    // Rows go out in order and leave memory as they are written.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    // libxlsxwriter keeps its own scratch files in the system temp directory. The bytes behind
    // this pointer live until the workbook is closed below.
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(tempPath).constData(), &options);
    if (!book) {
        setError(error, QStringLiteral("Não foi possível criar a planilha %1").arg(path));
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Relatorio");
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yy");
    std::map<int, lxw_format *> numberFormats;
    // Formats are cached by key decimals*2 + thousands, so each combination is added to the
    // workbook once. Example: 2 decimals with a separator gives key 5 and the pattern "#,##0.00".
    auto numberFormat = [&](int decimals, bool thousands) {
        const int key = decimals * 2 + (thousands ? 1 : 0);
        auto it = numberFormats.find(key);
        if (it != numberFormats.end())
            return it->second;
        QString pattern = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (decimals > 0)
            pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        lxw_format *f = workbook_add_format(book);
        format_set_num_format(f, utf8(pattern).constData());
        numberFormats[key] = f;
        return f;
    };

    const QList<double> anchors = columnAnchors(pages);
    // Column widths must be set before the first row in constant-memory mode.
    QList<double> widths = columnWidths(pages, anchors);
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(4.0, widths[c] / 2.0), nullptr);
    lxw_row_t row = 0;
    for (int p = 0; p < pages.pageCount(); ++p) {
        const ReportPage page = pages.pageAt(p);
        for (const auto &line : reportTextLines(page)) {
            // A line's pieces that fall into the same column are joined into one cell by spaces.
            std::map<int, QString> texts;
            std::map<int, const ReportItem *> valued;
            for (const ReportTextPiece &piece : line) {
                const int col = columnOf(anchors, piece.item->rect.left());
                const QString text = piece.text.trimmed();
                // A column keeps a typed value only if its first piece carries one and no other
                // piece lands there. texts is checked before this piece is added, so any second
                // piece erases the value and the cell stays a string.
                if (piece.item->value.isValid() && !texts.count(col))
                    valued[col] = piece.item;
                else
                    valued.erase(col);
                QString &cell = texts[col];
                cell = cell.isEmpty() ? text : cell + QLatin1Char(' ') + text;
            }
            for (const auto &[col, text] : texts) {
                const auto v = valued.find(col);
                if (v != valued.end()) {
                    const QVariant value = v->second->value;
                    // Dates go in as real dates at midnight, shown as dd/mm/yy.
                    if (value.typeId() == QMetaType::QDate) {
                        const QDate d = value.toDate();
                        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                        worksheet_write_datetime(sheet, row, lxw_col_t(col), &dt, dateFormat);
                    } else {
                        // The number format follows the shown text: "1.234,56" has two decimals
                        // and a dot, giving "#,##0.00".
                        worksheet_write_number(sheet, row, lxw_col_t(col), value.toDouble(),
                                               numberFormat(decimalsOf(text), text.contains(QLatin1Char('.'))));
                    }
                } else if (!text.isEmpty()) {
                    worksheet_write_string(sheet, row, lxw_col_t(col), utf8(text).constData(), nullptr);
                }
            }
            // Each visual line is one row, even if nothing was written in it, and pages follow one
            // another with no gap.
            ++row;
        }
    }

    // The workbook is written to disk only on close.
    const lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(tempPath);
        setError(error, SafeFile::failureText(path, QString::fromUtf8(lxw_strerror(rc))));
        return false;
    }
    // From the workbook beside it, the export takes the old file's place as
    // every whole file does: only once it is complete.
    QFile written(tempPath);
    const bool read = written.open(QIODevice::ReadOnly);
    const QByteArray bytes = read ? written.readAll() : QByteArray();
    written.close();
    // The temporary workbook is removed before the target is written, whether or not it could be
    // read.
    QFile::remove(tempPath);
    if (!read) {
        setError(error, writeError(path, written.errorString()));
        return false;
    }
    return SafeFile::write(path, bytes, error);
}

}

namespace ReportExporter {

std::unique_ptr<ReportPageSink> fileSink(ExportFormat format, const QString &path)
{
    switch (format) {
    case ExportFormat::Pdf: return std::make_unique<PdfSink>(path);
    case ExportFormat::Html: return std::make_unique<HtmlSink>(path);
    case ExportFormat::Text: return std::make_unique<TextSink>(path);
    case ExportFormat::Spreadsheet: return std::make_unique<XlsxSink>(path);
    case ExportFormat::RichText: return std::make_unique<RtfSink>(path);
    }
    // An unlisted format value falls back to text.
    return std::make_unique<TextSink>(path);
}

bool write(const ReportPages &pages, ExportFormat format, const QString &path, QString *error)
{
    const auto sink = fileSink(format, path);
    // Adding stops at the first failing page, and finish runs only when all went well. A failed
    // run therefore never commits a SaveFileSink's file.
    bool ok = sink->begin(ReportRunInfo{pages.runTitle(), pages.pageSetup()});
    for (int i = 0; ok && i < pages.pageCount(); ++i)
        ok = sink->addPage(pages.pageAt(i));
    ok = ok && sink->finish(QStringList());
    if (!ok)
        setError(error, sink->error());
    return ok;
}

bool toPdf(const ReportPages &pages, const QString &path, QString *error)
{
    return write(pages, ExportFormat::Pdf, path, error);
}

bool toXlsx(const ReportPages &pages, const QString &path, QString *error)
{
    // Reads the pages directly, skipping the sink's page store.
    return XlsxSink::writeXlsx(pages, path, error);
}

// The whole HTML is built in memory as one string.
QString toHtml(const ReportPages &pages)
{
    QString out = htmlHead(ReportRunInfo{pages.runTitle(), pages.pageSetup()});
    for (int i = 0; i < pages.pageCount(); ++i)
        out += htmlPage(pages.pageAt(i));
    return out + HtmlTail;
}

// Example: left margin 20 and an item left at 38 give column round(18/1.8) = 10. Right-aligned
// "123" ending at 56 gives round(36/1.8) - 3 = 17. Alignment is honoured only for Text items;
// other kinds start at their left.
QStringList textGrid(const PageSetup &setup, const ReportPage &page)
{
    const double left = setup.margins.left();
    QStringList out;
    for (const auto &line : reportTextLines(page)) {
        QString row;
        for (const ReportTextPiece &piece : line) {
            const QString text = piece.text.trimmed();
            if (text.isEmpty())
                continue;
            const QRectF r = piece.item->rect;
            const Qt::Alignment a = piece.item->kind == ReportItem::Kind::Text ? piece.item->alignment : Qt::AlignLeft;
            int col = int(std::lround((r.left() - left) / GridCharWidth));
            if (a & Qt::AlignRight)
                col = int(std::lround((r.right() - left) / GridCharWidth)) - int(text.length());
            else if (a & Qt::AlignHCenter)
                col = int(std::lround((r.center().x() - left) / GridCharWidth)) - int(text.length()) / 2;
            // Each text starts at least one space after the previous one, and never before column
            // 0. With a row 15 long, column 12 becomes 16.
            const int minCol = row.isEmpty() ? 0 : int(row.length()) + 1;
            col = std::max(col, minCol);
            row = row.leftJustified(col, QLatin1Char(' ')) + text;
        }
        out.append(row);
    }
    return out;
}

QStringList textGrid(const ReportPages &pages, const ReportPage &page)
{
    return textGrid(pages.pageSetup(), page);
}

// The page setup is fetched again for each page, one page at a time.
QString toText(const ReportPages &pages)
{
    QString out;
    for (int i = 0; i < pages.pageCount(); ++i)
        out += textPage(pages.pageSetup(), pages.pageAt(i), i == 0);
    return out;
}

// The caller owns the document. Each page after the first starts with a page break.
std::unique_ptr<QTextDocument> toTextDocument(const ReportPages &pages)
{
    auto out = std::make_unique<QTextDocument>();
    QTextCursor cursor(out.get());
    bool firstBlock = true;
    for (int i = 0; i < pages.pageCount(); ++i)
        appendTextPage(cursor, pages.pageSetup(), pages.pageAt(i), i > 0, &firstBlock);
    return out;
}

}
