#include "engine/uniform_flow.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <variant>
#include <vector>

#include "base/number_format.h"
#include "base/texts.h"
#include "engine/formulas.h"

namespace varenzo {

namespace {

// The sensible ranges of what the user gives; beyond them a result could overflow or lose
// every digit. Manning's n and Bazin's gamma as in any table of channel linings, with wide
// margins; J up to 1 (45 degrees); Q up to a million m³/s.
constexpr double ManningLow = 0.0001;
constexpr double ManningHigh = 10.0;
constexpr double GammaHigh = 100.0;
constexpr double SlopeMaximum = 1.0;
constexpr double FlowMaximum = 1e6; // m³/s

double ratio(double numerator, double denominator) {
    return denominator > 0.0 ? numerator / denominator : 0.0;
}

ProblemResult refused(std::string_view message) {
    return {std::nullopt, std::string(message)};
}

// The message for a coefficient, slope or flow outside its range, or empty. A slope or flow
// that the problem computes is passed as 0.
std::string_view rangeRefusal(Roughness roughness, double slope, double flow) {
    if (const auto message = coefficientRefusal(roughness); !message.empty()) {
        return message;
    }
    if (!(slope >= 0.0 && slope <= SlopeMaximum)) {
        return text(TextId::SlopeOutOfRange);
    }
    if (!(flow >= 0.0 && flow <= FlowMaximum)) {
        return text(TextId::FlowOutOfRange);
    }
    return {};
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
    const Roughness here = roughnessAt(roughness, at.manningN);
    if (roughness.sectionN) {
        s.equivalentN = here.coefficient;
    }
    s.velocity = flowVelocity(here, at.radius, slope);
    s.flow = s.velocity * at.area;
    s.full = full;
    return s;
}

// The solved state, or the message when a value of it is out of what a double holds (a
// section of absurd dimensions).
ProblemResult finiteResult(const SolvedState& s) {
    for (const double v : {s.area, s.radius, s.velocity, s.flow, s.full.area, s.full.perimeter}) {
        if (!std::isfinite(v)) {
            return refused(text(TextId::ResultOutOfRange));
        }
    }
    return {s, {}};
}

// The full section, or the message when it has no depth or its side angle leaves no width.
std::optional<FullSectionValues> usableFullSection(const SectionShape& shape,
                                                   std::string& refusal) {
    if (const auto* channel = std::get_if<ChannelShape>(&shape.dimensions);
        channel && !usableSideAngle(channel->sideAngle)) {
        refusal = text(TextId::SideAngleOutOfRange);
        return std::nullopt;
    }
    const FullSectionValues full = fullSection(shape);
    if (!(full.maxDepth > 0.0)) {
        refusal = text(TextId::NoMaximumDepth);
        return std::nullopt;
    }
    return full;
}

// The section at the depth the user gave, or the message when the depth is above the
// section's maximum (the maximum itself, however it was rounded, is accepted).
std::optional<DepthValues> sectionUpTo(const SectionShape& shape, const FullSectionValues& full,
                                       double depth, std::string& refusal) {
    if (depth < 0.0) {
        refusal = text(TextId::NegativeDepth);
        return std::nullopt;
    }
    if (full.maxDepth < depth && !sameDepth(depth, full.maxDepth)) {
        refusal = text(TextId::DepthAboveMaximum);
        return std::nullopt;
    }
    return sectionAtDepth(shape, depth);
}

// The slope that carries `flow` at a depth whose flow at J = 1 is `flowAtUnitSlope`, when the
// formula's velocity goes with sqrt(J) (Manning, Chezy): J = (Q / Q1)².
std::optional<double> slopeInClosedForm(Roughness roughness, double flow, double flowAtUnitSlope) {
    if (roughness.formula == ResistanceFormula::Pvc || !(flowAtUnitSlope > 0.0)) {
        return std::nullopt;
    }
    const double q = flow / flowAtUnitSlope;
    return q * q;
}

// The full section and the section at the depth the user gave, or the message that refuses
// them.
struct GivenDepth {
    FullSectionValues full;
    DepthValues at;
};
std::optional<GivenDepth> givenDepth(const SectionShape& shape, double depth,
                                     std::string& refusal) {
    const auto full = usableFullSection(shape, refusal);
    if (!full) {
        return std::nullopt;
    }
    const auto at = sectionUpTo(shape, *full, depth, refusal);
    if (!at) {
        return std::nullopt;
    }
    return GivenDepth{*full, *at};
}

} // namespace

std::string_view coefficientRefusal(Roughness roughness) {
    const double c = roughness.coefficient;
    // a surveyed section's own n were checked when its points were taken
    const bool coefficientOk =
        roughness.formula == ResistanceFormula::Pvc || roughness.sectionN ||
        (roughness.formula == ResistanceFormula::Manning ? c >= ManningLow && c <= ManningHigh
                                                         : c >= 0.0 && c <= GammaHigh);
    return coefficientOk ? std::string_view{} : text(TextId::CoefficientOutOfRange);
}

ProblemResult solveFlow(const SectionShape& shape, Roughness roughness, double slope,
                        double depth) {
    if (const auto message = rangeRefusal(roughness, slope, 0.0); !message.empty()) {
        return refused(message);
    }
    ProblemResult result;
    const auto given = givenDepth(shape, depth, result.refusal);
    if (!given) {
        return result;
    }
    return finiteResult(stateAt(given->full, given->at, roughness, depth, slope));
}

ProblemResult solveDepth(const SectionShape& shape, Roughness roughness, double flow,
                         double slope) {
    if (const auto message = rangeRefusal(roughness, slope, flow); !message.empty()) {
        return refused(message);
    }
    ProblemResult result;
    const auto full = usableFullSection(shape, result.refusal);
    if (!full) {
        return result;
    }
    const double capacity =
        flowVelocity(roughnessAt(roughness, full->manningN), full->radius, slope) * full->area;
    if (!std::isfinite(capacity)) {
        return refused(text(TextId::ResultOutOfRange));
    }
    if (capacity < flow) {
        return refused(std::string(text(TextId::MaximumFlowIs)) + fixedField(capacity, 12, 6));
    }
    const auto flowAt = [&](double h) {
        const DepthValues at = sectionAtDepth(shape, h);
        return flowVelocity(roughnessAt(roughness, at.manningN), at.radius, slope) * at.area;
    };
    // A bottom that falls below the depth's datum holds water at depth 0 (the sloping
    // rectangle's wedge): a smaller flow has no depth in the section.
    if (const double least = flowAt(0.0); flow < least) {
        return refused(std::string(text(TextId::MinimumFlowIs)) + fixedField(least, 12, 6));
    }
    const double depth = findCrossing(0.0, full->maxDepth, flow, flowAt).value;
    return finiteResult(stateAt(*full, sectionAtDepth(shape, depth), roughness, depth, slope));
}

ProblemResult solveSlope(const SectionShape& shape, Roughness roughness, double flow,
                         double depth) {
    if (const auto message = rangeRefusal(roughness, 0.0, flow); !message.empty()) {
        return refused(message);
    }
    ProblemResult result;
    const auto given = givenDepth(shape, depth, result.refusal);
    if (!given) {
        return result;
    }
    const DepthValues& at = given->at;
    const Roughness here = roughnessAt(roughness, at.manningN);
    const auto flowAt = [&](double j) { return flowVelocity(here, at.radius, j) * at.area; };
    double slope = 0.0;
    if (const auto closed = slopeInClosedForm(roughness, flow, flowAt(1.0))) {
        if (*closed > SlopeHigh) {
            return refused(text(TextId::SlopeAboveMaximum));
        }
        if (*closed < SlopeLow) {
            return refused(text(TextId::SlopeBelowMinimum));
        }
        slope = *closed;
    } else {
        const CrossingResult crossing = findCrossing(SlopeLow, SlopeHigh, flow, flowAt);
        if (crossing.bracket == Bracket::Above) {
            return refused(text(TextId::SlopeAboveMaximum));
        }
        if (crossing.bracket == Bracket::Below) {
            return refused(text(TextId::SlopeBelowMinimum));
        }
        slope = crossing.value;
    }
    return finiteResult(stateAt(given->full, at, roughness, depth, slope));
}

namespace {

// What the report prints of a state, in the report's units.
struct ReportValues {
    const SolvedState& s;
    double perimeter; // wetted, m
};

// A number of the report: its label, then the value in `width` characters with `decimals`.
struct ReportField {
    TextId label;
    double (*value)(const ReportValues&);
    int width;
    int decimals;
};

// The fields written into `line`, which is reused so that the report allocates it once.
std::string_view reportLine(std::string& line, const std::vector<ReportField>& fields,
                            const ReportValues& v) {
    line.clear();
    for (const ReportField& f : fields) {
        line += text(f.label);
        appendFixedField(line, f.value(v), f.width, f.decimals);
    }
    return line;
}

// Lines 2 to 7 of the report, each a row of fields.
const std::vector<std::vector<ReportField>> ReportLines = {
    {{TextId::ReportDepth, [](const ReportValues& v) { return 100.0 * v.s.depth; }, 8, 2},
     {TextId::ReportMaxDepth, [](const ReportValues& v) { return 100.0 * v.s.maxDepth; }, 9, 2}},
    {{TextId::ReportWetArea, [](const ReportValues& v) { return 10000.0 * v.s.area; }, 15, 3},
     {TextId::ReportWetPerimeter, [](const ReportValues& v) { return 100.0 * v.perimeter; }, 9, 3}},
    {{TextId::ReportMaxArea, [](const ReportValues& v) { return 10000.0 * v.s.full.area; }, 9, 1},
     {TextId::ReportMaxPerimeter, [](const ReportValues& v) { return 100.0 * v.s.full.perimeter; },
      2, 3}},
    {{TextId::ReportDepthRatio,
      [](const ReportValues& v) { return ratio(v.s.depth, v.s.maxDepth); }, 5, 2},
     {TextId::ReportAreaRatio, [](const ReportValues& v) { return ratio(v.s.area, v.s.full.area); },
      5, 2},
     {TextId::ReportPerimeterRatio,
      [](const ReportValues& v) { return ratio(v.perimeter, v.s.full.perimeter); }, 5, 2}},
    {{TextId::ReportRadius, [](const ReportValues& v) { return 100.0 * v.s.radius; }, 9, 2}},
    {{TextId::ReportSlope, [](const ReportValues& v) { return 10000.0 * v.s.slope; }, 9, 3}},
};

// The last line, after the formula's two.
const std::vector<ReportField> ReportFlowLine = {
    {TextId::ReportVelocity, [](const ReportValues& v) { return v.s.velocity; }, 7, 3},
    {TextId::ReportFlow, [](const ReportValues& v) { return v.s.flow; }, 9, 5}};

} // namespace

void writeResultsReport(const SolvedState& s, Roughness roughness, ResultsPane& pane) {
    const ReportValues values{s, ratio(s.area, s.radius)};
    const FormulaTexts formula = formulaTexts(roughness.formula);

    std::string line;
    line.reserve(128);
    pane.appendLine(text(TextId::ReportUnits));
    for (const auto& fields : ReportLines) {
        pane.appendLine(reportLine(line, fields, values));
    }
    pane.setFontSize(ReportFontSize);
    line.assign(text(TextId::ReportFormula)).append(formula.reportName);
    pane.appendLine(line);
    line.clear();
    if (!formula.reportCoefficient.empty()) {
        line.assign(formula.reportCoefficient);
        appendFixedField(line, s.equivalentN.value_or(roughness.coefficient), 7, 4);
    }
    pane.appendLine(line);
    pane.appendLine(reportLine(line, ReportFlowLine, values));
}

RatingCurveTable computeRatingCurve(const SectionShape& shape, Roughness roughness, double slope) {
    RatingCurveTable curve;
    const double maxDepth = fullSection(shape).maxDepth;
    const double step = maxDepth / RatingCurvePoints;
    for (int i = 1; i <= RatingCurvePoints; ++i) {
        // The last step is the full depth itself, not 20 steps that may overshoot it by a bit.
        const double h = i == RatingCurvePoints ? maxDepth : i * step;
        const DepthValues at = sectionAtDepth(shape, h);
        curve.depth[i - 1] = h;
        curve.flow[i - 1] =
            flowVelocity(roughnessAt(roughness, at.manningN), at.radius, slope) * at.area;
    }
    return curve;
}

} // namespace varenzo
