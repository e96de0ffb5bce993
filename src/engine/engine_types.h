#pragma once
// The values the engine computes on: section families, resistance formulas, rating curves.
#include <array>
#include <cstdint>

#include "engine/units.h"
#include "engine/water.h"

namespace varenzo {

enum class SectionFamily : int {
    Ovoid = 0,
    Rectangular = 1,
    Trapezoidal = 2,
    Pipe = 3,
    Special = 4,
    Surveyed = 5
};
inline constexpr int SectionFamilyCount = 6;

// Whether a table of one entry per family (each with its `family`) runs in the order of
// SectionFamily, so that a family's number finds its entry.
template <class Entry>
constexpr bool inFamilyOrder(const std::array<Entry, SectionFamilyCount>& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].family) != i) {
            return false;
        }
    }
    return true;
}

// The formula number: the main window's formula item index plus 1. What each one is and says stands
// in the formula table (engine/formulas.h).
enum class ResistanceFormula : int {
    Manning = 1,
    Chezy = 2,
    Pvc = 3,
    Strickler = 4,
    Kutter = 5,
    Colebrook = 6
};
inline constexpr int ResistanceFormulaCount = 6;

// A formula with its coefficient: Manning's n (s/m^1/3), Bazin's gamma (m^1/2),
// Gauckler–Strickler's Ks (m^1/3/s), Kutter's m (m^1/2) or Colebrook–White's wall roughness k
// (mm); "Pvc" has a fixed wall roughness and water and ignores it.
struct Roughness {
    ResistanceFormula formula = ResistanceFormula::Manning;
    double coefficient = 0.0;
    // Manning on a surveyed section: each part takes the n of its own points and `coefficient`
    // is unused.
    bool sectionN = false;
    double waterTemperature = WaterTemperature; // °C, for Colebrook–White
};

// The coefficient reference tables, by their number.
enum class CoefficientTableMode : std::uint8_t {
    None = 0,
    Bazin = 1,
    Manning = 2,
    Strickler = 3,
    Kutter = 4,
    WallRoughness = 5
};

// Flow (m³/s) against depth (m) at one slope; entries 1..20 are filled, 21..60 stay 0.
inline constexpr int RatingCurveCapacity = 60;
inline constexpr int RatingCurvePoints = 20;
struct RatingCurveTable {
    std::array<double, RatingCurveCapacity> depth{}; // index 0 is entry 1
    std::array<double, RatingCurveCapacity> flow{};
};

// What the calculations keep between commands: the formula selection, its coefficient and the
// last rating curve.
struct CalculationState {
    ResistanceFormula formulaSelection = ResistanceFormula::Manning;
    double RoughnessCoefficient = 0.0; // the selected formula's coefficient
    // No coefficient was given for Manning on a surveyed section: its points' own n serve.
    bool SurveyedSectionN = false;
    double waterTemperature = WaterTemperature; // °C
    Units units;                                // of the flow and slope fields and the report
    RatingCurveTable RatingCurve;

    Roughness roughness() const; // engine/formulas.cpp
};

} // namespace varenzo
