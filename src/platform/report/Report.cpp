#include "report/Report.h"

#include "data/Dataset.h"
#include "data/TableDataset.h"
#include "data/Transaction.h"
#include "report/ReportBarcode.h"
#include "report/ReportFormat.h"
#include "report/RichTextLayout.h"

#include <QTextDocument>
#include <algorithm>

ReportElement::~ReportElement() = default;

// ---- elements

ReportText::ReportText(const QRectF &rect, Qt::Alignment alignment) : ReportElement(Kind::Text, rect), m_alignment(alignment)
{
}

void ReportText::setText(const QString &text, const QVariant &value)
{
    m_text = text;
    m_value = value;
    m_dataset = nullptr;
    m_field.clear();
    m_function = nullptr;
}

void ReportText::setField(Dataset *dataset, const QString &field, const QString &pattern)
{
    m_dataset = dataset;
    m_field = field;
    m_pattern = pattern;
    m_function = nullptr;
}

void ReportText::setValueFunction(ValueFunction function, const QString &pattern)
{
    m_function = std::move(function);
    m_pattern = pattern;
    m_dataset = nullptr;
    m_field.clear();
}

static bool isNumberOrDate(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QDate:
        return !v.isNull();
    default:
        return false;
    }
}

QString ReportText::currentText(QVariant *value) const
{
    QVariant v;
    QString shown;
    if (m_function) {
        v = m_function();
        shown = ReportFormat::value(v, m_pattern);
    } else if (!m_field.isEmpty()) {
        // Not eof(): after last() a dataset may say eof while it still stands on its last row.
        if (m_dataset && m_dataset->active()) {
            v = m_dataset->value(m_field);
            // Without a pattern of its own the field prints as the dataset shows it.
            shown = m_pattern.isEmpty() && v.typeId() != QMetaType::QDate ? m_dataset->displayText(m_field)
                                                                          : ReportFormat::value(v, m_pattern);
        }
    } else {
        if (value)
            *value = m_value;
        return m_text;
    }
    if (value)
        *value = isNumberOrDate(v) ? v : QVariant();
    return shown;
}

ReportRichText::ReportRichText(const QRectF &rect) : ReportElement(Kind::RichText, rect), m_document(std::make_unique<QTextDocument>())
{
}

ReportRichText::~ReportRichText() = default;

// ---- bands, groups, sections

ReportBand::ReportBand(BandKind kind, double height) : m_kind(kind), m_height(height) {}
ReportBand::~ReportBand() = default;

template<class T> T *ReportBand::add(std::unique_ptr<T> element)
{
    T *raw = element.get();
    m_elements.push_back(std::move(element));
    return raw;
}

ReportText *ReportBand::addText(const QRectF &rect, const QString &text, Qt::Alignment alignment)
{
    auto e = std::make_unique<ReportText>(rect, alignment);
    e->setText(text);
    return add(std::move(e));
}

ReportText *ReportBand::addField(const QRectF &rect, Dataset *dataset, const QString &field, const QString &pattern,
                                 Qt::Alignment alignment)
{
    auto e = std::make_unique<ReportText>(rect, alignment);
    e->setField(dataset, field, pattern);
    return add(std::move(e));
}

ReportText *ReportBand::addValue(const QRectF &rect, ReportText::ValueFunction value, const QString &pattern,
                                 Qt::Alignment alignment)
{
    auto e = std::make_unique<ReportText>(rect, alignment);
    e->setValueFunction(std::move(value), pattern);
    return add(std::move(e));
}

ReportImage *ReportBand::addImage(const QRectF &rect, const QImage &image)
{
    auto e = std::make_unique<ReportImage>(rect);
    e->setImage(image);
    return add(std::move(e));
}

ReportRichText *ReportBand::addRichText(const QRectF &rect)
{
    return add(std::make_unique<ReportRichText>(rect));
}

ReportLine *ReportBand::addLine(const QRectF &rect, double penWidth)
{
    return add(std::make_unique<ReportLine>(rect, penWidth));
}

ReportBarcode *ReportBand::addBarcode(const QRectF &rect, BarcodeType type, const QString &data)
{
    auto e = std::make_unique<ReportBarcode>(rect, type);
    e->setData(data);
    return add(std::move(e));
}

ReportElement *ReportBand::element(const QString &name) const
{
    for (const auto &e : m_elements) {
        if (e->name() == name)
            return e.get();
    }
    return nullptr;
}

ReportText *ReportBand::text(const QString &name) const
{
    ReportElement *e = element(name);
    return e && e->kind() == ReportElement::Kind::Text ? static_cast<ReportText *>(e) : nullptr;
}

ReportGroup::ReportGroup(const QString &field)
    : m_field(field), m_header(BandKind::GroupHeader, 0), m_footer(BandKind::GroupFooter, 0)
{
}

ReportSection::ReportSection()
    : m_header(BandKind::SectionHeader, 0), m_detail(BandKind::Detail, 5), m_footer(BandKind::SectionFooter, 0)
{
}

ReportSection::~ReportSection() = default;

ReportGroup *ReportSection::addGroup(const QString &field)
{
    m_groups.push_back(std::make_unique<ReportGroup>(field));
    return m_groups.back().get();
}

ReportSum *ReportSection::addSum(const QString &field, const ReportBand *resetAfter)
{
    return addSum([this, field] { return m_dataset ? m_dataset->asDouble(field) : 0.0; }, resetAfter);
}

ReportSum *ReportSection::addSum(ReportSum::Amount amount, const ReportBand *resetAfter)
{
    m_sums.push_back(std::make_unique<ReportSum>(std::move(amount), resetAfter));
    return m_sums.back().get();
}

Report::Report()
    : m_font(QStringLiteral("DejaVu Sans"), 8), m_exports(ExportFormat::Pdf), m_pageHeader(BandKind::PageHeader, 0),
      m_columnHeader(BandKind::ColumnHeader, 0), m_summary(BandKind::Summary, 0), m_pageFooter(BandKind::PageFooter, 0)
{
    m_sections.push_back(std::make_unique<ReportSection>());
}

Report::~Report() = default;

ReportSection *Report::addSection(Dataset *dataset)
{
    m_sections.push_back(std::make_unique<ReportSection>());
    m_sections.back()->setDataset(dataset);
    return m_sections.back().get();
}

// ---- the run

// Lays the bands out page by page. One runner per run, so nothing of an
// earlier run (a run stopped half way included) reaches the next.
class ReportRunner
{
public:
    ReportRunner(Report &report, ReportPageSink &sink) : m_report(report), m_sink(sink) {}
    bool run(QString *error);

private:
    // Where the band being placed stands: in the body, at the top of the
    // page (page header, column header) or at its foot.
    enum class Place { Body, PageTop, PageFoot };

    double bottomLimit() const;
    void newPage();
    void breakPage(const ReportBand &band);
    bool spent(const ReportBand *band) const;
    void finishPage();
    bool printBand(ReportBand &band, ReportSection *section = nullptr);
    void place(ReportBand &band);
    void placeFlowing(ReportBand &band, const ReportRichText &rich);
    double flowText(const RichTextLayout &layout, const ReportRichText &rich, const ReportBand &band, double textTop,
                    bool *onePage);
    void emitElement(const ReportElement &element, BandKind band, double top);
    void runSection(ReportSection &section);
    void addToSums(ReportSection &section);
    void resetSums(const ReportBand *printed);
    void keepWithDetail(ReportSection &section, int fromGroup);
    void handOver();
    ReportPage &page() { return m_page; }

    Report &m_report;
    ReportPageSink &m_sink;
    ReportRunInfo m_info;
    ReportPage m_page;
    bool m_pageOpen = false;
    bool m_sinkFailed = false;
    // The rows of a section stop short: the pages are not the report.
    QString m_readFailure;
    QStringList m_warnings;
    ReportRun m_run;
    double m_y = 0;
    double m_bodyTop = 0; // where the free part of the page begins
    Place m_place = Place::Body;
    // A page-top band whose place goes on over the page being opened: the
    // page bands above it print there, it and those below it do not.
    const ReportBand *m_continuing = nullptr;
    // Page-top bands whose text ran over a page: printed once, never again.
    std::vector<const ReportBand *> m_spent;
};

// A dataset the report reads that is not open would print as a report
// without rows, or with blank columns, that looks like a real one: the run
// fails instead, with the reason the dataset gave when it did not open.
static QString closedDataset(const Dataset *ds, const QString &lookedUpFrom = QString())
{
    const QString head = QStringLiteral("O relatório não pôde ser feito. ");
    if (lookedUpFrom.isEmpty())
        return head + ds->closedReason();
    return head + QStringLiteral("Colunas de %1: ").arg(lookedUpFrom) + ds->closedReason();
}

static QString unopenedData(Report &report)
{
    QList<ReportBand *> bands{report.pageHeader(), report.columnHeader(), report.summary(), report.pageFooter()};
    for (const auto &section : report.sections()) {
        if (Dataset *ds = section->dataset(); ds && !ds->active())
            return closedDataset(ds);
        bands << section->header() << section->detail() << section->footer();
        for (const auto &group : section->groups())
            bands << group->header() << group->footer();
    }
    for (const ReportBand *band : std::as_const(bands)) {
        if (!band->enabled())
            continue;
        for (const auto &e : band->elements()) {
            if (e->kind() != ReportElement::Kind::Text)
                continue;
            const auto &t = static_cast<const ReportText &>(*e);
            const Dataset *ds = t.dataset();
            if (!ds || t.field().isEmpty())
                continue;
            if (!ds->active())
                return closedDataset(ds);
            // A lookup column shows nothing while the dataset it looks into is closed.
            for (const FieldDef &f : ds->fields()) {
                if (f.name.compare(t.field(), Qt::CaseInsensitive) == 0 && f.kind == FieldDef::Kind::Lookup && f.lookupDataset
                    && !f.lookupDataset->active())
                    return closedDataset(f.lookupDataset, ds->name());
            }
        }
    }
    return QString();
}

bool ReportRunner::run(QString *error)
{
    if (const QString closed = unopenedData(m_report); !closed.isEmpty()) {
        if (error)
            *error = closed;
        return false;
    }
    m_info.title = m_report.title();
    m_info.page = m_report.page();
    for (const auto &section : m_report.m_sections) {
        for (const auto &sum : section->sums()) {
            sum->m_value = 0;
            sum->m_count = 0;
        }
    }
    m_report.m_currentRun = &m_run;
    if (!m_sink.begin(m_info)) {
        m_report.m_currentRun = nullptr;
        if (error)
            *error = m_sink.error();
        return false;
    }
    if (m_report.runStarted)
        m_report.runStarted(m_run);
    newPage();
    for (const auto &section : m_report.m_sections) {
        if (m_sinkFailed || !m_readFailure.isEmpty() || !m_run.m_failure.isEmpty())
            break;
        printBand(*section->header(), section.get());
        runSection(*section);
        printBand(*section->footer(), section.get());
    }
    if (m_readFailure.isEmpty())
        m_readFailure = m_run.m_failure;
    if (!m_readFailure.isEmpty()) {
        // Not finished, so that no file takes the place of the old one and
        // no printer gets the job.
        m_sink.abandon();
        m_report.m_currentRun = nullptr;
        if (error)
            *error = m_readFailure;
        return false;
    }
    if (!m_sinkFailed)
        printBand(m_report.m_summary);
    finishPage();
    handOver();
    m_report.m_currentRun = nullptr;
    if (!m_sinkFailed && !m_sink.finish(m_warnings))
        m_sinkFailed = true;
    if (m_sinkFailed && error)
        *error = m_sink.error();
    return !m_sinkFailed;
}

// The finished page goes to the sink and leaves memory.
void ReportRunner::handOver()
{
    if (!m_pageOpen)
        return;
    m_pageOpen = false;
    if (!m_sinkFailed && !m_sink.addPage(std::move(m_page))) {
        m_sinkFailed = true;
        m_run.stop(); // nothing more can be written; the rows are not walked for nothing
    }
    m_page = ReportPage();
}

double ReportRunner::bottomLimit() const
{
    const PageSetup &p = m_info.page;
    double bottom = p.size().height() - p.margins.bottom();
    if (m_report.m_pageFooter.enabled())
        bottom -= m_report.m_pageFooter.height();
    return bottom;
}

void ReportRunner::newPage()
{
    if (m_pageOpen) {
        finishPage();
        handOver();
    }
    m_pageOpen = true;
    ++m_run.m_pageNumber;
    const int page = m_run.m_pageNumber;
    m_y = m_info.page.margins.top();
    m_bodyTop = m_y;
    const ReportBand *continuing = m_continuing;
    const Place was = m_place;
    m_place = Place::PageTop;
    for (ReportBand *band : {&m_report.m_pageHeader, &m_report.m_columnHeader}) {
        if (band == continuing)
            break;
        if (spent(band))
            continue;
        // After a band that ran over, the next one starts where it ended and
        // may itself have to move on.
        if (m_run.m_pageNumber == page)
            m_bodyTop = m_y;
        printBand(*band);
    }
    m_place = was;
    m_bodyTop = m_y;
}

// A new page because band does not fit where it is. A page-top band takes
// its own place on the new page, under the page bands above it.
void ReportRunner::breakPage(const ReportBand &band)
{
    if (m_place != Place::PageTop) {
        newPage();
        return;
    }
    const ReportBand *was = m_continuing;
    m_continuing = &band;
    newPage();
    m_continuing = was;
}

bool ReportRunner::spent(const ReportBand *band) const
{
    return std::find(m_spent.begin(), m_spent.end(), band) != m_spent.end();
}

void ReportRunner::finishPage()
{
    ReportBand &footer = m_report.m_pageFooter;
    if (!footer.enabled())
        return;
    const Place was = m_place;
    m_place = Place::PageFoot;
    m_y = m_info.page.size().height() - m_info.page.margins.bottom() - footer.height();
    printBand(footer);
    m_place = was;
}

// Group headers about to print go to a new page together with the first
// detail line of their group when they would not fit with it here: a
// header never stands alone at the foot of a page.
void ReportRunner::keepWithDetail(ReportSection &section, int fromGroup)
{
    const auto &groups = section.groups();
    double need = 0;
    bool keep = false;
    for (int j = fromGroup; j < int(groups.size()); ++j) {
        ReportBand *h = groups[j]->header();
        if (h->enabled()) {
            need += h->height();
            keep = keep || groups[j]->keepWithDetail();
        }
    }
    if (!keep || need <= 0)
        return;
    if (section.detail()->enabled())
        need += section.detail()->height();
    if (m_y + need > bottomLimit() + 1e-6 && m_y > m_bodyTop + 1e-6)
        newPage();
}

void ReportRunner::runSection(ReportSection &section)
{
    Dataset *ds = section.dataset();
    if (!ds)
        return;
    const auto &groups = section.groups();
    const int levels = int(groups.size());
    QVariantList lastKeys;
    bool any = false;
    ds->first();
    while (!ds->eof() && !m_run.stopped()) {
        QVariantList keys;
        for (const auto &g : groups)
            keys.append(ds->value(g->field()));
        int changed = any ? levels : 0;
        for (int i = 0; any && i < levels; ++i) {
            if (keys[i] != lastKeys[i]) {
                changed = i;
                break;
            }
        }
        if (any && changed < levels) {
            // The footers speak of the group that ended: show them on its last row.
            ds->prior();
            for (int j = levels - 1; j >= changed; --j)
                printBand(*groups[j]->footer(), &section);
            ds->next();
        }
        keepWithDetail(section, changed);
        for (int j = changed; j < levels; ++j)
            printBand(*groups[j]->header(), &section);
        lastKeys = keys;
        any = true;
        if (printBand(*section.detail(), &section) && &section == m_report.mainSection())
            ++m_run.m_detailCount;
        if (m_run.stopped())
            break;
        ds->next();
    }
    if (!ds->readError().isEmpty() && m_readFailure.isEmpty())
        m_readFailure = QStringLiteral("O relatório não pôde ser feito: as linhas de %1 não foram todas lidas.\n%2")
                            .arg(ds->name(), ds->readError());
    if (!any)
        return;
    if (ds->eof())
        ds->last();
    for (int j = levels - 1; j >= 0; --j)
        printBand(*groups[j]->footer(), &section);
}

void ReportRunner::addToSums(ReportSection &section)
{
    for (const auto &sum : section.sums()) {
        sum->m_value += sum->m_amount ? sum->m_amount() : 0.0;
        ++sum->m_count;
    }
}

void ReportRunner::resetSums(const ReportBand *printed)
{
    for (const auto &section : m_report.m_sections) {
        for (const auto &sum : section->sums()) {
            if (sum->m_resetAfter == printed) {
                sum->m_value = 0;
                sum->m_count = 0;
            }
        }
    }
}

bool ReportRunner::printBand(ReportBand &band, ReportSection *section)
{
    if (!band.enabled())
        return false;
    m_run.m_band = &band;
    if (band.beforePrint && !band.beforePrint(m_run))
        return false;
    if (band.kind() == BandKind::Detail && section)
        addToSums(*section);
    place(band);
    m_run.m_band = &band;
    if (band.afterPrint)
        band.afterPrint(m_run);
    resetSums(&band);
    return true;
}

void ReportRunner::place(ReportBand &band)
{
    for (const auto &e : band.elements()) {
        if (e->visible() && e->kind() == ReportElement::Kind::RichText) {
            placeFlowing(band, static_cast<const ReportRichText &>(*e));
            return;
        }
    }
    const double h = band.height();
    if (m_place != Place::PageFoot && m_y + h > bottomLimit() + 1e-6 && m_y > m_bodyTop + 1e-6)
        breakPage(band);
    for (const auto &e : band.elements()) {
        if (e->visible())
            emitElement(*e, band.kind(), m_y);
    }
    m_y += h;
}

// A band holding rich text: the elements above the text print first, the
// text flows over as many pages as it needs, and what lies below it in the
// band follows the text's end. A page header or column header flows the
// same way, under the page bands above it on each page it runs onto; a page
// footer keeps its place at the foot.
void ReportRunner::placeFlowing(ReportBand &band, const ReportRichText &rich)
{
    const QRectF box = rich.rect();
    RichTextLayout layout(*rich.document(), box.width());
    // A new page only when not even the elements above the text and its first line fit.
    if (m_place != Place::PageFoot && m_y > m_bodyTop + 1e-6
        && m_y + box.top() + layout.firstLineHeightMm() > bottomLimit() + 1e-6)
        breakPage(band);
    const double bandTop = m_y;
    for (const auto &e : band.elements()) {
        if (e->visible() && e.get() != &rich && e->rect().top() < box.bottom())
            emitElement(*e, band.kind(), bandTop);
    }

    bool onePage = true;
    double textEnd = flowText(layout, rich, band, bandTop + box.top(), &onePage);
    // A short text keeps the box it was given; a long one pushes the rest down.
    if (onePage)
        textEnd = std::max(textEnd, bandTop + box.bottom());
    const double base = textEnd - box.bottom();
    for (const auto &e : band.elements()) {
        if (e->visible() && e.get() != &rich && e->rect().top() >= box.bottom())
            emitElement(*e, band.kind(), base);
    }
    m_y = base + std::max(band.height(), box.bottom());
}

// Places the text from textTop on, a slice per page, breaking between lines;
// returns where it ends on the last page.
double ReportRunner::flowText(const RichTextLayout &layout, const ReportRichText &rich, const ReportBand &band, double textTop,
                              bool *onePage)
{
    const auto nextPage = [&] {
        // A page-top band that ran over cannot head every page: it is printed once.
        if (m_place == Place::PageTop && !spent(&band))
            m_spent.push_back(&band);
        breakPage(band);
        textTop = m_y;
        *onePage = false;
    };
    double offset = 0; // mm into the text
    while (true) {
        const double avail = m_place == Place::PageFoot ? layout.heightMm() : bottomLimit() - textTop;
        double end = layout.breakBefore(offset + avail);
        if (end <= offset + 1e-9) {
            if (textTop > m_bodyTop + 1e-6) {
                nextPage();
                continue;
            }
            end = layout.nextBreakAfter(offset); // a line taller than the page: it is cut
        }
        ReportItem item = layout.slice(offset, end);
        item.rect = QRectF(m_info.page.margins.left() + rich.rect().left(), textTop, rich.rect().width(), end - offset);
        for (auto &line : item.lines)
            line.top += textTop;
        item.band = band.kind();
        item.name = rich.name();
        page().items.append(std::move(item));
        if (end >= layout.heightMm() - 1e-6)
            return textTop + (end - offset);
        offset = end;
        nextPage();
    }
}

void ReportRunner::emitElement(const ReportElement &element, BandKind band, double top)
{
    ReportItem item;
    item.band = band;
    item.name = element.name();
    item.rect = element.rect().translated(m_info.page.margins.left(), top);
    switch (element.kind()) {
    case ReportElement::Kind::Text: {
        const auto &t = static_cast<const ReportText &>(element);
        item.kind = ReportItem::Kind::Text;
        item.text = t.currentText(&item.value);
        item.alignment = t.alignment();
        if (!(item.alignment & Qt::AlignVertical_Mask))
            item.alignment |= Qt::AlignTop;
        item.font = t.font().value_or(m_report.font());
        item.wordWrap = t.wordWrap();
        item.color = t.color();
        break;
    }
    case ReportElement::Kind::Image: {
        const auto &i = static_cast<const ReportImage &>(element);
        item.kind = ReportItem::Kind::Image;
        item.image = i.image();
        item.keepAspect = i.keepAspect();
        if (item.image.isNull())
            return;
        break;
    }
    case ReportElement::Kind::Line:
        item.kind = ReportItem::Kind::Line;
        item.penWidth = static_cast<const ReportLine &>(element).penWidth();
        break;
    case ReportElement::Kind::Barcode: {
        const auto &b = static_cast<const ReportBarcode &>(element);
        item.kind = ReportItem::Kind::Barcode;
        item.text = b.data();
        item.font = m_report.font();
        QRectF barsRect = item.rect;
        if (b.showText())
            barsRect.setHeight(item.rect.height() * 0.8);
        item.alignment = b.showText() ? (Qt::AlignHCenter | Qt::AlignBottom) : Qt::Alignment();
        QString error;
        if (!ReportBarcodes::bars(b.type(), b.data(), barsRect, &item.bars, &error, b.moduleWidth()))
            m_warnings.append(QStringLiteral("%1: %2").arg(b.data(), error));
        break;
    }
    case ReportElement::Kind::RichText:
        return; // placed by placeFlowing
    }
    page().items.append(std::move(item));
}

ReportDocument Report::run(QString *error)
{
    ReportDocumentSink sink;
    if (!run(sink, error))
        return ReportDocument();
    return sink.take();
}

bool Report::run(ReportPageSink &sink, QString *error)
{
    // The rows of a run, and what their lookups read, in one transaction per
    // connection: the report shows one moment of the database.
    QStringList connections;
    for (const auto &section : m_sections) {
        const auto *table = qobject_cast<const TableDataset *>(section->dataset());
        if (table && !connections.contains(table->connectionName()))
            connections.append(table->connectionName());
    }
    std::vector<std::unique_ptr<ReadScope>> reads;
    for (const QString &name : std::as_const(connections))
        reads.push_back(std::make_unique<ReadScope>(name));
    ReportRunner runner(*this, sink);
    return runner.run(error);
}
