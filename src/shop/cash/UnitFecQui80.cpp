/*
 * Builds the full Letter closing report of one cash number. ClosingTables provides the items,
 * expenses and receivables tables. The main section lists the items sold, followed by an expenses
 * section, a receivables section and the summary of the closing figures.
 */
#include "cash/UnitFecQui80.h"

namespace {

// Every section puts its amounts in the same column, 160 to 195.9 mm, so the amounts line up from
// the items down to the summary.
constexpr double AmountLeft = 160, AmountWidth = 35.9;

}

// ClosingTables is built before ReportForm because ReportForm takes items.get(). The company table
// goes to ReportForm, whose company block has the height m_header.height; the cash line is placed
// under it.
TFormfecQui80::TFormfecQui80(const CashClosing &closing, Dataset *tabEmpresa)
    : ClosingTables(closing, true),
      ReportForm(items.get(), tabEmpresa, PageSetup::letter(), ExportFormat::Spreadsheet | ExportFormat::RichText | ExportFormat::Pdf,
                 CompanyHeader::cityStateSpec(QStringLiteral("Fechamento do Caixa - Não Fiscal"), tabEmpresa))
{
    QFont bold = m_report.font();
    bold.setBold(true);
    ReportBand *head = m_report.pageHeader();
    head->addText({0, m_header.height, 120, LineHeight}, ClosingCashLine(closing));
    head->setHeight(m_header.height + LineHeight + 1);

    // Each column gives its heading, the field it prints, and its left edge and width in mm, then
    // optionally an alignment and a number format. VLR TOTAL uses the shared amount strip.
    addColumns({{QStringLiteral("NOTA"), QStringLiteral("NFISCAL"), 0, 18},
                {QStringLiteral("COD PRODUTO"), QStringLiteral("CODIGO"), 20, 24},
                {QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO"), 46, 62},
                {QStringLiteral("Vend"), QStringLiteral("VENDEDOR"), 110, 10, Qt::AlignRight},
                {QStringLiteral("QUANT"), QStringLiteral("SAIDA"), 122, 16, Qt::AlignRight, QStringLiteral("#,##0.0")},
                {QStringLiteral("VLR UNIT."), QStringLiteral("VALOR"), 140, 18, Qt::AlignRight, QStringLiteral("#,##0.00")},
                {QStringLiteral("VLR TOTAL"), QStringLiteral("TOTAL"), AmountLeft, AmountWidth, Qt::AlignRight, QStringLiteral("#,##0.00")}});
    // Called with an empty title, unlike the two lists below, since the column headings already
    // name the items.
    AddClosingList(m_report.mainSection(), QString(), bold, closing.itemsTotal, AmountLeft, AmountWidth);

    ReportSection *spent = m_report.addSection(expenses.get());
    AddClosingList(spent, QStringLiteral("Despesas no Caixa"), bold, closing.despesas, AmountLeft, AmountWidth);
    ReportBand *line = spent->detail();
    line->setHeight(LineHeight + 0.5);
    // Expense lines here print the date before the description, which the 40-column receipt leaves
    // out.
    line->addField({0, 0, 18, LineHeight}, expenses.get(), QStringLiteral("DATA"));
    line->addField({20, 0, 110, LineHeight}, expenses.get(), QStringLiteral("HISTORICO"));
    line->addField({AmountLeft, 0, AmountWidth, LineHeight}, expenses.get(), QStringLiteral("VALOR"), QStringLiteral("#,##0.00"),
                   Qt::AlignRight);

    ReportSection *received = m_report.addSection(receivables.get());
    AddClosingList(received, QStringLiteral("Contas a receber"), bold, closing.recebidos, AmountLeft, AmountWidth);
    line = received->detail();
    line->setHeight(LineHeight + 0.5);
    line->addField({0, 0, 24, LineHeight}, receivables.get(), QStringLiteral("DUPLICATA"));
    line->addField({26, 0, 18, LineHeight}, receivables.get(), QStringLiteral("VENCIMENTO"));
    // The customer's name fits on this wider page; the 40-column receipt shows only the bill, the
    // due date and the amount.
    line->addField({46, 0, 80, LineHeight}, receivables.get(), QStringLiteral("NOME"));
    line->addField({AmountLeft, 0, AmountWidth, LineHeight}, receivables.get(), QStringLiteral("VALOR"), QStringLiteral("#,##0.00"),
                   Qt::AlignRight);

    const QStringList figures{QStringLiteral("Total a Vista"),       QStringLiteral("Total C. Débito"), QStringLiteral("Total em Carnet"),
                              QStringLiteral("Total em Cheque-pre"), QStringLiteral("Total em Cartao"), QStringLiteral("Total da Venda"),
                              QStringLiteral("Total Rec C/Receber"), QStringLiteral("Total Despesas Gerais"), QStringLiteral("Total Geral")};
    AddClosingSummary(m_report.summary(), 3,
                      ClosingSummary(closing, figures, QStringLiteral("P/Dep. (Avista+Cobrança-Despesas - Carnet)"),
                                     QStringLiteral("Valor da Reserva")),
                      bold, 100, AmountLeft, AmountWidth);
}

