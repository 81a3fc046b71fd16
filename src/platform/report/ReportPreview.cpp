/*
 * Builds the modal preview around a ReportPageStore: one constructor runs the report into a fresh
 * store, the other takes a store already filled, and both call build() to lay out the toolbar,
 * zoom box and scroll area before the first render(). render() draws the current page as an image
 * at the screen's dots per millimetre times the zoom scale. Printing and exporting go through
 * runInto(), which runs the report again into a new store, tees the pages to the paint or export
 * sink and swaps that store in. showPage() then clamps the current page to the new count, so the
 * pages on show match the last run.
 */
#include "report/ReportPreview.h"

#include "widgets/Messages.h"
#include "report/ReportExporter.h"
#include "report/ReportOutput.h"
#include "report/ReportPainter.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Indexed by int(PreviewZoom): the order must stay that of the enum, since the combo box index is
// cast straight to Zoom and back.
const char *const ZoomCaptions[] = {"Página inteira", "Largura da página", "50%", "75%", "100%", "150%", "200%"};
}

ReportPreview::ReportPreview(Report &report, QWidget *parent, const Options &options)
    : QDialog(parent), m_report(report), m_zoom(options.zoom)
{
    QString error;
    // Even a failed run leaves m_pages set, because runInto moves its store in either way, so
    // build() and render() can use it; m_ran only decides whether preview() shows the dialog.
    m_ran = runInto(nullptr, &error);
    if (!m_ran)
        Messages::error(error);
    build(options);
}

ReportPreview::ReportPreview(Report &report, std::unique_ptr<ReportPageStore> ran, QWidget *parent, const Options &options)
    : QDialog(parent), m_report(report), m_ran(true), m_pages(std::move(ran)), m_zoom(options.zoom)
{
    build(options);
}

void ReportPreview::build(const Options &options)
{
    Report &report = m_report;
    setWindowTitle(report.title().isEmpty() ? QStringLiteral("Visualizar impressão") : report.title());
    setModal(true);
    if (options.stayOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto *bar = new QHBoxLayout;
    auto button = [&](const QString &text, auto slot) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("|<"), [this] { showPage(0); })->setToolTip(QStringLiteral("Primeira página"));
    // Targets out of range, such as -1 on the first page or a page past the last, are clamped by
    // showPage, so these buttons never need to be disabled.
    button(QStringLiteral("<"), [this] { showPage(m_page - 1); })->setToolTip(QStringLiteral("Página anterior"));
    m_pageLabel = new QLabel(this);
    bar->addWidget(m_pageLabel);
    button(QStringLiteral(">"), [this] { showPage(m_page + 1); })->setToolTip(QStringLiteral("Próxima página"));
    // On an empty store pageCount() - 1 is -1, which showPage clamps to 0.
    button(QStringLiteral(">|"), [this] { showPage(m_pages->pageCount() - 1); })->setToolTip(QStringLiteral("Última página"));

    m_zoomBox = new QComboBox(this);
    for (const char *caption : ZoomCaptions)
        m_zoomBox->addItem(QString::fromUtf8(caption));
    m_zoomBox->setCurrentIndex(int(m_zoom));
    // activated is emitted only on a user's choice, not on setCurrentIndex, so setZoom updating
    // the box does not call back into itself.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(Zoom(index)); });
    bar->addWidget(m_zoomBox);

    button(QStringLiteral("Imprimir"), &ReportPreview::printClicked);
    // Only the formats the report enables get a button; f is captured by value so that each button
    // keeps its own format.
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Text, ExportFormat::Spreadsheet, ExportFormat::RichText}) {
        if (report.exports().testFlag(f))
            button(ReportExporter::caption(f), [this, f] { exportClicked(f); })->setToolTip(QStringLiteral("Exportar"));
    }
    bar->addStretch();
    button(QStringLiteral("Fechar"), &QDialog::accept);

    m_image = new QLabel;
    m_image->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_image);
    // Not resizable: the label keeps the page image's own size, and the scroll area scrolls over
    // it rather than shrinking it.
    m_scroll->setWidgetResizable(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    resize(900, 700);
    if (options.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // This first render uses the viewport size from before the dialog is shown; resizeEvent
    // renders again for the fitting zooms when the size changes.
    render();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::preview(Report &report, QWidget *parent, const Options &options)
{
    ReportPreview dialog(report, parent, options);
    if (dialog.m_ran)
        dialog.exec();
}

void ReportPreview::preview(Report &report, std::unique_ptr<ReportPageStore> ran, QWidget *parent, const Options &options)
{
    ReportPreview dialog(report, std::move(ran), parent, options);
    dialog.exec();
}

void ReportPreview::showPage(int index)
{
    // The upper bound is kept at 0 or above, because an empty store would otherwise give
    // std::clamp an inverted range, which it does not allow.
    m_page = std::clamp(index, 0, std::max(0, m_pages->pageCount() - 1));
    render();
}

void ReportPreview::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    // Guarded so that a call from outside moves the box to match, while a call coming from the box
    // itself leaves it alone.
    if (m_zoomBox->currentIndex() != int(zoom))
        m_zoomBox->setCurrentIndex(int(zoom));
    render();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Only the fitting zooms depend on the window's size; the fixed percentages keep their image
    // when the window is resized.
    if (m_zoom == Zoom::WholePage || m_zoom == Zoom::PageWidth)
        render();
}

void ReportPreview::render()
{
    const QSizeF paper = m_pages->pageSetup().size(); // mm
    const double screenDpm = logicalDpiX() / 25.4;
    // The 12 pixels left around the page keep a fitted page from needing scroll bars over a pixel
    // or two.
    const QSize room = m_scroll->viewport()->size() - QSize(12, 12);
    switch (m_zoom) {
    case Zoom::WholePage:
        // The smaller of the two fits wins. For example, A4 (210 × 297 mm) at 96 dpi is about 794
        // × 1123 px; with room 888 × 600 that gives min(1.12, 0.53) = 0.53.
        m_scale = std::min(room.width() / (paper.width() * screenDpm), room.height() / (paper.height() * screenDpm));
        break;
    case Zoom::PageWidth:
        // The width of a vertical scroll bar is taken off, since a page fitted to the width is
        // usually taller than the view.
        m_scale = (room.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / (paper.width() * screenDpm);
        break;
    case Zoom::Percent50: m_scale = 0.5; break;
    case Zoom::Percent75: m_scale = 0.75; break;
    case Zoom::Percent100: m_scale = 1; break;
    case Zoom::Percent150: m_scale = 1.5; break;
    case Zoom::Percent200: m_scale = 2; break;
    }
    // Bounds the scale so that a tiny or zero-sized viewport cannot produce an empty or an
    // enormous image.
    m_scale = std::clamp(m_scale, 0.1, 8.0);
    // The page is read back from the store and drawn again on every render; at 100% its dots per
    // mm equal the screen's, so the paper shows at real size.
    m_image->setPixmap(QPixmap::fromImage(ReportPainter::pageImage(*m_pages, m_page, screenDpm * m_scale)));
    m_image->adjustSize();
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(m_pages->pageCount()));
}

// A new run whose pages the preview shows from now on, also fed to another sink.
bool ReportPreview::runInto(ReportPageSink *also, QString *error)
{
    // A new store, not the old one emptied: the pages on show stay readable until the new run has
    // finished.
    auto pages = std::make_unique<ReportPageStore>();
    bool ok;
    if (also) {
        // The tee hands each laid-out page to both the new store and the other sink, so the
        // printed or exported totals and the preview come from one run.
        ReportTeeSink tee({pages.get(), also});
        ok = m_report.run(tee, error);
    } else {
        ok = m_report.run(*pages, error);
    }
    // What was laid out before a failure is still shown.
    m_pages = std::move(pages);
    return ok;
}

bool ReportPreview::printTo(QPrinter &printer, QString *error, int first, int last)
{
    // Prepared here as well as in printClicked, because printTo can be called directly without the
    // dialog.
    ReportOutput::preparePrinter(m_report, printer);
    // Taken before the run: only a PDF written to a file is checked for an empty result
    // afterwards.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    QString why;
    ReportPaintSink paint(printer, first, last);
    bool ok = runInto(&paint, &why);
    // The PDF engine says nothing when its file could not be written
    // whole: a print to a file is done only when the file is there.
    if (ok && !file.isEmpty() && QFileInfo(file).size() == 0) {
        ok = false;
        why = QStringLiteral("O arquivo ficou vazio");
    }
    if (!ok && !file.isEmpty())
        why = QStringLiteral("Não foi possível gravar o arquivo %1\n%2").arg(QDir::toNativeSeparators(file), why);
    if (!ok && error)
        *error = why;
    // Clamps the page again and renders, since the store has just been replaced and its page count
    // may differ.
    showPage(m_page);
    return ok;
}

bool ReportPreview::exportTo(ExportFormat format, const QString &path, QString *error)
{
    // The file sink lives until this method returns, which is past the end of the run that writes
    // through it.
    const auto file = ReportExporter::fileSink(format, path);
    const bool ok = runInto(file.get(), error);
    showPage(m_page);
    return ok;
}

void ReportPreview::printClicked()
{
    QPrinter printer(QPrinter::HighResolution);
    ReportOutput::preparePrinter(m_report, printer);
    QPrintDialog dialog(&printer, this);
    // The dialog counts pages from 1; max(1, …) keeps its range valid when the run has no pages.
    dialog.setMinMax(1, std::max(1, m_pages->pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    int first = 0, last = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        // The dialog's numbers from 1 become the sink's indexes from 0: pages 2 to 4 give first 1
        // and last 3.
        first = printer.fromPage() - 1;
        last = printer.toPage() - 1;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = m_page;
    }
    // Printing to a file with a folder for its name: the report's own file
    // name in that folder, as the dialog suggests it where it can.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        // A name ending in a slash is taken as a folder even when it does not exist yet; an empty
        // name falls back to the home folder.
        if (file.isEmpty() || file.endsWith(QLatin1Char('/')) || QFileInfo(file).isDir())
            printer.setOutputFileName(QDir(file.isEmpty() ? QDir::homePath() : file)
                                          .filePath(ReportOutput::fileName(m_report.title(), QStringLiteral("pdf"))));
    }
    QString error;
    // printTo runs the report again, so what is printed has the same totals as the preview.
    if (!printTo(printer, &error, first, last))
        Messages::error(error);
}

void ReportPreview::exportClicked(ExportFormat format)
{
    // The name suggested in the save dialog is the report's title with the format's suffix.
    const QString name = ReportOutput::fileName(m_report.title(), ReportExporter::suffix(format));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), name, ReportExporter::fileFilter(format));
    // An empty path means the operator cancelled the dialog.
    if (path.isEmpty())
        return;
    QString error;
    if (!exportTo(format, path, &error))
        Messages::error(error);
}
