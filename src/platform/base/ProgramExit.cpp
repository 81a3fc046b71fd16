#include "base/ProgramExit.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ProgramExit {

namespace {
bool wasRequested = false;
int exitCode = 0;
std::function<void(int)> handler;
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

bool requested() { return wasRequested; }
int code() { return exitCode; }
void reset() { wasRequested = false; exitCode = 0; }
void setHandler(std::function<void(int)> h) { handler = std::move(h); }

namespace {
// The signal handler may only write a byte; the event loop does the rest.
int signalSockets[2] = {-1, -1};

void onSignal(int)
{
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
}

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
    takeSignals(onSignal);
}

}
