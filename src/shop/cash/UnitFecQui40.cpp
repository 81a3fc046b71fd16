/*
 * Builds the narrow closing receipt of one cash number from a CashClosing already read.
 * ClosingTables turns the closing into the receivables and expenses tables, and ReportForm lays
 * out a banded report over them on custom paper. The page header holds the title, the four company
 * lines and the cash line. The main section lists the receivables, a second section lists the
 * expenses, and the summary gives the closing figures. The constructor opens the company dataset
 * and the destructor closes it.
 */
#include "cash/UnitFecQui40.h"

#include "data/Dataset.h"
#include "printing/CompanyHeader.h"

namespace {

constexpr double Width = 78.9; // the paper less 3 mm each side
constexpr double AmountLeft = 48, AmountWidth = Width - AmountLeft;

PageSetup receiptPaper()
{
    PageSetup page = PageSetup::custom(84.9, 279.4);
    page.margins = QMarginsF(3, 5, 3, 5);
    return page;
}

}

// ClosingTables is listed before ReportForm among the bases, so it is built first and receivables
// already exists when its pointer is handed to ReportForm. Reordering the bases would hand over a
// table not yet built.
TFormFecQui40::TFormFecQui40(const CashClosing &closing, Dataset *tabEmpresa)
    : ClosingTables(closing, false),
      ReportForm(receivables.get(), receiptPaper(), ExportFormat::Spreadsheet | ExportFormat::RichText | ExportFormat::Text,
                 QStringLiteral("Fechamento do Caixa - Não Fiscal")),
      m_company(tabEmpresa)
{
    // A null company table is allowed; the first-row hook and the destructor check for it too.
    if (m_company)
        m_company->open();
    m_report.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
    QFont bold = m_report.font();
    bold.setBold(true);

    ReportBand *head = m_report.pageHeader();
    head->addText({0, 0, Width, 5}, QStringLiteral("Fechamento do Caixa - Não Fiscal"))->setFont(bold);
    const QList<ReportHeaderLine> company{CompanyHeader::line(m_company, QStringLiteral("EMP."), QStringLiteral("Empresa")),
                                          CompanyHeader::line(m_company, QStringLiteral("END."), QStringLiteral("Endereco")),
                                          CompanyHeader::cityLine(m_company, QStringLiteral("CID.")),
                                          CompanyHeader::line(m_company, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"))};
    // Company lines start under the 5 mm title and each takes one LineHeight, so after the four of
    // them y is 6 + 4 × LineHeight. The cash line goes there, the rule 1 mm below it, and the band
    // ends 1 mm below the rule.
    double y = 6;
    for (const ReportHeaderLine &l : company) {
        head->addText({0, y, 9, LineHeight}, l.caption);
        const QRectF box(10, y, Width - 10, LineHeight);
        if (l.dataset)
            head->addField(box, l.dataset, l.field);
        else
            head->addValue(box, l.value);
        y += LineHeight;
    }
    head->addText({0, y, Width, LineHeight}, ClosingCashLine(closing));
    head->addLine({0, y + LineHeight + 1, Width, 0}, 0.3);
    head->setHeight(y + LineHeight + 2);
    if (Dataset *source = m_company) {
        // The company table is rewound before each printing of the header, so the bound fields
        // show its first row whatever row the cursor was left on.
        head->beforePrint = [source](ReportRun &) {
            source->first();
            return true;
        };
    }

    AddClosingList(m_report.mainSection(), QStringLiteral("Contas a receber"), bold, closing.recebidos, AmountLeft, AmountWidth);
    ReportBand *detail = m_report.detail();
    detail->setHeight(LineHeight + 0.5);
    detail->addField({0, 0, 24, LineHeight}, receivables.get(), QStringLiteral("DUPLICATA"));
    detail->addField({25, 0, 16, LineHeight}, receivables.get(), QStringLiteral("VENCIMENTO"));
    detail->addField({AmountLeft, 0, AmountWidth, LineHeight}, receivables.get(), QStringLiteral("VALOR"), QStringLiteral("#,##0.00"),
                     Qt::AlignRight);

    ReportSection *spent = m_report.addSection(expenses.get());
    AddClosingList(spent, QStringLiteral("Despesas no Caixa"), bold, closing.despesas, AmountLeft, AmountWidth);
    spent->detail()->setHeight(LineHeight + 0.5);
    spent->detail()->addField({0, 0, AmountLeft - 1, LineHeight}, expenses.get(), QStringLiteral("HISTORICO"));
    spent->detail()->addField({AmountLeft, 0, AmountWidth, LineHeight}, expenses.get(), QStringLiteral("VALOR"),
                              QStringLiteral("#,##0.00"), Qt::AlignRight);

    const QStringList figures{QStringLiteral("Total a Vista"),       QStringLiteral("Total C Débito"),  QStringLiteral("Total em Carnet"),
                              QStringLiteral("Total em Cheque-pre"), QStringLiteral("Total em C. Crédito"), QStringLiteral("Total da Venda"),
                              QStringLiteral("Total Rec C/Receber"), QStringLiteral("Total Despesas Gerais"), QStringLiteral("Total Geral")};
    AddClosingSummary(m_report.summary(), 2,
                      ClosingSummary(closing, figures, QStringLiteral("P/ Dep. (Avista+Cobrança-Despesas - Carnet)"),
                                     QStringLiteral("Reserva de Caixa")),
                      bold, 0, AmountLeft, AmountWidth);
}

TFormFecQui40::~TFormFecQui40()
{
    if (m_company)
        m_company->close();
}

