#pragma once
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

// Paper and margins of a report, in millimetres. Sizes are given portrait.
struct PageSetup
{
    QSizeF paper{215.9, 279.4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};

    static PageSetup letter();
    static PageSetup a4();
    static PageSetup custom(double widthMm, double heightMm);

    QSizeF size() const;     // as printed, orientation applied
    QRectF body() const;     // inside the margins
    QPageSize pageSize() const; // Letter and A4 by name, others custom
    QPageLayout pageLayout() const; // full page: the report places everything itself
};
