#pragma once
#include "data/MemDataset.h"
#include "report/Report.h"

#include <QDate>
#include <memory>
#include <tuple>

// A small sales listing that the report tests print and export.

// Rows (code, group, value), dated 1 March 2024 plus the code in days, in the order given.
inline std::unique_ptr<MemDataset> sales(const QList<std::tuple<int, QString, double>> &rows)
{
    auto ds = std::make_unique<MemDataset>(QStringLiteral("Vendas"));
    ds->addField(QStringLiteral("CODIGO"), QMetaType::Int);
    ds->addField(QStringLiteral("GRUPO"), QMetaType::QString, 10);
    ds->addField(QStringLiteral("VALOR"), QMetaType::Double, 0, QStringLiteral("0.00"));
    ds->addField(QStringLiteral("DATA"), QMetaType::QDate);
    ds->createDataset();
    for (const auto &[code, group, value] : rows) {
        ds->insert();
        ds->setValue(QStringLiteral("CODIGO"), code);
        ds->setValue(QStringLiteral("GRUPO"), group);
        ds->setValue(QStringLiteral("VALOR"), value);
        ds->setValue(QStringLiteral("DATA"), QDate(2024, 3, 1).addDays(code));
        ds->post();
    }
    return ds;
}

inline QList<std::tuple<int, QString, double>> manyRows(int n)
{
    QList<std::tuple<int, QString, double>> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({i, QStringLiteral("G%1").arg(i / 10), 1.0});
    return rows;
}

// A listing: title in the page header, captions in the column header, one
// line per row, a summary with the sum of VALOR.
struct Listing
{
    Report report;
    ReportSum *total = nullptr;

    explicit Listing(Dataset *ds)
    {
        report.setTitle(QStringLiteral("Listagem"));
        report.pageHeader()->setHeight(10);
        report.pageHeader()->addText({0, 0, 100, 5}, QStringLiteral("LISTAGEM DE VENDAS"));
        report.columnHeader()->setHeight(5);
        report.columnHeader()->addText({0, 0, 20, 4}, QStringLiteral("Codigo"));
        report.columnHeader()->addText({30, 0, 30, 4}, QStringLiteral("Valor"), Qt::AlignRight);
        report.setDataset(ds);
        report.detail()->setHeight(5);
        report.detail()->addField({0, 0, 20, 4}, ds, QStringLiteral("CODIGO"));
        report.detail()->addField({30, 0, 30, 4}, ds, QStringLiteral("VALOR"), QStringLiteral("0.00"), Qt::AlignRight);
        total = report.mainSection()->addSum(QStringLiteral("VALOR"), report.summary());
        report.summary()->setHeight(6);
        report.summary()->addText({0, 0, 20, 4}, QStringLiteral("Total"));
        report.summary()->addValue({30, 0, 30, 4}, [this] { return total->value(); }, QStringLiteral("0.00"), Qt::AlignRight);
    }
};
