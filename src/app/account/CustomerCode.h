#pragma once
#include <QString>
#include <optional>

// A customer's code as the counters of both areas type and show it.
namespace CustomerCode {

// A typed customer code that reads as a whole number (spaces and leading
// zeros allowed); nothing otherwise.
std::optional<int> parse(const QString &typed);
// The code as the screens show it: six digits with leading zeros ("000123").
QString text(int code);

}
