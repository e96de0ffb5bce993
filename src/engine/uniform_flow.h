#pragma once
// The three uniform-flow problems on a section, the report of a solved state and the rating
// curve. Each problem returns the solved state or the message that refuses it.
#include <optional>
#include <string>

#include "base/user_interface.h"
#include "engine/engine_types.h"
#include "engine/section_geometry.h"

namespace varenzo {

// A section in uniform flow.
struct SolvedState {
    double depth = 0.0;    // h, m
    double maxDepth = 0.0; // the section's maximum depth, m
    double area = 0.0;     // wetted area, m²
    double radius = 0.0;   // hydraulic radius, m
    double slope = 0.0;    // J
    double velocity = 0.0; // m/s
    double flow = 0.0;     // m³/s
    FullSectionValues full;
};

// The solved state, or the message that tells why there is none.
struct ProblemResult {
    std::optional<SolvedState> solved;
    std::string refusal; // empty when solved
};

// Flow from slope J and depth h (m).
ProblemResult solveFlow(const SectionShape& shape, Roughness roughness, double slope,
                        double depth);
// Depth from flow Q (m³/s) and slope J.
ProblemResult solveDepth(const SectionShape& shape, Roughness roughness, double flow,
                         double slope);
// Slope from flow Q (m³/s) and depth h (m).
ProblemResult solveSlope(const SectionShape& shape, Roughness roughness, double flow,
                         double depth);

// The ten report lines of a solved state.
void writeResultsReport(const SolvedState& state, Roughness roughness, ResultsPane& pane);

// The results pane's font size while a report is written, points.
inline constexpr int ReportFontSize = 12;

// Where the target of a bisection lay against the values at the bracket's ends.
enum class Bracket { Inside, Below, Above };

// Result of a bisection: the last midpoint and how many halvings it took.
struct BisectionResult {
    double value = 0.0;
    int halvings = 0;
    Bracket bracket = Bracket::Inside;
};

inline constexpr int BisectionHalvings = 100;

// Halves [low, high] until at least 100 halvings are done and the bracket is no wider than
// `tolerance`, keeping the part where the rising function `f` crosses `target` (a tie moves
// the lower end).
template <typename RisingFunction>
BisectionResult bisect(double low, double high, double tolerance, double target,
                       const RisingFunction& f) {
    BisectionResult result;
    if (target < f(low)) {
        result.bracket = Bracket::Below;
    } else if (target > f(high)) {
        result.bracket = Bracket::Above;
    }
    while (result.halvings < BisectionHalvings || high - low > tolerance) {
        const double mid = (low + high) / 2.0;
        if (f(mid) > target) {
            high = mid;
        } else {
            low = mid;
        }
        result.value = mid;
        ++result.halvings;
    }
    return result;
}

// Flows (m³/s) at 20 equal steps of depth up to the full depth, at slope J.
RatingCurveTable computeRatingCurve(const SectionShape& shape, Roughness roughness, double slope);

} // namespace varenzo
