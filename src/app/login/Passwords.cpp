/*
 * Hashes and checks login passwords with libsodium's Argon2id and walks the user dataset to match
 * a typed name and password. Hashing and verifying both go through normalized, so the same folding
 * of case and spaces applies to stored hashes and to clear passwords compared as text. findAccount
 * and checkSupervisor share one row walk and differ only in what they keep from each matching row.
 * The cost setting is process-wide and affects only hashes made after it changes.
 */
#include "login/Passwords.h"

#include "data/Dataset.h"
#include "data/ReadRows.h"

#include <QByteArray>
#include <cstring>
#include <atomic>
#include <functional>
#include <sodium.h>

namespace Passwords {

namespace {

// Atomic, so setCost and hash may run on different threads without a torn read.
std::atomic<Cost> currentCost{Cost::Interactive};

bool sodiumReady()
{
    // The function-local static runs sodium_init once per process; a failure is remembered, and
    // hash then returns empty while passwordMatches refuses every hashed password.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password's bytes, wiped when they go out of scope so that the clear
// text does not linger in freed memory longer than it must.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text) : bytes(text.toUtf8()) {}
    // Wipes the buffer before the QByteArray member frees it.
    ~SecretBytes() { sodium_memzero(bytes.data(), size_t(bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(bytes.size()); }

private:
    QByteArray bytes;
};

bool walkMatches(Dataset &users, const QString &typedName, const QString &typedPassword,
                 const std::function<void(const Dataset &)> &onMatch, QString *readError)
{
    return ReadRows::walk(users, [&] {
        if (nameMatches(users.text(QStringLiteral("NOME")), typedName)
            && passwordMatches(users.text(QStringLiteral("SENHA")), typedPassword))
            onMatch(users);
        // Returning true keeps the walk going to the last row, so duplicate accounts are all seen
        // and counted.
        return true;
    }, readError);
}

}

void setCost(Cost c) { currentCost = c; }
Cost cost() { return currentCost; }

QString normalized(const QString &typed) { return typed.toUpper().trimmed(); }

bool isHashForm(const QString &stored)
{
    // A clear password has at most 10 characters; the prefix alone is 10.
    return stored.size() > 10 && stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

QString hash(const QString &typed)
{
    if (!sodiumReady())
        return QString();
    // Both limits come from the same switch, so a Minimal hash never mixes the minimum time cost
    // with the interactive memory cost.
    const bool minimal = currentCost == Cost::Minimal;
    const unsigned long long ops = minimal ? crypto_pwhash_argon2id_OPSLIMIT_MIN : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimal ? crypto_pwhash_argon2id_MEMLIMIT_MIN : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    const SecretBytes secret(normalized(typed));
    // Sized to libsodium's bound for an Argon2id text, terminating zero included.
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, secret.data(), secret.size(), ops, mem) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool nameMatches(const QString &storedName, const QString &typedName)
{
    return normalized(storedName) == normalized(typedName);
}

bool passwordMatches(const QString &stored, const QString &typedPassword)
{
    if (!isHashForm(stored))
        return normalized(stored) == normalized(typedPassword);
    const QByteArray text = stored.toLatin1();
    // A stored text of STRBYTES characters or more is refused unverified: the zero-filled buffer
    // below must keep at least one zero byte after the copy to end the string.
    if (!sodiumReady() || text.size() >= int(crypto_pwhash_argon2id_STRBYTES))
        return false;
    char str[crypto_pwhash_argon2id_STRBYTES] = {};
    memcpy(str, text.constData(), size_t(text.size()));
    const SecretBytes secret(normalized(typedPassword));
    return crypto_pwhash_argon2id_str_verify(str, secret.data(), secret.size()) == 0;
}

int findAccount(Dataset &users, const QString &typedName, const QString &typedPassword, Account *account,
                QString *readError)
{
    int matches = 0;
    // The caller's account is written only after the walk read every row, so a failed read leaves
    // it untouched.
    Account last;
    const bool read = walkMatches(users, typedName, typedPassword, [&](const Dataset &row) {
        ++matches;
        last = {row.text(QStringLiteral("NOME")), row.text(QStringLiteral("MASTER"))};
    }, readError);
    if (!read)
        return -1;
    if (account && matches > 0)
        *account = last;
    return matches;
}

SupervisorCheck checkSupervisor(Dataset &users, const QString &typedName, const QString &typedPassword,
                                QString *readError)
{
    SupervisorCheck result = SupervisorCheck::NoMatch;
    const bool read = walkMatches(users, typedName, typedPassword, [&](const Dataset &row) {
        // Once Supervisor is set, a later non-master match cannot lower it: rows matched in the
        // order non-master then master, or master then non-master, both give Supervisor.
        if (row.text(QStringLiteral("MASTER")) == QLatin1String("S"))
            result = SupervisorCheck::Supervisor;
        else if (result == SupervisorCheck::NoMatch)
            result = SupervisorCheck::NotSupervisor;
    }, readError);
    return read ? result : SupervisorCheck::Unreadable;
}

}
