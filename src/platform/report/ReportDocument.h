#pragma once
#include "report/PageSetup.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QTextDocument;

// Which band of the report put an item on the page.
enum class BandKind { PageHeader, ColumnHeader, SectionHeader, GroupHeader, Detail, GroupFooter, SectionFooter, Summary, PageFooter };

// One thing placed on a page by a run, in millimetres from the paper's top left.
struct ReportItem
{
    enum class Kind { Text, Image, RichText, Line, Barcode };
    struct TextLine { double top = 0; QString text; }; // a line of a rich text slice, top in mm on the page

    Kind kind = Kind::Text;
    QRectF rect;
    BandKind band = BandKind::Detail;
    QString name;             // the element's name, when it has one
    QString text;             // text shown; the data of a barcode; the plain text of a rich text slice
    QVariant value;           // the number or date behind a text, for spreadsheets; null for plain text
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QFont font;
    bool wordWrap = false;
    QColor color = Qt::black;
    double penWidth = 0.2;    // lines, mm
    QImage image;
    bool keepAspect = true;
    std::shared_ptr<QTextDocument> document; // rich text, laid out at its own resolution
    double sliceTop = 0;      // the part of the document shown, in the document's own units
    double sliceHeight = 0;
    int firstChar = 0, endChar = 0; // characters of the document in this slice
    QList<TextLine> lines;    // rich text lines in the slice
    QList<QRectF> bars;       // barcode bars, mm on the page
};

struct ReportPage
{
    QList<ReportItem> items;

    // The page as lines of text, top to bottom: the texts that share a line,
    // left to right, trimmed and joined by separator.
    QStringList lines(const QString &separator = QStringLiteral("\t")) const;
    // Items whose text, trimmed, equals text.
    QList<ReportItem> find(const QString &text) const;
};

// The pages of a run as they are read back: from memory (ReportDocument),
// or from the spill file of a long run (ReportPageStore). Painting, the
// exports and the tests read pages through this, one at a time.
class ReportPages
{
public:
    virtual ~ReportPages() = default;
    virtual QString runTitle() const = 0;
    virtual PageSetup pageSetup() const = 0;
    virtual int pageCount() const = 0;
    virtual ReportPage pageAt(int index) const = 0; // from 0; an empty page out of range

    QStringList lines(const QString &separator = QStringLiteral("\t")) const; // every page, in order
};

// What a run tells the sink before its first page.
struct ReportRunInfo
{
    QString title;
    PageSetup page;
};

// Where a run puts its pages, one at a time as each is laid out, so that a
// run of any length holds one page in memory: a PDF or a printer paints
// it, an export writes it, the preview spills it to disk. A sink that
// fails stops the run; the run then returns false with the sink's error.
class ReportPageSink
{
public:
    virtual ~ReportPageSink() = default;
    virtual bool begin(const ReportRunInfo &info) { Q_UNUSED(info); return true; }
    virtual bool addPage(ReportPage &&page) = 0;
    // After the last page, with what could not be drawn.
    virtual bool finish(const QStringList &warnings) { Q_UNUSED(warnings); return true; }
    // Instead of finish() when the run cannot be the report (its rows could
    // not all be read): what the pages were to become is dropped.
    virtual void abandon() {}
    QString error() const { return m_error; }

protected:
    bool fail(const QString &text)
    {
        m_error = text;
        return false;
    }

private:
    QString m_error;
};

// What one run of a report produced, every page in memory. Owns copies of
// everything it shows, so it stays valid after the report changes or is
// freed. For short runs and tests; a long run goes to a sink.
struct ReportDocument : public ReportPages
{
    QString title;
    PageSetup page;
    QList<ReportPage> pages;
    QStringList warnings; // what could not be drawn (a barcode of invalid data)

    QString runTitle() const override { return title; }
    PageSetup pageSetup() const override { return page; }
    int pageCount() const override { return int(pages.size()); }
    ReportPage pageAt(int index) const override { return pages.value(index); }
};

// A sink that keeps every page: what Report::run() returns.
class ReportDocumentSink : public ReportPageSink
{
public:
    bool begin(const ReportRunInfo &info) override;
    bool addPage(ReportPage &&page) override;
    bool finish(const QStringList &warnings) override;
    ReportDocument take() { return std::move(m_doc); }

private:
    ReportDocument m_doc;
};

// Several sinks fed by one run (the preview's pages and the printer).
class ReportTeeSink : public ReportPageSink
{
public:
    explicit ReportTeeSink(QList<ReportPageSink *> sinks) : m_sinks(std::move(sinks)) {}
    bool begin(const ReportRunInfo &info) override;
    bool addPage(ReportPage &&page) override;
    bool finish(const QStringList &warnings) override;
    void abandon() override;

private:
    bool check(ReportPageSink *sink, bool ok);
    QList<ReportPageSink *> m_sinks;
};

// The texts of a page as visual lines, top to bottom, each left to right:
// text and barcode items, and each line of a rich text slice.
struct ReportTextPiece
{
    double top = 0;
    const ReportItem *item = nullptr;
    QString text;
};
QList<QList<ReportTextPiece>> reportTextLines(const ReportPage &page);
