#pragma once
// The three uniform-flow problems on a section, the report of a solved state and the rating
// curve. Each problem returns the solved state or the message that refuses it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_types.h"
#include "engine/section_geometry.h"
#include "engine/units.h"

namespace varenzo {

// A section in uniform flow.
struct SolvedState {
    double depth = 0.0;                         // h, m
    double maxDepth = 0.0;                      // the section's maximum depth, m
    double area = 0.0;                          // wetted area, m²
    double radius = 0.0;                        // hydraulic radius, m
    double slope = 0.0;                         // J
    double velocity = 0.0;                      // m/s
    double flow = 0.0;                          // m³/s
    double waterTemperature = WaterTemperature; // °C, of the density and viscosity
    FullSectionValues full;
    // The surveyed section's equivalent Manning's n at this depth, when its parts took their
    // own (s/m^1/3); the report prints it as the coefficient.
    std::optional<double> equivalentN;
    // The other depth at which the section carries the same flow at the same slope (a pipe
    // near full, a channel whose flow dips as it spills over its banks), m.
    std::optional<double> secondDepth;
    // The width of the water surface (DepthValues::topWidth) where the solve measured the
    // section at its depth, m; nothing where it did not.
    std::optional<double> measuredTopWidth;
};

// A flow beyond those a section carries at a slope, and the message that gives it.
struct FlowBound {
    TextId message; // the largest flow it carries, or the flow it carries already when dry
    double flow;    // m³/s
};

// The message of a flow bound with the flow in `unit`: in m³/s as the report had it, in l/s
// with the unit named.
std::string flowBoundRefusal(const FlowBound& bound, FlowUnit unit);

// The solved state, or the message that tells why there is none.
struct ProblemResult {
    std::optional<SolvedState> solved;
    std::string refusal;                // empty when solved; in m³/s when it gives a flow
    std::optional<FlowBound> flowBound; // when refused for a flow out of the section's reach
    // How many times the problem computed the section's flow at a depth while searching.
    int evaluations = 0;
};

// The message refusing a coefficient outside the range every problem and curve accepts, or
// empty: beyond it a flow can overflow.
std::string_view coefficientRefusal(Roughness roughness);

// The slopes J that every problem, rating curve, batch and sizing accepts, and between which
// the slope problem searches: from 0.001 to 10000 as J × 10000 (J = 1 is a bed at 45°).
inline constexpr double SlopeLow = 1e-7;
inline constexpr double SlopeHigh = 1.0;

// The sensible range of a flow, from 0; beyond it a result could overflow or lose every digit.
// (Each formula's coefficient has its own range in the formula table.)
inline constexpr double FlowMaximum = 1e6; // m³/s

// The message refusing a slope J outside [SlopeLow, SlopeHigh], with the range, or empty.
std::string slopeRefusal(double slope);

// A depth or slope answer carries the asked flow within this fraction of it, or it is refused.
inline constexpr double AnswerTolerance = 1e-9;

// Flow from slope J and depth h (m).
ProblemResult solveFlow(const SectionShape& shape, Roughness roughness, double slope, double depth);
// Depth from flow Q (m³/s) and slope J.
ProblemResult solveDepth(const SectionShape& shape, Roughness roughness, double flow, double slope);
// Slope from flow Q (m³/s) and depth h (m).
ProblemResult solveSlope(const SectionShape& shape, Roughness roughness, double flow, double depth);

// The ten report lines of a solved state, the slope and the flow in `units`, and the line
// naming a second depth with the same flow where there is one.
std::vector<std::string> resultsReportLines(const SolvedState& state, Roughness roughness,
                                            Units units = {});

// Where the target of a search lay against the values at the bracket's ends.
enum class Bracket { Inside, Below, Above };

// Result of a search: the value found, how many times it evaluated the function, and where the
// target lay.
struct CrossingResult {
    double value = 0.0;
    int evaluations = 0;
    Bracket bracket = Bracket::Inside;
};

// A search never evaluates its function more often than this, whatever the bracket.
inline constexpr int CrossingEvaluationCap = 200;

// Where a power law through (low, fLow) and (high, fHigh) reaches `target` (all above 0 but
// fLow, which may be 0 at low = 0: then the law is h² from the origin). A flow curve is close
// to one (Q ∝ h^5/3 in a wide channel, about h^2 at the bottom of a pipe, √J along the
// slopes), far closer than to the straight line of false position while the bracket spans
// orders of magnitude.
inline double powerLawEstimate(double low, double fLow, double high, double fHigh, double target) {
    if (low > 0.0 && fLow > 0.0) {
        return std::exp(std::log(low) +
                        std::log(target / fLow) * std::log(high / low) / std::log(fHigh / fLow));
    }
    return high * std::sqrt(target / fHigh);
}

// Where the rising function `f` crosses `target` in [low, high]: the bracket keeps f(low) <=
// target < f(high) (a tie moves the lower end) and shrinks by Anderson–Björck's false position
// until its ends are neighbouring doubles, then gives their midpoint as a double, the same
// value a bisection to the last bit gives. While the bracket spans more than a factor of two
// and f is not below 0 at its lower end, its next point is where a power law through the ends
// reaches the target instead. When three
// steps have not halved the bracket the next one halves it, so a step-shaped f ends all the
// same. The bracket never narrows below a hundred halvings of its first width.
template <typename RisingFunction>
CrossingResult findCrossing(double low, double high, double target, const RisingFunction& f) {
    CrossingResult result;
    double lowValue = f(low);
    double highValue = f(high);
    double below = lowValue - target; // <= 0 while Inside; scaled by Anderson–Björck
    double above = highValue - target;
    result.evaluations = 2;
    if (below > 0.0) {
        result.bracket = Bracket::Below;
    } else if (above < 0.0) {
        result.bracket = Bracket::Above;
    }
    int keptSide = 0; // -1 the lower end stayed last time, +1 the upper end
    int run = 0;      // how many times running the same end has moved
    bool triedNeighbour = false;
    double checkpoint = high - low; // the bracket's width three steps ago
    // A hundred halvings' width: no bisection ever went finer, and below it a crossing at 0
    // would reach denormal depths whose geometry has lost its digits.
    const double finest = std::ldexp(high - low, -100);
    while (true) {
        const double mid = (low + high) / 2.0;
        result.value = mid;
        if (mid <= low || mid >= high || high - low <= finest ||
            result.evaluations >= CrossingEvaluationCap) {
            return result;
        }
        double x = mid;
        const bool halve = result.evaluations % 3 == 0 && high - low > checkpoint / 2.0;
        if (result.evaluations % 3 == 0) {
            checkpoint = high - low;
        }
        // An upper end where f equals the target (a full pipe carrying its capacity) tells
        // nothing of where f first rises past it: halve until an end lies above it.
        if (!halve && above > 0.0 && target > 0.0 && lowValue >= 0.0 &&
            (low <= 0.0 || high > 2.0 * low)) {
            x = powerLawEstimate(low, lowValue, high, highValue, target);
            if (!(x > low && x < high)) {
                x = mid;
            }
        } else if (!halve && above > 0.0) {
            x = low - below * (high - low) / (above - below);
            if (!(x > low && x < high)) {
                // False position sits on an end: the crossing is within rounding of it, so
                // that end's neighbouring double (or the bisection's last step, if wider) may
                // close the bracket; if that fails, halve.
                if (triedNeighbour) {
                    x = mid;
                } else if (x <= low) {
                    x = std::max(std::nextafter(low, high), low + finest);
                } else {
                    x = std::min(std::nextafter(high, low), high - finest);
                }
                triedNeighbour = !triedNeighbour;
            } else if (run >= 2 && std::nextafter(x, low) != low &&
                       std::nextafter(x, high) != high) {
                // One end keeps closing in while the other stays: step as far again past the
                // estimate, so that the next bracket closes round the crossing from both sides.
                // (An estimate next to an end closes the bracket itself if it is right.)
                const double past = keptSide > 0 ? x + (x - low) : x - (high - x);
                if (past > low && past < high) {
                    x = past;
                }
            }
        }
        const double fx = f(x);
        const double value = fx - target;
        ++result.evaluations;
        if (value > 0.0) {
            // Anderson–Björck: the end that stays twice has its value scaled down, so the
            // next false position falls on its other side.
            if (keptSide < 0) {
                const double m = 1.0 - value / above;
                below *= m > 0.0 ? m : 0.5;
            }
            run = keptSide < 0 ? run + 1 : 1;
            high = x;
            highValue = fx;
            above = value;
            keptSide = -1;
        } else {
            if (keptSide > 0) {
                const double m = 1.0 - value / below;
                above *= m > 0.0 ? m : 0.5;
            }
            run = keptSide > 0 ? run + 1 : 1;
            low = x;
            lowValue = fx;
            below = value;
            keptSide = 1;
        }
    }
}

// A value of a section at a depth that rises with it (a flow, A³/T), how fast its logarithm
// rises there, d(ln value)/dh (1/m; NaN where it has none), and the section at that depth.
struct RisingValue {
    double value = 0.0;
    double logRate = 0.0;
    DepthValues at;
};

// A Newton's step of at most so many last bits is within what the rounding of a computed flow
// (a few parts in 10^16) can move it: the depth is as near the crossing as that flow tells.
inline constexpr double SettledSteps = 4.0;
// Newton's steps a crossing may take before its bracket goes to findCrossing.
inline constexpr int NewtonSteps = 12;
// A step of so few last bits is within the rounding of the value: the neighbouring double is
// tried instead, which closes the bracket if the crossing lies between.
inline constexpr double NeighbourSteps = 2.0;

// The double next to `x`, below it or above it: std::nextafter without the library call, for
// the positive finite depths of a Newton's step.
inline double nextDouble(double x, bool down) {
    if (!(x > 0.0 && x < std::numeric_limits<double>::max())) {
        return std::nextafter(x, down ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity());
    }
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return std::bit_cast<double>(down ? bits - 1 : bits + 1);
}

// Whether `depth` (m) lies within rounding of a multiple of 1e-7 m.
inline bool nearRoundDepth(double depth) {
    const double steps = depth * 1e7;
    return std::abs(steps - std::round(steps)) <=
           16.0 * std::numeric_limits<double>::epsilon() * std::max(steps, 1.0);
}

// How a Newton's search may end:
// - Bracket: only when the bracket's ends are neighbouring doubles, at their midpoint;
// - Settled: also at a depth whose own Newton's step is at most SettledSteps last bits, as near
//   the crossing as the value's rounding tells, unless the depth is a round one (within
//   rounding of a whole tenth of a micrometre), where sections meet ties of their values that
//   only the closed bracket settles.
enum class NewtonEnd { Bracket, Settled };

// Where the rising `f` (a value of the section and d(ln value)/dh), with f(low) <= target <
// f(high), crosses `target`: Newton's steps on its logarithm from `estimate`, each inside the
// bracket that the values found so far leave, until its ends are neighbouring doubles; then
// their midpoint, as findCrossing and a bisection to the last bit give. A step that leaves the
// bracket, or a value without a rate, halves it instead; a step of a few bits goes to the
// neighbouring double on the crossing's side.
// The search gives the section at its answer and f's value there too, when it measured them.
struct NewtonCrossing {
    CrossingResult crossing;
    std::optional<DepthValues> at;
    double value = 0.0; // f at the answer, with `at`
};
template <typename Function>
NewtonCrossing newtonCrossing(double low, double high, double target, double estimate,
                              const Function& f, NewtonEnd end = NewtonEnd::Bracket) {
    NewtonCrossing newton;
    CrossingResult& result = newton.crossing;
    double x = estimate > low && estimate < high ? estimate : (low + high) / 2.0;
    RisingValue lowAt;
    RisingValue highAt;
    bool lowMeasured = false;
    bool highMeasured = false;
    while (true) {
        const RisingValue at = f(x);
        ++result.evaluations;
        if (at.value > target) {
            high = x;
            highAt = at;
            highMeasured = true;
        } else {
            low = x;
            lowAt = at;
            lowMeasured = true;
        }
        const double mid = (low + high) / 2.0;
        result.value = mid;
        if (mid <= low || mid >= high) {
            const bool onLow = mid == low;
            if (onLow ? lowMeasured : highMeasured) {
                newton.at = onLow ? lowAt.at : highAt.at;
                newton.value = onLow ? lowAt.value : highAt.value;
            }
            return newton;
        }
        if (result.evaluations >= NewtonSteps) {
            const CrossingResult rest =
                findCrossing(low, high, target, [&](double h) { return f(h).value; });
            result.value = rest.value;
            result.evaluations += rest.evaluations;
            return newton;
        }
        // ln(q/t) as 2(q − t)/(q + t), which differs from it by a twelfth of the cube of the
        // relative difference: nothing near the crossing, and a step from afar stays short
        const double next = x - 2.0 * (at.value - target) / ((at.value + target) * at.logRate);
        const double neighbour = nextDouble(x, at.value > target);
        if (end == NewtonEnd::Settled &&
            std::abs(next - x) <= SettledSteps * std::abs(neighbour - x) && !nearRoundDepth(x)) {
            result.value = x;
            newton.at = at.at;
            newton.value = at.value;
            return newton;
        }
        if (!std::isfinite(next)) {
            x = mid;
        } else if (std::abs(next - x) <= NeighbourSteps * std::abs(neighbour - x)) {
            // within the rounding of the value: the neighbour may close the bracket
            x = neighbour;
        } else {
            x = next > low && next < high ? next : mid;
        }
    }
}

// Where a function first rises to a target on an interval and where it next falls back to it.
struct Crossings {
    std::optional<double> first;  // the lowest x where f reaches the target
    std::optional<double> second; // the next x beyond it where f comes back down to it
    // Below: f is above the target at the interval's start; Above: no sample reaches it.
    Bracket bracket = Bracket::Inside;
};

// Samples of a curve on its interval when its crossings are looked for: a dip or a hump
// narrower than a step between two samples on the same side of the target is not seen.
inline constexpr int CrossingSamples = 64;

// Where `f`, above the target at `low` and not above it at `high`, falls to it.
template <typename Function>
double fallingCrossing(double low, double high, double target, const Function& f) {
    return findCrossing(low, high, -target, [&](double x) { return -f(x); }).value;
}

// The crossings of `f` with `target` on [low, high], found between CrossingSamples even steps.
// f is not taken to rise everywhere: a flow that peaks below a pipe's crown, or a critical
// curve that drops where the water spreads over a flood plain, crosses one value twice.
// `rise(a, b)` finds the first crossing between two samples, f(a) <= target < f(b).
template <typename Function, typename Rise>
Crossings findCrossings(double low, double high, double target, const Function& f,
                        const Rise& rise) {
    Crossings r;
    double previous = low;
    const double atLow = f(low);
    if (atLow > target) {
        r.bracket = Bracket::Below;
        return r;
    }
    if (atLow == target) {
        r.first = low;
    }
    bool above = false; // the last sample was above the target
    for (int i = 1; i <= CrossingSamples; ++i) {
        const double x = i == CrossingSamples ? high : low + (high - low) * i / CrossingSamples;
        const double value = f(x);
        if (value > target && !above) {
            if (!r.first) {
                r.first = rise(previous, x);
            }
            above = true;
        } else if (value <= target && above) {
            r.second = value == target ? x : fallingCrossing(previous, x, target, f);
            return r;
        }
        previous = x;
    }
    if (!r.first) {
        r.bracket = Bracket::Above;
    }
    return r;
}

// The same, the first crossing found by findCrossing.
template <typename Function>
Crossings findCrossings(double low, double high, double target, const Function& f) {
    return findCrossings(low, high, target, f,
                         [&](double a, double b) { return findCrossing(a, b, target, f).value; });
}

// The largest flow (m³/s) of a section at one slope and the depth (m) where it runs.
struct FlowPeak {
    double flow = 0.0;
    double depth = 0.0;
};
FlowPeak largestFlow(const SectionShape& shape, Roughness roughness, double slope);

// Flows (m³/s) at 20 equal steps of depth up to the full depth, at slope J.
RatingCurveTable computeRatingCurve(const SectionShape& shape, Roughness roughness, double slope);

} // namespace varenzo
