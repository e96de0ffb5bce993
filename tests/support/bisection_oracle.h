#pragma once
// The solvers' former search, kept as the oracle the fast search is checked against: it halves
// the bracket a hundred times whatever the function.
#include "engine/uniform_flow.h"

namespace varenzo {

struct BisectionResult {
    double value = 0.0;
    int halvings = 0;
    Bracket bracket = Bracket::Inside;
};

inline constexpr int BisectionHalvings = 100;
// However narrow `tolerance`, the halving stops here: a bracket can shrink no further than a
// double's last bit.
inline constexpr int BisectionHalvingCap = 2000;

// Halves [low, high] until at least 100 halvings are done and the bracket is no wider than
// `tolerance`, keeping the part where the rising function `f` crosses `target` (a tie moves
// the lower end); gives the last midpoint.
template <typename RisingFunction>
BisectionResult bisect(double low, double high, double tolerance, double target,
                       const RisingFunction& f) {
    BisectionResult result;
    if (target < f(low)) {
        result.bracket = Bracket::Below;
    } else if (target > f(high)) {
        result.bracket = Bracket::Above;
    }
    while ((result.halvings < BisectionHalvings || high - low > tolerance) &&
           result.halvings < BisectionHalvingCap) {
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

} // namespace varenzo
