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
}
