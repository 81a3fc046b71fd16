/*
 * Lays out the rental cash report on a Report over the TabRela work table: company header, column
 * captions, one detail line per row with eight amount columns, and a summary line of totals. The
 * detail band's beforePrint reads the row's seven amounts, adds them into m_totals and prints them
 * with their total. The summary prints m_totals and then zeroes them. runStarted zeroes them too,
 * at the start of every run. The constructor opens TabEmpresa before building, since the header
 * reads its row, and the destructor closes it.
 */
#include "cash/UnitFDQui.h"

#include "printing/CompanyHeader.h"
#include "data/Dataset.h"
#include "base/Format.h"
#include "shell/UnitBiblioteca.h"

namespace {

// Columns left to right, mm from the left margin; the amounts are 12
// characters right-aligned.
constexpr double ControleX = 0, DataX = 15, CliX = 30, FirstAmountX = 45, AmountWidth = 18.5;
constexpr double LineHeight = 4;

// Captions in column order; showAmounts fills its values in the same order.
const char *const AmountCaptions[] = {"Avista", "Ticket", "Cart Cred", "Cart Deb", "A Pagar", "Rec C/C", "Total", "Descontos"};

// Column 0 starts at 45 mm, and column 7 at 45 + 7 × 18.5 = 174.5 mm, ending at 193 mm.
QRectF amountBox(int column)
{
    return QRectF(FirstAmountX + column * AmountWidth, 0, AmountWidth, LineHeight);
}

// The texts start empty and are filled before each print by showAmounts.
QList<ReportText *> amountTexts(ReportBand *band, double top)
{
    QList<ReportText *> texts;
    for (int c = 0; c < 8; ++c)
        texts.append(band->addText(amountBox(c).translated(0, top), QString(), Qt::AlignRight));
    return texts;
}

// The eight amounts in column order (Total before the discount), each as the
// system's text columns print money: "0.00" padded to 12.
void showAmounts(const QList<ReportText *> &texts, const CashTotals &t)
{
    const double values[] = {t.avista, t.ticket, t.cartao, t.cdebito, t.fiado, t.devolucao, t.total(), t.desconto};
    for (int c = 0; c < 8; ++c)
        texts[c]->setText(FormatFloatPadLeft(QStringLiteral("0.00"), 12, values[c]), values[c]);
}

}

TFormFDQui::TFormFDQui(Dataset *tabRela, Dataset *tabEmpresa) : m_rela(tabRela), m_empresa(tabEmpresa)
{
    // Without a company table the report is built all the same.
    if (m_empresa)
        m_empresa->open();
    build();
}

TFormFDQui::~TFormFDQui()
{
    if (m_empresa)
        m_empresa->close();
}

void TFormFDQui::Preview(QWidget *parent)
{
    ReportPreview::preview(m_report, parent);
}

void TFormFDQui::build()
{
    m_report.setTitle(QStringLiteral("Fechamendo do Caixa / Locações"));
    m_report.setPage(PageSetup::letter());
    m_report.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    m_report.setExports(ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText);
    // The detail band prints once for each row of TabRela.
    m_report.setDataset(m_rela);
    // Every run adds up from zero, also after a run that ended before its summary.
    m_report.runStarted = [this](ReportRun &) { m_totals = CashTotals(); };
    pageHeader();
    columns();

    ReportBand *detail = m_report.detail();
    detail->setHeight(LineHeight + 0.5);
    detail->addField({ControleX, 0, 14, LineHeight}, m_rela, QStringLiteral("Controle"), QStringLiteral("0"));
    detail->addField({DataX, 0, 14, LineHeight}, m_rela, QStringLiteral("Data"));
    detail->addField({CliX, 0, 14, LineHeight}, m_rela, QStringLiteral("CliNome"));
    const QList<ReportText *> lineTexts = amountTexts(detail, 0);
    // Some work-table columns hold another payment than their name says.
    detail->beforePrint = [this, lineTexts](ReportRun &) {
        // line holds this row alone; its Total column is computed from its six payments.
        CashTotals line;
        line.avista = m_rela->asDouble(QStringLiteral("Avista"));
        line.ticket = m_rela->asDouble(QStringLiteral("Ticket"));
        line.cartao = m_rela->asDouble(QStringLiteral("Cartao"));
        // Outros holds fiado, Devolucao holds cdebito and Fiado holds devolucao, as
        // FillCashWorkTable wrote them.
        line.fiado = m_rela->asDouble(QStringLiteral("Outros"));
        line.cdebito = m_rela->asDouble(QStringLiteral("Devolucao"));
        line.devolucao = m_rela->asDouble(QStringLiteral("Fiado"));
        line.desconto = m_rela->asDouble(QStringLiteral("Desconto"));
        m_totals.avista += line.avista;
        m_totals.ticket += line.ticket;
        m_totals.cartao += line.cartao;
        m_totals.cdebito += line.cdebito;
        m_totals.fiado += line.fiado;
        m_totals.devolucao += line.devolucao;
        m_totals.desconto += line.desconto;
        showAmounts(lineTexts, line);
        return true;
    };

    ReportBand *summary = m_report.summary();
    summary->setHeight(LineHeight + 3);
    // The rule spans all eight amount columns: 8 × 18.5 = 148 mm, from 45 to 193 mm.
    summary->addLine({FirstAmountX, 0.5, 8 * AmountWidth, 0});
    // The totals sit 1.5 mm down, below the rule.
    const QList<ReportText *> totalTexts = amountTexts(summary, 1.5);
    summary->beforePrint = [this, totalTexts](ReportRun &) {
        showAmounts(totalTexts, m_totals);
        return true;
    };
    // Zeroed after the summary, so Totals() reads zero once a whole run is done.
    summary->afterPrint = [this](ReportRun &) { m_totals = CashTotals(); };
}

void TFormFDQui::pageHeader()
{
    // This report lists the CNPJ before the state.
    ReportHeaderSpec spec = CompanyHeader::spec(QStringLiteral("Fechamendo do Caixa / Locações"), m_empresa, false);
    // The CNPJ goes in as the fourth line of the header.
    spec.lines.insert(3, CompanyHeader::line(m_empresa, QStringLiteral("CNPJ"), QStringLiteral("CNPJ")));
    ReportHeaderBlock::place(m_report, spec);
}

void TFormFDQui::columns()
{
    ReportBand *c = m_report.columnHeader();
    c->setHeight(LineHeight + 2);
    c->addText({ControleX, 0, 14, LineHeight}, QStringLiteral("Controle"));
    c->addText({DataX, 0, 14, LineHeight}, QStringLiteral("Data"));
    c->addText({CliX, 0, 14, LineHeight}, QStringLiteral("Cod/Cli"));
    for (int i = 0; i < 8; ++i)
        c->addText(amountBox(i), QString::fromUtf8(AmountCaptions[i]), Qt::AlignRight);
    // A rule across the page, under the captions.
    c->addLine({0, LineHeight + 1, 195.9, 0});
}
