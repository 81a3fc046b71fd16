/*
 * Draws each main-window button picture with QPainter, with antialiasing, onto a transparent
 * pixmap of Size. picture() first paints a rounded gradient tile in the button's colour, then one
 * or more icon helpers on top at fixed coordinates laid out for that 102×105 size. The helpers
 * share the white Ink and the translucent black Shade used for thin outlines, and shapes drawn
 * later cover earlier ones. A number outside 1 to 10 yields a fully transparent pixmap.
 */
#include "shell/MainPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace MainPictures {

namespace {

const QColor Ink(255, 255, 255);
// Black at alpha 90 of 255, used as a soft outline around the white and coloured shapes.
const QColor Shade(0, 0, 0, 90);

// The tile is inset 3 px on every side, giving (3, 3, 96, 99), so that the 1.5 px border is not
// cut off at the pixmap edge. It shades from the base colour lightened to 135% at the top to
// darkened to 130% at the bottom.
void tile(QPainter &p, const QColor &base)
{
    const QRectF r(3, 3, Size.width() - 6, Size.height() - 6);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(135));
    g.setColorAt(1, base.darker(130));
    p.setPen(QPen(base.darker(170), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(r, 14, 14);
    // A soft highlight across the top half.
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, 80));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    // The rectangle runs from y = 6 down to 6 + 99 − 3 − 49.5 = 52.5, so the gloss covers only the
    // upper half, with smaller corner radii to stay inside the tile's rounded corners.
    p.drawRoundedRect(r.adjusted(3, 3, -3, -r.height() / 2), 11, 11);
}

void disc(QPainter &p, const QPointF &c, double radius)
{
    // Placing the gradient's focal point a third of the radius up and to the left makes the disc
    // look lit from the top left. With radius 27 the hub drawn below is 7.56 and the hole 3.24.
    QRadialGradient g(c, radius, c - QPointF(radius / 3, radius / 3));
    g.setColorAt(0, QColor(250, 250, 255));
    g.setColorAt(0.6, QColor(200, 210, 225));
    g.setColorAt(1, QColor(150, 165, 190));
    p.setPen(QPen(Shade, 1.5));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    p.setBrush(QColor(120, 130, 150));
    p.drawEllipse(c, radius * 0.28, radius * 0.28);
    p.setBrush(QColor(235, 235, 240));
    p.drawEllipse(c, radius * 0.12, radius * 0.12);
}

void arrow(QPainter &p, const QPointF &from, const QPointF &to, double width)
{
    const QLineF line(from, to);
    // The head length is 1.9 × the width, and the shaft stops that far short of `to`. With width 7
    // from (52, 80) to (90, 80), the head is 13.3, the shaft ends at pointAt(1 − 13.3/38 = 0.65),
    // which is x ≈ 76.7, and the triangle's base spans ±9.975 around it.
    const double head = width * 1.9;
    QLineF shaft(from, line.pointAt(1 - head / line.length()));
    p.setPen(QPen(Ink, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shaft);
    QLineF normal = line.normalVector();
    normal.setLength(head * 0.75);
    const QPointF side = normal.p2() - normal.p1();
    QPolygonF tip;
    tip << to << shaft.p2() + side << shaft.p2() - side;
    p.setPen(QPen(Ink, 1));
    p.setBrush(Ink);
    p.drawPolygon(tip);
}

// Draws a disc as the thing looked at, a brown handle from (66, 70) to (84, 88), and a white ring
// with a translucent fill as the lens over the disc's lower right.
void magnifier(QPainter &p)
{
    disc(p, QPointF(42, 44), 26);
    p.setPen(QPen(QColor(60, 40, 20), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(66, 70), QPointF(84, 88));
    p.setPen(QPen(Ink, 5));
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QPointF(58, 58), 15, 15);
}

// The head's radius is 13 × scale, and its centre sits 18 × scale above c. The body is two cubic
// curves rising from (−27, 30) to a neck at (0, −3) and falling to (27, 30), then closed along the
// bottom.
void person(QPainter &p, const QPointF &c, double scale)
{
    p.setPen(QPen(Shade, 1.5));
    p.setBrush(Ink);
    p.drawEllipse(c + QPointF(0, -18 * scale), 13 * scale, 13 * scale);
    QPainterPath body;
    body.moveTo(c + QPointF(-27 * scale, 30 * scale));
    body.cubicTo(c + QPointF(-27 * scale, 0), c + QPointF(-14 * scale, -3 * scale), c + QPointF(0, -3 * scale));
    body.cubicTo(c + QPointF(14 * scale, -3 * scale), c + QPointF(27 * scale, 0), c + QPointF(27 * scale, 30 * scale));
    body.closeSubpath();
    p.drawPath(body);
}

// Draws the handle and frame as an open polyline, a translucent basket quadrilateral, and two
// filled wheels at y = 80.
void cart(QPainter &p)
{
    p.setPen(QPen(Ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPolygonF frame;
    frame << QPointF(14, 26) << QPointF(26, 26) << QPointF(36, 66) << QPointF(78, 66);
    p.drawPolyline(frame);
    QPolygonF basket;
    basket << QPointF(29, 36) << QPointF(86, 36) << QPointF(79, 58) << QPointF(34, 58);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawPolygon(basket);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(42, 80), 6, 6);
    p.drawEllipse(QPointF(72, 80), 6, 6);
}

void coins(QPainter &p)
{
    // A note behind a pile of coins.
    p.setPen(QPen(Shade, 1.5));
    p.setBrush(QColor(190, 235, 190));
    // save and restore confine the rotation about (50, 38) to the note, so the coins after it are
    // drawn unrotated.
    p.save();
    p.translate(50, 38);
    p.rotate(-12);
    p.drawRect(QRectF(-36, -17, 72, 34));
    p.setBrush(QColor(120, 190, 120));
    p.drawEllipse(QPointF(0, 0), 11, 11);
    p.restore();
    // Coins stack upward 9 px apart, from y = 76 for i = 0 to y = 49 for i = 3. Each coin is the
    // lower half of its rectangle plus an ellipse for its top face.
    for (int i = 0; i < 4; ++i) {
        const QRectF coin(40, 76 - i * 9, 44, 14);
        p.setBrush(QColor(240, 200, 60));
        p.drawRect(coin.adjusted(0, 7, 0, 0));
        p.drawEllipse(coin);
    }
    p.setBrush(QColor(255, 225, 110));
    // This is the same rectangle as the top coin (i = 3), so that coin gets a lighter face than
    // the others.
    p.drawEllipse(QRectF(40, 49, 44, 14));
}

void tag(QPainter &p)
{
    QPainterPath shape;
    // A pentagon pointing left at (18, 50). Its rectangular part, x 44 to 84 and y 22 to 80, is
    // the box the "%" is centred in below.
    shape.moveTo(18, 50);
    shape.lineTo(44, 22);
    shape.lineTo(84, 22);
    shape.lineTo(84, 80);
    shape.lineTo(44, 80);
    shape.closeSubpath();
    p.setPen(QPen(Shade, 1.5));
    p.setBrush(Ink);
    p.drawPath(shape);
    p.setBrush(QColor(160, 40, 30));
    p.drawEllipse(QPointF(36, 51), 5, 5);
    QFont f;
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(160, 40, 30));
    p.drawText(QRectF(44, 22, 40, 58), Qt::AlignCenter, QStringLiteral("%"));
}

void star(QPainter &p, const QPointF &c, double outer)
{
    QPolygonF points;
    // Ten vertices alternate between the outer radius and 0.45 of it, 36° apart, starting at −90°
    // so the first point is straight up.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? outer * 0.45 : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        points << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setPen(QPen(Shade, 1.5));
    p.setBrush(QColor(255, 220, 70));
    p.drawPolygon(points);
}

void countedStar(QPainter &p)
{
    star(p, QPointF(51, 42), 30);
    // Tally marks under the star: every so many rentals.
    p.setPen(QPen(Ink, 4, Qt::SolidLine, Qt::RoundCap));
    // Four upright strokes at x = 30, 40, 50 and 60, crossed by the diagonal below, make a
    // five-count tally.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(30 + i * 10, 74), QPointF(30 + i * 10, 92));
    p.drawLine(QPointF(24, 90), QPointF(66, 76));
}

void ticket(QPainter &p)
{
    QPainterPath paper;
    paper.moveTo(22, 14);
    paper.lineTo(66, 14);
    paper.lineTo(66, 86);
    // Six teeth of width 7.33 cover the 44 px from x = 66 to x ≈ 22. Each tooth rises to y = 80
    // midway and drops back to 86, and closeSubpath returns to (22, 14).
    for (int i = 0; i < 6; ++i) {
        paper.lineTo(66 - i * 7.33 - 3.67, 80);
        paper.lineTo(66 - (i + 1) * 7.33, 86);
    }
    paper.closeSubpath();
    p.setPen(QPen(Shade, 1.5));
    p.setBrush(Ink);
    p.drawPath(paper);
    p.setPen(QPen(QColor(120, 130, 140), 3));
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(29, 26 + i * 9), QPointF(i % 2 ? 50 : 59, 26 + i * 9));
    // A gear: the settings.
    const QPointF c(70, 72);
    QPolygonF teeth;
    for (int i = 0; i < 16; ++i) {
        // The radius changes every two points, with i = 0, 1 at 18, i = 2, 3 at 13, and so on.
        // Sixteen points 22.5° apart therefore make four teeth.
        const double r = (i / 2) % 2 ? 13 : 18;
        const double a = i * M_PI / 8;
        teeth << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setPen(QPen(QColor(40, 50, 60), 1.5));
    p.setBrush(QColor(200, 205, 210));
    p.drawPolygon(teeth);
    // This is the same colour as tile 9's base, so the hub reads as a hole through to the tile.
    p.setBrush(QColor(74, 98, 114));
    p.drawEllipse(c, 6, 6);
}

void door(QPainter &p)
{
    p.setPen(QPen(Shade, 1.5));
    p.setBrush(QColor(120, 80, 50));
    p.drawRect(QRectF(20, 16, 40, 74));
    p.setBrush(QColor(170, 120, 80));
    // The skewed quadrilateral over the frame shows the door leaf swung open, with its knob drawn
    // at (40, 58).
    QPolygonF open;
    open << QPointF(20, 16) << QPointF(46, 24) << QPointF(46, 98) << QPointF(20, 90);
    p.drawPolygon(open);
    p.setBrush(QColor(240, 210, 90));
    p.drawEllipse(QPointF(40, 58), 3, 3);
    arrow(p, QPointF(54, 54), QPointF(90, 54), 7);
}

}

QPixmap picture(int number)
{
    QPixmap pixmap(Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (number) {
    case 1: // title lookup
        tile(p, QColor(47, 111, 181));
        magnifier(p);
        break;
    case 2: // rental: a title goes out
        tile(p, QColor(46, 139, 87));
        // Case 2 puts the disc on the left with the arrow going right; case 3 mirrors both.
        disc(p, QPointF(40, 50), 27);
        arrow(p, QPointF(52, 80), QPointF(90, 80), 7);
        break;
    case 3: // return: a title comes back
        tile(p, QColor(217, 130, 43));
        disc(p, QPointF(62, 50), 27);
        arrow(p, QPointF(50, 80), QPointF(12, 80), 7);
        break;
    case 4: // customers
        tile(p, QColor(123, 79, 163));
        // The smaller person is drawn first, so the larger one stands in front.
        person(p, QPointF(64, 52), 0.8);
        person(p, QPointF(42, 60), 1.0);
        break;
    case 5: // shop
        tile(p, QColor(31, 138, 138));
        cart(p);
        break;
    case 6: // rental cash report
        tile(p, QColor(184, 134, 11));
        coins(p);
        break;
    case 7: // promotion table
        tile(p, QColor(192, 57, 43));
        tag(p);
        break;
    case 8: // rental-count promotions
        tile(p, QColor(176, 58, 122));
        countedStar(p);
        break;
    case 9: // ticket settings
        tile(p, QColor(74, 98, 114));
        ticket(p);
        break;
    case 10: // leave the program
        tile(p, QColor(109, 46, 46));
        door(p);
        break;
    default:
        break;
    }
    return pixmap;
}

}
