/*
 * The rental history report form, plus the helpers that put TabLocarHist on one customer and take
 * it off again. The header gets an empty CLIENTE line that SetCliente fills and Cliente reads
 * back. Callers filter, build and free the form, then end the filter. PreviewCustomerHistory runs
 * that sequence, opening only the tables that were closed and reopening the company table when it
 * had been open.
 */
#include "reports/UnitHistQui.h"

#include "data/Dataset.h"
#include "base/Format.h"
#include "database/UnitTabela.h"

namespace {

ReportHeaderSpec headerSpec(Dataset *empresa)
{
    ReportHeaderSpec spec = CompanyHeader::spec(QStringLiteral("Relatório dos filmes locados por cliente."), empresa, false);
    ReportHeaderLine cliente;
    cliente.caption = QStringLiteral("CLIENTE");
    spec.lines.append(cliente);
    return spec;
}

}

TFormHistQui::TFormHistQui(Dataset *tabLocarHist, Dataset *tabEmpresa)
    : ReportForm(tabLocarHist, tabEmpresa, PageSetup::a4(),
                 ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText | ExportFormat::Pdf, headerSpec(tabEmpresa))
{
    addColumns({{QStringLiteral("Data"), QStringLiteral("DATA"), 0, 20},
                {QStringLiteral("Filme"), QStringLiteral("Nome"), 25, 120}});
}

void TFormHistQui::SetCliente(const QString &line)
{
    // The lookup finds a line only because headerSpec appended one with this caption.
    header().value(QStringLiteral("CLIENTE"))->setText(line);
}

QString TFormHistQui::Cliente() const
{
    return header().value(QStringLiteral("CLIENTE"))->text();
}

bool FilterCustomerHistory(Dataset &tabLocarHist, const QString &code)
{
    bool ok = false;
    // " 0042 " parses to 42; on a failed parse the filter and the order are left untouched.
    const int customer = Format::parseInt(code.trimmed(), &ok);
    if (!ok)
        return false;
    tabLocarHist.setFilter(Predicate::equal(QStringLiteral("CODIGO"), customer));
    tabLocarHist.setFiltered(true);
    tabLocarHist.setIndexFieldNames(QStringLiteral("DATA"));
    return true;
}

void EndCustomerHistory(Dataset &tabLocarHist)
{
    tabLocarHist.setFiltered(false);
}

void PreviewCustomerHistory(int customerCode, const QString &customerLine, QWidget *parent,
                            const std::function<void(ReportForm &)> &show)
{
    TTabela *t = Tabela();
    if (!t)
        return;
    QList<Dataset *> opened;
    // A table that is already open stays open afterwards; one that fails to open is not recorded,
    // so it is not closed later.
    for (Dataset *ds : std::initializer_list<Dataset *>{t->TabLocarHist, t->TabLocacao}) {
        if (!ds->active() && ds->open())
            opened.append(ds);
    }
    const bool empresaWasOpen = t->TabEmpresa->active();
    // The result is ignored, because a number turned into text always parses.
    FilterCustomerHistory(*t->TabLocarHist, QString::number(customerCode));
    {
        TFormHistQui form(t->TabLocarHist, t->TabEmpresa);
        form.SetCliente(customerLine);
        if (show)
            show(form);
        else
            form.Preview(parent);
    }
    EndCustomerHistory(*t->TabLocarHist);
    // The form closes the company row; a caller that had it open keeps it so.
    if (empresaWasOpen)
        t->TabEmpresa->open();
    for (Dataset *ds : std::as_const(opened))
        ds->close();
}
