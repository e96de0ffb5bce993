#pragma once
#include <array>

// The formula number: FORMULACALC's item index plus 1.
enum class ResistanceFormula : int { Manning = 1, Chezy = 2, Pvc = 3 };
inline constexpr int ResistanceFormulaCount = 3;

// Full area (m²) and full perimeter (m) left by the latest full-section evaluation.
struct LastFullSectionValues {
    double area = 0.0;
    double perimeter = 0.0;
};

// Flow (m³/s) against depth (m) at one slope; entries 1..20 are filled, 21..60 stay 0.
inline constexpr int RatingCurveCapacity = 60;
inline constexpr int RatingCurvePoints = 20;
struct RatingCurveTable {
    std::array<double, RatingCurveCapacity> depth{}; // index 0 is entry 1
    std::array<double, RatingCurveCapacity> flow{};
};
