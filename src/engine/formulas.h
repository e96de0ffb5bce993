#pragma once
// The resistance formulas: one entry of a table each, which everything that offers, reads,
// reports or inverts a formula reads.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/texts.h"
#include "engine/engine_types.h"
#include "engine/section_geometry.h"

namespace varenzo {

// Mean velocity (m/s) by a resistance formula from the hydraulic radius R (m) and the slope J;
// the roughness's coefficient is the formula's own (n, gamma, Ks, m, k in mm) and its water
// temperature serves Colebrook–White. A radius or a slope of 0 or below gives 0, never a NaN
// or an infinity.
double flowVelocity(Roughness roughness, double radius, double slope);

// The flow (m³/s) through the section `at` at slope J: its velocity times its area, with the
// section's own n where the roughness takes it; 0 where the section holds no water.
double flowThrough(const DepthValues& at, Roughness roughness, double slope);

// How the velocity grows with the hydraulic radius, d(ln V)/d(ln R), at R (m) and J: 2/3 for
// Manning and Strickler, between 1/2 and 1 for the others; only where the velocity is above 0.
double velocityElasticity(Roughness roughness, double radius, double slope);

struct CoefficientRange {
    double low;
    double high;
};

// How calibration finds the coefficient that carries a measured flow.
enum class Inversion {
    None,   // the formula has no coefficient
    Closed, // from the flow at the reference coefficient, by the entry's `invert`
    Search, // a bracketing solve over `searchRange`, the flow falling as the coefficient grows
};

// What the details add for a formula beyond Darcy's λ: the wall roughness k that gives the same
// λ under Colebrook–White, or the Manning's n that gives the same velocity.
enum class Equivalent { None, WallRoughness, ManningN };

struct FormulaEntry {
    ResistanceFormula formula;
    TextId item;              // the window's item and the name on the command line and in a batch
    TextId letter;            // the item's keyboard letter in the window
    TextId reportName;        // after "Formula di calcolo:"
    TextId coefficientLabel;  // the coefficient field's label
    TextId hint;              // the coefficient field's tooltip
    TextId reportCoefficient; // the report's coefficient line, the value after it
    TextId graphCoefficient;  // before the value under the graph's title (with a coefficient)
    bool takesCoefficient;
    // An empty field on a surveyed section leaves each part the n of its own points.
    bool sectionN;
    // The coefficient as typed: may it be 0 (otherwise it must be above 0)?
    bool zeroAllowed;
    // What the problems accept: wide margins around any lining.
    CoefficientRange accepted;
    // What the reference tables list; beyond it calibration warns. Nothing for a formula
    // without a coefficient.
    std::optional<CoefficientRange> tabulated = std::nullopt;
    // V (m/s) from R (m), J, the coefficient and the water temperature (°C).
    double (*velocity)(double radius, double slope, double coefficient, double temperature);
    // d(ln V)/d(ln R) by the same arguments, for the depth's Newton steps.
    double (*elasticity)(double radius, double slope, double coefficient, double temperature);
    // The velocity goes with √J, so the slope of a flow has a closed form: J = (Q / Q(J=1))².
    bool rootOfSlope;
    Inversion inversion;
    // Closed: the coefficient at which the flow is computed, and the coefficient from the flow
    // at it, the flow measured and the hydraulic radius (m).
    double reference = 0.0;
    double (*invert)(double flowAtReference, double flow, double radius) = nullptr;
    // Search: the coefficients tried.
    CoefficientRange searchRange = {0.0, 0.0};
    Equivalent equivalent = Equivalent::None;
    CoefficientTableMode table =
        CoefficientTableMode::None; // the reference viewer's table of the coefficient
    std::optional<TextId> document = std::nullopt; // and the document that holds it
    // Where the formula holds: the message when its velocity vanishes on a wet section (a
    // film so thin that the flow is laminar, a wall rougher than the conduit is wide).
    std::optional<TextId> outsideRange = std::nullopt;
};

// Every formula, in the order of the window's group (the formula number less 1).
std::span<const FormulaEntry> formulaTable();
const FormulaEntry& formulaEntry(ResistanceFormula formula);

// The window's item index of a formula (its number less 1) and back; an index outside the group
// reads as chezy, the second item.
int formulaIndex(ResistanceFormula formula);
ResistanceFormula formulaOfIndex(int index);

// The formula whose item is `name` (as the window shows it, or in any case).
std::optional<ResistanceFormula> formulaNamed(std::string_view name);

// The formulas' items joined by `separator` ("manning|chezy|...").
std::string formulaItems(std::string_view separator);

// The warning for a coefficient outside the tables' range (one the problems still accept, but
// no lining has), or empty.
std::string coefficientWarning(ResistanceFormula formula, double coefficient);

// A coefficient typed by a person for `formula`: a decimal number, with a point or a comma.
// An empty field reads 0 for a formula without a coefficient and, when `pointsN` (Manning on a
// surveyed section), leaves the section's own n to serve.
struct CoefficientReading {
    std::optional<double> value; // nothing when refused
    bool sectionN = false;
    TextId refusal = TextId::CoefficientNotANumber;
};
CoefficientReading readCoefficient(std::string_view typed, ResistanceFormula formula, bool pointsN);

// Whether an empty field under `formula` leaves a section of `family` its own n.
bool takesSectionN(ResistanceFormula formula, SectionFamily family);

// Darcy's friction factor λ = 8 g R J / V² of a velocity V (m/s) at R (m) and J; nothing
// without flow.
std::optional<double> darcyFriction(double radius, double slope, double velocity);

// The wall roughness k (mm) that gives λ under Colebrook–White at R (m), V (m/s) and the
// water temperature (°C); nothing where no k of 0 or more does.
std::optional<double> equivalentWallRoughness(double friction, double radius, double velocity,
                                              double temperature);

// The Manning's n that gives V (m/s) at R (m) and J.
std::optional<double> manningNOfVelocity(double radius, double slope, double velocity);

} // namespace varenzo
