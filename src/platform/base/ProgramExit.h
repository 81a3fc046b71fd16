#pragma once
#include <functional>

// Ending the program from deep inside a screen ("Sair", a failed login, an
// aborted connection). The request closes the windows and leaves the event
// loop; tests install a handler that only records it.
namespace ProgramExit {
void request(int code = 0);
// Also true once SIGTERM or SIGINT arrived, before the event loop has acted
// on it: start-up asks before each step that would wait for the operator.
bool requested();
int code();
void reset(); // tests: forget an earlier request
void setHandler(std::function<void(int)> handler);

// SIGTERM and SIGINT end the program as "Sair" does, at any moment of its
// run: its windows close, what they had not stored is dropped, and the
// datasets and the connection are closed on the way out.
//
// holdSignals(), first thing in main and before any thread starts, makes
// the two signals wait: every thread started afterwards inherits that, so
// none can take them in its own way. endOnSignals(), once the application
// exists, takes them and lets the main thread receive them (one that waited
// meanwhile is acted on then). A second signal while the program ends ends
// it at once.
void holdSignals();
void endOnSignals();

// The database client library takes SIGINT and SIGTERM for itself while it
// attaches (it would shut its engine down and let the program run on
// without a database). While one of these lives the signals wait on this
// thread, and the threads the attachment starts inherit that; when it goes
// they are taken back and a signal that came meanwhile is acted on.
class SignalsHeld
{
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;

private:
    bool m_wasHeld = false;
};
}
