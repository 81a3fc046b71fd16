#pragma once
#include <QtGlobal>
#include <functional>

class QKeyEvent;
class QWidget;

// The application-wide key handlers. One filter on the application sees every
// key press typed into any window before a control gets it, and hands it to
// the handler on top of a stack. A screen installs its handler for as long as
// it lives; when the screen goes, the handler installed before it is in force
// again. Only the handler on top acts.
namespace KeyHandlers {

// Returns true to consume the key (the focused control then never sees it),
// false to let it go on to the focused control.
using Handler = std::function<bool(QKeyEvent &)>;

enum class Scope {
    Anywhere,    // acts whatever window of the program is active
    OwnerActive, // acts only while the owner's window is the active window,
                 // so keys typed in a dialog it opened do not act on it
};

// Keeps one handler installed; destroying it (or reset()) removes the handler
// wherever it is in the stack. Move-only.
class Registration
{
public:
    Registration() = default;
    Registration(Registration &&other) noexcept;
    Registration &operator=(Registration &&other) noexcept;
    Registration(const Registration &) = delete;
    Registration &operator=(const Registration &) = delete;
    ~Registration();

    void reset();
    bool installed() const;
    bool inForce() const; // on top of the stack
    // Removes every handler installed after this one, so that this one is
    // in force again (what a window does after a screen of its own closes).
    void reinstate();

private:
    friend Registration install(QWidget *owner, Handler handler, Scope scope);
    explicit Registration(quint64 id) : m_id(id) {}
    quint64 m_id = 0;
};

// Installs handler on top of the stack. The handler is also removed when owner
// is destroyed, even if the registration lives on. owner may be null only with
// Scope::Anywhere.
[[nodiscard]] Registration install(QWidget *owner, Handler handler, Scope scope = Scope::OwnerActive);

int depth(); // handlers installed now

}
