/*
 * Gives the system clock's time, or the fixed moment while a valid one is set.
 */
#include "base/Clock.h"

namespace {
QDateTime fixedMoment;
}

namespace Clock {
QDate today() { return now().date(); }
QDateTime now() { return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime(); }
void setFixed(const QDateTime &moment) { fixedMoment = moment; }
}
