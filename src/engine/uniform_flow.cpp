#include "engine/uniform_flow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "base/number_format.h"
#include "base/texts.h"
#include "engine/formulas.h"

namespace varenzo {

namespace {

// Samples of the flow curve before the largest flow is refined between its neighbours.
constexpr int PeakSamples = 200;
// Golden-section steps of that refinement: 0.618^60 of a step is below any depth printed.
constexpr int PeakRefinements = 60;

// Two depths (m) closer than this fraction of the section's maximum depth are one: a flow's
// two depths merge at the largest flow.
constexpr double SameDepthShare = 1e-6;

ProblemResult refused(std::string_view message) {
    return {std::nullopt, std::string(message)};
}

ProblemResult refusedFlow(const FlowBound& bound) {
    return {std::nullopt, flowBoundRefusal(bound, FlowUnit::CubicMetres), bound};
}

// The refusal of a formula whose velocity vanishes on a wet section outside the range where it
// holds; nothing for a formula that carries some flow wherever there is water.
std::optional<ProblemResult> outsideFormulaRange(Roughness roughness) {
    if (const auto message = formulaEntry(roughness.formula).outsideRange) {
        return refused(text(*message));
    }
    return std::nullopt;
}

// The message for a coefficient, slope or flow outside its range, or empty. A slope that the
// problem computes is passed as nothing, a flow as 0.
std::string rangeRefusal(Roughness roughness, std::optional<double> slope, double flow) {
    if (const auto message = coefficientRefusal(roughness); !message.empty()) {
        return std::string(message);
    }
    if (slope) {
        if (auto message = slopeRefusal(*slope); !message.empty()) {
            return message;
        }
    }
    if (!(flow >= 0.0 && flow <= FlowMaximum)) {
        return std::string(text(TextId::FlowOutOfRange));
    }
    return {};
}

// Whether `value` is `target` within AnswerTolerance.
bool carries(double value, double target) {
    return std::abs(value - target) <= AnswerTolerance * target;
}

// Flow (m³/s) of `shape` at depth h (m).
double flowAtDepth(const SectionShape& shape, Roughness roughness, double slope, double depth) {
    return flowThrough(sectionAtDepth(shape, depth), roughness, slope);
}

// The flow (m³/s) of a section at a depth and how fast its logarithm grows there, d(ln Q)/dh
// (1/m), from the top width and dP/dh: Q = A·V(R) gives (1 + e)·T/A − e·(dP/dh)/P, e being
// d(ln V)/d(ln R). No rate (NaN) where no flow runs.
RisingValue flowAndRate(const SectionShape& shape, Roughness roughness, double slope,
                        double depth) {
    const DepthValues at = sectionAtDepth(shape, depth);
    const Roughness here = roughnessAt(roughness, at.manningN);
    RisingValue r{flowVelocity(here, at.radius, slope) * at.area,
                  std::numeric_limits<double>::quiet_NaN(), at};
    if (r.value > 0.0) {
        const double e = velocityElasticity(here, at.radius, slope);
        r.logRate = ((1.0 + e) * at.topWidth - e * at.perimeterRate * at.radius) / at.area;
        if (roughness.sectionN && at.manningNRate) {
            r.logRate -= *at.manningNRate; // V ∝ 1/n
        }
    }
    return r;
}

// The rising part of a closed section's flow curve under Manning, depth over the full depth
// against the logarithm of flow over the full flow: the same for every size of the family, so
// that a table of it, drawn once, gives a depth from which Newton's steps end at once. The
// other formulas' curves lie close to it.
class DimensionlessCurve {
  public:
    explicit DimensionlessCurve(const SectionShape& unit) {
        const FullSectionValues full = fullSection(unit);
        const Roughness manning{ResistanceFormula::Manning, 1.0};
        const double fullFlow = flowVelocity(manning, full.radius, 1.0) * full.area;
        // ln q and d(ln q)/d(ln y) at a share y of the full depth
        const auto curve = [&](double y) {
            const RisingValue at = flowAndRate(unit, manning, 1.0, y * full.maxDepth);
            return std::pair{std::log(at.value / fullFlow), y * full.maxDepth * at.logRate};
        };
        lowestLogFlow_ = curve(LowestShare).first;
        step_ = (curve(HighestShare).first - lowestLogFlow_) / static_cast<double>(Nodes - 1);
        nodesPerLogFlow_ = 1.0 / step_;
        // each node's depth by Newton's steps in ln y from the node below
        double logY = std::log(LowestShare);
        for (std::size_t i = 0; i < Nodes; ++i) {
            const double logFlow = lowestLogFlow_ + step_ * static_cast<double>(i);
            for (int k = 0; k < NodeSteps; ++k) {
                const auto [q, rate] = curve(std::exp(logY));
                logY -= (q - logFlow) / rate;
            }
            const double y = std::exp(logY);
            depth_[i] = y;
            rise_[i] = y * step_ / curve(y).second; // dy per node
        }
    }

    // The depth's share of the full depth where the flow is `flowShare` of the full flow.
    double depthShare(double flowShare) const {
        const double u = (std::log(flowShare) - lowestLogFlow_) * nodesPerLogFlow_;
        if (!(u >= 0.0 && u <= static_cast<double>(Nodes - 1))) {
            // below the table, or above it: its end's power law
            const std::size_t end = u < 0.0 ? 0 : Nodes - 1;
            const double exponent = rise_[end] / depth_[end]; // d(ln y) per node
            return depth_[end] * std::exp(exponent * (u - static_cast<double>(end)));
        }
        const auto i = std::min(static_cast<std::size_t>(u), Nodes - 2);
        const double t = u - static_cast<double>(i);
        // cubic Hermite
        const double t2 = t * t;
        const double t3 = t2 * t;
        return (2.0 * t3 - 3.0 * t2 + 1.0) * depth_[i] + (t3 - 2.0 * t2 + t) * rise_[i] +
               (3.0 * t2 - 2.0 * t3) * depth_[i + 1] + (t3 - t2) * rise_[i + 1];
    }

  private:
    // Nodes at even steps of ln q, so that a flow finds its interval without a search.
    static constexpr std::size_t Nodes = 2048;
    static constexpr int NodeSteps = 4;
    // Below the first share the curve is a power law; the last stays below the largest flow.
    static constexpr double LowestShare = 1e-4;
    static constexpr double HighestShare = 0.9;
    double lowestLogFlow_ = 0.0;
    double step_ = 0.0;                 // of ln q from a node to the next
    double nodesPerLogFlow_ = 0.0;      // nodes in a unit of ln q
    std::array<double, Nodes> depth_{}; // y at each node
    std::array<double, Nodes> rise_{};  // dy/du there, u counting nodes
};

// The first estimate of the depth (m) carrying `flow` in a closed section whose full flow is
// `fullFlow` (m³/s): from its family's dimensionless curve.
double closedSectionEstimate(SectionFamily family, double flow, double fullFlow, double maxDepth) {
    // each drawn on its family's reference section when the family first needs it
    static std::array<std::once_flag, SectionFamilyCount> drawn;
    static std::array<std::optional<DimensionlessCurve>, SectionFamilyCount> curves;
    const auto i = static_cast<std::size_t>(family);
    std::call_once(drawn[i], [&] { curves[i].emplace(closedReference(family)); });
    return maxDepth * curves[i]->depthShare(flow / fullFlow);
}

// The depth (m) carrying `flow` where the flow curve of `shape` is known to cross it once, with
// the flow evaluations counted; nothing where it is not known (the caller samples the curve).
struct KnownCrossing {
    Crossings depths;
    int evaluations = 0;
    std::optional<DepthValues> at; // the section at the depth found, when the search has it
    double flow = 0.0;             // and the flow there, m³/s
};
std::optional<KnownCrossing> singleCrossing(const SectionShape& shape, Roughness roughness,
                                            double slope, double flow,
                                            const FullSectionValues& full) {
    const auto f = [&](double h) { return flowAndRate(shape, roughness, slope, h); };
    KnownCrossing known;
    if (sectionKind(shape.family) == SectionKind::Closed) {
        // no flow at the invert; below the full flow the only depth is on the rising part
        const double fullFlow =
            flowVelocity(roughnessAt(roughness, full.manningN), full.radius, slope) * full.area;
        known.evaluations = 1;
        if (!(flow > 0.0 && flow < fullFlow)) {
            return std::nullopt;
        }
        const NewtonCrossing c =
            newtonCrossing(0.0, full.maxDepth, flow,
                           closedSectionEstimate(shape.family, flow, fullFlow, full.maxDepth), f,
                           NewtonEnd::Settled);
        known.depths.first = c.crossing.value;
        known.evaluations += c.crossing.evaluations;
        known.at = c.at;
        known.flow = c.value;
        return known;
    }
    if (sectionKind(shape.family) != SectionKind::Channel) {
        return std::nullopt;
    }
    // a sloping bottom carries a flow at depth 0
    const RisingValue bottom = f(0.0);
    const RisingValue top = f(full.maxDepth);
    known.evaluations = 2;
    if (bottom.value > flow) {
        known.depths.bracket = Bracket::Below;
        return known;
    }
    if (top.value < flow) {
        known.depths.bracket = Bracket::Above;
        return known;
    }
    if (top.value == flow || bottom.value == flow || !(top.logRate > 0.0)) {
        return std::nullopt; // ties as the sampling takes them
    }
    // the power law through the full depth with the curve's slope there
    const double estimate =
        full.maxDepth * std::exp(-std::log(top.value / flow) / (full.maxDepth * top.logRate));
    const NewtonCrossing c =
        newtonCrossing(0.0, full.maxDepth, flow, estimate, f, NewtonEnd::Settled);
    known.depths.first = c.crossing.value;
    known.evaluations += c.crossing.evaluations;
    known.at = c.at;
    known.flow = c.value;
    return known;
}

// The depths (m) at which `shape` carries `flow` at `slope`, up to its full depth: where the
// flow curve first rises to it and where it falls back. A flow that only the peak between two
// samples reaches is found on either side of the peak.
Crossings depthsOfFlow(const SectionShape& shape, Roughness roughness, double slope, double flow,
                       double maxDepth) {
    const auto flowAt = [&](double h) { return flowAtDepth(shape, roughness, slope, h); };
    // between the samples around it, the first depth by Newton's steps from their middle
    const auto rise = [&](double a, double b) {
        return newtonCrossing(a, b, flow, (a + b) / 2.0,
                              [&](double h) { return flowAndRate(shape, roughness, slope, h); })
            .crossing.value;
    };
    Crossings c = findCrossings(0.0, maxDepth, flow, flowAt, rise);
    if (c.bracket == Bracket::Above) {
        const FlowPeak peak = largestFlow(shape, roughness, slope);
        if (peak.flow >= flow) {
            c.bracket = Bracket::Inside;
            c.first = findCrossing(0.0, peak.depth, flow, flowAt).value;
            if (flowAt(maxDepth) < flow) {
                c.second = fallingCrossing(peak.depth, maxDepth, flow, flowAt);
            }
        }
    }
    // The two depths of the largest flow itself are one; past a step down of the flow curve (a
    // flat bank flooded at once) no second depth carries the flow.
    if (c.first && c.second &&
        (std::abs(*c.second - *c.first) <= SameDepthShare * maxDepth ||
         !carries(flowAt(*c.second), flow))) {
        c.second.reset();
    }
    return c;
}

// The depth other than h (m) at which `shape` carries `flow` at `slope`, if there is one.
std::optional<double> otherDepth(const SectionShape& shape, Roughness roughness, double slope,
                                 double flow, double depth, double maxDepth) {
    const Crossings c = depthsOfFlow(shape, roughness, slope, flow, maxDepth);
    for (const auto& d : {c.first, c.second}) {
        if (d && std::abs(*d - depth) > SameDepthShare * maxDepth) {
            return d;
        }
    }
    return std::nullopt;
}

// The state of `shape` at depth h (m) and slope J; `flow` (m³/s) when a search has just
// computed it there.
SolvedState stateAt(const FullSectionValues& full, const DepthValues& at, Roughness roughness,
                    double depth, double slope, std::optional<double> flow = std::nullopt) {
    SolvedState s;
    s.depth = depth;
    s.maxDepth = full.maxDepth;
    s.area = at.area;
    s.radius = at.radius;
    s.measuredTopWidth = at.topWidth;
    s.slope = slope;
    s.waterTemperature = roughness.waterTemperature;
    const Roughness here = roughnessAt(roughness, at.manningN);
    if (roughness.sectionN) {
        s.equivalentN = here.coefficient;
    }
    // no water, no radius and no velocity, whatever a shape's curves give at its invert
    if (!(at.area > 0.0)) {
        s.radius = 0.0;
    }
    if (!(at.area > 0.0)) {
        s.velocity = 0.0;
    } else if (flow) {
        s.velocity = *flow / at.area;
    } else {
        s.velocity = flowVelocity(here, at.radius, slope);
    }
    s.flow = flow.value_or(s.velocity * at.area);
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
// formula's velocity goes with sqrt(J): J = (Q / Q1)².
std::optional<double> slopeInClosedForm(Roughness roughness, double flow, double flowAtUnitSlope) {
    if (!formulaEntry(roughness.formula).rootOfSlope || !(flowAtUnitSlope > 0.0)) {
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
    const FormulaEntry& formula = formulaEntry(roughness.formula);
    // a surveyed section's own n were checked when its points were taken
    const bool coefficientOk = !formula.takesCoefficient || roughness.sectionN ||
                               (c >= formula.accepted.low && c <= formula.accepted.high);
    return coefficientOk ? std::string_view{} : text(TextId::CoefficientOutOfRange);
}

std::string flowBoundRefusal(const FlowBound& bound, FlowUnit unit) {
    const std::string message(text(bound.message));
    if (unit == FlowUnit::CubicMetres) {
        return message + fixedField(bound.flow, 12, 6);
    }
    // as many decimals of a cubic metre as in m³/s
    const UnitEntry& shown = unitEntry(unit);
    const int decimals = 6 - static_cast<int>(std::lround(std::log10(shown.perSi)));
    return message + fixedField(bound.flow * shown.perSi, 12, decimals) + " " +
           std::string(text(shown.fieldLabel));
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
    SolvedState s = stateAt(given->full, given->at, roughness, depth, slope);
    if (given->at.area > 0.0 && !(s.flow > 0.0)) {
        if (auto outside = outsideFormulaRange(roughness)) {
            return *outside;
        }
    }
    if (s.flow > 0.0) {
        s.secondDepth = otherDepth(shape, roughness, slope, s.flow, depth, s.maxDepth);
    }
    return finiteResult(s);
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
    const auto known = singleCrossing(shape, roughness, slope, flow, *full);
    const Crossings depths =
        known ? known->depths : depthsOfFlow(shape, roughness, slope, flow, full->maxDepth);
    if (depths.bracket == Bracket::Below) {
        return refusedFlow({TextId::FlowBelowDryFlow, flowAtDepth(shape, roughness, slope, 0.0)});
    }
    if (!depths.first) {
        const double largest = largestFlow(shape, roughness, slope).flow;
        if (!std::isfinite(largest)) {
            return refused(text(TextId::ResultOutOfRange));
        }
        if (!(flowAtDepth(shape, roughness, slope, full->maxDepth) > 0.0)) {
            if (auto outside = outsideFormulaRange(roughness)) {
                return *outside;
            }
        }
        return refusedFlow({TextId::MaximumFlowIs, largest});
    }
    const double depth = *depths.first;
    SolvedState s = known && known->at
                        ? stateAt(*full, *known->at, roughness, depth, slope, known->flow)
                        : stateAt(*full, sectionAtDepth(shape, depth), roughness, depth, slope);
    // A flow curve with a step (a table of rows) may pass over the flow without carrying it.
    if (!carries(s.flow, flow)) {
        return refused(std::string(text(TextId::NoDepthCarriesFlow)) + fixedField(s.flow, 0, 6) +
                       std::string(text(TextId::AtDepth)) + fixedField(100.0 * depth, 0, 2));
    }
    s.secondDepth = depths.second;
    ProblemResult solved = finiteResult(s);
    if (known) {
        solved.evaluations = known->evaluations;
    }
    return solved;
}

ProblemResult solveSlope(const SectionShape& shape, Roughness roughness, double flow,
                         double depth) {
    if (const auto message = rangeRefusal(roughness, std::nullopt, flow); !message.empty()) {
        return refused(message);
    }
    ProblemResult result;
    const auto given = givenDepth(shape, depth, result.refusal);
    if (!given) {
        return result;
    }
    // every slope below some carries no flow: none is the answer
    if (!(flow > 0.0)) {
        return refused(text(TextId::SlopeBelowMinimum));
    }
    const DepthValues& at = given->at;
    const auto flowAt = [&](double j) { return flowThrough(at, roughness, j); };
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
        if (crossing.bracket == Bracket::Above && at.area > 0.0 && !(flowAt(SlopeHigh) > 0.0)) {
            if (auto outside = outsideFormulaRange(roughness)) {
                return *outside;
            }
        }
        if (crossing.bracket == Bracket::Above) {
            return refused(text(TextId::SlopeAboveMaximum));
        }
        if (crossing.bracket == Bracket::Below) {
            return refused(text(TextId::SlopeBelowMinimum));
        }
        slope = crossing.value;
    }
    SolvedState s = stateAt(given->full, at, roughness, depth, slope);
    if (!carries(s.flow, flow)) {
        return refused(std::string(text(TextId::NoSlopeCarriesFlow)) + fixedField(s.flow, 0, 6));
    }
    if (s.flow > 0.0) {
        s.secondDepth = otherDepth(shape, roughness, slope, s.flow, depth, s.maxDepth);
    }
    return finiteResult(s);
}

FlowPeak largestFlow(const SectionShape& shape, Roughness roughness, double slope) {
    const double maxDepth = fullSection(shape).maxDepth;
    const auto flowAt = [&](double h) { return flowAtDepth(shape, roughness, slope, h); };
    // the best of evenly spaced depths, then a golden-section search between its neighbours
    FlowPeak best{flowAt(maxDepth), maxDepth};
    const double step = maxDepth / PeakSamples;
    for (int i = 1; i < PeakSamples; ++i) {
        const double h = i * step;
        const double q = flowAt(h);
        if (q > best.flow) {
            best = {q, h};
        }
    }
    double low = std::max(0.0, best.depth - step);
    double high = std::min(maxDepth, best.depth + step);
    const double golden = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < PeakRefinements; ++i) {
        const double a = high - golden * (high - low);
        const double b = low + golden * (high - low);
        if (flowAt(a) < flowAt(b)) {
            low = a;
        } else {
            high = b;
        }
    }
    const double h = (low + high) / 2.0;
    const double q = flowAt(h);
    return q > best.flow ? FlowPeak{q, h} : best;
}

std::string slopeRefusal(double slope) {
    if (slope >= SlopeLow && slope <= SlopeHigh) {
        return {};
    }
    return std::string(text(TextId::SlopeOutOfRange)) + std::string(text(TextId::SlopeRangeFrom)) +
           shortestDecimal(10000.0 * SlopeLow) + std::string(text(TextId::SlopeRangeTo)) +
           shortestDecimal(10000.0 * SlopeHigh) + ")";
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
      [](const ReportValues& v) { return ratioOrZero(v.s.depth, v.s.maxDepth); }, 5, 2},
     {TextId::ReportAreaRatio,
      [](const ReportValues& v) { return ratioOrZero(v.s.area, v.s.full.area); }, 5, 2},
     {TextId::ReportPerimeterRatio,
      [](const ReportValues& v) { return ratioOrZero(v.perimeter, v.s.full.perimeter); }, 5, 2}},
    {{TextId::ReportRadius, [](const ReportValues& v) { return 100.0 * v.s.radius; }, 9, 2}},
};

// The last line, after the formula's two, begins with the velocity; the flow follows in the
// report's unit.
const std::vector<ReportField> ReportVelocity = {
    {TextId::ReportVelocity, [](const ReportValues& v) { return v.s.velocity; }, 7, 3}};

// A value in a unit the report was asked for: its label, the value in 9 characters.
void appendInUnit(std::string& line, const UnitEntry& unit, double si) {
    line.append(text(unit.reportLabel));
    appendFixedField(line, si * unit.perSi, 9, unit.decimals);
}

} // namespace

std::vector<std::string> resultsReportLines(const SolvedState& s, Roughness roughness,
                                            Units units) {
    const ReportValues values{s, ratioOrZero(s.area, s.radius)};
    const FormulaEntry& formula = formulaEntry(roughness.formula);

    std::vector<std::string> lines;
    lines.reserve(ReportLines.size() + 6);
    std::string line;
    line.reserve(128);
    lines.emplace_back(text(TextId::ReportUnits));
    for (const auto& fields : ReportLines) {
        lines.emplace_back(reportLine(line, fields, values));
    }
    line.clear();
    appendInUnit(line, unitEntry(units.slope), s.slope);
    lines.push_back(line);
    line.assign(text(TextId::ReportFormula)).append(text(formula.reportName));
    lines.push_back(line);
    line.assign(text(formula.reportCoefficient));
    if (formula.takesCoefficient) {
        appendFixedField(line, s.equivalentN.value_or(roughness.coefficient), 7, 4);
    }
    lines.push_back(line);
    reportLine(line, ReportVelocity, values);
    appendInUnit(line, unitEntry(units.flow), s.flow);
    lines.push_back(line);
    if (s.secondDepth) {
        line.assign(text(TextId::ReportSecondDepth));
        appendFixedField(line, 100.0 * *s.secondDepth, 8, 2);
        lines.push_back(line);
    }
    return lines;
}

RatingCurveTable computeRatingCurve(const SectionShape& shape, Roughness roughness, double slope) {
    RatingCurveTable curve;
    const double maxDepth = fullSection(shape).maxDepth;
    const double step = maxDepth / RatingCurvePoints;
    for (int i = 1; i <= RatingCurvePoints; ++i) {
        // The last step is the full depth itself, not 20 steps that may overshoot it by a bit.
        const double h = i == RatingCurvePoints ? maxDepth : i * step;
        curve.depth[i - 1] = h;
        curve.flow[i - 1] = flowAtDepth(shape, roughness, slope, h);
    }
    return curve;
}

} // namespace varenzo
