#pragma once
#include "report/PageSetup.h"
#include "report/ReportDocument.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dataset;
class QTextDocument;
class ReportRun;

// A banded report: bands of elements laid out in millimetres, printed over
// the rows of a dataset in its current filter and order. Each run() is a new
// run that starts every total from zero; the document it returns is what the
// preview shows and what is printed or exported.

class ReportElement
{
public:
    enum class Kind { Text, Image, RichText, Line, Barcode };
    virtual ~ReportElement();

    Kind kind() const { return m_kind; }
    QRectF rect() const { return m_rect; } // mm, from the band's top left
    void setRect(const QRectF &rect) { m_rect = rect; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

protected:
    ReportElement(Kind kind, const QRectF &rect) : m_kind(kind), m_rect(rect) {}

private:
    Kind m_kind;
    QRectF m_rect;
    QString m_name;
    bool m_visible = true;
};

// A text of one line, cut at its box: a caption set by the program, a field
// of a dataset, or a value worked out when the band prints; the last two are
// formatted with a number pattern ("0.00") and dates print as dd/mm/yy.
class ReportText : public ReportElement
{
public:
    using ValueFunction = std::function<QVariant()>;
    ReportText(const QRectF &rect, Qt::Alignment alignment);

    // value: the number or date the text stands for, written as such to spreadsheets.
    void setText(const QString &text, const QVariant &value = QVariant());
    QString text() const { return m_text; }
    QVariant value() const { return m_value; }
    void setField(Dataset *dataset, const QString &field, const QString &pattern = QString());
    void setValueFunction(ValueFunction function, const QString &pattern = QString());
    Dataset *dataset() const { return m_dataset; }
    QString field() const { return m_field; }
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern) { m_pattern = pattern; }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    std::optional<QFont> font() const { return m_font; } // the report's font when not set
    void setFont(const QFont &font) { m_font = font; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    // What the element shows now (the caption, or the field's current value).
    QString currentText(QVariant *value = nullptr) const;

private:
    QString m_text;
    QVariant m_value;
    Dataset *m_dataset = nullptr;
    QString m_field;
    QString m_pattern;
    ValueFunction m_function;
    Qt::Alignment m_alignment;
    std::optional<QFont> m_font;
    bool m_wordWrap = false;
    QColor m_color = Qt::black;
};

class ReportImage : public ReportElement
{
public:
    explicit ReportImage(const QRectF &rect) : ReportElement(Kind::Image, rect) {}
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    bool keepAspect() const { return m_keepAspect; }
    void setKeepAspect(bool on) { m_keepAspect = on; }

private:
    QImage m_image;
    bool m_keepAspect = true;
};

// Rich text in a box as wide as the element; the band grows to hold it, and
// a text longer than the page goes on over the following pages.
class ReportRichText : public ReportElement
{
public:
    explicit ReportRichText(const QRectF &rect);
    ~ReportRichText() override;
    QTextDocument *document() const { return m_document.get(); } // owned by the element

private:
    std::unique_ptr<QTextDocument> m_document;
};

// A straight line from the top left to the bottom right of its box (a box of
// no height is a horizontal rule).
class ReportLine : public ReportElement
{
public:
    ReportLine(const QRectF &rect, double penWidth) : ReportElement(Kind::Line, rect), m_penWidth(penWidth) {}
    double penWidth() const { return m_penWidth; }
    void setPenWidth(double mm) { m_penWidth = mm; }

private:
    double m_penWidth;
};

enum class BarcodeType { Code39, Ean13 };

// A barcode drawn over its box; the human-readable text, when shown, takes
// the lowest fifth of the box.
class ReportBarcode : public ReportElement
{
public:
    ReportBarcode(const QRectF &rect, BarcodeType type) : ReportElement(Kind::Barcode, rect), m_type(type) {}
    BarcodeType type() const { return m_type; }
    QString data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }
    bool showText() const { return m_showText; }
    void setShowText(bool on) { m_showText = on; }
    // 0 (the default): the bars fill the box. Otherwise each module is that
    // many mm wide from the box's left, narrower only when the box is too small.
    double moduleWidth() const { return m_moduleWidth; }
    void setModuleWidth(double mm) { m_moduleWidth = mm; }

private:
    BarcodeType m_type;
    QString m_data;
    bool m_showText = false;
    double m_moduleWidth = 0;
};

class ReportBand
{
public:
    // false leaves the band out this time (a detail band: the row is skipped).
    using BeforePrint = std::function<bool(ReportRun &)>;
    using AfterPrint = std::function<void(ReportRun &)>;

    ReportBand(BandKind kind, double height);
    ~ReportBand();
    ReportBand(const ReportBand &) = delete;
    ReportBand &operator=(const ReportBand &) = delete;

    BandKind kind() const { return m_kind; }
    double height() const { return m_height; } // mm
    void setHeight(double mm) { m_height = mm; }
    bool enabled() const { return m_enabled; }  // a disabled band neither prints nor runs its handlers
    void setEnabled(bool on) { m_enabled = on; }

    ReportText *addText(const QRectF &rect, const QString &text, Qt::Alignment alignment = Qt::AlignLeft);
    ReportText *addField(const QRectF &rect, Dataset *dataset, const QString &field, const QString &pattern = QString(),
                         Qt::Alignment alignment = Qt::AlignLeft);
    ReportText *addValue(const QRectF &rect, ReportText::ValueFunction value, const QString &pattern = QString(),
                         Qt::Alignment alignment = Qt::AlignLeft);
    ReportImage *addImage(const QRectF &rect, const QImage &image = QImage());
    ReportRichText *addRichText(const QRectF &rect);
    ReportLine *addLine(const QRectF &rect, double penWidth = 0.2);
    ReportBarcode *addBarcode(const QRectF &rect, BarcodeType type, const QString &data = QString());

    const std::vector<std::unique_ptr<ReportElement>> &elements() const { return m_elements; }
    ReportElement *element(const QString &name) const;
    ReportText *text(const QString &name) const;

    BeforePrint beforePrint;
    AfterPrint afterPrint;

private:
    template<class T> T *add(std::unique_ptr<T> element);
    BandKind m_kind;
    double m_height;
    bool m_enabled = true;
    std::vector<std::unique_ptr<ReportElement>> m_elements;
};

// A running sum over the detail rows printed in a section: a row adds its
// amount when its detail band prints (after its before-print step took it).
// It restarts at zero when a run starts and after its reset band has printed.
class ReportSum
{
public:
    using Amount = std::function<double()>;
    ReportSum(Amount amount, const ReportBand *resetAfter) : m_amount(std::move(amount)), m_resetAfter(resetAfter) {}
    double value() const { return m_value; }
    int count() const { return m_count; }

private:
    friend class ReportRunner;
    Amount m_amount;
    const ReportBand *m_resetAfter;
    double m_value = 0;
    int m_count = 0;
};

// Header and footer printed around each run of rows with one value of a
// field. Groups nest: when an outer group's value changes, the footers of
// the inner groups print first (innermost first), then the outer footer,
// then the headers again from the outer one in.
class ReportGroup
{
public:
    explicit ReportGroup(const QString &field);
    QString field() const { return m_field; }
    ReportBand *header() { return &m_header; }
    ReportBand *footer() { return &m_footer; }
    // On by default: the header goes to the next page with its group's first
    // detail line when both do not fit at the foot of this one.
    bool keepWithDetail() const { return m_keepWithDetail; }
    void setKeepWithDetail(bool on) { m_keepWithDetail = on; }

private:
    QString m_field;
    bool m_keepWithDetail = true;
    ReportBand m_header;
    ReportBand m_footer;
};

// The rows of one dataset: a header once before them, the group bands, one
// detail band per row, a footer once after them. A report has its main
// section and may list further datasets after it.
class ReportSection
{
public:
    ReportSection();
    ~ReportSection();
    Dataset *dataset() const { return m_dataset; }
    void setDataset(Dataset *dataset) { m_dataset = dataset; }
    ReportBand *header() { return &m_header; }
    ReportBand *detail() { return &m_detail; }
    ReportBand *footer() { return &m_footer; }
    // Groups nest in the order they are added, the first outermost.
    ReportGroup *addGroup(const QString &field);
    const std::vector<std::unique_ptr<ReportGroup>> &groups() const { return m_groups; }
    // A sum of a field of the section's dataset, or of any amount.
    ReportSum *addSum(const QString &field, const ReportBand *resetAfter);
    ReportSum *addSum(ReportSum::Amount amount, const ReportBand *resetAfter);
    const std::vector<std::unique_ptr<ReportSum>> &sums() const { return m_sums; }

private:
    Dataset *m_dataset = nullptr;
    ReportBand m_header;
    ReportBand m_detail;
    ReportBand m_footer;
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    std::vector<std::unique_ptr<ReportSum>> m_sums;
};

enum class ExportFormat { Pdf = 1, Html = 2, Text = 4, Spreadsheet = 8, RichText = 16 };
Q_DECLARE_FLAGS(ExportFormats, ExportFormat)
Q_DECLARE_OPERATORS_FOR_FLAGS(ExportFormats)

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title() const { return m_title; } // the preview's caption and the print job's name
    void setTitle(const QString &title) { m_title = title; }
    PageSetup page() const { return m_page; }
    void setPage(const PageSetup &page) { m_page = page; }
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    ExportFormats exports() const { return m_exports; } // what the preview offers
    void setExports(ExportFormats exports) { m_exports = exports; }

    // Printed at the top of every page, in this order. Rich text in them
    // flows as in any band: a text longer than what is left of the page goes
    // on over the following pages, under the bands above it, and the body
    // starts after its end. Such a band is printed once: a band longer than
    // a page cannot head every page.
    ReportBand *pageHeader() { return &m_pageHeader; }
    ReportBand *columnHeader() { return &m_columnHeader; }
    // Printed once after every section, also when there are no rows.
    ReportBand *summary() { return &m_summary; }
    // At the foot of every page; its height is kept free on each page.
    ReportBand *pageFooter() { return &m_pageFooter; }

    ReportSection *mainSection() { return m_sections.front().get(); }
    void setDataset(Dataset *dataset) { mainSection()->setDataset(dataset); }
    ReportBand *detail() { return mainSection()->detail(); }
    ReportGroup *addGroup(const QString &field) { return mainSection()->addGroup(field); }
    ReportSection *addSection(Dataset *dataset);
    const std::vector<std::unique_ptr<ReportSection>> &sections() const { return m_sections; }

    // Called when a run starts, before anything prints: the report's own totals go back to zero here.
    std::function<void(ReportRun &)> runStarted;

    // A new run over the datasets as they stand, every page kept in memory:
    // for short reports and tests. A run that failed gives no pages, and
    // error the reason.
    ReportDocument run(QString *error = nullptr);
    // A new run whose pages go to sink as each is laid out, so memory stays
    // flat whatever the number of rows. False when the sink failed (a file
    // that could not be written), when a dataset the report reads is not
    // open (its rows would be missing), or when its rows could not all be
    // read; error then says why. The rows of table
    // datasets are read in one transaction (see ReadScope): band handlers
    // write nothing.
    bool run(ReportPageSink &sink, QString *error = nullptr);
    // The run in progress, for values that need the page number; null between runs.
    ReportRun *currentRun() const { return m_currentRun; }

private:
    friend class ReportRunner;
    QString m_title;
    PageSetup m_page;
    QFont m_font;
    ExportFormats m_exports;
    ReportBand m_pageHeader;
    ReportBand m_columnHeader;
    ReportBand m_summary;
    ReportBand m_pageFooter;
    std::vector<std::unique_ptr<ReportSection>> m_sections;
    ReportRun *m_currentRun = nullptr;
};

// What the band handlers see of the run in progress.
class ReportRun
{
public:
    int pageNumber() const { return m_pageNumber; }   // the page being filled, from 1
    int detailCount() const { return m_detailCount; } // detail lines of the main section printed so far
    const ReportBand *band() const { return m_band; } // the band about to print
    // Prints no more rows; the open group footers, the section footers and the summary still print.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }
    // What the run shows could not be read (a figure a handler reads
    // itself): the run ends as one whose rows could not all be read, with
    // reason as its error, and no sink keeps its pages.
    void fail(const QString &reason)
    {
        if (m_failure.isEmpty())
            m_failure = reason;
        m_stopped = true;
    }

private:
    friend class ReportRunner;
    int m_pageNumber = 0;
    int m_detailCount = 0;
    const ReportBand *m_band = nullptr;
    bool m_stopped = false;
    QString m_failure;
};
