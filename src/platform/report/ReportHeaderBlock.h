#pragma once
#include "report/Report.h"

#include <QList>
#include <QString>

class Dataset;

// One caption and value line of a header block: the value is a field of a
// dataset's current row, a function worked out when the band prints, or a
// text the report sets (a customer or period line).
struct ReportHeaderLine
{
    QString caption;
    Dataset *dataset = nullptr;
    QString field;
    ReportText::ValueFunction value;
    QString text;
};

// What a header block shows.
struct ReportHeaderSpec
{
    QString title;
    // Made current on its first row before each page header prints (the
    // company row). The report form opens and closes it.
    Dataset *rowSource = nullptr;
    QList<ReportHeaderLine> lines;
    // Right of the first line: the caption and the date and time of the run
    // (Clock), or a text the report puts there (dateValue empty, then
    // ReportHeaderBlock::date->setText). An empty caption shows the value alone.
    QString dateCaption = QStringLiteral("DATA");
    bool showDate = true;
    bool dateIsText = false;
    // Under the date: "Página" and the page number.
    bool showPage = false;
};

// The block at the head of every page that the store's reports share: the
// title in large bold type, the caption and value lines under it on the
// left, the date (or the report's own line) on the right and a rule under
// it all. Report forms place it instead of laying it out each:
//
//     ReportHeaderBlock head = ReportHeaderBlock::place(report, spec);
//     head.date->setText(periodLine);      // when dateIsText
//     head.value(QStringLiteral("CLIENTE"))->setText(customerLine);
//
// Positions follow the page's body width, so it fits portrait and landscape.
struct ReportHeaderBlock
{
    ReportText *title = nullptr; // null for an empty title, which takes no room
    QList<ReportText *> captions;
    QList<ReportText *> values;
    ReportText *dateCaption = nullptr;
    ReportText *date = nullptr;
    ReportText *page = nullptr;
    double height = 0; // mm, the band's height after placing

    // The value text beside caption; null when there is none.
    ReportText *value(const QString &caption) const;

    static constexpr double LineHeight = 4;
    // Into band from top (mm), the band's height grown to hold it; band
    // defaults to the report's page header. Sets the band's before-print
    // step that makes spec.rowSource's first row current.
    static ReportHeaderBlock place(Report &report, const ReportHeaderSpec &spec, ReportBand *band = nullptr, double top = 0);
};
