#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

// A screen's polling timer that never runs a tick inside another, nor while
// a window the screen opened (a dialog, a message box, a menu) is over it:
// a box a tick raises holds the timer until it is answered, and no tick
// acts behind the sale closing or a settings screen.
class PollTimer : public QObject
{
    Q_OBJECT
public:
    PollTimer(QWidget *owner, int periodMs, std::function<void()> tick);

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    bool inTick() const { return m_inTick; }
    // One tick now, under the same rules (tests, and the timer itself).
    void fire();

private:
    bool ownerInFront() const;
    QPointer<QWidget> m_owner;
    QTimer m_timer;
    std::function<void()> m_tick;
    bool m_inTick = false;
};
