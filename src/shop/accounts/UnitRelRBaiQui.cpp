/*
 * Builds the debt list report over TabCliente. The header spec gives the title and the company
 * line. The constructor lays out three columns, registers a running sum of LIMITE and draws the
 * "TOTAL GERAL" summary, whose text is filled from that sum just before the summary prints.
 */
#include "accounts/UnitRelRBaiQui.h"

#include "base/Amount.h"
#include "data/Dataset.h"
#include "shell/UnitBiblioteca.h"

#include <cmath>

namespace {
ReportHeaderSpec headerSpec(Dataset *empresa)
{
    ReportHeaderSpec spec;
    spec.title = QStringLiteral("Contas a Receber - Relatório de clientes em débito");
    spec.rowSource = empresa;
    spec.lines = {CompanyHeader::line(empresa, QStringLiteral("EMPRESA"), QStringLiteral("Empresa"))};
    return spec;
}
}

TFormRelRBaiQui::TFormRelRBaiQui(Dataset *tabCliente, Dataset *tabEmpresa)
    : ReportForm(tabCliente, tabEmpresa, PageSetup::a4(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 headerSpec(tabEmpresa))
{
    addColumns({{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 0, 20},
                {QStringLiteral("CLIENTE"), QStringLiteral("NOME"), 22, 110},
                {QStringLiteral("SALDO DEVEDOR"), QStringLiteral("LIMITE"), 140, 30, Qt::AlignRight}});
    // Added up in cents: the total of many balances is the sum of what the lines show.
    m_total = m_report.mainSection()->addSum(
        [this] { return double(Amount::fromDouble(m_rows->asDouble(QStringLiteral("LIMITE")))); }, m_report.summary());
    ReportBand *summary = m_report.summary();
    summary->setHeight(LineHeight + 3);
    summary->addLine({110, 0.5, 60, 0});
    summary->addText({110, 1.5, 28, LineHeight}, QStringLiteral("TOTAL GERAL"));
    ReportText *total = summary->addText({140, 1.5, 30, LineHeight}, QString(), Qt::AlignRight);
    summary->beforePrint = [this, total](ReportRun &) {
        const double sum = Amount::toDouble(TotalCents());
        total->setText(FormatFloatPadLeft(QStringLiteral("#,##0.00"), 12, sum), sum);
        return true;
    };
}

qint64 TFormRelRBaiQui::TotalCents() const
{
    // The sum is kept as a double; rounding to the nearest integer turns it back into exact cents.
    return qint64(std::llround(m_total->value()));
}
