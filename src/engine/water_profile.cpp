#include "engine/water_profile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/number_format.h"
#include "base/texts.h"
#include "engine/formulas.h"
#include "engine/uniform_flow.h"
#include "engine/water.h"

namespace varenzo {

namespace {

// The default step: no longer than this, nor than a twentieth of the reach.
constexpr double DefaultStep = 10.0; // m
constexpr int DefaultStepsPerReach = 20;
// No line is worth more stations than this; a step so short is a typing error.
constexpr double MaximumSteps = 1e7;
// Simpson intervals of the integral ∫A dh that gives the first moment A·ȳ of the water.
constexpr int MomentIntervals = 16;
// A depth within this share of normal depth is uniform flow.
constexpr double NormalBand = 1e-3;
// Normal and critical depth within this share of each other make a critical slope.
constexpr double CriticalSlopeBand = 5e-3;
// Iterations of the friction slope for a formula whose velocity is not exactly √J.
constexpr int FrictionIterations = 50;

enum class BedSlope { Mild, Steep, Critical, Horizontal, Adverse };

// What the equations of a step take of the water at one depth.
struct Flowing {
    double depth = 0.0;    // m
    double area = 0.0;     // m²
    double friction = 0.0; // the friction slope Sf
};

// The depths every step of a reach may try, whatever its water: critical depth, the shallow
// end of the search for supercritical water, the crown or the banks, the deep end of the
// search for subcritical water.
enum FixedDepth { AtCritical, SupercriticalFoot, AtTop, SubcriticalTop, FixedDepthCount };

// A reach with what the steps need of it.
struct Reach {
    const ProfileReach* given = nullptr;
    FullSectionValues full;
    bool closed = false;
    double fullTopWidth = 0.0; // an open section's width at its top, m
    double slope = 0.0;
    std::optional<double> normalDepth;
    double criticalDepth = 0.0;
    BedSlope bed = BedSlope::Mild;
    int steps = 1;
    std::array<Flowing, FixedDepthCount> fixed; // the water at each FixedDepth

    double flow() const { return given->flow; }
    double dx() const { return given->length / steps; }
    double invertAt(double j) const {
        return given->invertUp + (given->invertDown - given->invertUp) * j / steps;
    }
};

// The water of a reach at one depth.
struct Water {
    double area = 0.0;     // m²
    double radius = 0.0;   // m
    double topWidth = 0.0; // m; 0 under pressure
    Roughness roughness;
    bool pressurized = false;
};

Water waterAt(const Reach& r, double depth) {
    const double height = r.full.maxDepth;
    if (depth >= height) {
        const Roughness rough = roughnessAt(r.given->roughness, r.full.manningN);
        if (r.closed) {
            return {r.full.area, r.full.radius, 0.0, rough, true};
        }
        // over the banks of an open section: vertical walls on its top
        const double above = depth - height;
        const double area = r.full.area + r.fullTopWidth * above;
        return {area, area / (r.full.perimeter + 2.0 * above), r.fullTopWidth, rough, false};
    }
    const DepthValues at = sectionAtDepth(r.given->shape, depth);
    return {at.area, at.radius, at.topWidth, roughnessAt(r.given->roughness, at.manningN), false};
}

// The slope J at which the formula carries `flow` through `water`: (V / V(J = 1))² for a
// formula whose velocity goes with √J, refined for one that does not quite (Colebrook–White).
double frictionSlope(const Water& water, double flow) {
    if (!(water.area > 0.0) || !(water.radius > 0.0)) {
        return std::numeric_limits<double>::max();
    }
    const double v = flow / water.area;
    const double atUnit = flowVelocity(water.roughness, water.radius, 1.0);
    if (!(atUnit > 0.0)) {
        return std::numeric_limits<double>::max();
    }
    double j = (v / atUnit) * (v / atUnit);
    // Where the velocity goes with √J, the formula's velocity at this j is v to within a few
    // units of the last bit, and the refinement below would leave j as it is: within these
    // bounds none of its figures leaves the range of normal numbers.
    if (formulaEntry(water.roughness.formula).rootOfSlope && j >= 1e-150 && j <= 1e150 &&
        water.radius >= 1e-150 && water.radius <= 1e150) {
        return j;
    }
    for (int i = 0; i < FrictionIterations; ++i) {
        const double vj = flowVelocity(water.roughness, water.radius, j);
        if (!(vj > 0.0) || std::abs(vj - v) <= 1e-12 * v) {
            break;
        }
        j *= (v / vj) * (v / vj);
    }
    return j;
}

double velocityHead(double flow, double area) {
    const double v = area > 0.0 ? flow / area : 0.0;
    return v * v / (2.0 * Gravity);
}

// The state of the water at a point of a reach: invert, depth, energy level, friction slope.
struct Point {
    double invert = 0.0; // m
    double depth = 0.0;  // m
    double energy = 0.0; // m
    double friction = 0.0;
};

Flowing flowingAt(const Reach& r, double depth) {
    const Water w = waterAt(r, depth);
    return {depth, w.area, frictionSlope(w, r.flow())};
}

Point pointOf(const Reach& r, double invert, const Flowing& water) {
    return {invert, water.depth, invert + water.depth + velocityHead(r.flow(), water.area),
            water.friction};
}

Point pointAt(const Reach& r, double invert, double depth) {
    return pointOf(r, invert, flowingAt(r, depth));
}

// The water of a reach at the depths one step tries, each worked out once: the search for
// the step's depth starts from the reach's fixed depths, comes back to the ends of its
// bracket, and settles on one of the depths it tried. A depth is the same to the last bit.
class StepWater {
  public:
    explicit StepWater(const Reach& r) : reach_(r) {}
    const Reach& reach() const { return reach_; }
    Flowing at(double depth) {
        const auto bits = std::bit_cast<std::uint64_t>(depth);
        const auto same = [bits](const Flowing& f) {
            return std::bit_cast<std::uint64_t>(f.depth) == bits;
        };
        for (const Flowing& f : reach_.fixed) {
            if (same(f)) {
                return f;
            }
        }
        for (std::size_t i = count_; i-- > 0;) {
            if (same(seen_[i])) {
                return seen_[i];
            }
        }
        const Flowing f = flowingAt(reach_, depth);
        if (count_ < seen_.size()) {
            seen_[count_++] = f;
        }
        return f;
    }

  private:
    const Reach& reach_;
    std::array<Flowing, 16> seen_; // a step tries a dozen depths; beyond, they are worked out
    std::size_t count_ = 0;
};

// ∫₀ʰ A(η) dη, the first moment of the wetted area about the surface, m³.
double areaMoment(const SectionShape& shape, double depth) {
    if (!(depth > 0.0)) {
        return 0.0;
    }
    const double step = depth / MomentIntervals;
    double sum = 0.0;
    for (int i = 0; i <= MomentIntervals; ++i) {
        const double weight = i == 0 || i == MomentIntervals ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0);
        sum += weight * sectionAtDepth(shape, i * step).area;
    }
    return sum * step / 3.0;
}

double forceOf(const Reach& r, double depth) {
    const double height = r.full.maxDepth;
    const Water w = waterAt(r, depth);
    double moment = areaMoment(r.given->shape, std::min(depth, height));
    if (depth > height) {
        // the full area under the head above the crown; over an open section's banks, its
        // vertical walls
        const double above = depth - height;
        moment += r.full.area * above + (r.closed ? 0.0 : r.fullTopWidth * above * above / 2.0);
    }
    return r.flow() * r.flow() / (Gravity * w.area) + moment;
}

// Where the monotonic `f` reaches `goal` on [low, high], f(low) and f(high) on its two sides
// (rising when `rising`): false position with the Illinois halving of the end that stays,
// to within DepthTolerance. A step's depth needs no more, and the step's own error is far
// larger; a search to the last bit would cost three times as many evaluations.
// From a `guess` inside the interval (the depth one station over, which the next one seldom
// leaves by much), the search first closes in on a bracket of GuessWidth around it, widened
// fourfold until it holds the crossing; a guess outside it leaves the whole interval.
constexpr double DepthTolerance = 1e-9; // m
constexpr double GuessWidth = 1e-4;     // m
template <typename Function>
double solveDepthEquation(double low, double high, double goal, bool rising, const Function& f,
                          double guess) {
    const double sign = rising ? 1.0 : -1.0;
    const auto value = [&](double x) { return sign * (f(x) - goal); };
    double fLow = 0.0;  // <= 0
    double fHigh = 0.0; // >= 0
    if (guess > low && guess < high) {
        double x = guess;
        double fx = value(x);
        if (fx == 0.0) {
            return x;
        }
        const bool upwards = fx < 0.0; // the crossing lies above the guess
        for (double width = GuessWidth;; width *= 4.0) {
            // the last depth tried is the bracket's end on the guess's side
            (upwards ? low : high) = x;
            (upwards ? fLow : fHigh) = fx;
            x = upwards ? x + width : x - width;
            if (upwards ? x >= high : x <= low) {
                (upwards ? fHigh : fLow) = value(upwards ? high : low);
                break;
            }
            fx = value(x);
            if ((fx < 0.0) != upwards) {
                (upwards ? high : low) = x;
                (upwards ? fHigh : fLow) = fx;
                break;
            }
        }
    } else {
        fLow = value(low);
        fHigh = value(high);
    }
    int kept = 0;
    for (int i = 0; i < CrossingEvaluationCap && high - low > DepthTolerance; ++i) {
        double x = fHigh > fLow ? low - fLow * (high - low) / (fHigh - fLow) : (low + high) / 2.0;
        if (!(x > low && x < high)) {
            x = (low + high) / 2.0;
        }
        const double fx = value(x);
        if (fx == 0.0) {
            return x;
        }
        if (fx < 0.0) {
            low = x;
            fLow = fx;
            fHigh = kept == 1 ? fHigh / 2.0 : fHigh;
            kept = 1;
        } else {
            high = x;
            fHigh = fx;
            fLow = kept == -1 ? fLow / 2.0 : fLow;
            kept = -1;
        }
        // a bracket that one end closes alone shrinks slowly: a bisection now and then
        if (i % 4 == 3) {
            const double mid = (low + high) / 2.0;
            const double fm = value(mid);
            (fm < 0.0 ? low : high) = mid;
            (fm < 0.0 ? fLow : fHigh) = fm;
            kept = 0;
        }
    }
    return fHigh < -fLow ? high : low;
}

// The subcritical depth at invert z of reach r whose energy level, less half the friction
// loss over `dx` upstream of it, is `target` (m): y + V²/2g − dx·Sf/2 = target − z. Nothing
// when even critical depth stands above it: no subcritical water can pass. The search starts
// from `guess`, the depth one station over.
std::optional<double> subcriticalDepth(StepWater& water, double z, double dx, double target,
                                       double guess) {
    const Reach& r = water.reach();
    const double goal = target - z;
    const auto g = [&](double y) {
        const Flowing w = water.at(y);
        return y + velocityHead(r.flow(), w.area) - dx * w.friction / 2.0;
    };
    const double low = r.criticalDepth;
    if (g(low) > goal) {
        return std::nullopt;
    }
    const double height = r.full.maxDepth;
    if (r.closed) {
        // under pressure g rises as y itself: the depth in closed form
        const Flowing full = water.at(height);
        const double pressurized =
            goal - velocityHead(r.flow(), full.area) + dx * full.friction / 2.0;
        if (pressurized >= height) {
            return pressurized;
        }
        return solveDepthEquation(low, height, goal, true, g, guess);
    }
    double high = std::max(2.0 * low, height);
    while (g(high) < goal && high < 1e6) {
        high *= 2.0;
    }
    return solveDepthEquation(low, high, goal, true, g, guess);
}

// The supercritical depth at invert z of reach r with y + (1 + k)·V²/2g + dx·Sf/2 = target −
// z; nothing when even critical depth carries too much energy for it (the flow chokes). The
// search starts from `guess`, the depth one station over.
std::optional<double> supercriticalDepth(StepWater& water, double z, double dx, double target,
                                         double lossCoefficient, double guess) {
    const Reach& r = water.reach();
    const double goal = target - z;
    const auto k = [&](double y) {
        const Flowing w = water.at(y);
        return y + (1.0 + lossCoefficient) * velocityHead(r.flow(), w.area) + dx * w.friction / 2.0;
    };
    const double high = r.criticalDepth;
    if (k(high) > goal) {
        return std::nullopt;
    }
    const double low = high * 1e-6;
    if (k(low) <= goal) {
        return low;
    }
    return solveDepthEquation(low, high, goal, false, k, guess);
}

// A step in a reach halves until halving it moves the depth by no more than this, m, or it
// has halved this often: the stations keep their spacing, the water surface between them is
// followed as closely as its curvature needs (near critical depth, at a brink).
constexpr double StepTolerance = 1e-5;
constexpr int StepHalvings = 12;
// A step over which the depth changes by less than this, m, is not halved: its error is a
// small part of that change (near normal depth, most of a long line).
constexpr double QuietChange = 1e-3;

// One standard step of subcritical water from `known` to the point `dx` upstream at invert z,
// or of supercritical water `dx` downstream; nothing when the water cannot pass.
std::optional<Point> singleStep(const Reach& r, const Point& known, double dx, double z,
                                bool supercritical) {
    StepWater water(r);
    const auto depth =
        supercritical
            ? supercriticalDepth(water, z, dx, known.energy - dx * known.friction / 2.0, 0.0,
                                 known.depth)
            : subcriticalDepth(water, z, dx, known.energy + dx * known.friction / 2.0, known.depth);
    if (!depth) {
        return std::nullopt;
    }
    return pointOf(r, z, water.at(*depth));
}

std::optional<Point> step(const Reach& r, const Point& known, double dx, double z,
                          bool supercritical, int halvings = 0) {
    const auto whole = singleStep(r, known, dx, z, supercritical);
    if (halvings >= StepHalvings ||
        (whole && std::abs(whole->depth - known.depth) <= QuietChange)) {
        return whole;
    }
    const double middle = (known.invert + z) / 2.0;
    const auto first = singleStep(r, known, dx / 2.0, middle, supercritical);
    const auto second = first ? singleStep(r, *first, dx / 2.0, z, supercritical) : std::nullopt;
    if (whole && second && std::abs(whole->depth - second->depth) <= StepTolerance) {
        return second;
    }
    const auto half = step(r, known, dx / 2.0, middle, supercritical, halvings + 1);
    return half ? step(r, *half, dx / 2.0, z, supercritical, halvings + 1) : std::nullopt;
}

// Halvings of a step that place a jump in it: 2^-30 of a step.
constexpr int JumpBisections = 30;

// The depth whose specific force in reach r equals `force`, above critical depth.
double sequentDepth(const Reach& r, double force) {
    const auto m = [&](double y) { return forceOf(r, y); };
    const double low = r.criticalDepth;
    double high = std::max(2.0 * low, r.full.maxDepth);
    while (m(high) < force && high < 1e6) {
        high *= 2.0;
    }
    return findCrossing(low, high, force, m).value;
}

ProfileCurve curveOf(const Reach& r, double depth) {
    const double yc = r.criticalDepth;
    const auto normal = [&] {
        return r.normalDepth && std::abs(depth - *r.normalDepth) <= NormalBand * *r.normalDepth;
    };
    switch (r.bed) {
    case BedSlope::Mild:
        return normal()                           ? ProfileCurve::Normal
               : depth > *r.normalDepth           ? ProfileCurve::M1
               : depth >= yc * (1.0 - NormalBand) ? ProfileCurve::M2
                                                  : ProfileCurve::M3;
    case BedSlope::Steep:
        return normal()                          ? ProfileCurve::Normal
               : depth > yc * (1.0 + NormalBand) ? ProfileCurve::S1
               : depth > *r.normalDepth          ? ProfileCurve::S2
                                                 : ProfileCurve::S3;
    case BedSlope::Critical:
        return normal() ? ProfileCurve::Normal : depth > yc ? ProfileCurve::C1 : ProfileCurve::C3;
    case BedSlope::Horizontal:
        return depth >= yc * (1.0 - NormalBand) ? ProfileCurve::H2 : ProfileCurve::H3;
    case BedSlope::Adverse:
        break;
    }
    return depth >= yc * (1.0 - NormalBand) ? ProfileCurve::A2 : ProfileCurve::A3;
}

std::string reachRefusal(const ProfileReach& reach, std::string_view message) {
    return std::string(text(TextId::ProfileReach)) + reach.name +
           (message.starts_with(":") ? "" : ": ") + std::string(message);
}

// The reach's hydraulics, or the message that refuses it.
std::optional<Reach> prepareReach(const ProfileReach& given, const ProfileOptions& options,
                                  std::string& refusal) {
    Reach r;
    r.given = &given;
    if (!(given.length > 0.0) || !std::isfinite(given.length)) {
        refusal = reachRefusal(given, text(TextId::ProfileLengthNotPositive));
        return std::nullopt;
    }
    if (!(given.flow > 0.0) || !std::isfinite(given.flow)) {
        refusal = reachRefusal(given, text(TextId::ProfileFlowNotPositive));
        return std::nullopt;
    }
    if (const auto message = coefficientRefusal(given.roughness); !message.empty()) {
        refusal = reachRefusal(given, message);
        return std::nullopt;
    }
    r.slope = (given.invertUp - given.invertDown) / given.length;
    if (r.slope > SlopeHigh) {
        refusal = reachRefusal(given, slopeRefusal(r.slope));
        return std::nullopt;
    }
    // the uniform-flow problem refuses an unusable section or a flow it cannot carry, naming
    // the largest; on a flat or adverse bed the same question is asked at the least slope
    const ProblemResult uniform =
        solveDepth(given.shape, given.roughness, given.flow, std::max(r.slope, SlopeLow));
    if (!uniform.solved) {
        if (r.slope >= SlopeLow ||
            uniform.refusal.find(text(TextId::MaximumFlowIs)) == std::string::npos) {
            refusal = reachRefusal(given, uniform.refusal);
            return std::nullopt;
        }
    }
    r.full = fullSection(given.shape);
    const auto critical = criticalDepth(given.shape, given.flow);
    if (!critical) {
        refusal = reachRefusal(given, text(TextId::ProfileNoCriticalDepth));
        return std::nullopt;
    }
    r.criticalDepth = *critical;
    const auto top = topWidth(given.shape, r.full.maxDepth);
    r.closed = !top;
    r.fullTopWidth = top.value_or(0.0);
    if (r.slope >= SlopeLow) {
        r.normalDepth = uniform.solved->depth;
        const double yn = *r.normalDepth;
        r.bed = std::abs(yn - r.criticalDepth) <= CriticalSlopeBand * r.criticalDepth
                    ? BedSlope::Critical
                : yn > r.criticalDepth ? BedSlope::Mild
                                       : BedSlope::Steep;
    } else {
        r.bed = r.slope < 0.0 ? BedSlope::Adverse : BedSlope::Horizontal;
    }
    const double step =
        options.step ? *options.step : std::min(DefaultStep, given.length / DefaultStepsPerReach);
    // counted as a double first: a step of a nanometre, or a reach of 1e300 m, has more steps
    // than an int holds
    const double steps = std::max(1.0, std::ceil(given.length / step - 1e-9));
    if (!(steps <= MaximumSteps)) {
        refusal = text(TextId::ProfileTooManySteps);
        return std::nullopt;
    }
    r.steps = static_cast<int>(steps);
    const double height = r.full.maxDepth;
    r.fixed[AtCritical] = flowingAt(r, r.criticalDepth);
    r.fixed[SupercriticalFoot] = flowingAt(r, r.criticalDepth * 1e-6);
    r.fixed[AtTop] = flowingAt(r, height);
    r.fixed[SubcriticalTop] = flowingAt(r, std::max(2.0 * r.criticalDepth, height));
    return r;
}

// The depth a control gives at an end of the line; nothing, with the message, when its
// level is below the invert.
std::optional<double> controlDepth(const Reach& r, const ProfileControl& control, double invert,
                                   TextId belowInvert, std::string& refusal) {
    switch (control.kind) {
    case ControlKind::Normal:
        return r.normalDepth.value_or(r.criticalDepth);
    case ControlKind::Critical:
        return r.criticalDepth;
    case ControlKind::Level:
        break;
    }
    if (!(control.level >= invert) || !std::isfinite(control.level)) {
        refusal = std::string(text(belowInvert)) + shortestDecimal(control.level) + " < " +
                  shortestDecimal(invert);
        return std::nullopt;
    }
    return control.level - invert;
}

// A station's place in the line and its two candidate depths.
struct Node {
    std::size_t reach = 0;
    int j = 0;
    double chainage = 0.0;
    double subcritical = 0.0;
    bool choked = false; // no subcritical water passes: critical depth stands in
    std::optional<double> supercritical;
    bool fast = false; // the supercritical depth governs
};

ProfileStation stationOf(const Reach& r, std::size_t reach, double chainage, double invert,
                         double depth, double xInReach) {
    ProfileStation s;
    s.reach = reach;
    s.chainage = chainage;
    s.invert = invert;
    s.depth = depth;
    s.level = invert + depth;
    const Water w = waterAt(r, depth);
    s.velocity = r.flow() / w.area;
    s.energy = s.level + velocityHead(r.flow(), w.area);
    if (!w.pressurized && w.topWidth > 0.0) {
        s.froude = s.velocity / std::sqrt(Gravity * w.area / w.topWidth);
        s.regime = std::abs(*s.froude - 1.0) <= CriticalBand ? FlowRegime::Critical
                   : *s.froude < 1.0                         ? FlowRegime::Subcritical
                                                             : FlowRegime::Supercritical;
    }
    s.curve = curveOf(r, depth);
    s.closed = r.closed;
    const double height = r.full.maxDepth;
    s.fill = std::min(depth / height, 1.0);
    s.surcharge = r.closed ? std::max(0.0, depth - height) : 0.0;
    const ProfileReach& g = *r.given;
    if (g.groundUp && g.groundDown) {
        s.ground = *g.groundUp + (*g.groundDown - *g.groundUp) * xInReach / g.length;
    }
    s.flooding = (s.ground && s.level > *s.ground) || (!r.closed && depth > height);
    s.criticalDepth = r.criticalDepth;
    return s;
}

} // namespace

std::string_view curveName(ProfileCurve curve) {
    static constexpr std::array<std::string_view, 13> Names = {
        "M1", "M2", "M3", "S1", "S2", "S3", "C1", "C3", "H2", "H3", "A2", "A3", "N"};
    return Names[static_cast<std::size_t>(curve)];
}

ProfileResult computeWaterProfile(const std::vector<ProfileReach>& line,
                                  const ProfileOptions& options) {
    ProfileResult result;
    if (line.empty()) {
        result.refusal = text(TextId::ProfileNoReaches);
        return result;
    }
    if (options.step && !(*options.step > 0.0)) {
        result.refusal = text(TextId::ProfileStepNotPositive);
        return result;
    }
    std::vector<Reach> reaches;
    reaches.reserve(line.size());
    double totalSteps = 0.0;
    for (const ProfileReach& given : line) {
        const auto r = prepareReach(given, options, result.refusal);
        if (!r) {
            return result;
        }
        reaches.push_back(*r);
        totalSteps += r->steps;
    }
    if (totalSteps > MaximumSteps) {
        result.refusal = text(TextId::ProfileTooManySteps);
        return result;
    }

    // the stations, upstream first: each reach from its upstream end to its downstream end
    std::vector<Node> nodes;
    nodes.reserve(static_cast<std::size_t>(totalSteps) + reaches.size());
    double start = 0.0;
    for (std::size_t i = 0; i < reaches.size(); ++i) {
        for (int j = 0; j <= reaches[i].steps; ++j) {
            nodes.push_back({i, j, start + reaches[i].dx() * j, 0.0, false, std::nullopt, false});
        }
        start += reaches[i].given->length;
    }

    // subcritical water from the downstream control up
    const Reach& last = reaches.back();
    const auto downstream = controlDepth(last, options.downstream, last.given->invertDown,
                                         TextId::ProfileDownstreamBelowInvert, result.refusal);
    if (!downstream) {
        return result;
    }
    Node& end = nodes.back();
    end.choked = *downstream <= last.criticalDepth;
    end.subcritical = std::max(*downstream, last.criticalDepth);
    Point below = pointAt(last, last.invertAt(last.steps), end.subcritical);
    for (std::size_t n = nodes.size() - 1; n-- > 0;) {
        Node& node = nodes[n];
        const Reach& r = reaches[node.reach];
        const double z = r.invertAt(node.j);
        std::optional<Point> here;
        if (node.j == r.steps) {
            // a junction: the energy of the next reach's first node and its entry loss
            const Reach& next = reaches[node.reach + 1];
            const double target =
                below.energy + next.given->lossCoefficient *
                                   velocityHead(next.flow(), waterAt(next, below.depth).area);
            StepWater water(r);
            if (const auto depth = subcriticalDepth(water, z, 0.0, target, below.depth)) {
                here = pointOf(r, z, water.at(*depth));
            }
        } else {
            here = step(r, below, r.dx(), z, false);
        }
        node.choked = !here;
        node.subcritical = here ? here->depth : r.criticalDepth;
        below = here ? *here : pointOf(r, z, r.fixed[AtCritical]);
    }

    // supercritical water from the upstream control down, and wherever subcritical water
    // could not pass (but at a brink, whose fall the next reach takes at its own control)
    const Reach& first = reaches.front();
    const ProfileControl upstream = options.upstream.value_or(ProfileControl{
        first.bed == BedSlope::Steep ? ControlKind::Critical : ControlKind::Normal, 0.0});
    const auto head = controlDepth(first, upstream, first.given->invertUp,
                                   TextId::ProfileUpstreamBelowInvert, result.refusal);
    if (!head) {
        return result;
    }
    if (upstream.kind == ControlKind::Critical && first.bed == BedSlope::Adverse) {
        result.refusal = reachRefusal(*first.given, text(TextId::ProfileAdverseSupercritical));
        return result;
    }
    WaterProfile profile;
    profile.stations.reserve(nodes.size() + 16);
    if (*head <= first.criticalDepth) {
        nodes.front().supercritical = *head;
    }
    std::optional<Point> above;
    if (nodes.front().supercritical) {
        above = pointAt(first, first.invertAt(0), *nodes.front().supercritical);
    }
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        Node& node = nodes[n];
        const Reach& r = reaches[node.reach];
        if (n > 0 && above) {
            const double z = r.invertAt(node.j);
            if (node.j == 0) {
                // a junction: the energy of the reach above, less the entry loss
                StepWater water(r);
                node.supercritical = supercriticalDepth(water, z, 0.0, above->energy,
                                                        r.given->lossCoefficient, above->depth);
            } else if (const auto next = step(r, *above, r.dx(), z, true)) {
                node.supercritical = next->depth;
            }
            if (!node.supercritical) {
                node.supercritical = r.criticalDepth; // choked: the jump is before here
            }
        } else if (!node.supercritical && node.choked && node.j < r.steps) {
            node.supercritical = r.criticalDepth;
        }
        above.reset();
        if (!node.supercritical) {
            continue;
        }
        const double fastForce = forceOf(r, *node.supercritical);
        const double slowForce = forceOf(r, node.subcritical);
        node.fast = fastForce >= slowForce || node.choked;
        if (node.fast) {
            above = pointAt(r, r.invertAt(node.j), *node.supercritical);
            continue;
        }
        if (n == 0 || !nodes[n - 1].fast) {
            continue; // supercritical water that never governed: no jump
        }
        // the jump: where the two specific forces cross between the last node and this one
        const Node& previous = nodes[n - 1];
        if (previous.reach != node.reach) {
            // The supercritical water holds the upstream reach's end and the subcritical water
            // the downstream reach's start: the jump stands at the manhole, from the inflow to
            // its sequent depth in the upstream reach's section. The water after it is at least
            // as deep as the subcritical water there (else that would have governed), so the
            // energy falls through the jump and again into the reach below.
            const Reach& above = reaches[previous.reach];
            profile.jumps.push_back({previous.reach, node.chainage, *previous.supercritical,
                                     sequentDepth(above, forceOf(above, *previous.supercritical))});
            continue;
        }
        // Supercritical water stepped down from the last node and subcritical water stepped
        // up from this one to the same point: the jump is where their forces meet. Where the
        // subcritical water cannot reach the point, the supercritical water holds it; where
        // the supercritical water chokes before it, the jump is upstream of it.
        const Point fast = pointAt(r, r.invertAt(previous.j), *previous.supercritical);
        const Point slow = pointAt(r, r.invertAt(node.j), node.subcritical);
        const auto fastHolds = [&](double share) {
            const double z = r.invertAt(previous.j + share);
            const auto a = step(r, fast, share * r.dx(), z, true);
            if (!a) {
                return false;
            }
            const auto b = step(r, slow, (1.0 - share) * r.dx(), z, false);
            return !b || forceOf(r, a->depth) >= forceOf(r, b->depth);
        };
        double low = 0.0;
        double high = 1.0;
        for (int i = 0; i < JumpBisections; ++i) {
            const double mid = (low + high) / 2.0;
            (fastHolds(mid) ? low : high) = mid;
        }
        double depthBefore = *previous.supercritical;
        if (low > 0.0) {
            if (const auto a = step(r, fast, low * r.dx(), r.invertAt(previous.j + low), true)) {
                depthBefore = a->depth;
            }
        }
        profile.jumps.push_back({node.reach,
                                 previous.chainage + low * (node.chainage - previous.chainage),
                                 depthBefore, sequentDepth(r, forceOf(r, depthBefore))});
    }

    // the stations, with the two sides of each jump
    std::size_t nextJump = 0;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const Node& node = nodes[n];
        const Reach& r = reaches[node.reach];
        const double startChainage = node.chainage - r.dx() * node.j;
        while (nextJump < profile.jumps.size() &&
               profile.jumps[nextJump].chainage <= node.chainage && !node.fast && n > 0 &&
               nodes[n - 1].fast) {
            const HydraulicJump& jump = profile.jumps[nextJump++];
            if (jump.reach != node.reach) {
                // at a manhole: the water after the jump, at the upstream reach's end
                const Reach& above = reaches[jump.reach];
                profile.stations.push_back(stationOf(above, jump.reach, jump.chainage,
                                                     above.given->invertDown, jump.depthAfter,
                                                     above.given->length));
                continue;
            }
            const double x = jump.chainage - startChainage;
            const double invert = r.given->invertUp + (r.given->invertDown - r.given->invertUp) *
                                                          std::max(x, 0.0) / r.given->length;
            for (const double depth : {jump.depthBefore, jump.depthAfter}) {
                profile.stations.push_back(
                    stationOf(r, node.reach, jump.chainage, invert, depth, std::max(x, 0.0)));
            }
        }
        const double depth = node.fast ? *node.supercritical : node.subcritical;
        profile.stations.push_back(
            stationOf(r, node.reach, node.chainage, r.invertAt(node.j), depth, r.dx() * node.j));
    }

    // each reach's summary and its curves, upstream first, from one pass over the stations
    profile.reaches.reserve(reaches.size());
    for (const Reach& r : reaches) {
        profile.reaches.push_back({r.slope, r.normalDepth, r.criticalDepth, r.full.maxDepth, {}});
    }
    std::vector<std::optional<ProfileCurve>> previous(reaches.size());
    for (const ProfileStation& s : profile.stations) {
        std::optional<ProfileCurve>& last = previous[s.reach];
        if (s.curve != last) {
            std::string& names = profile.reaches[s.reach].profile;
            if (last) {
                names += '+';
            }
            names += curveName(s.curve);
            last = s.curve;
        }
    }
    result.profile = std::move(profile);
    return result;
}

} // namespace varenzo
