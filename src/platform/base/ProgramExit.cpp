#include "base/ProgramExit.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ProgramExit {

namespace {
bool wasRequested = false;
int exitCode = 0;
std::function<void(int)> handler;
// Set by the signal handler, read by the start-up steps before the event
// loop has seen the byte the handler wrote.
volatile sig_atomic_t signalled = 0;
}

void request(int code)
{
    wasRequested = true;
    exitCode = code;
    if (handler) {
        handler(code);
        return;
    }
    // Modal windows run their own loops: close them all, then leave the
    // main loop once control returns to it.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->isVisible())
            w->close();
    QCoreApplication::exit(code);
}

bool requested() { return wasRequested || signalled; }
int code() { return wasRequested ? exitCode : 0; }
void reset()
{
    wasRequested = false;
    exitCode = 0;
    signalled = 0;
}
void setHandler(std::function<void(int)> h) { handler = std::move(h); }

namespace {
// The signal handler may only write a byte; the event loop does the rest.
int signalSockets[2] = {-1, -1};
bool taken = false; // endOnSignals() ran: the program's own handler is the one to restore

void onSignal(int)
{
    signalled = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalSockets[1], &byte, 1);
}

void takeSignals(void (*action)(int))
{
    struct sigaction sa = {};
    sa.sa_handler = action;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// Whether this thread holds the signals back now.
bool heldHere()
{
    sigset_t current;
    sigemptyset(&current);
    pthread_sigmask(SIG_BLOCK, nullptr, &current);
    return sigismember(&current, SIGTERM) == 1;
}

void hold()
{
    const sigset_t set = endingSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void release()
{
    const sigset_t set = endingSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
}

void holdSignals() { hold(); }

void endOnSignals()
{
    if (!QCoreApplication::instance())
        return;
    if (signalSockets[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0)
            return;
        auto *notifier = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[16];
            while (::read(signalSockets[0], bytes, sizeof bytes) > 0) {
            }
            takeSignals(SIG_DFL);
            request(0);
        });
    }
    taken = true;
    takeSignals(onSignal);
    // A signal that waited since holdSignals() reaches the handler here.
    release();
}

SignalsHeld::SignalsHeld() : m_wasHeld(heldHere()) { hold(); }

SignalsHeld::~SignalsHeld()
{
    if (taken)
        takeSignals(onSignal);
    if (!m_wasHeld)
        release();
}

}
