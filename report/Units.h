#pragma once

// Report geometry is given in millimetres. Page pictures are recorded in hundredths of a
// millimetre, fine enough that text set in points keeps its size within a tenth of a
// percent and that widths measured there are free of screen hinting.
namespace report {

inline constexpr double kUnitsPerMm = 100.0;
inline constexpr double kMmPerPoint = 25.4 / 72.0;
inline constexpr double kMmPerInch = 25.4;

constexpr double mmToUnits(double mm) { return mm * kUnitsPerMm; }
constexpr double unitsToMm(double units) { return units / kUnitsPerMm; }
constexpr double pointsToMm(double points) { return points * kMmPerPoint; }

}  // namespace report
