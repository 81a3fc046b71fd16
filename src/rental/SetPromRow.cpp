/*
 * Puts the single SETPROM settings row into edit and posts it; every failure copies the dataset's
 * error out and cancels any pending edit or insert.
 */
#include "SetPromRow.h"

#include "Dataset.h"

namespace SetPromRow {

namespace {
bool fail(Dataset &setProm, QString *error)
{
    if (error)
        *error = setProm.lastError();
    if (setProm.state() == Dataset::State::Edit || setProm.state() == Dataset::State::Insert)
        setProm.cancel();
    return false;
}
}

bool edit(Dataset &setProm, QString *error)
{
    if (!setProm.active() && !setProm.open())
        return fail(setProm, error);
    if (setProm.state() == Dataset::State::Edit || setProm.state() == Dataset::State::Insert)
        return true;
    setProm.first();
    // An empty table gets a row by insert; otherwise the first row is edited.
    if (setProm.isEmpty() ? !setProm.insert() : !setProm.edit())
        return fail(setProm, error);
    return true;
}

bool post(Dataset &setProm, QString *error)
{
    if (!setProm.post())
        return fail(setProm, error);
    return true;
}

}
