/*
 * Provides the common setup of the store's listings and the base dialog that launches them.
 * ReportForm configures one Report over a rows dataset, optionally opening the company dataset for
 * the header block, and lays out column captions and fields. A stored first run, when set, is used
 * up by the next preview or print. ReportDialog puts the report's own fields above the confirm
 * button and Retornar, offers period rows and an output choice, and routes the built form to
 * printing or to showReport.
 */
#include "printing/ReportForm.h"

#include "base/Format.h"
#include "data/Dataset.h"
#include "report/ReportOutput.h"
#include "report/ReportPreview.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ReportForm::ReportForm(Dataset *rows, Dataset *empresa, const PageSetup &page, ExportFormats exports, const ReportHeaderSpec &header)
    : m_rows(rows), m_empresa(empresa)
{
    // Opened before the header block is placed and closed again in the destructor.
    if (m_empresa)
        m_empresa->open();
    m_report.setTitle(header.title);
    m_report.setPage(page);
    m_report.setExports(exports);
    m_report.setDataset(rows);
    // Half a millimetre over one line, so a form that never calls addColumns still has a one-line
    // detail band.
    m_report.detail()->setHeight(LineHeight + 0.5);
    m_header = ReportHeaderBlock::place(m_report, header);
}

// m_empresa stays null, so the destructor closes nothing, and no header block is placed.
ReportForm::ReportForm(Dataset *rows, const PageSetup &page, ExportFormats exports, const QString &title)
    : m_rows(rows), m_empresa(nullptr)
{
    m_report.setTitle(title);
    m_report.setPage(page);
    m_report.setExports(exports);
    m_report.setDataset(rows);
}

ReportForm::~ReportForm()
{
    if (m_empresa)
        m_empresa->close();
}

void ReportForm::Preview(QWidget *parent)
{
    // Moving the stored pages out means only the first preview reuses them; later previews run the
    // report again.
    if (m_firstRun)
        ReportPreview::preview(m_report, std::move(m_firstRun), parent, previewOptions);
    else
        ReportPreview::preview(m_report, parent, previewOptions);
}

bool ReportForm::PrintNow(QString *error)
{
    // The stored pages are moved into a local, so they are freed after this print and never used
    // twice; with none stored, get() passes null.
    const std::unique_ptr<ReportPageStore> ran = std::move(m_firstRun);
    return ReportOutput::printNow(m_report, error, ran.get());
}

double ReportForm::bodyWidth() const
{
    return m_report.page().body().width();
}

QList<ReportText *> ReportForm::addColumns(const QList<ReportColumn> &columns)
{
    return addColumns(QList<QList<ReportColumn>>{columns});
}

QList<ReportText *> ReportForm::addColumns(const QList<QList<ReportColumn>> &rows)
{
    ReportBand *head = m_report.columnHeader();
    // Example: two rows of columns give a header 8 + 2 = 10 mm tall, a detail band of 8.5 mm, and
    // the rule at 9 mm, under the captions.
    const double height = rows.size() * LineHeight;
    head->setHeight(height + 2);
    m_report.detail()->setHeight(height + 0.5);
    QList<ReportText *> fields;
    for (int r = 0; r < rows.size(); ++r) {
        for (const ReportColumn &c : rows[r]) {
            // The caption and the field share one box, so each field sits exactly under its
            // caption, with row r placed r line heights down.
            const QRectF box(c.left, r * LineHeight, c.width, LineHeight);
            head->addText(box, c.caption, c.alignment);
            fields.append(m_report.detail()->addField(box, m_rows, c.field, c.pattern, c.alignment));
        }
    }
    head->addLine({0, height + 1, bodyWidth(), 0});
    return fields;
}

ReportSum *ReportForm::addSum(const QString &field)
{
    return m_report.mainSection()->addSum(field, m_report.summary());
}

ReportDialog::ReportDialog(const QString &caption, const QString &confirmCaption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    BitBtn1 = new QPushButton(confirmCaption, this);
    BitBtn2 = new QPushButton(QStringLiteral("Retornar"), this);
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    m_fields = new QVBoxLayout;
    layout->addLayout(m_fields);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Defaults that tests can replace: showReport previews with this dialog as the parent, and
    // printReport prints at once.
    showReport = [this](ReportForm &form) { form.Preview(this); };
    printReport = [](ReportForm &form, QString *error) { return form.PrintNow(error); };
}

ReportDialog::PeriodRow ReportDialog::addPeriodRow(const QString &caption)
{
    PeriodRow row;
    row.from = new MaskEdit(Input::DateMask, this);
    row.to = new MaskEdit(Input::DateMask, this);
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(caption, this));
    line->addWidget(row.from);
    line->addWidget(new QLabel(QStringLiteral("a"), this));
    line->addWidget(row.to);
    line->addStretch();
    m_fields->addLayout(line);
    return row;
}

QString ReportDialog::printHint()
{
    return QStringLiteral("Imprimir Relatorio\nCaso haja problema com a impressão\ntalves seja necessario configurar a impressora\n"
                          "no menu \"Configuração da impressora\"");
}

namespace {

// Both dates, or the box that holds none and why.
MaskEdit *periodDates(MaskEdit *from, MaskEdit *to, QDate *first, QDate *last, QString *why)
{
    // from is read first, so when both boxes are bad the first one is reported. The pointer
    // comparison picks which output receives the date.
    for (MaskEdit *box : {from, to}) {
        try {
            *(box == from ? first : last) = Format::toDate(box->text());
        } catch (const ConversionError &e) {
            *why = e.message();
            return box;
        }
    }
    return nullptr;
}

}

bool ReportDialog::readPeriod(const PeriodRow &row, QDate *first, QDate *last, const QString &prefix,
                              const QString &refusal)
{
    QString why;
    MaskEdit *bad = periodDates(row.from, row.to, first, last, &why);
    if (!bad)
        return true;
    // A non-empty refusal replaces the whole message; otherwise prefix is put before the
    // conversion error.
    Messages::error(refusal.isEmpty() ? prefix + why : refusal);
    bad->setFocus();
    return false;
}

bool ReportDialog::readCardPeriod(const PeriodRow &row, QDate *first, QDate *last)
{
    QString why;
    if (!periodDates(row.from, row.to, first, last, &why))
        return true;
    Messages::error(QStringLiteral("Erro em uma das datas ") + why);
    // Unlike readPeriod, the focus always goes back to the first date, whichever box failed.
    row.from->setFocus();
    return false;
}

QGroupBox *ReportDialog::addOutputChoice(const QString &caption)
{
    auto *box = new QGroupBox(caption, this);
    RadioImpressora = new QRadioButton(QStringLiteral("Impressora"), box);
    RadioVideo = new QRadioButton(QStringLiteral("Video/Impressora"), box);
    // Video is preselected, so present shows the preview unless Impressora is chosen.
    RadioVideo->setChecked(true);
    Input::optionGroup({RadioImpressora, RadioVideo});
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(RadioImpressora);
    layout->addWidget(RadioVideo);
    layout->addStretch();
    m_fields->addWidget(box);
    return box;
}

bool ReportDialog::present(ReportForm &form)
{
    // A dialog without addOutputChoice has a null RadioImpressora and always shows the report.
    if (RadioImpressora && RadioImpressora->isChecked()) {
        QString error;
        if (printReport(form, &error))
            return true;
        Messages::error(QStringLiteral("O relatório não foi impresso: ") + error);
        return false;
    }
    showReport(form);
    return true;
}

void ReportDialog::buttonsAfterFields(QWidget *first, QWidget *last)
{
    // Chains last, then BitBtn1, then BitBtn2, so Tab leaves the last field for the confirm
    // button.
    QWidget::setTabOrder(last, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);
    first->setFocus();
}
