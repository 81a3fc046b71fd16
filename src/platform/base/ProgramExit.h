#pragma once
#include <functional>

// Ending the program from deep inside a screen ("Sair", a failed login, an
// aborted connection). The request closes the windows and leaves the event
// loop; tests install a handler that only records it.
namespace ProgramExit {
void request(int code = 0);
bool requested();
int code();
void reset(); // tests: forget an earlier request
void setHandler(std::function<void(int)> handler);

// SIGTERM and SIGINT end the program as "Sair" does: its windows close, what
// they had not stored is dropped, and the datasets and the connection are
// closed on the way out. Called once the application exists, and again after
// anything that takes the signals for itself (the database client library
// does at its first attachment). A second signal while the program ends
// ends it at once.
void endOnSignals();
}
