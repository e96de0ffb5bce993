#include "engine/uniform_flow.h"

#include <initializer_list>
#include <string_view>

#include "base/number_format.h"
#include "base/texts.h"
#include "engine/formulas.h"

namespace varenzo {

namespace {

constexpr double DepthTolerance = 0.0005; // m
constexpr double SlopeLow = 0.00000007;
constexpr double SlopeHigh = 0.16;
constexpr double SlopeTolerance = 0.00000005;

double ratio(double numerator, double denominator) {
    return denominator > 0.0 ? numerator / denominator : 0.0;
}

std::string concat(std::initializer_list<std::string_view> parts) {
    std::string line;
    for (auto p : parts) {
        line += p;
    }
    return line;
}

ProblemResult refused(std::string_view message) {
    return {std::nullopt, std::string(message)};
}

// The state of `shape` at depth h (m) and slope J.
SolvedState stateAt(const FullSectionValues& full, const DepthValues& at, Roughness roughness,
                    double depth, double slope) {
    SolvedState s;
    s.depth = depth;
    s.maxDepth = full.maxDepth;
    s.area = at.area;
    s.radius = at.radius;
    s.slope = slope;
    s.velocity = flowVelocity(roughness, at.radius, slope);
    s.flow = s.velocity * at.area;
    s.full = full;
    return s;
}

// The full section, or the message when it has no depth.
std::optional<FullSectionValues> usableFullSection(const SectionShape& shape,
                                                   std::string& refusal) {
    const FullSectionValues full = fullSection(shape);
    if (!(full.maxDepth > 0.0)) {
        refusal = texts::NoMaximumDepth;
        return std::nullopt;
    }
    return full;
}

// The section at the depth the user gave, or the message when the depth is above the
// section's maximum.
std::optional<DepthValues> sectionUpTo(const SectionShape& shape, const FullSectionValues& full,
                                       double depth, std::string& refusal) {
    if (full.maxDepth < depth) {
        refusal = texts::DepthAboveMaximum;
        return std::nullopt;
    }
    return sectionAtDepth(shape, depth);
}

} // namespace

ProblemResult solveFlow(const SectionShape& shape, Roughness roughness, double slope,
                        double depth) {
    ProblemResult result;
    const auto full = usableFullSection(shape, result.refusal);
    if (!full) {
        return result;
    }
    const auto at = sectionUpTo(shape, *full, depth, result.refusal);
    if (!at) {
        return result;
    }
    result.solved = stateAt(*full, *at, roughness, depth, slope);
    return result;
}

ProblemResult solveDepth(const SectionShape& shape, Roughness roughness, double flow,
                         double slope) {
    ProblemResult result;
    const auto full = usableFullSection(shape, result.refusal);
    if (!full) {
        return result;
    }
    const double capacity = flowVelocity(roughness, full->radius, slope) * full->area;
    if (capacity < flow) {
        return refused(std::string(texts::MaximumFlowIs) + fixedField(capacity, 12, 6));
    }
    const auto flowAt = [&](double h) {
        const DepthValues at = sectionAtDepth(shape, h);
        return flowVelocity(roughness, at.radius, slope) * at.area;
    };
    const BisectionResult depth = bisect(0.0, full->maxDepth, DepthTolerance, flow, flowAt);
    result.solved =
        stateAt(*full, sectionAtDepth(shape, depth.value), roughness, depth.value, slope);
    return result;
}

ProblemResult solveSlope(const SectionShape& shape, Roughness roughness, double flow,
                         double depth) {
    ProblemResult result;
    const auto full = usableFullSection(shape, result.refusal);
    if (!full) {
        return result;
    }
    const auto at = sectionUpTo(shape, *full, depth, result.refusal);
    if (!at) {
        return result;
    }
    const auto flowAt = [&](double j) { return flowVelocity(roughness, at->radius, j) * at->area; };
    const BisectionResult slope = bisect(SlopeLow, SlopeHigh, SlopeTolerance, flow, flowAt);
    if (slope.bracket == Bracket::Above) {
        return refused(texts::SlopeAboveMaximum);
    }
    if (slope.bracket == Bracket::Below) {
        return refused(texts::SlopeBelowMinimum);
    }
    result.solved = stateAt(*full, *at, roughness, depth, slope.value);
    return result;
}

void writeResultsReport(const SolvedState& s, Roughness roughness, ResultsPane& pane) {
    const double perimeter = ratio(s.area, s.radius);
    const FullSectionValues& full = s.full;
    const FormulaTexts& formula = formulaTexts(roughness.formula);

    pane.appendLine(texts::ReportUnits);
    pane.appendLine(concat({texts::ReportDepth, fixedField(100.0 * s.depth, 8, 2),
                            texts::ReportMaxDepth, fixedField(100.0 * s.maxDepth, 9, 2)}));
    pane.appendLine(concat({texts::ReportWetArea, fixedField(10000.0 * s.area, 15, 3),
                            texts::ReportWetPerimeter, fixedField(100.0 * perimeter, 9, 3)}));
    pane.appendLine(concat({texts::ReportMaxArea, fixedField(10000.0 * full.area, 9, 1),
                            texts::ReportMaxPerimeter, fixedField(100.0 * full.perimeter, 2, 3)}));
    pane.appendLine(
        concat({texts::ReportDepthRatio, fixedField(ratio(s.depth, s.maxDepth), 5, 2),
                texts::ReportAreaRatio, fixedField(ratio(s.area, full.area), 5, 2),
                texts::ReportPerimeterRatio, fixedField(ratio(perimeter, full.perimeter), 5, 2)}));
    pane.appendLine(concat({texts::ReportRadius, fixedField(100.0 * s.radius, 9, 2)}));
    pane.appendLine(concat({texts::ReportSlope, fixedField(10000.0 * s.slope, 9, 3)}));
    pane.setFontSize(ReportFontSize);
    pane.appendLine(concat({texts::ReportFormula, formula.reportName}));
    pane.appendLine(formula.reportCoefficient.empty()
                        ? std::string()
                        : concat({formula.reportCoefficient, fixedField(roughness.coefficient, 7, 4)}));
    pane.appendLine(concat({texts::ReportVelocity, fixedField(s.velocity, 7, 3), texts::ReportFlow,
                            fixedField(s.flow, 9, 5)}));
}

RatingCurveTable computeRatingCurve(const SectionShape& shape, Roughness roughness, double slope) {
    RatingCurveTable curve;
    const double step = fullSection(shape).maxDepth / RatingCurvePoints;
    for (int i = 1; i <= RatingCurvePoints; ++i) {
        const double h = i * step;
        const DepthValues at = sectionAtDepth(shape, h);
        curve.depth[i - 1] = h;
        curve.flow[i - 1] = flowVelocity(roughness, at.radius, slope) * at.area;
    }
    return curve;
}

} // namespace varenzo
