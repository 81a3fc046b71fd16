#pragma once
#include <QString>

class Dataset;

// User passwords and the rules that match a typed name and password against
// a row of the user table DRAVUNE.
//
// A stored password is either the Argon2id text "$argon2id$v=19$m=...,t=...,
// p=...$salt$hash" (random salt per account) or, in rows written before
// passwords were hashed, the password in clear (at most 10 characters, so the
// two never look alike). Letter case and surrounding spaces never matter: the
// text hashed and compared is the typed one upper-cased and trimmed.
namespace Passwords {

// Width DRAVUNE.SENHA needs for the hashed form: libsodium's bound for an
// Argon2id text, its longest parameters included. The start-up upgrade
// widens narrower columns to this.
constexpr int PasswordColumnWidth = 128;

// Work factor of new hashes. Interactive suits a counter computer (about a
// tenth of a second and 64 MiB); Minimal exists so that tests which store
// many passwords stay quick. Checking a stored hash always uses the cost it
// was made with.
enum class Cost { Interactive, Minimal };
void setCost(Cost cost);
Cost cost();

QString normalized(const QString &typed); // upper-cased and trimmed
bool isHashForm(const QString &stored);

// The stored form of a typed password; empty when hashing failed (memory).
QString hash(const QString &typed);

bool nameMatches(const QString &storedName, const QString &typedName);
bool passwordMatches(const QString &stored, const QString &typedPassword);

// One row of the user table as the login sees it.
struct Account {
    QString name;   // NOME as stored
    QString master; // MASTER
};

// Walks every row of an open user dataset from the first (its current row
// moves) and returns how many rows match; account gets the last match in
// table order. The password is checked only on rows whose name matches.
// -1, with the reason in readError, when the rows could not all be read: an
// account past a failed read is neither found nor refused.
int findAccount(Dataset &users, const QString &typedName, const QString &typedPassword, Account *account,
                QString *readError = nullptr);

// What the supervisor confirmation decided: no row matched, only accounts
// without MASTER "S" matched, or a supervisor account matched; Unreadable
// (the reason in readError) when the rows could not all be read.
enum class SupervisorCheck { NoMatch, NotSupervisor, Supervisor, Unreadable };
SupervisorCheck checkSupervisor(Dataset &users, const QString &typedName, const QString &typedPassword,
                                QString *readError = nullptr);

}
