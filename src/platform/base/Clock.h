#pragma once
#include <QDate>
#include <QDateTime>

// The machine's date and time as the program sees it. Tests set a fixed
// moment; the program never does.
namespace Clock {
QDate today();
QDateTime now();
void setFixed(const QDateTime &moment); // an invalid moment returns to the real clock
}
