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
} // namespace

CalibrationResult calibrateCoefficient(const SectionShape& shape, ResistanceFormula formula,
                                       double flow, double slope, double depth) {
    if (formula == ResistanceFormula::Pvc) {
        return refused(text(TextId::CalibrationPvc));
    }
    // The velocity scales simply with either coefficient: Manning's V is V(n = 1) / n, Bazin's
    // is V(gamma = 0) / (1 + gamma / √R). The state at the reference coefficient also checks
    // the section, the depth and the slope as the flow problem does.
    const double reference = formula == ResistanceFormula::Manning ? 1.0 : 0.0;
    const ProblemResult at = solveFlow(shape, {formula, reference}, slope, depth);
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
    const double coefficient = formula == ResistanceFormula::Manning
                                   ? s.flow / flow
                                   : std::sqrt(s.radius) * (s.flow / flow - 1.0);
    if (!(coefficient > 0.0)) {
        return refused(text(TextId::CalibrationNoCoefficient));
    }
    // the problems must accept what calibration gives
    const ProblemResult check = solveFlow(shape, {formula, coefficient}, slope, depth);
    if (!check.solved) {
        return refused(check.refusal);
    }
    return {coefficient, {}, coefficientWarning(formula, coefficient)};
}

} // namespace varenzo
