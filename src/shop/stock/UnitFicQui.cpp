#include "stock/UnitFicQui.h"

#include "data/Dataset.h"

namespace {
const QString Quantity = QStringLiteral("##,##0.0");
}

TFormFicQui::TFormFicQui(Dataset *tabFicha, Dataset *tabEmpresa)
    : ReportForm(tabFicha, tabEmpresa, PageSetup::letter(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 CompanyHeader::spec(QStringLiteral("Controle de Estoque - Ficha de Movimento"), tabEmpresa, true))
{
    ReportBand *head = m_report.pageHeader();
    m_produto = head->addText({0, m_header.height, 150, LineHeight}, QString());
    head->setHeight(m_header.height + LineHeight + 1);

    ReportBand *c = m_report.columnHeader();
    c->setHeight(LineHeight + 2);
    c->addText({0, 0, 18, LineHeight}, QStringLiteral("Data"));
    c->addText({20, 0, 100, LineHeight}, QStringLiteral("Historico"));
    c->addText({122, 0, 24, LineHeight}, QStringLiteral("Entrada"), Qt::AlignRight);
    c->addText({148, 0, 24, LineHeight}, QStringLiteral("Saida"), Qt::AlignRight);
    c->addText({174, 0, 21.9, LineHeight}, QStringLiteral("Estoque"), Qt::AlignRight);
    c->addLine({0, LineHeight + 1, bodyWidth(), 0});

    ReportBand *d = m_report.detail();
    d->addField({0, 0, 18, LineHeight}, tabFicha, QStringLiteral("Data"));
    d->addValue({20, 0, 100, LineHeight}, [tabFicha]() -> QVariant {
        return QStringLiteral("NF:") + tabFicha->text(QStringLiteral("NFiscal")) + QLatin1Char(' ') + tabFicha->text(QStringLiteral("Historico"));
    });
    // An empty quantity is none.
    d->addValue({122, 0, 24, LineHeight}, [tabFicha] { return tabFicha->asDouble(QStringLiteral("entrada")); }, Quantity, Qt::AlignRight);
    d->addValue({148, 0, 24, LineHeight}, [tabFicha] { return tabFicha->asDouble(QStringLiteral("saida")); }, Quantity, Qt::AlignRight);
    d->addValue({174, 0, 21.9, LineHeight}, [this] { return m_balance; }, Quantity, Qt::AlignRight);
    d->beforePrint = [this, tabFicha](ReportRun &) {
        m_balance += tabFicha->asDouble(QStringLiteral("entrada")) - tabFicha->asDouble(QStringLiteral("saida"));
        return true;
    };
    m_report.runStarted = [this](ReportRun &) { m_balance = m_opening; };
}

void TFormFicQui::SetProduto(const QString &line)
{
    m_produto->setText(line);
}
