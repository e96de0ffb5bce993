#pragma once
// The calculation command and the three uniform-flow problems. Each problem appends its
// lines to the results pane and shows its messages through the sink.
#include <string>
#include <string_view>

#include "engine/engine_types.h"

struct AppState;
class ResultsPane;
class MessageSink;

// The texts of the main window's four input fields, as typed.
struct CalculationFields {
    std::string flow;        // m³/s
    std::string slope;       // J × 10000
    std::string depth;       // cm
    std::string coefficient; // n or gamma
};

// "Calcolo": finds the empty field, checks the others and runs the matching problem on the
// selected section with the formula selected in the main window.
void calcola(AppState& state, const CalculationFields& fields, ResultsPane& pane,
             MessageSink& messages);

// The coefficient field's label for a FORMULACALC item index.
std::string_view coefficientLabel(int formulaSelection);

// Flow from slope J and depth h (m).
void solveFlow(AppState& state, ResistanceFormula formula, double slope, double depth,
               ResultsPane& pane, MessageSink& messages);
// Depth from flow Q (m³/s) and slope J.
void solveDepth(AppState& state, ResistanceFormula formula, double flow, double slope,
                ResultsPane& pane, MessageSink& messages);
// Slope from flow Q (m³/s) and depth h (m).
void solveSlope(AppState& state, ResistanceFormula formula, double flow, double depth,
                ResultsPane& pane, MessageSink& messages);

// The ten report lines for depth h (m), radius R (m), area A (m²), maximum depth (m), slope J.
void writeResultsReport(const AppState& state, ResistanceFormula formula, double depth,
                        double radius, double area, double maxDepth, double slope,
                        ResultsPane& pane);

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

// Flows (m³/s) at 20 equal steps of depth up to the full depth, at slope J, with the selected
// formula and the current coefficient.
void computeRatingCurve(AppState& state, double slope);
