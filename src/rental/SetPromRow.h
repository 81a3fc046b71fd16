#pragma once
#include <QString>

class Dataset;

// The one settings row of SETPROM, as the settings screens change it.
namespace SetPromRow {

// Opens the dataset when it is closed and puts its row into edit state; a
// table that lost its row gets a new one, or nothing set on the screens
// could be kept. False with the reason when the row cannot be edited.
bool edit(Dataset &setProm, QString *error);

// Posts the row edit() began; on a refusal the row goes back to what the
// database holds and error says why.
bool post(Dataset &setProm, QString *error);

}
