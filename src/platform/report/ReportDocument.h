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

// What one run of a report produced. Owns copies of everything it shows, so
// it stays valid after the report changes or is freed.
struct ReportDocument
{
    QString title;
    PageSetup page;
    QList<ReportPage> pages;
    QStringList warnings; // what could not be drawn (a barcode of invalid data)
    // Why the rows stop short: a read on the way failed, and the pages are
    // not the report (their totals would look right). Empty when complete.
    QString readError;
    // False, with readError in error, when the rows stop short.
    bool complete(QString *error = nullptr) const;

    int pageCount() const { return int(pages.size()); }
    QStringList lines(const QString &separator = QStringLiteral("\t")) const; // every page, in order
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
