#include "engine/formulas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/number_format.h"
#include "base/texts.h"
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

constexpr double TwiceGravity = 2.0 * Gravity;            // m/s²
constexpr double WallRoughness = 0.00025;                 // m, plastic pipe wall
constexpr double ViscousTerm = 2.51 * KinematicViscosity; // m²/s

double manning(double r, double j, double n) {
    if (n <= 0.0) {
        return 0.0;
    }
    return (1.0 / n) * power(r, 2.0 / 3.0) * root(j);
}

double chezyBazin(double r, double j, double gamma) {
    if (r <= 0.0) {
        return 0.0;
    }
    const double denominator = 1.0 + gamma / std::sqrt(r);
    if (denominator <= 0.0) {
        return 0.0;
    }
    return 87.0 / denominator * root(r * j);
}

// Colebrook–White, written with the hydraulic diameter D = 4 R so that it holds for any shape.
double colebrookWhite(double r, double j) {
    const double d = 4.0 * r;
    const double friction = root(TwiceGravity * d * j);
    if (d <= 0.0 || friction <= 0.0) {
        return 0.0;
    }
    // In a film so thin that the flow is laminar the logarithm's argument passes 1: no flow.
    return std::max(0.0, -2.0 * friction *
                             std::log10(WallRoughness / (3.7 * d) + ViscousTerm / (d * friction)));
}

} // namespace

double flowVelocity(ResistanceFormula formula, double radius, double slope, double coefficient) {
    switch (formula) {
    case ResistanceFormula::Manning:
        return manning(radius, slope, coefficient);
    case ResistanceFormula::Chezy:
        return chezyBazin(radius, slope, coefficient);
    case ResistanceFormula::Pvc:
        return colebrookWhite(radius, slope);
    }
    return 0.0;
}

double velocityElasticity(ResistanceFormula formula, double radius, double slope,
                          double coefficient) {
    switch (formula) {
    case ResistanceFormula::Manning:
        return 2.0 / 3.0;
    case ResistanceFormula::Chezy: {
        // V = 87 √(RJ) / (1 + γ/√R)
        const double s = coefficient / std::sqrt(radius);
        return 0.5 * (1.0 + s / (1.0 + s));
    }
    case ResistanceFormula::Pvc: {
        // V = -2 f log10(a + b) with f ∝ √D, a = k/3.7D ∝ 1/D and b = 2.51ν/(D f) ∝ D^(-3/2)
        const double d = 4.0 * radius;
        const double a = WallRoughness / (3.7 * d);
        const double b = ViscousTerm / (d * root(TwiceGravity * d * slope));
        return 0.5 + (a + 1.5 * b) / ((a + b) * -std::log(a + b));
    }
    }
    return 0.0;
}

namespace {

// By formula number: item, report name, coefficient label, report coefficient line, and the
// range of the reference tables (data/manning.rtf: PVC to streams with dense vegetation;
// data/bazin.rtf: very smooth walls to earth channels with cobbles).
struct FormulaEntry {
    TextId item;
    TextId reportName;
    TextId coefficientLabel;
    TextId reportCoefficient;
    bool takesCoefficient;
    std::optional<CoefficientRange> tabulated;
};
constexpr std::array<FormulaEntry, ResistanceFormulaCount> FormulaTable = {{
    {TextId::FormulaItemManning, TextId::FormulaNameManning, TextId::CoefficientLabelManning,
     TextId::ReportManningCoefficient, true, CoefficientRange{0.008, 0.150}},
    {TextId::FormulaItemChezy, TextId::FormulaNameChezy, TextId::CoefficientLabelChezy,
     TextId::ReportBazinCoefficient, true, CoefficientRange{0.06, 1.75}},
    {TextId::FormulaItemPvc, TextId::FormulaNamePvc, TextId::CoefficientLabelPvc,
     TextId::ReportPvcRoughness, false, std::nullopt},
}};

constexpr std::array<ResistanceFormula, ResistanceFormulaCount> Formulas = {
    ResistanceFormula::Manning, ResistanceFormula::Chezy, ResistanceFormula::Pvc};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

FormulaTexts formulaTexts(ResistanceFormula formula) {
    const FormulaEntry& ids = FormulaTable[static_cast<std::size_t>(formulaIndex(formula))];
    return {text(ids.item), text(ids.reportName), text(ids.coefficientLabel),
            text(ids.reportCoefficient), ids.takesCoefficient};
}

std::optional<CoefficientRange> tabulatedCoefficients(ResistanceFormula formula) {
    return FormulaTable[static_cast<std::size_t>(formulaIndex(formula))].tabulated;
}

std::string coefficientWarning(ResistanceFormula formula, double coefficient) {
    const auto range = tabulatedCoefficients(formula);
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
    return index >= 0 && index < ResistanceFormulaCount ? Formulas[static_cast<std::size_t>(index)]
                                                        : ResistanceFormula::Chezy;
}

std::optional<ResistanceFormula> formulaNamed(std::string_view name) {
    for (const ResistanceFormula f : Formulas) {
        if (sameIgnoringCase(name, formulaTexts(f).item)) {
            return f;
        }
    }
    return std::nullopt;
}

} // namespace varenzo
