/*
 * Builds the header descriptions for report pages from the company row. Each line pairs a caption
 * with either a field of the empresa dataset or a computed value. spec gives the standard block
 * with the date, with CNPJ when asked. cityStateSpec turns the date off and joins city and state
 * on one line.
 */
#include "printing/CompanyHeader.h"

#include "data/Dataset.h"

namespace CompanyHeader {

ReportHeaderLine line(Dataset *empresa, const QString &caption, const QString &field)
{
    ReportHeaderLine l;
    l.caption = caption;
    l.dataset = empresa;
    l.field = field;
    return l;
}

ReportHeaderLine cityLine(Dataset *empresa, const QString &caption)
{
    ReportHeaderLine l;
    l.caption = caption;
    // The lambda keeps the dataset pointer and reads the row each time it is called, so it shows
    // the row current then; a null dataset gives an empty text.
    l.value = [empresa]() -> QVariant {
        if (!empresa)
            return QString();
        const QString city = empresa->text(QStringLiteral("Cidade")).trimmed();
        const QString state = empresa->text(QStringLiteral("Estado")).trimmed();
        // Example: Cidade "CAMPINAS " and Estado "SP" give "CAMPINAS - SP"; an empty state gives
        // the city alone, with no trailing dash.
        return state.isEmpty() ? city : city + QStringLiteral(" - ") + state;
    };
    return l;
}

QList<ReportHeaderLine> lines(Dataset *empresa, bool withCnpj)
{
    QList<ReportHeaderLine> out{line(empresa, QStringLiteral("EMPRESA"), QStringLiteral("Empresa")),
                                line(empresa, QStringLiteral("ENDEREÇO"), QStringLiteral("Endereco")),
                                line(empresa, QStringLiteral("CIDADE"), QStringLiteral("Cidade")),
                                line(empresa, QStringLiteral("ESTADO"), QStringLiteral("Estado"))};
    if (withCnpj)
        out.append(line(empresa, QStringLiteral("CNPJ"), QStringLiteral("CNPJ")));
    return out;
}

ReportHeaderSpec spec(const QString &title, Dataset *empresa, bool withCnpj)
{
    ReportHeaderSpec s;
    s.title = title;
    s.rowSource = empresa;
    s.lines = lines(empresa, withCnpj);
    return s;
}

ReportHeaderSpec cityStateSpec(const QString &title, Dataset *empresa)
{
    ReportHeaderSpec s;
    s.title = title;
    s.rowSource = empresa;
    s.showDate = false;
    s.lines = {line(empresa, QStringLiteral("EMPRESA"), QStringLiteral("Empresa")),
               line(empresa, QStringLiteral("ENDEREÇO"), QStringLiteral("Endereco")), cityLine(empresa, QStringLiteral("CIDADE")),
               line(empresa, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"))};
    return s;
}

}
