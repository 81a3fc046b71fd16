#pragma once
#include "printing/CompanyHeader.h"
#include "report/Report.h"
#include "report/ReportHeaderBlock.h"
#include "report/ReportPageStore.h"
#include "report/ReportPreview.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class Dataset;
class MaskEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// One column of a listing: its caption in the column header and the field
// of the report's dataset under it, mm from the left margin.
struct ReportColumn
{
    ReportColumn(const QString &caption, const QString &field, double left, double width, Qt::Alignment alignment = Qt::AlignLeft,
                 const QString &pattern = QString())
        : caption(caption), field(field), left(left), width(width), alignment(alignment), pattern(pattern)
    {
    }
    QString caption;
    QString field;
    double left = 0;
    double width = 20;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString pattern; // number pattern ("0.00"); empty: as the dataset shows the field
};

// What every report form of the store shares: the report over its
// dataset, the company row opened while the form lives (closed when it is
// freed), the company header block at the top of each page, the columns,
// a run without display and the modal preview.
//
//     TFormXQui::TFormXQui(Dataset *rows, Dataset *empresa)
//         : ReportForm(rows, empresa, PageSetup::letter(), ExportFormat::Text | ...,
//                      CompanyHeader::spec(QStringLiteral("Title"), empresa, true))
//     {
//         addColumns({{"Codigo", "CODIGO", 0, 20}, {"Valor", "VALOR", 150, 25, Qt::AlignRight, "0.00"}});
//         ReportSum *total = addSum("VALOR"); // zero at each run, again after the summary
//         ...
//     }
class ReportForm
{
public:
    ReportForm(Dataset *rows, Dataset *empresa, const PageSetup &page, ExportFormats exports, const ReportHeaderSpec &header);
    // A form without the page head (labels): title names the preview and the print job.
    ReportForm(Dataset *rows, const PageSetup &page, ExportFormats exports, const QString &title);
    virtual ~ReportForm();
    ReportForm(const ReportForm &) = delete;
    ReportForm &operator=(const ReportForm &) = delete;

    Report &QuickRep1() { return m_report; }
    Dataset *rows() const { return m_rows; }
    const ReportHeaderBlock &header() const { return m_header; }
    // A run without a display: the pages as the preview would show them.
    ReportDocument Run(QString *error = nullptr) { return m_report.run(error); }
    // The modal preview, from which the operator prints or exports.
    void Preview(QWidget *parent = nullptr);
    // Printing at once on the system's printer; false with the reason.
    bool PrintNow(QString *error);
    // The pages of a run made already, inside the transaction that wrote
    // what the report shows: the next preview or print at once shows them
    // instead of running the report again (a print from that preview runs it).
    void setFirstRun(std::unique_ptr<ReportPageStore> pages) { m_firstRun = std::move(pages); }
    // How the preview opens (zoom, maximised, on top); the form sets its own.
    PreviewOptions previewOptions;

    static constexpr double LineHeight = 4;

protected:
    // Captions in the column header (with a rule under them) and the fields
    // in the detail band; a listing of two lines a row gives two rows of columns.
    QList<ReportText *> addColumns(const QList<ReportColumn> &columns);
    QList<ReportText *> addColumns(const QList<QList<ReportColumn>> &rows);
    // A sum of a field of the rows over the whole run, shown in the summary.
    ReportSum *addSum(const QString &field);
    double bodyWidth() const;

    Report m_report;
    Dataset *m_rows;
    Dataset *m_empresa;
    ReportHeaderBlock m_header;
    std::unique_ptr<ReportPageStore> m_firstRun;
};

// The dialog every report opens from its menu entry: the report's own
// fields above, the confirm button and "Retornar" below. The confirm button
// prepares the rows, builds the report form and shows it (the preview,
// unless a test puts its own look in showReport).
class ReportDialog : public QDialog
{
    Q_OBJECT
public:
    ReportDialog(const QString &caption, const QString &confirmCaption, QWidget *parent);

    QPushButton *BitBtn1; // the confirm button
    QPushButton *BitBtn2; // "Retornar"
    std::function<void(ReportForm &)> showReport;
    // Printing at once on the system's printer ("Impressora" of the output
    // choice); false with the reason when nothing was printed. Tests put their own.
    std::function<bool(ReportForm &, QString *error)> printReport;

    // The output choice, where the dialog has one (addOutputChoice).
    QRadioButton *RadioImpressora = nullptr; // "Impressora": print at once
    QRadioButton *RadioVideo = nullptr;      // "Video/Impressora": the preview (preselected)

    virtual void BitBtn1Click() = 0;

    // The hint of a report's print button: where to look when the printer fails.
    static QString printHint();

protected:
    QVBoxLayout *fields() const { return m_fields; }

    // The "Periodo" row of two date boxes joined by "a", added to the fields.
    struct PeriodRow
    {
        MaskEdit *from = nullptr;
        MaskEdit *to = nullptr;
    };
    PeriodRow addPeriodRow(const QString &caption = QStringLiteral("Periodo"));
    // Both dates of a period row, or false after telling the operator which
    // box holds no date (the focus goes there); prefix leads the message, and
    // a dialog with words of its own for it gives them as refusal instead.
    static bool readPeriod(const PeriodRow &row, QDate *first, QDate *last, const QString &prefix = QString(),
                           const QString &refusal = QString());
    // The same for the shop's cards over a period (stock, supplier ledger):
    // "Erro em uma das datas" and why on one line, and the period typed
    // again from its first date.
    static bool readCardPeriod(const PeriodRow &row, QDate *first, QDate *last);

    // The output choice box, captioned caption ("Opção", "| Opção |"), added
    // to the fields: "Impressora" or "Video/Impressora", the second chosen.
    QGroupBox *addOutputChoice(const QString &caption = QStringLiteral("Opção"));
    // The report as the output choice says: printed at once (a failure is
    // told, and false returned) or shown through showReport; a dialog
    // without the choice shows it.
    bool present(ReportForm &form);
    // The buttons are made before the fields, so they would come first in the
    // Tab order and take the focus: this puts them after last and the focus on first.
    void buttonsAfterFields(QWidget *first, QWidget *last);

private:
    QVBoxLayout *m_fields;
};
