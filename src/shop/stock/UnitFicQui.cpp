/*
 * Lays out the stock card report: a page header with the product line, a column header, and one
 * detail line per movement. Each detail line shows date, invoice and history, entry, exit and
 * running stock. The running stock is kept in thousandths in m_balanceMilli. It is reset from the
 * opening stock when each run starts, and the detail band's beforePrint adds each movement to it
 * before that line prints.
 */
#include "stock/UnitFicQui.h"

#include "data/Dataset.h"
#include "stock/StockMovement.h"

namespace {
// Format for the three quantity columns, with one decimal shown.
const QString Quantity = QStringLiteral("##,##0.0");
}

TFormFicQui::TFormFicQui(Dataset *movements, Dataset *tabEmpresa)
    : ReportForm(movements, tabEmpresa, PageSetup::letter(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 CompanyHeader::spec(QStringLiteral("Controle de Estoque - Ficha de Movimento"), tabEmpresa, true))
{
    ReportBand *head = m_report.pageHeader();
    // The product line sits just below the company header, and its text is filled in later by
    // SetProduto.
    m_produto = head->addText({0, m_header.height, 150, LineHeight}, QString());
    head->setHeight(m_header.height + LineHeight + 1);

    ReportBand *c = m_report.columnHeader();
    c->setHeight(LineHeight + 2);
    c->addText({0, 0, 18, LineHeight}, QStringLiteral("Data"));
    c->addText({20, 0, 100, LineHeight}, QStringLiteral("Historico"));
    c->addText({122, 0, 24, LineHeight}, QStringLiteral("Entrada"), Qt::AlignRight);
    c->addText({148, 0, 24, LineHeight}, QStringLiteral("Saida"), Qt::AlignRight);
    c->addText({174, 0, 21.9, LineHeight}, QStringLiteral("Estoque"), Qt::AlignRight);
    // A rule one unit under the captions, spanning the body width.
    c->addLine({0, LineHeight + 1, bodyWidth(), 0});

    ReportBand *d = m_report.detail();
    d->addField({0, 0, 18, LineHeight}, movements, QStringLiteral("DATA"));
    // A movement without an invoice shows NF:0.
    d->addValue({20, 0, 100, LineHeight}, [movements]() -> QVariant {
        // The invoice number is read as a whole number before the history text is added.
        return QStringLiteral("NF:") + QString::number(movements->value(QStringLiteral("NFISCAL")).toLongLong()) + QLatin1Char(' ')
            + movements->text(QStringLiteral("HISTORICO"));
    });
    // An empty quantity is none.
    d->addValue({122, 0, 24, LineHeight}, [movements] { return movements->asDouble(QStringLiteral("ENTRADA")); }, Quantity, Qt::AlignRight);
    d->addValue({148, 0, 24, LineHeight}, [movements] { return movements->asDouble(QStringLiteral("SAIDA")); }, Quantity, Qt::AlignRight);
    d->addValue({174, 0, 21.9, LineHeight}, [this] { return StockCardBalance(); }, Quantity, Qt::AlignRight);
    // The line is added before it prints, so the Estoque column includes it. For example, an
    // opening of 5 and an entry of 2.5 show 7.5 on that line.
    d->beforePrint = [this, movements](ReportRun &) {
        m_balanceMilli += StockMovement::milliFromDouble(movements->asDouble(QStringLiteral("ENTRADA")))
            - StockMovement::milliFromDouble(movements->asDouble(QStringLiteral("SAIDA")));
        return true;
    };
    // Inside the run's read transaction: the same moment as the rows.
    m_report.runStarted = [this](ReportRun &run) {
        QString error;
        // When no opening reader was set, the opening stock keeps its last value, which starts at
        // 0. A failed read is reported through run.fail with its reason.
        if (m_opening && !m_opening(&m_openingStock, &error))
            run.fail(error);
        // The balance is reset at the start of every run, so a reprint from the preview does not
        // add onto the previous run's total.
        m_balanceMilli = StockMovement::milliFromDouble(m_openingStock);
    };
}

void TFormFicQui::SetProduto(const QString &line)
{
    m_produto->setText(line);
}
