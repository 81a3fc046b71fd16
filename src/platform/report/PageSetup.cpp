/*
 * Describes a report's paper in millimetres: the factories set a portrait size, size() and body()
 * give the printed page and the area inside the margins, and pageSize() and pageLayout() turn it
 * into the Qt objects a printer takes.
 */
#include "report/PageSetup.h"

PageSetup PageSetup::letter()
{
    return PageSetup{};
}

PageSetup PageSetup::a4()
{
    PageSetup p;
    p.paper = QSizeF(210, 297);
    return p;
}

PageSetup PageSetup::custom(double widthMm, double heightMm)
{
    PageSetup p;
    p.paper = QSizeF(widthMm, heightMm);
    return p;
}

QSizeF PageSetup::size() const
{
    return orientation == QPageLayout::Landscape ? paper.transposed() : paper;
}

QRectF PageSetup::body() const
{
    const QSizeF s = size();
    // With Letter and 10 mm margins this is 10,10 by 195.9 × 259.4.
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

QPageSize PageSetup::pageSize() const
{
    // Named sizes let the printer pick the right tray; anything else goes as custom.
    const QPageSize named = QPageSize(QPageSize::id(paper, QPageSize::Millimeter, QPageSize::FuzzyMatch));
    // A fuzzy match may name other sizes; only Letter and A4 are kept by name.
    if (named.isValid() && named.id() != QPageSize::Custom && (named.id() == QPageSize::Letter || named.id() == QPageSize::A4))
        return named;
    return QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QPageLayout PageSetup::pageLayout() const
{
    QPageLayout layout(pageSize(), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}
