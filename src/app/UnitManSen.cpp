/*
 * Saves the account row being edited, storing a hash of a newly typed password in SENHA, then
 * closes and reopens the user list whatever the outcome.
 */
#include "UnitManSen.h"

#include "Dataset.h"
#include "Messages.h"
#include "Passwords.h"

static bool editing(const Dataset &d)
{
    return d.state() == Dataset::State::Edit || d.state() == Dataset::State::Insert;
}

static bool storeRow(Dataset &users, const QString &typedPassword, QString *error)
{
    const bool typed = !typedPassword.trimmed().isEmpty();
    // A typed password on a browsed list that is not at its end puts the current row into edit, so
    // changing only the password still saves it.
    if (users.state() == Dataset::State::Browse && typed && !users.eof() && !users.edit()) {
        *error = users.lastError();
        return false;
    }
    if (!editing(users))
        return true;
    // A new row always gets a hash, even of an empty password. An edited row keeps its stored hash
    // unless a password was typed.
    if (users.state() == Dataset::State::Insert || typed) {
        const QString stored = Passwords::hash(typedPassword);
        if (stored.isEmpty()) {
            *error = QStringLiteral("Não foi possível cifrar a senha.");
            users.cancel();
            return false;
        }
        users.setValue(QStringLiteral("SENHA"), stored);
    }
    if (!users.post()) {
        *error = users.lastError();
        users.cancel();
        return false;
    }
    return true;
}

bool confirmAccount(Dataset &users, const QString &typedPassword, QString *error)
{
    QString why;
    bool ok = storeRow(users, typedPassword, &why);
    users.close();
    // A failed reopen is reported only when storing succeeded, so the first reason wins.
    if (!users.open() && ok) {
        why = users.lastError();
        ok = false;
    }
    if (!ok && error)
        *error = why;
    return ok;
}
