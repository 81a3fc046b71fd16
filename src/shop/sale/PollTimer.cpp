/*
 * Runs a screen's tick on a QTimer, but only while the owner's window is in front, and never
 * inside a tick already running.
 */
#include "sale/PollTimer.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QWidget>

PollTimer::PollTimer(QWidget *owner, int periodMs, std::function<void()> tick)
    : QObject(owner)
    , m_owner(owner)
    , m_tick(std::move(tick))
{
    m_timer.setInterval(periodMs);
    connect(&m_timer, &QTimer::timeout, this, &PollTimer::fire);
}

void PollTimer::start() { m_timer.start(); }

void PollTimer::stop() { m_timer.stop(); }

bool PollTimer::ownerInFront() const
{
    if (!m_owner)
        return false;
    // Any open popup, such as a menu, holds the tick.
    if (QApplication::activePopupWidget())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    // The tick runs when no window is modal, or when the modal window is the owner's own.
    return !modal || modal == m_owner->window();
}

void PollTimer::fire()
{
    if (m_inTick || !ownerInFront())
        return;
    // A message box opened by the tick runs a nested event loop. Timeouts arriving in it find
    // m_inTick set and return, and the rollback clears the flag on any exit.
    const QScopedValueRollback<bool> once(m_inTick, true);
    m_tick();
}
