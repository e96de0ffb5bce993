#include "engine/calibration.h"

#include <cmath>

#include "base/texts.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"

namespace varenzo {

namespace {

CalibrationResult refused(std::string_view message) {
    return {std::nullopt, std::string(message), {}};
}

// Halvings of the coefficients' ratio that a search takes: from 0.001 to 50 mm, far below any
// digit printed.
constexpr int SearchSteps = 100;

// The coefficient in `range` with which the flow at depth h is Q, the flow falling as the
// coefficient grows (a rougher wall): bisection on its logarithm; nothing when Q is outside
// what the range gives.
std::optional<double> searchCoefficient(const SectionShape& shape, Roughness roughness,
                                        CoefficientRange range, double flow, double slope,
                                        double depth) {
    // the section's values at h are the same for every coefficient tried
    const DepthValues at = sectionAtDepth(shape, depth);
    const auto flowAt = [&](double c) {
        roughness.coefficient = c;
        return flowThrough(at, roughness, slope);
    };
    double smooth = range.low;
    double rough = range.high;
    if (flowAt(smooth) < flow || flowAt(rough) > flow) {
        return std::nullopt;
    }
    for (int i = 0; i < SearchSteps; ++i) {
        const double middle = std::sqrt(smooth * rough);
        (flowAt(middle) >= flow ? smooth : rough) = middle;
    }
    return std::sqrt(smooth * rough);
}

} // namespace

CalibrationResult calibrateCoefficient(const SectionShape& shape, Roughness roughness, double flow,
                                       double slope, double depth) {
    const FormulaEntry& formula = formulaEntry(roughness.formula);
    if (formula.inversion == Inversion::None) {
        return refused(text(TextId::CalibrationPvc));
    }
    // The state at a reference coefficient checks the section, the depth and the slope as the
    // flow problem does. The closed forms take the velocity's simple scaling with it: Manning's
    // V is V(n = 1) / n, Bazin's and Kutter's V(0) / (1 + c / √R), Strickler's V(1) · Ks.
    roughness.sectionN = false;
    roughness.coefficient =
        formula.inversion == Inversion::Closed ? formula.reference : formula.searchRange.low;
    const ProblemResult at = solveFlow(shape, roughness, slope, depth);
    if (!at.solved) {
        return refused(at.refusal);
    }
    const SolvedState& s = *at.solved;
    if (!(flow > 0.0)) {
        return refused(text(TextId::CalibrationZeroFlow));
    }
    if (!(s.area > 0.0)) {
        return refused(text(TextId::CalibrationDryDepth));
    }
    if (!(s.flow > 0.0)) {
        return refused(text(TextId::CalibrationNoCoefficient));
    }
    const std::optional<double> coefficient =
        formula.inversion == Inversion::Closed
            ? std::optional(formula.invert(s.flow, flow, s.radius))
            : searchCoefficient(shape, roughness, formula.searchRange, flow, slope, depth);
    if (!coefficient) {
        return refused(text(TextId::CalibrationNoWallRoughness));
    }
    if (!(*coefficient > 0.0)) {
        return refused(text(TextId::CalibrationNoCoefficient));
    }
    // the problems must accept what calibration gives
    roughness.coefficient = *coefficient;
    const ProblemResult check = solveFlow(shape, roughness, slope, depth);
    if (!check.solved) {
        return refused(check.refusal);
    }
    return {coefficient, {}, coefficientWarning(roughness.formula, *coefficient)};
}

} // namespace varenzo
