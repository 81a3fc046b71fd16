#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// A write of several rows in one transaction whose connection dropped while
// it was being written: when the commit had left, the server may have
// written it though its answer never came back. Told as failed, it would be
// written a second time on the next try (money booked twice) or refused as
// another counter's work; told as done, a write that never happened would be
// printed. So it is looked for, once the connection works again, by what it
// wrote (a number of its own, or a token written with its rows), and told as
// the database has it.
namespace LostCommit {

enum class Outcome {
    Written,    // in the database: told as done, and printed
    NotWritten, // nothing of it is: the operator may try again
    Unsettled,  // it could not be looked for: the operator did not connect
                // again, or the look failed; to be looked for before the next try
};

// Looks for the write on the working connection: true when its rows are
// there, false when they are not; nothing when the look failed, with why.
using Finder = std::function<std::optional<bool>(QString *error)>;

struct Settled
{
    Outcome outcome = Outcome::NotWritten;
    QString message; // what the operator is told; empty when there is nothing to tell
};

// What became of a write (what names it to the operator: "locação 512")
// that failed with error. A failure other than a lost connection is the
// database's refusal: NotWritten, told with error itself. A lost connection
// is offered to connect again on the screen named where (ConnectionLoss),
// and once connected the write is looked for.
Settled settle(const QString &where, const QString &what, const QString &error, const Finder &found);

// Looks again for a write left Unsettled, before anything else is written,
// offering to connect again when the connection is what stops the look.
// NotWritten tells nothing: the new try goes ahead.
Settled settleAgain(const QString &where, const QString &what, const Finder &found);

// The same, told to the operator, before a new try: false while the write
// is still unsettled, and false once it is found, after written() ran (that
// write is the one done: the caller finishes it as a written one); true when
// it is not there and the new try may go ahead.
bool settleBeforeRetry(const QString &where, const QString &what, const Finder &found, const std::function<void()> &written);

// A token for one write to carry in its rows, to be found by: positive,
// never 0, and with no two writes of any counter sharing one.
qint64 newToken();

}
