#pragma once

// Lengths come to the reports in the units of the files and settings that
// hold them: the label line files keep screen pixels of the report layout
// (96 to the inch) beside plain millimetres. They are turned into the
// millimetres the engine lays out in here, and nowhere else.
namespace ReportUnits {
enum class Unit { Millimetre, ScreenPixel, Point, Inch };

constexpr double MmPerInch = 25.4;
constexpr double ScreenPixelsPerInch = 96;
constexpr double PointsPerInch = 72;

constexpr double perUnit(Unit unit)
{
    switch (unit) {
    case Unit::Millimetre: return 1;
    case Unit::ScreenPixel: return MmPerInch / ScreenPixelsPerInch;
    case Unit::Point: return MmPerInch / PointsPerInch;
    case Unit::Inch: return MmPerInch;
    }
    return 1;
}

constexpr double toMm(double value, Unit unit) { return value * perUnit(unit); }
constexpr double fromMm(double mm, Unit unit) { return mm / perUnit(unit); }
}
