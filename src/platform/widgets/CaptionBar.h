#pragma once
#include <QLabel>

// The caption of a window drawn by the window itself, for windows that offer
// no minimise or maximise (a login without title-bar buttons, a calendar of
// fixed size). Window managers differ on the hints that ask for that: some
// draw every button on every frame they make, where a maximise of a fixed
// window does nothing. So such a window goes without the manager's frame;
// this bar shows its caption along the top, moves the window when dragged,
// and a thin border is drawn round the window.
class CaptionBar : public QLabel
{
    Q_OBJECT
public:
    // Makes window frameless (keeping its other flags) and gives it a bar
    // with its window title; call after the title is set.
    static CaptionBar *install(QWidget *window);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CaptionBar(QWidget *window);
    void place();
    QPoint m_grab; // where the window was taken, when the system cannot move it
    bool m_dragging = false;
};
