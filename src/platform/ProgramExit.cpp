#include "ProgramExit.h"

#include <QApplication>
#include <QWidget>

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

}
