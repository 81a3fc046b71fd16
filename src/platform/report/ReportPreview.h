#pragma once
#include "report/Report.h"
#include "report/ReportPageStore.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;

// The modal preview of a report: its pages with zoom, printing through the
// system print dialog and the exports the report offers. Printing and
// exporting run the report again, so they give the totals the preview shows.
// The pages of a run wait in a spill file and are read back as they are
// shown, so a preview of any length holds a page or two in memory.
enum class PreviewZoom { WholePage, PageWidth, Percent50, Percent75, Percent100, Percent150, Percent200 };

struct PreviewOptions
{
    PreviewZoom zoom = PreviewZoom::Percent100;
    bool maximized = false;
    bool stayOnTop = false;
};

class ReportPreview : public QDialog
{
    Q_OBJECT
public:
    using Zoom = PreviewZoom;
    using Options = PreviewOptions;

    explicit ReportPreview(Report &report, QWidget *parent = nullptr, const PreviewOptions &options = PreviewOptions());
    // Over the pages of a run already made (one that had to read inside the
    // transaction that wrote what it shows); printing and exporting run the
    // report again, as from any preview.
    ReportPreview(Report &report, std::unique_ptr<ReportPageStore> ran, QWidget *parent = nullptr,
                  const PreviewOptions &options = PreviewOptions());
    ~ReportPreview() override;

    // Runs the report, shows it modally and returns when the operator closes
    // it. A run that failed (its rows could not all be read) is told and not shown.
    static void preview(Report &report, QWidget *parent = nullptr, const PreviewOptions &options = PreviewOptions());
    static void preview(Report &report, std::unique_ptr<ReportPageStore> ran, QWidget *parent = nullptr,
                        const PreviewOptions &options = PreviewOptions());

    const ReportPages &document() const { return *m_pages; }
    int currentPage() const { return m_page; } // from 0
    void showPage(int index);
    void setZoom(Zoom zoom);
    Zoom zoom() const { return m_zoom; }
    double scale() const { return m_scale; } // shown size over the paper's real size

    // What the buttons do, without their dialogs.
    bool printTo(QPrinter &printer, QString *error, int first = 0, int last = -1);
    bool exportTo(ExportFormat format, const QString &path, QString *error);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build(const PreviewOptions &options);
    void render();
    void printClicked();
    void exportClicked(ExportFormat format);
    bool runInto(ReportPageSink *also, QString *error);

    Report &m_report;
    bool m_ran = false;
    std::unique_ptr<ReportPageStore> m_pages;
    int m_page = 0;
    Zoom m_zoom;
    double m_scale = 1;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
};
