#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The main window's commands as data: every menu entry and picture button,
// what it opens and the checks around it. Wiring a screen of a later area is
// registering its form class with Screens; the table already names it.
namespace MainCommands {

enum Gate : unsigned {
    NoGate = 0,
    Master = 1u << 0,         // only for an operator whose MASTER is "S"
    Supervisor = 1u << 1,     // a supervisor's name and password first
    Keys = 1u << 2,           // the main window's keys are in force again after the screen
    Reconnect = 1u << 3,      // the connection is closed and opened again after the screen
    ReconnectFirst = 1u << 4, // ... before the screen opens
    RepaintLogo = 1u << 5,    // the logo is drawn again after the screen
};

enum class Action { Screen, Nothing, CloseWindow, ChangeLogo, BackupMessage, Separator };

struct Entry
{
    QString caption; // "-" for a separator
    Action action = Action::Screen;
    QString screen;  // form class, for Action::Screen
    unsigned gates = NoGate;
};

struct Menu
{
    QString caption;
    std::vector<Entry> entries;
};

const std::vector<Menu> &menus();
// The ten picture buttons, left to right (their captions are empty).
const std::vector<Entry> &pictures();

// The command that opens formClass (the picture buttons first, then the
// menus in order); nothing when no command names it.
std::optional<Entry> commandFor(const QString &formClass);

// "       Acesso não autorizado         "
QString refusal();
// The four lines of the backup and restore entries.
QString backupMessage();
// Shown whenever the main window closes.
QString closingReminder();

// Whether the gates let the command run: Master needs operatorMaster "S";
// Supervisor asks askSupervisor (only when Master passed).
bool allowed(unsigned gates, const QString &operatorMaster, const std::function<bool()> &askSupervisor);

}
