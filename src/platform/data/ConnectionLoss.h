#pragma once
#include <QList>
#include <QString>
#include <functional>

class Dataset;

// A connection to the database that stops answering (the server stopped,
// the network cut, a frozen server given up on) is told to the operator on
// the screen where it shows, with the offer to connect again there, rather
// than leaving empty boxes that look like data. The program installs how it
// connects again; screens hand over the error they met.
namespace ConnectionLoss {

// Connects again (closing the connection closes every dataset); false with
// the reason. Installed by the connection module.
using Reconnect = std::function<bool(QString *error)>;
void setReconnect(Reconnect reconnect);

// When error says the connection is lost: tells the operator where (the
// screen's caption) and asks whether to connect again, as often as the
// operator says yes and connecting fails. True once connected again: the
// caller may try what failed once more. Any other error: false, nothing shown.
bool offerReconnect(const QString &where, const QString &error);

// A failure met on a screen, told there: a lost connection with the offer to
// connect again (true once connected: the operator may do it once more),
// any other as it is (false).
bool report(const QString &where, const QString &error);

// Runs step, and once more each time it failed because the connection was
// lost and the operator connected again (connecting again closes every
// dataset: step opens what it needs). A failure of another kind is shown.
// False when step did not succeed; error gets its reason.
bool retry(const QString &where, const std::function<bool(QString *error)> &step, QString *error = nullptr);

// Opens the datasets a screen needs, those already open left as they are,
// offering to connect again when the connection is lost. On failure the
// operator is told that the screen shows and stores nothing, and false is
// returned; opened gets the datasets this call opened, to be closed with
// the screen, in both cases.
bool openForScreen(const QString &where, const QList<Dataset *> &datasets, QList<Dataset *> *opened);

}
