/*
 * Draws a pixmap as a clickable button that shrinks to the width its layout gives, keeping its
 * proportions. Enter and leave events set the hover flag and isDown gives the press; each change
 * repaints, and the paint lays a tinted veil over the picture.
 */
#include "widgets/PictureButton.h"

#include <QPainter>

PictureButton::PictureButton(const QPixmap &picture, QWidget *parent)
    : QAbstractButton(parent)
    , m_picture(picture)
{
    setCursor(Qt::PointingHandCursor);
    // The button never takes keyboard focus, so it is used by mouse only.
    setFocusPolicy(Qt::NoFocus);
    // Its height stays that of the picture, while its width may shrink down to minimumSizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize PictureButton::sizeHint() const { return m_picture.deviceIndependentSize().toSize(); }

QSize PictureButton::minimumSizeHint() const
{
    // Small enough for ten in a row on the narrowest screen the program meets.
    return QSize(sizeHint().width() / 3, sizeHint().height());
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF shown = m_picture.deviceIndependentSize();
    // Example: a 90 x 60 picture in a 45 x 60 button is drawn 45 x 30, then centred in the button.
    shown.scale(QSizeF(size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), shown);
    target.moveCenter(QRectF(rect()).center());
    if (isDown())
        target.translate(1, 1);
    p.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
    if (m_hovered || isDown()) {
        QColor veil = palette().color(QPalette::Highlight);
        // The pressed veil (alpha 70 of 255) is stronger than the hover veil (40).
        veil.setAlpha(isDown() ? 70 : 40);
        p.fillRect(target, veil);
    }
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
