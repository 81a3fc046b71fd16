#include "reports/Unitmlocqui.h"

#include "data/MemDataset.h"

TFormMLocQui::TFormMLocQui(Dataset *tabRela, Dataset *tabEmpresa)
    : ReportForm(tabRela, tabEmpresa, PageSetup::letter(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 CompanyHeader::spec(QStringLiteral("Relatorio dos mais locados"), tabEmpresa, true))
{
    addColumns({{QStringLiteral("Codigo"), QStringLiteral("Codigo"), 0, 30},
                {QStringLiteral("Produto"), QStringLiteral("Nome"), 32, 100},
                {QStringLiteral("Locações"), QStringLiteral("Locacao"), 135, 25, Qt::AlignRight, QStringLiteral("0")}});
    // The count restarts with each run, so the preview and the print both stop at the same line.
    m_report.detail()->beforePrint = [](ReportRun &run) {
        if (run.detailCount() < MaxLines)
            return true;
        run.stop();
        return false;
    };
}

std::unique_ptr<MemDataset> NewMostRentedTable()
{
    auto t = std::make_unique<MemDataset>(QStringLiteral("TabRela"));
    t->addField(QStringLiteral("Index"), QMetaType::Double);
    t->addField(QStringLiteral("Codigo"), QMetaType::QString, 14);
    t->addField(QStringLiteral("Nome"), QMetaType::QString, 30);
    t->addField(QStringLiteral("Locacao"), QMetaType::Double);
    t->setIndexFieldNames(QStringLiteral("Index"));
    t->createDataset();
    return t;
}

bool FillMostRented(Dataset &tabLocacao, MemDataset &tabRela, QString *error)
{
    tabRela.createDataset();
    // Copies that could not be read are no copies never rented.
    if (!tabLocacao.active()) {
        if (error)
            *error = tabLocacao.closedReason();
        return false;
    }
    for (tabLocacao.first(); !tabLocacao.eof(); tabLocacao.next()) {
        const double times = tabLocacao.asDouble(QStringLiteral("LOCACAO"));
        if (!(times > 0))
            continue;
        // The names are longer in the catalog than in the work table: they print cut.
        const QString name = tabLocacao.text(QStringLiteral("NOME")).left(30);
        if (!tabRela.insert()) {
            if (error)
                *error = tabRela.lastError();
            return false;
        }
        tabRela.setValue(QStringLiteral("Index"), -times);
        tabRela.setValue(QStringLiteral("Locacao"), times);
        tabRela.setValue(QStringLiteral("Nome"), name);
        tabRela.setValue(QStringLiteral("Codigo"), tabLocacao.text(QStringLiteral("CODIGO")));
        if (!tabRela.post()) {
            if (error)
                *error = tabRela.lastError();
            tabRela.cancel();
            return false;
        }
    }
    // A walk cut short by a failed read is no ranking.
    if (!tabLocacao.readError().isEmpty()) {
        if (error)
            *error = tabLocacao.readError();
        return false;
    }
    tabRela.first();
    return true;
}
