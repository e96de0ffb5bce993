#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_types.h"

namespace varenzo {

// Mean velocity (m/s) by a resistance formula from the hydraulic radius R (m) and the slope J;
// `coefficient` is Manning's n (s/m^1/3) or Bazin's gamma (m^1/2), unused by "Pvc".
// A radius or a slope of 0 or below gives 0, never a NaN or an infinity.
double flowVelocity(ResistanceFormula formula, double radius, double slope, double coefficient);
inline double flowVelocity(Roughness roughness, double radius, double slope) {
    return flowVelocity(roughness.formula, radius, slope, roughness.coefficient);
}

// How the velocity grows with the hydraulic radius, d(ln V)/d(ln R), at R (m) and J: 2/3 for
// Manning, between 1/2 and 1 for the others; only where the velocity is above 0.
double velocityElasticity(ResistanceFormula formula, double radius, double slope,
                          double coefficient);

// The coefficients the program's reference tables list for a formula; nothing for "Pvc".
struct CoefficientRange {
    double low;
    double high;
};
std::optional<CoefficientRange> tabulatedCoefficients(ResistanceFormula formula);

// The warning for a coefficient outside the tables' range (one the problems still accept, but
// no lining has), or empty.
std::string coefficientWarning(ResistanceFormula formula, double coefficient);

// What the program says of each formula: its FORMULACALC item (also its name on the command
// line), its name in the report, the coefficient field's label and the report's coefficient
// line, in the current language. "Pvc" has no coefficient: its report line says what it
// works with instead, and no value follows.
struct FormulaTexts {
    std::string_view item;
    std::string_view reportName;
    std::string_view coefficientLabel;
    std::string_view reportCoefficient;
    bool takesCoefficient = true;
};
FormulaTexts formulaTexts(ResistanceFormula formula);

// FORMULACALC's item index (0 manning, 1 chezy, 2 Pvc) and back; an index outside the group
// reads as chezy, the group's middle item.
int formulaIndex(ResistanceFormula formula);
ResistanceFormula formulaOfIndex(int index);

// The formula whose item is `name` (as FORMULACALC shows it, or in lower case).
std::optional<ResistanceFormula> formulaNamed(std::string_view name);

} // namespace varenzo
