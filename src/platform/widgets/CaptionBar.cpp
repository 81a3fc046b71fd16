/*
 * Gives a frameless window a caption bar drawn by the program. install() adds the frameless hint
 * and makes the bar a child label of the window; the constructor widens the window's contents
 * margins so its layout sits below the bar and inside a one-pixel border. An event filter on the
 * window keeps the bar's place and title current and draws the border. A left press asks the
 * window system to move the window, else drags it by hand.
 */
#include "widgets/CaptionBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {
constexpr int Border = 1;
}

CaptionBar *CaptionBar::install(QWidget *window)
{
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    return new CaptionBar(window);
}

CaptionBar::CaptionBar(QWidget *window)
    : QLabel(window->windowTitle(), window)
{
    setObjectName(QStringLiteral("CaptionBar"));
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    setForegroundRole(QPalette::HighlightedText);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // The font and margins are set before sizeHint() is read, so the reserved height fits the bold
    // caption.
    setContentsMargins(6, 3, 6, 3);
    const QMargins m = window->contentsMargins();
    window->setContentsMargins(m.left() + Border, m.top() + Border + sizeHint().height(), m.right() + Border,
                               m.bottom() + Border);
    window->installEventFilter(this);
    place();
}

void CaptionBar::place()
{
    QWidget *w = parentWidget();
    setGeometry(Border, Border, w->width() - 2 * Border, sizeHint().height());
}

bool CaptionBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
        place();
        break;
    case QEvent::WindowTitleChange:
        setText(w->windowTitle());
        break;
    case QEvent::Paint: {
        // The window's background is drawn already; the border goes over it.
        QPainter p(w);
        p.setPen(w->palette().color(QPalette::Dark));
        p.drawRect(w->rect().adjusted(0, 0, -1, -1));
        break;
    }
    default:
        break;
    }
    // Every event goes on to the window, which still handles it itself.
    return false;
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    QWidget *w = window();
    // The window system moves it where it can (as a frame's title would).
    if (w->windowHandle() && w->windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // Example: a press at global (500,300) with the frame at (400,280) stores (100,20); moving to
    // (520,310) puts the window at (420,290).
    m_grab = event->globalPosition().toPoint() - w->frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - m_grab);
    else
        QLabel::mouseMoveEvent(event);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QLabel::mouseReleaseEvent(event);
}
