#include "engine/formulas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/number_format.h"
#include "engine/section_geometry.h"
#include "engine/water.h"

namespace varenzo {

namespace {

// x^e as exp(e ln x), and 0 where the logarithm has no value.
double power(double x, double e) {
    return x > 0.0 ? std::exp(e * std::log(x)) : 0.0;
}

// x^(1/2) by the same rule, with the square root's own accuracy and speed.
double root(double x) {
    return x > 0.0 ? std::sqrt(x) : 0.0;
}

constexpr double PvcWallRoughness = 0.25; // mm, plastic pipe wall
constexpr double MillimetresPerMetre = 1000.0;

double manning(double r, double j, double n, double) {
    if (n <= 0.0) {
        return 0.0;
    }
    return (1.0 / n) * power(r, 2.0 / 3.0) * root(j);
}

double strickler(double r, double j, double ks, double) {
    return ks * power(r, 2.0 / 3.0) * root(j);
}

// Chézy's V = C √(R J), with C = 87 √R / (√R + gamma) (Bazin) or 100 √R / (√R + m) (Kutter).
double chezy(double c0, double r, double j, double roughness) {
    if (r <= 0.0) {
        return 0.0;
    }
    const double denominator = 1.0 + roughness / std::sqrt(r);
    if (denominator <= 0.0) {
        return 0.0;
    }
    return c0 / denominator * root(r * j);
}

double bazin(double r, double j, double gamma, double) {
    return chezy(87.0, r, j, gamma);
}

double kutter(double r, double j, double m, double) {
    return chezy(100.0, r, j, m);
}

// Below this Reynolds number of the laminar law, a film slow enough for the turbulent law to
// fail takes the laminar one where it gives the faster water; above it (the laminar law
// holds to about 2000, but Colebrook–White gives the faster water from a few units on) the
// turbulent law alone, so that the velocity rises without a step.
constexpr double LaminarReynolds = 500.0;

// Hagen–Poiseuille's V = g D² J / 32ν where its Reynolds number is low, whatever the wall, or
// nothing.
std::optional<double> laminarVelocity(double d, double j, double viscosity) {
    const double v = Gravity * d * d * j / (32.0 * viscosity);
    if (!(v * d / viscosity <= LaminarReynolds)) {
        return std::nullopt;
    }
    return v;
}

// Colebrook–White with the wall roughness k (m) and the kinematic viscosity ν (m²/s), written
// with the hydraulic diameter D = 4 R so that it holds for any shape. Outside its range it
// carries nothing: a wall rougher than 3.7 D, or a film so thin that the logarithm's argument
// passes 1; a slow film takes the laminar law.
double colebrookWhite(double r, double j, double k, double viscosity) {
    const double d = 4.0 * r;
    const double friction = root(TwiceGravity * d * j);
    if (d <= 0.0 || friction <= 0.0) {
        return 0.0;
    }
    const double turbulent = std::max(
        0.0, -2.0 * friction * std::log10(k / (3.7 * d) + 2.51 * viscosity / (d * friction)));
    const auto laminar = laminarVelocity(d, j, viscosity);
    return laminar ? std::max(turbulent, *laminar) : turbulent;
}

double colebrook(double r, double j, double kMillimetres, double temperature) {
    return colebrookWhite(r, j, kMillimetres / MillimetresPerMetre,
                          waterAt(temperature).kinematicViscosity);
}

// Plastic pipe: k and the water fixed, whatever the setting.
double pvc(double r, double j, double, double) {
    return colebrook(r, j, PvcWallRoughness, WaterTemperature);
}

// How each velocity grows with the hydraulic radius, d(ln V)/d(ln R).
double twoThirds(double, double, double, double) {
    return 2.0 / 3.0;
}

// V = C0 √(RJ) / (1 + c/√R), Bazin's and Kutter's.
double chezyElasticity(double r, double, double c, double) {
    const double s = c / std::sqrt(r);
    return 0.5 * (1.0 + s / (1.0 + s));
}

// V = -2 f log10(a + b) with f ∝ √D, a = k/3.7D ∝ 1/D and b = 2.51ν/(D f) ∝ D^(-3/2)
double colebrookWhiteElasticity(double r, double j, double k, double viscosity) {
    const double d = 4.0 * r;
    // where the laminar law carries the water, V ∝ R²
    if (const auto laminar = laminarVelocity(d, j, viscosity);
        laminar && *laminar > colebrookWhite(r, j, k, viscosity) * (1.0 - 1e-15)) {
        return 2.0;
    }
    const double a = k / (3.7 * d);
    const double b = 2.51 * viscosity / (d * root(TwiceGravity * d * j));
    return 0.5 + (a + 1.5 * b) / ((a + b) * -std::log(a + b));
}

double colebrookElasticity(double r, double j, double kMillimetres, double temperature) {
    return colebrookWhiteElasticity(r, j, kMillimetres / MillimetresPerMetre,
                                    waterAt(temperature).kinematicViscosity);
}

double pvcElasticity(double r, double j, double, double) {
    return colebrookElasticity(r, j, PvcWallRoughness, WaterTemperature);
}

// V = V(1) / n: n = Q(1) / Q; and V = V(1) · Ks: Ks = Q / Q(1).
double inverseScale(double atReference, double flow, double) {
    return atReference / flow;
}
double scale(double atReference, double flow, double) {
    return flow / atReference;
}
// V = V(0) / (1 + c / √R): c = √R (Q(0) / Q - 1).
double chezyRoughness(double atReference, double flow, double radius) {
    return std::sqrt(radius) * (atReference / flow - 1.0);
}

// The reference tables' ranges: data/manning.rtf (PVC to streams with dense vegetation),
// data/bazin.rtf (very smooth walls to earth channels with cobbles), data/strickler.rtf,
// data/kutter.rtf and data/scabrezza.rtf (their first and last rows).
constexpr std::array<FormulaEntry, ResistanceFormulaCount> Formulas = {{
    {.formula = ResistanceFormula::Manning,
     .item = TextId::FormulaItemManning,
     .letter = TextId::FormulaLetterManning,
     .reportName = TextId::FormulaNameManning,
     .coefficientLabel = TextId::CoefficientLabelManning,
     .hint = TextId::CoefficientHintManning,
     .reportCoefficient = TextId::ReportManningCoefficient,
     .graphCoefficient = TextId::GraphManningCoefficient,
     .takesCoefficient = true,
     .sectionN = true,
     .zeroAllowed = false,
     .accepted = {0.0001, 10.0},
     .tabulated = CoefficientRange{0.008, 0.150},
     .velocity = manning,
     .elasticity = twoThirds,
     .rootOfSlope = true,
     .inversion = Inversion::Closed,
     .reference = 1.0,
     .invert = inverseScale,
     .equivalent = Equivalent::WallRoughness,
     .table = CoefficientTableMode::Manning,
     .document = TextId::ManningDocument},
    {.formula = ResistanceFormula::Chezy,
     .item = TextId::FormulaItemChezy,
     .letter = TextId::FormulaLetterChezy,
     .reportName = TextId::FormulaNameChezy,
     .coefficientLabel = TextId::CoefficientLabelChezy,
     .hint = TextId::CoefficientHintChezy,
     .reportCoefficient = TextId::ReportBazinCoefficient,
     .graphCoefficient = TextId::GraphBazinCoefficient,
     .takesCoefficient = true,
     .sectionN = false,
     .zeroAllowed = true,
     .accepted = {0.0, 100.0},
     .tabulated = CoefficientRange{0.06, 1.75},
     .velocity = bazin,
     .elasticity = chezyElasticity,
     .rootOfSlope = true,
     .inversion = Inversion::Closed,
     .reference = 0.0,
     .invert = chezyRoughness,
     .equivalent = Equivalent::None,
     .table = CoefficientTableMode::Bazin,
     .document = TextId::BazinDocument},
    {.formula = ResistanceFormula::Pvc,
     .item = TextId::FormulaItemPvc,
     .letter = TextId::FormulaLetterPvc,
     .reportName = TextId::FormulaNamePvc,
     .coefficientLabel = TextId::CoefficientLabelPvc,
     .hint = TextId::ReportPvcRoughness,
     .reportCoefficient = TextId::ReportPvcRoughness,
     .graphCoefficient = TextId::GraphManningCoefficient,
     .takesCoefficient = false,
     .sectionN = false,
     .zeroAllowed = true,
     .accepted = {0.0, 0.0},
     .velocity = pvc,
     .elasticity = pvcElasticity,
     .rootOfSlope = false,
     .inversion = Inversion::None,
     .equivalent = Equivalent::None,
     .table = CoefficientTableMode::None,
     .outsideRange = TextId::ColebrookOutsideRange},
    {.formula = ResistanceFormula::Strickler,
     .item = TextId::FormulaItemStrickler,
     .letter = TextId::FormulaLetterStrickler,
     .reportName = TextId::FormulaNameStrickler,
     .coefficientLabel = TextId::CoefficientLabelStrickler,
     .hint = TextId::CoefficientHintStrickler,
     .reportCoefficient = TextId::ReportStricklerCoefficient,
     .graphCoefficient = TextId::GraphStricklerCoefficient,
     .takesCoefficient = true,
     .sectionN = false,
     .zeroAllowed = false,
     .accepted = {0.1, 10000.0},
     .tabulated = CoefficientRange{7.0, 125.0},
     .velocity = strickler,
     .elasticity = twoThirds,
     .rootOfSlope = true,
     .inversion = Inversion::Closed,
     .reference = 1.0,
     .invert = scale,
     .equivalent = Equivalent::WallRoughness,
     .table = CoefficientTableMode::Strickler,
     .document = TextId::StricklerDocument},
    {.formula = ResistanceFormula::Kutter,
     .item = TextId::FormulaItemKutter,
     .letter = TextId::FormulaLetterKutter,
     .reportName = TextId::FormulaNameKutter,
     .coefficientLabel = TextId::CoefficientLabelKutter,
     .hint = TextId::CoefficientHintKutter,
     .reportCoefficient = TextId::ReportKutterCoefficient,
     .graphCoefficient = TextId::GraphKutterCoefficient,
     .takesCoefficient = true,
     .sectionN = false,
     .zeroAllowed = true,
     .accepted = {0.0, 100.0},
     .tabulated = CoefficientRange{0.12, 2.5},
     .velocity = kutter,
     .elasticity = chezyElasticity,
     .rootOfSlope = true,
     .inversion = Inversion::Closed,
     .reference = 0.0,
     .invert = chezyRoughness,
     .equivalent = Equivalent::None,
     .table = CoefficientTableMode::Kutter,
     .document = TextId::KutterDocument},
    {.formula = ResistanceFormula::Colebrook,
     .item = TextId::FormulaItemColebrook,
     .letter = TextId::FormulaLetterColebrook,
     .reportName = TextId::FormulaNameColebrook,
     .coefficientLabel = TextId::CoefficientLabelColebrook,
     .hint = TextId::CoefficientHintColebrook,
     .reportCoefficient = TextId::ReportColebrookCoefficient,
     .graphCoefficient = TextId::GraphColebrookCoefficient,
     .takesCoefficient = true,
     .sectionN = false,
     .zeroAllowed = true,
     .accepted = {0.0, 1000.0},
     .tabulated = CoefficientRange{0.0015, 9.0},
     .velocity = colebrook,
     .elasticity = colebrookElasticity,
     .rootOfSlope = false,
     .inversion = Inversion::Search,
     .searchRange = {0.001, 50.0},
     .equivalent = Equivalent::ManningN,
     .table = CoefficientTableMode::WallRoughness,
     .document = TextId::WallRoughnessDocument,
     .outsideRange = TextId::ColebrookOutsideRange},
}};

constexpr bool inNumberOrder() {
    for (std::size_t i = 0; i < Formulas.size(); ++i) {
        if (static_cast<std::size_t>(Formulas[i].formula) != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(inNumberOrder(), "the formula table stands in the order of the formula numbers");

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

double flowVelocity(Roughness roughness, double radius, double slope) {
    return formulaEntry(roughness.formula)
        .velocity(radius, slope, roughness.coefficient, roughness.waterTemperature);
}

double velocityElasticity(Roughness roughness, double radius, double slope) {
    return formulaEntry(roughness.formula)
        .elasticity(radius, slope, roughness.coefficient, roughness.waterTemperature);
}

double flowThrough(const DepthValues& at, Roughness roughness, double slope) {
    return at.area > 0.0
               ? flowVelocity(roughnessAt(roughness, at.manningN), at.radius, slope) * at.area
               : 0.0;
}

std::span<const FormulaEntry> formulaTable() {
    return Formulas;
}

const FormulaEntry& formulaEntry(ResistanceFormula formula) {
    return Formulas[static_cast<std::size_t>(formulaIndex(formula))];
}

Roughness CalculationState::roughness() const {
    return {formulaSelection, RoughnessCoefficient,
            SurveyedSectionN && formulaEntry(formulaSelection).sectionN, waterTemperature};
}

std::string coefficientWarning(ResistanceFormula formula, double coefficient) {
    const auto range = formulaEntry(formula).tabulated;
    if (!range || (coefficient >= range->low && coefficient <= range->high)) {
        return {};
    }
    return std::string(text(TextId::CoefficientBeyondTables)) + shortestDecimal(range->low) +
           std::string(text(TextId::CoefficientTablesTo)) + shortestDecimal(range->high) + ")!";
}

int formulaIndex(ResistanceFormula formula) {
    return static_cast<int>(formula) - 1;
}

ResistanceFormula formulaOfIndex(int index) {
    return index >= 0 && index < ResistanceFormulaCount
               ? Formulas[static_cast<std::size_t>(index)].formula
               : ResistanceFormula::Chezy;
}

std::optional<ResistanceFormula> formulaNamed(std::string_view name) {
    for (const FormulaEntry& f : Formulas) {
        if (sameIgnoringCase(name, text(f.item))) {
            return f.formula;
        }
    }
    return std::nullopt;
}

std::string formulaItems(std::string_view separator) {
    std::string items;
    for (const FormulaEntry& f : Formulas) {
        items.append(items.empty() ? "" : separator).append(text(f.item));
    }
    return items;
}

bool takesSectionN(ResistanceFormula formula, SectionFamily family) {
    return formulaEntry(formula).sectionN && carriesManningN(family);
}

CoefficientReading readCoefficient(std::string_view typed, ResistanceFormula formula,
                                   bool pointsN) {
    const FormulaEntry& f = formulaEntry(formula);
    if (typed.empty() && (!f.takesCoefficient || (pointsN && f.sectionN))) {
        return {0.0, f.takesCoefficient};
    }
    const auto value = parseDecimal(typed, true);
    if (!value) {
        return {std::nullopt, false, TextId::CoefficientNotANumber};
    }
    // a formula without a coefficient ignores any number typed
    if (f.takesCoefficient && (f.zeroAllowed ? *value < 0.0 : *value <= 0.0)) {
        return {std::nullopt, false,
                f.zeroAllowed ? TextId::CoefficientNegative : TextId::CoefficientNotPositive};
    }
    return {value};
}

std::optional<double> darcyFriction(double radius, double slope, double velocity) {
    if (!(velocity > 0.0)) {
        return std::nullopt;
    }
    return 4.0 * TwiceGravity * radius * slope / (velocity * velocity);
}

std::optional<double> equivalentWallRoughness(double friction, double radius, double velocity,
                                              double temperature) {
    const double d = 4.0 * radius;
    const double rootFriction = std::sqrt(friction);
    if (!(d > 0.0 && rootFriction > 0.0)) {
        return std::nullopt;
    }
    // 1/√λ = -2 log10(k / 3.7 D + 2.51 / (Re √λ)), solved for k
    const double reynolds = d * velocity / waterAt(temperature).kinematicViscosity;
    const double k =
        3.7 * d * (std::pow(10.0, -1.0 / (2.0 * rootFriction)) - 2.51 / (reynolds * rootFriction)) *
        MillimetresPerMetre;
    return k >= 0.0 && std::isfinite(k) ? std::optional(k) : std::nullopt;
}

std::optional<double> manningNOfVelocity(double radius, double slope, double velocity) {
    if (!(velocity > 0.0)) {
        return std::nullopt;
    }
    return power(radius, 2.0 / 3.0) * root(slope) / velocity;
}

} // namespace varenzo
